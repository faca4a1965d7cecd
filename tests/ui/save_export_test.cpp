// Saving the export document: the proposed names, the overwrite prompt and
// every way the save can fail.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculator_fixture.h"
#include "res/resource.h"
#include "ui/save_export.h"

namespace {

// Exports the typical terms from the calculator; the steps for the Save As
// dialog and after it are the caller's.
Step ExportTypicalTerms()
{
    return [](HWND dialog) {
        FillTerms(dialog, kTypicalTerms);
        Click(dialog, IDC_EXPORT);
        Click(dialog, IDC_QUIT);
    };
}

TEST_F(CalculatorTest, ProposedNameCountsEveryAttemptPerMethod)
{
    if (DialogScript::SaveDialogsSeen() > 0) {
        GTEST_SKIP() << "the counters live for the process; run this test in a process of its own";
    }
    script.Then(Press(IDYES)).Then(CancelSaveAs()).Then(Press(IDOK));
    script.Then(Press(IDYES)).Then(CancelSaveAs()).Then(Press(IDOK));
    EXPECT_EQ(Open(kEqualPayment, [](HWND dialog) {
                  FillTerms(dialog, kTypicalTerms);
                  Click(dialog, IDC_EXPORT);
                  Click(dialog, IDC_EXPORT);
                  // A cancelled save is not retried: the request is cleared.
                  Click(dialog, IDC_CALCULATE);
                  Click(dialog, IDC_QUIT);
              }),
              0);
    script.Then(Press(IDYES)).Then(CancelSaveAs()).Then(Press(IDOK));
    EXPECT_EQ(Open(kEqualPrincipal, ExportTypicalTerms()), 0);

    const std::vector<SeenWindow> expected = {
        {"元利均等", ""},
        {kExportCaption, kExportQuestion},
        {kSaveTitle, "元利均等返済1"},
        {kCaution, kSaveFailed},
        {kExportCaption, kExportQuestion},
        {kSaveTitle, "元利均等返済2"},
        {kCaution, kSaveFailed},
        {"元金均等", ""},
        {kExportCaption, kExportQuestion},
        {kSaveTitle, "元金均等返済1"},
        {kCaution, kSaveFailed},
    };
    EXPECT_EQ(script.Seen(), expected);
}

TEST_F(CalculatorTest, ExistingFileIsReplacedOnlyAfterConfirmation)
{
    struct Case {
        const char* name;
        int answer;
        const char* outcomeCaption;
        const char* outcome;
        bool replaced;
    };
    const Case cases[] = {
        {"replace", IDYES, kDoneCaption, kSaved, true},
        {"keep, then cancel", IDNO, kCaution, kSaveFailed, false},
    };
    const std::string path = PathFor("existing.txt");
    const std::string document = ToCp932(RunCore(kEqualPayment, kTypicalTerms, "3").document);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, "an older file");
        const std::size_t seenBefore = script.Seen().size();
        script.Then(Press(IDYES)).Then(SaveAs(path));
        script.Then([answer = c.answer](HWND prompt) {
            PostMessageA(prompt, WM_COMMAND, answer, 0);
            if (answer == IDNO) {
                // Back in the Save As dialog, which is not activated anew.
                PostMessageA(GetWindow(prompt, GW_OWNER), WM_COMMAND, IDCANCEL, 0);
            }
        });
        script.Then(Press(IDOK));
        EXPECT_EQ(Open(kEqualPayment, ExportTypicalTerms()), 0);

        const std::vector<SeenWindow> seen(script.Seen().begin() + seenBefore, script.Seen().end());
        ASSERT_EQ(seen.size(), 5u);
        // The prompt's wording is the system's own.
        EXPECT_EQ(seen[3].caption, kSaveTitle) << "the overwrite prompt";
        EXPECT_FALSE(seen[3].text.empty());
        EXPECT_EQ(seen[4], (SeenWindow{c.outcomeCaption, c.outcome}));
        EXPECT_EQ(ReadFileBytes(path), c.replaced ? document : std::string("an older file"));
    }
}

TEST_F(CalculatorTest, FileThatCannotBeOpenedIsReported)
{
    // Another program holds the file open without sharing it.
    const std::string path = PathFor("busy.txt");
    const HANDLE holder = CreateFileA(ToCp932(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    script.Then(Press(IDYES)).Then(SaveAs(path)).Then(Press(IDYES)).Then(Press(IDOK));
    EXPECT_EQ(Open(kEqualPayment, ExportTypicalTerms()), 0);
    CloseHandle(holder);

    ASSERT_EQ(script.Seen().size(), 5u);
    EXPECT_EQ(script.Seen()[4], (SeenWindow{kCaution, kOpenFailed}));
    EXPECT_EQ(ReadFileBytes(path), "");
}

// The test runner makes a device that is always full, as /dev/full is: the
// file opens, and writing to it fails for lack of space as on a full disk.
// Wine neither shows a device as an existing file nor unlinks it, so there
// is no overwrite prompt, and the removal of the incomplete file is not seen.
TEST_F(CalculatorTest, FailedWriteIsReportedInItsOwnWords)
{
    const char* device = std::getenv("PELMARO_FULL_DEVICE");
    if (!device) {
        GTEST_SKIP() << "needs the device that scripts/wine-test.sh makes when run as root";
    }
    // Under Wine, Z: is the root of the host's file system.
    std::string path = std::string("Z:") + device;
    std::replace(path.begin(), path.end(), '/', '\\');

    std::vector<BoxLook> looks;
    HWND calculator = nullptr;
    int saved = -1;
    script.Then(SaveAs(path)).Then(Inspect(looks, calculator, IDOK));
    EXPECT_EQ(Open(kEqualPayment, [&](HWND dialog) {
                  calculator = dialog;
                  saved = SaveExportText(dialog, RunCore(kEqualPayment, kTypicalTerms, "3").document,
                                         kEqualPayment.saveName);
                  Click(dialog, IDC_QUIT);
              }),
              0);

    EXPECT_EQ(saved, 0);
    ASSERT_EQ(script.Seen().size(), 3u) << "the calculator, the Save As dialog, one message";
    EXPECT_EQ(script.Seen()[2], (SeenWindow{kCaution, kWriteFailed}));
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].owner, calculator);
    EXPECT_FALSE(looks[0].icon);
}

}  // namespace
