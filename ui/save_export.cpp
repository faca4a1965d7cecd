// The Save As dialog and the writing of the export file.
#include "ui/save_export.h"

#include <commdlg.h>  // GetSaveFileNameA

#include <string>

#include "calc/report/calculator_listing.h"
#include "calc/report/messages.h"
#include "ui/ansi_text.h"

namespace {

constexpr char kSaveTitle[] = "名前を付けて保存";
constexpr char kFilter[] = "txt(*.txt)\0*.txt\0";
constexpr char kDefaultExtension[] = "txt";
constexpr char kSaveFailed[] = "ファイル保存に失敗しました。";
constexpr char kOpenFailed[] = "ファイルが開けませんでした。";
constexpr char kWriteFailed[] = "ファイルの書き込みに失敗しました。";
constexpr char kCloseFailed[] = "ファイルハンドルを閉じる事ができませんでした。";
constexpr char kSaved[] = "テキストファイルへの保存は完了しました。";
constexpr char kDoneCaption[] = "完了";
constexpr DWORD kPathSize = 256;

// Proposed names are numbered per method, on every call, saved or not.
int s_equalPaymentSaveCounter;
int s_equalPrincipalSaveCounter;

int& SaveCounter(std::string_view methodName)
{
    return methodName == kEqualPrincipalSaveName ? s_equalPrincipalSaveCounter : s_equalPaymentSaveCounter;
}

int Fail(HWND owner, const char* message)
{
    ShowMessage(owner, message, kCautionCaption, MB_OK);
    return 0;
}

}  // namespace

int SaveExportText(HWND owner, std::string_view text, std::string_view methodName)
{
    int& counter = SaveCounter(methodName);
    ++counter;
    const std::string proposed = ToAnsi(methodName) + std::to_string(counter);

    char fileName[kPathSize] = {};
    char fileTitle[kPathSize] = {};
    proposed.copy(fileName, sizeof fileName - 1);
    const std::string title = ToAnsi(kSaveTitle);

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;  // 76 bytes: the classic layout
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = fileName;
    dialog.nMaxFile = kPathSize;
    dialog.lpstrFileTitle = fileTitle;
    dialog.nMaxFileTitle = kPathSize;
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = kDefaultExtension;
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    if (!GetSaveFileNameA(&dialog)) {
        return Fail(owner, kSaveFailed);
    }

    const HANDLE file = CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return Fail(owner, kOpenFailed);
    }
    // A full disk or a failing device must not pass for a saved file: the
    // incomplete file is removed and the failed write reported as such, not
    // in the words of a cancelled save.
    const std::string bytes = ToAnsi(text);
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    if (!wrote || written != bytes.size()) {
        CloseHandle(file);
        DeleteFileA(fileName);
        return Fail(owner, kWriteFailed);
    }
    if (!CloseHandle(file)) {
        return Fail(owner, kCloseFailed);
    }
    ShowMessage(owner, kSaved, kDoneCaption, MB_OK);
    return 1;
}
