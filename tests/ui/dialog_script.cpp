/*
 * Answers the windows that open on the test's thread by handing them to queued steps. The hook
 * queues a newly activated window and starts a timer; the modal loop then running dispatches it,
 * and RunNext notes the window's texts and runs the next step. The callbacks find the script
 * through one static pointer, so two scripts must not overlap. A step has to be queued before its
 * window comes up.
 */
#include "dialog_script.h"

#include <dlgs.h>  // cmb13, edt1: the Save As file-name field

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "platform/encoding.h"

namespace {

// Long enough for a thousand-line schedule under Wine, short enough that a
// box nobody answers does not stall the run.
constexpr UINT kWatchdogMilliseconds = 20000;
constexpr int kMessageTextId = 0xFFFF;  // a message box's text control

// Hook and timer callbacks get no user pointer, so they find the running script here; null once
// that script is destroyed.
DialogScript* s_script;
int s_saveDialogsSeen;
std::vector<std::function<void()>> s_later;

// Null means the window is no Save As dialog; RunNext and the Save As steps rely on that.
HWND FileNameField(HWND dialog)
{
    const HWND combo = GetDlgItem(dialog, cmb13);
    return combo ? combo : GetDlgItem(dialog, edt1);
}

// Calculators and the main window have labels with the message text's id
// too; only a message box has the standard answer buttons.
bool IsMessageBox(HWND window)
{
    return GetDlgItem(window, kMessageTextId) && (GetDlgItem(window, IDOK) || GetDlgItem(window, IDYES));
}

BOOL CALLBACK CancelWindow(HWND window, LPARAM)
{
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

void CALLBACK RunLater(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    std::vector<std::function<void()>> actions;
    // Taken out before the loop, since an action may call Later again, and growing s_later would
    // invalidate the iteration. If two actions wait, the first timer runs both and the second
    // finds none.
    actions.swap(s_later);
    for (const auto& action : actions) {
        action();
    }
}

}  // namespace

DialogScript::DialogScript()
{
    s_script = this;
    hook_ = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
    EXPECT_NE(hook_, nullptr);
    // With no window given, the timer belongs to the thread and fires in whichever modal loop
    // dispatches messages. It repeats, which gives OnWatchdog its second call.
    watchdog_ = SetTimer(nullptr, 0, kWatchdogMilliseconds, OnWatchdog);
}

DialogScript::~DialogScript()
{
    KillTimer(nullptr, watchdog_);
    UnhookWindowsHookEx(hook_);
    s_script = nullptr;
}

DialogScript& DialogScript::Then(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

DialogScript& DialogScript::First(Step step)
{
    steps_.push_front(std::move(step));
    return *this;
}

int DialogScript::SaveDialogsSeen()
{
    return s_saveDialogsSeen;
}

LRESULT CALLBACK DialogScript::OnCbt(int code, WPARAM wParam, LPARAM lParam)
{
    DialogScript* script = s_script;
    const HWND window = reinterpret_cast<HWND>(wParam);
    if (script && window) {
        std::vector<HWND>& known = script->known_;
        // Wine activates a dialog again when a box above it closes; a window
        // is answered once. Handles are reused, so forget destroyed ones.
        if (code == HCBT_ACTIVATE && std::find(known.begin(), known.end(), window) == known.end()) {
            known.push_back(window);
            script->activated_.push_back(window);
            // HCBT_ACTIVATE comes before the window is active, so the step waits for a timer
            // message.
            SetTimer(nullptr, 0, 0, OnStepTimer);
        } else if (code == HCBT_DESTROYWND) {
            known.erase(std::remove(known.begin(), known.end(), window), known.end());
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK DialogScript::OnStepTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    // SetTimer repeats until killed. This comes before the step, which may run a modal loop of its
    // own where the timer would fire again.
    KillTimer(nullptr, timer);
    if (s_script) {
        s_script->RunNext();
    }
}

void DialogScript::RunNext()
{
    if (activated_.empty()) {
        return;
    }
    const HWND window = activated_.front();
    activated_.pop_front();
    // A window destroyed before its turn uses up no step.
    if (!IsWindow(window)) {
        return;
    }
    SeenWindow seen{WindowText(window), {}};
    if (const HWND fileName = FileNameField(window)) {
        seen.text = WindowText(fileName);
        ++s_saveDialogsSeen;
    } else if (IsMessageBox(window)) {
        seen.text = WindowText(GetDlgItem(window, kMessageTextId));
    }
    // Noted before the step runs, because windows the step opens are noted while it runs; Seen
    // thus keeps the order of appearance.
    seen_.push_back(seen);
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected window \"" << seen.caption << "\": " << seen.text;
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The step may open windows that need the next steps, so it leaves the
    // queue before it runs.
    const Step step = std::move(steps_.front());
    steps_.pop_front();
    step(window);
}

void CALLBACK DialogScript::OnWatchdog(HWND, UINT, UINT_PTR, DWORD)
{
    DialogScript* script = s_script;
    if (!script) {
        return;
    }
    // The first firing fails the test and cancels the thread's windows; with the steps cleared, a
    // window that opens afterwards counts as unexpected and is cancelled too. The second, about 40
    // seconds after construction, ends the process with code 3, so no later test runs.
    if (++script->watchdogFirings_ == 1) {
        ADD_FAILURE() << "a window was not answered in time; " << script->steps_.size() << " steps left";
        script->steps_.clear();
        EnumThreadWindows(GetCurrentThreadId(), CancelWindow, 0);
        return;
    }
    std::fputs("windows still open after cancelling them; giving up\n", stderr);
    std::fflush(stderr);
    ExitProcess(3);
}

Step Press(int command)
{
    // Posted, so the step returns before the window handles the command and closes.
    return [command](HWND window) { PostMessageA(window, WM_COMMAND, command, 0); };
}

Step SaveAs(const std::string& path)
{
    return [path](HWND window) {
        const HWND field = FileNameField(window);
        EXPECT_NE(field, nullptr) << "not a Save As dialog: " << WindowText(window);
        SetWindowTextA(field, ToCp932(path).c_str());
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    };
}

Step CancelSaveAs()
{
    return [](HWND window) {
        EXPECT_NE(FileNameField(window), nullptr) << "not a Save As dialog: " << WindowText(window);
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    };
}

void Later(std::function<void()> action)
{
    // A timer message comes only when the queue holds nothing else.
    s_later.push_back(std::move(action));
    SetTimer(nullptr, 0, 0, RunLater);
}

void SetField(HWND dialog, int id, const std::string& text)
{
    SetDlgItemTextA(dialog, id, ToCp932(text).c_str());
}

void Click(HWND dialog, int id)
{
    // Sent, so Click returns only after the dialog has handled it, including any modal windows
    // that this opens.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string WindowText(HWND window)
{
    // One extra byte holds the terminator, then the text is cut to what was copied: length 4 gives
    // 5 bytes, of which 4 are kept.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return ToUtf8(text);
}

std::string FieldText(HWND dialog, int id)
{
    return WindowText(GetDlgItem(dialog, id));
}

std::vector<std::string> ListLines(HWND dialog, int id)
{
    const LRESULT count = SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0);
    std::vector<std::string> lines;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendDlgItemMessageA(dialog, id, LB_GETTEXTLEN, i, 0);
        std::string line(static_cast<std::size_t>(length) + 1, '\0');
        SendDlgItemMessageA(dialog, id, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
        line.resize(static_cast<std::size_t>(length));
        lines.push_back(ToUtf8(line));
    }
    return lines;
}

std::string ToUtf8(const std::string& ansi)
{
    return Cp932ToUtf8(ansi).value_or("<not code page 932>");
}

std::string ToCp932(const std::string& utf8)
{
    const std::optional<std::string> ansi = Utf8ToCp932(utf8);
    EXPECT_TRUE(ansi.has_value()) << utf8;
    // After the recorded failure, an empty string lets the caller go on.
    return ansi.value_or(std::string());
}
