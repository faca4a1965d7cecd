// What the calculator and saving tests share: the two calculators, the texts
// they show, typed terms, a recorder of the core's own run, a folder for
// saved files.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "calc/engine/loan_terms.h"
#include "calc/report/calculator_listing.h"
#include "dialog_script.h"

struct Method {
    const char* name;  // for test names
    const char* caption;
    int templateId;
    DLGPROC procedure;
    const char* saveName;
};
extern const Method kEqualPayment;
extern const Method kEqualPrincipal;

// The calculators' messages, spelled out here as the tests expect them.
inline constexpr char kExportCaption[] = "書き出し（保存）";
inline constexpr char kExportQuestion[] = "テキストファイルに保存しますか？";
inline constexpr char kSaveTitle[] = "名前を付けて保存";
inline constexpr char kCaution[] = "注意";
inline constexpr char kDoneCaption[] = "完了";
inline constexpr char kSaved[] = "テキストファイルへの保存は完了しました。";
inline constexpr char kSaveFailed[] = "ファイル保存に失敗しました。";
inline constexpr char kOpenFailed[] = "ファイルが開けませんでした。";
inline constexpr char kWriteFailed[] = "ファイルの書き込みに失敗しました。";
inline constexpr char kInvalid[] = "「不正な入力」または「入力されていない項目」があります！";
inline constexpr char kInvalidHeading[] = "年.月 | 返金 | 元金 | 利息 | 残金";

inline void PrintTo(const Method* method, std::ostream* out)
{
    *out << method->name;
}
inline std::string MethodName(const ::testing::TestParamInfo<const Method*>& info)
{
    return info.param->name;
}

// Field texts as a user types them (UTF-8); rateAsRead is the part of the
// rate text the calculator's field buffer holds.
struct TypedTerms {
    const char* amount;
    const char* year;
    const char* month;
    const char* rate;
    const char* count;
    bool yearly = false;
};
extern const TypedTerms kTypicalTerms;  // 1000, 2004, 4, 3, 12

void FillTerms(HWND dialog, const TypedTerms& typed);

// The core's run for the given terms, recorded.
struct RecordedRun : RunOperations {
    std::vector<std::string> lines;
    std::string total;
    std::vector<std::string> warnings;
    std::string document;
    std::string methodName;

    void ClearList() override { lines.clear(); }
    void AddLine(std::string_view text) override { lines.emplace_back(text); }
    void SetTotalText(std::string_view text) override { total = text; }
    void ShowWarning(std::string_view text, std::string_view) override { warnings.emplace_back(text); }
    void SaveExport(std::string_view text, std::string_view name) override
    {
        document = text;
        methodName = name;
    }
};
// rateAsRead: the rate text the core is to read, already cut to the field.
RecordedRun RunCore(const Method& method, const TypedTerms& typed, const char* rateAsRead);

// What a message box shows besides its text: its owner, whether it has an
// icon, whether the calculator behind it still took input, and how many lines
// the calculator's list held when it appeared.
struct BoxLook {
    HWND owner;
    bool icon;
    bool calculatorEnabled;
    LRESULT listedLines;
};
// Notes how the box looks beside the given calculator, then answers it.
Step Inspect(std::vector<BoxLook>& looks, HWND& calculator, int answer);

class CalculatorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the calculator modally; drive runs inside it once it is shown.
    // Returns what DialogBoxParamA returned.
    INT_PTR Open(const Method& method, Step drive);
    // A path in this test's own folder (UTF-8).
    std::string PathFor(const std::string& name) const;
    std::string ReadFileBytes(const std::string& path) const;
    void WriteFileBytes(const std::string& path, const std::string& bytes) const;

    DialogScript script;
    std::string folder;
};
