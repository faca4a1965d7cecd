// Answers the windows that come up while a test waits in a modal loop:
// calculators, message boxes, the Save As dialog. A thread-local CBT hook sees
// each window activated; a zero-delay timer then runs the next scripted step
// inside the modal loop, where it may open further windows of its own.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Caption and text of a window as the user saw it, in UTF-8. The text is a
// message box's message or the Save As dialog's file name.
struct SeenWindow {
    std::string caption;
    std::string text;
    bool operator==(const SeenWindow& other) const
    {
        return caption == other.caption && text == other.text;
    }
};

inline void PrintTo(const SeenWindow& seen, std::ostream* out)
{
    *out << '"' << seen.caption << "\": " << seen.text;
}

using Step = std::function<void(HWND window)>;

class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Steps run in the order their windows appear.
    DialogScript& Then(Step step);
    // For the window about to open, ahead of the steps queued for what it opens.
    DialogScript& First(Step step);
    const std::vector<SeenWindow>& Seen() const { return seen_; }
    std::size_t PendingSteps() const { return steps_.size(); }

    // Number of Save As dialogs seen by any script in this process.
    static int SaveDialogsSeen();

private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnStepTimer(HWND, UINT, UINT_PTR timer, DWORD);
    static void CALLBACK OnWatchdog(HWND, UINT, UINT_PTR timer, DWORD);
    void RunNext();

    HHOOK hook_;
    UINT_PTR watchdog_;
    int watchdogFirings_ = 0;
    std::deque<Step> steps_;
    std::deque<HWND> activated_;
    std::vector<HWND> known_;
    std::vector<SeenWindow> seen_;
};

// Scripted steps.
Step Press(int command);                  // a message box button (IDYES, IDNO, IDOK)
Step SaveAs(const std::string& path);     // types a path (UTF-8) and confirms
Step CancelSaveAs();

// Runs action after the messages and input already queued have been handled.
void Later(std::function<void()> action);

// Dialog helpers, texts in UTF-8.
void SetField(HWND dialog, int id, const std::string& text);
void Click(HWND dialog, int id);          // as a click: BN_CLICKED to the dialog
std::string WindowText(HWND window);
std::string FieldText(HWND dialog, int id);
std::vector<std::string> ListLines(HWND dialog, int id);

// Conversions for expectations, which are written in UTF-8.
std::string ToCp932(const std::string& utf8);
std::string ToUtf8(const std::string& cp932);
