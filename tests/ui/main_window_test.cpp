// The program from its entry point: the main window's buttons, then 終了.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog_script.h"
#include "res/resource.h"

namespace {

TEST(MainWindowTest, ButtonsOpenTheirWindowsAndQuitEndsTheProgram)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    DialogScript script;
    bool hasIcon = false;
    bool disabledWhileCalculating = false;
    script.Then([&](HWND main) {
        hasIcon = GetClassLongPtrA(main, GCLP_HICON) != 0;
        SendMessageA(main, WM_COMMAND, IDC_ABOUT, 0);
        SendMessageA(main, WM_COMMAND, IDC_OPEN_EQUAL_PAYMENT, 0);
        SendMessageA(main, WM_COMMAND, IDC_OPEN_EQUAL_PRINCIPAL, 0);
        SendMessageA(main, WM_COMMAND, IDC_QUIT, 0);
    });
    script.Then(Press(IDOK));
    script.Then([&](HWND calculator) {
        disabledWhileCalculating = !IsWindowEnabled(GetWindow(calculator, GW_OWNER));
        PostMessageA(calculator, WM_COMMAND, IDCANCEL, 0);
    });
    script.Then(Press(IDCANCEL));

    EXPECT_EQ(WinMain(instance, nullptr, const_cast<char*>(""), SW_SHOWNORMAL), 0);
    UnregisterClassA("pelmaro", instance);

    const std::vector<SeenWindow> expected = {
        {"ペルマロ", ""},
        {"バージョン情報", "ペルマロ Ver2.00  (C) ペルマロ開発チーム"},
        {"元利均等", ""},
        {"元金均等", ""},
    };
    EXPECT_EQ(script.Seen(), expected);
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(disabledWhileCalculating);
}

using Chord = std::vector<WORD>;

// A chord as the keyboard sends it (every key down, then up in reverse), to
// whichever window has the focus.
void Type(const Chord& chord)
{
    std::vector<INPUT> inputs;
    for (const WORD key : chord) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = chord.rbegin(); key != chord.rend(); ++key) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    EXPECT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

int FocusedId()
{
    return GetDlgCtrlID(GetFocus());
}

// Types each chord once the keys before it have been handled, and notes
// which control has the focus between two chords.
void TypeInTurn(std::vector<Chord> chords, std::vector<int>& focus)
{
    Type(chords.front());
    chords.erase(chords.begin());
    if (!chords.empty()) {
        Later([chords, &focus] {
            focus.push_back(FocusedId());
            TypeInTurn(chords, focus);
        });
    }
}

// The whole program without a mouse: the focus starts on the first button,
// Tab and Shift+Tab move it, Space and Enter press the focused button, and
// the focus comes back to the button that opened a window when it closes.
TEST(MainWindowTest, TheKeyboardAloneRunsTheProgram)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    DialogScript script;
    std::vector<int> focus;
    const Chord shiftTab = {VK_SHIFT, VK_TAB};
    script.Then([&](HWND) {
        focus.push_back(FocusedId());
        Type({VK_RETURN});
    });
    script.Then([&](HWND) { TypeInTurn({{VK_ESCAPE}, {VK_TAB}, {VK_SPACE}}, focus); });  // 元利均等
    script.Then([&](HWND) { TypeInTurn({{VK_ESCAPE}, {VK_RETURN}}, focus); });          // 元金均等
    script.Then([&](HWND) {                                                             // 元金均等 again
        TypeInTurn({{VK_ESCAPE}, shiftTab, shiftTab, shiftTab, {VK_SPACE}}, focus);
    });
    script.Then([&](HWND) { TypeInTurn({{VK_RETURN}, {VK_TAB}, {VK_RETURN}}, focus); });  // バージョン情報

    EXPECT_EQ(WinMain(instance, nullptr, const_cast<char*>(""), SW_SHOWNORMAL), 0);
    UnregisterClassA("pelmaro", instance);

    const std::vector<SeenWindow> expected = {
        {"ペルマロ", ""},
        {"元利均等", ""},
        {"元金均等", ""},
        {"元金均等", ""},
        {"バージョン情報", "ペルマロ Ver2.00  (C) ペルマロ開発チーム"},
    };
    EXPECT_EQ(script.Seen(), expected);
    EXPECT_EQ(script.PendingSteps(), 0u);
    const std::vector<int> expectedFocus = {
        IDC_OPEN_EQUAL_PAYMENT,    // on creation; Enter
        IDC_OPEN_EQUAL_PAYMENT,    // back from 元利均等
        IDC_OPEN_EQUAL_PRINCIPAL,  // Tab; Space
        IDC_OPEN_EQUAL_PRINCIPAL,  // back from 元金均等; Enter
        IDC_OPEN_EQUAL_PRINCIPAL,  // back from 元金均等
        IDC_OPEN_EQUAL_PAYMENT,    // Shift+Tab
        IDC_QUIT,                  // Shift+Tab from the first button
        IDC_ABOUT,                 // Shift+Tab; Space
        IDC_ABOUT,                 // back from バージョン情報
        IDC_QUIT,                  // Tab; Enter
    };
    EXPECT_EQ(focus, expectedFocus);
}

// What Windows shows of the file: the icon in both sizes, 16 colours, and
// the version in the file's properties, all in Japanese.
TEST(ResourcesTest, IconAndVersionAreJapaneseAndComplete)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const WORD japanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    for (const int dialog : {IDD_MAIN, IDD_EQUAL_PAYMENT, IDD_EQUAL_PRINCIPAL}) {
        SCOPED_TRACE(dialog);
        EXPECT_NE(FindResourceExA(instance, RT_DIALOG, MAKEINTRESOURCEA(dialog), japanese), nullptr);
    }

#pragma pack(push, 2)
    struct IconEntry {
        BYTE width, height, colourCount, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct IconGroup {
        WORD reserved, type, count;
        IconEntry entries[1];
    };
#pragma pack(pop)
    const HRSRC iconResource =
        FindResourceExA(instance, RT_GROUP_ICON, MAKEINTRESOURCEA(IDI_APP), japanese);
    ASSERT_NE(iconResource, nullptr);
    const auto* group = static_cast<const IconGroup*>(LockResource(LoadResource(instance, iconResource)));
    ASSERT_EQ(group->count, 2);
    std::vector<int> sizes;
    for (int i = 0; i < group->count; ++i) {
        const IconEntry& entry = group->entries[i];
        EXPECT_EQ(entry.colourCount, 16);
        EXPECT_EQ(entry.bitCount, 4);
        sizes.push_back(entry.width);
    }
    EXPECT_EQ(sizes, (std::vector<int>{32, 16}));

    const HRSRC versionResource =
        FindResourceExA(instance, RT_VERSION, MAKEINTRESOURCEA(VS_VERSION_INFO), japanese);
    ASSERT_NE(versionResource, nullptr);
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, versionResource)));
    // VerQueryValue wants a writable copy of the block.
    std::vector<BYTE> version(data, data + SizeofResource(instance, versionResource));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(version.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(version.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    EXPECT_EQ(translation[0], japanese);
    char* fileVersion = nullptr;
    ASSERT_TRUE(VerQueryValueA(version.data(), "\\StringFileInfo\\041104B0\\FileVersion",
                               reinterpret_cast<void**>(&fileVersion), &length));
    EXPECT_STREQ(fileVersion, "2.00");
}

}  // namespace

namespace {

std::wstring ActivationSetting(const wchar_t* schema, const wchar_t* name)
{
    wchar_t value[64] = L"";
    SIZE_T length = 0;
    if (!QueryActCtxSettingsW(0, nullptr, schema, name, value, 64, &length)) {
        return L"(none)";
    }
    return value;
}

// What the program's manifest asks of Windows, as the process was started
// with it: drawn at the system's DPI rather than stretched, the Windows
// versions it knows, code page 932 where Windows lets a program choose, and
// the classic controls (no redirection to the styled common controls).
TEST(ResourcesTest, TheManifestAsksForSharpClassicWindowsInCodePage932)
{
    EXPECT_EQ(ActivationSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true");
    EXPECT_EQ(ActivationSetting(L"http://schemas.microsoft.com/SMI/2019/WindowsSettings", L"activeCodePage"),
              L"ja-JP");

    alignas(8) BYTE compatibility[1024] = {};
    SIZE_T size = 0;
    ASSERT_TRUE(QueryActCtxW(0, nullptr, nullptr, CompatibilityInformationInActivationContext, compatibility,
                             sizeof compatibility, &size));
    EXPECT_EQ(reinterpret_cast<const ACTIVATION_CONTEXT_COMPATIBILITY_INFORMATION*>(compatibility)->ElementCount, 5u)
        << "Vista, 7, 8, 8.1, 10 and 11";

    ACTCTX_SECTION_KEYED_DATA styled = {};
    styled.cbSize = sizeof styled;
    EXPECT_FALSE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                          &styled));
}

}  // namespace
