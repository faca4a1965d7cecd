// The calculators driven on their real templates: fields typed, buttons
// pressed, boxes answered, list and total read back.
#include <windows.h>

#include <chrono>
#include <cstdio>

#include <gtest/gtest.h>

#include "calculator_fixture.h"
#include "res/resource.h"

namespace {

// The document's first seven lines, through the first payment row. The amount is typed in units of
// 10,000 yen, so "1000" prints as 1000,0000円. The row can be checked by hand: a month's interest
// on 10,000,000 at 3 % is 25000, the payment of 846936 leaves 821936 for principal, and 9178064
// remains.
const std::vector<std::string> kTypicalDocumentStart = {
    "借りたお金：1000,0000円",
    "年利　　　：3％",
    "返済回数　：12回",
    "",
    "(元利均等)",
    "   年.月   |   返金   |   元金   |   利息  |    残金   |",
    "　2004.4 　|　846936　|　821936　|　25000　|　9178064　|",
};
// The last payment clears the balance, so it is 846943 and not 846936 like the first: 844831 of
// principal and 2112 of interest. Eleven payments of 846936 and this one make 10,163,239, the
// total printed below it.
const std::vector<std::string> kTypicalDocumentEnd = {
    "　2005.3 　|　846943　|　844831　|　 2112　|　      0　|",
    "",
    "支払合計　：1016,3239円",
};

// Cuts the text at each CR LF and drops the separators. Empty text gives one empty line, and text
// that ends in CR LF gives an empty last line, so a line break too many at the end shows up in a
// count of the lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The condition stores where the next separator begins, and the step then moves start past its
    // two bytes. When none is left, start marks the rest of the text, which may be empty.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // Start is at most the text's size here, for which substr returns an empty string and does not
    // throw.
    lines.push_back(text.substr(start));
    return lines;
}

// Covers the whole path of an export: question, save dialog, confirmation, then the file's bytes
// against a run of the core with the same terms.
TEST_F(CalculatorTest, TypicalRequestSavesTheExportDocument)
{
    const std::string typedName = PathFor("返済予定");  // no extension: ".txt" is added
    std::vector<std::string> listed;
    std::string total;
    // The answers are queued before the calculator opens, in the order its boxes will come: Yes to
    // the export question, a file name, OK to the confirmation.
    script.Then(Press(IDYES)).Then(SaveAs(typedName)).Then(Press(IDOK));
    EXPECT_EQ(Open(kEqualPayment, [&](HWND dialog) {
                  FillTerms(dialog, kTypicalTerms);
                  Click(dialog, IDC_EXPORT);
                  listed = ListLines(dialog, IDC_RESULTS);
                  total = FieldText(dialog, IDC_TOTAL);
                  Click(dialog, IDC_QUIT);
              }),
              0);

    // The proposed name's number is the saving tests' concern.
    const std::vector<SeenWindow>& seen = script.Seen();
    // Three answers but four windows, because the calculator itself is recorded first. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (SeenWindow{"元利均等", ""}));
    EXPECT_EQ(seen[1], (SeenWindow{kExportCaption, kExportQuestion}));
    EXPECT_EQ(seen[2].caption, kSaveTitle);
    // rfind from position 0 can match only at the start, so this is a prefix test: what follows
    // the method's name in the proposed file name is left open.
    EXPECT_EQ(seen[2].text.rfind("元利均等返済", 0), 0u) << seen[2].text;
    EXPECT_EQ(seen[3], (SeenWindow{kDoneCaption, kSaved}));
    EXPECT_EQ(total, "1016,3239");

    // The same terms run without the dialog give the expected list and document. The rate is
    // passed separately because a calculator may read fewer characters than were typed.
    const RecordedRun core = RunCore(kEqualPayment, kTypicalTerms, "3");
    EXPECT_EQ(listed, core.lines);
    // The file is looked for under the typed name with ".txt" added, so an export saved without
    // the extension fails here.
    const std::string bytes = ReadFileBytes(typedName + ".txt");
    EXPECT_EQ(bytes, ToCp932(core.document)) << "the file must hold exactly the export document";

    // The same document spelled out, where the worked example fixes it.
    const std::vector<std::string> lines = SplitLines(ToUtf8(bytes));
    // Twelve payment rows: the first is in the start block, the last in the end block, and ten lie
    // between, which makes 7 + 10 + 3 = 20 lines. A line break after the total would give a 21st,
    // empty one.
    ASSERT_EQ(lines.size(), kTypicalDocumentStart.size() + 10 + kTypicalDocumentEnd.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), kTypicalDocumentStart);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), kTypicalDocumentEnd);
}

// The name only labels a failure in the trace; the typed terms are what the case tests.
struct InvalidCase {
    const char* name;
    TypedTerms typed;
};

// The parameter is a pointer to one of the two methods, so each test of this suite runs once on
// each calculator.
class InvalidTermsTest : public CalculatorTest,
                         public ::testing::WithParamInterface<const Method*> {};

// Each case opens the calculator afresh, expects one warning, and checks that the list and total
// hold nothing from a calculation.
TEST_P(InvalidTermsTest, ListOnlyTheHeadingAndWarn)
{
    const Method& method = *GetParam();
    // The limits are tried just outside: 100001, 10000, 13, 0 and 1001 are the nearest whole
    // numbers that must be refused.
    const InvalidCase cases[] = {
        {"nothing typed", {"", "", "", "", ""}},
        {"amount not a number", {"abc", "2004", "4", "3", "12"}},
        {"amount above 100000", {"100001", "2004", "4", "3", "12"}},
        {"year above 9999", {"1000", "10000", "4", "3", "12"}},
        {"month 13", {"1000", "2004", "13", "3", "12"}},
        {"month 0", {"1000", "2004", "0", "3", "12"}},
        {"rate zero", {"1000", "2004", "4", "0", "12"}},
        {"rate in full-width digits", {"1000", "2004", "4", "３", "12"}},
        {"count above 1000", {"1000", "2004", "4", "3", "1001"}},
        {"negative count", {"1000", "2004", "4", "3", "-12"}},
        // Read as a plain number these would be another loan, not an error.
        {"amount grouped", {"1,000", "2004", "4", "3", "12"}},
        {"amount with a sign", {"+1000", "2004", "4", "3", "12"}},
        {"year in scientific notation", {"1000", "2e3", "4", "3", "12"}},
        {"count with its unit", {"1000", "2004", "4", "3", "12回"}},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The script's record grows through the whole loop, so the windows of this case are those
        // added after this point.
        const std::size_t seenBefore = script.Seen().size();
        std::vector<std::string> listed;
        std::string total;
        script.Then(Press(IDOK));
        EXPECT_EQ(Open(method, [&](HWND dialog) {
                      FillTerms(dialog, c.typed);
                      // A total that was merely left alone would still read "stale", so the "0"
                      // expected below shows that the calculator wrote the field.
                      SetDlgItemTextA(dialog, IDC_TOTAL, "stale");
                      Click(dialog, IDC_CALCULATE);
                      listed = ListLines(dialog, IDC_RESULTS);
                      total = FieldText(dialog, IDC_TOTAL);
                      // Closes the dialog with the cancel command instead of the quit button that
                      // the other tests press.
                      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                  }),
                  0);
        EXPECT_EQ(listed, std::vector<std::string>{kInvalidHeading});
        EXPECT_EQ(total, "0");
        const std::vector<SeenWindow> expected = {{method.caption, ""}, {kCaution, kInvalid}};
        // Exactly two windows for each case: the calculator and one warning. A second warning or a
        // save dialog would make the range longer and fail the comparison.
        EXPECT_EQ(std::vector<SeenWindow>(script.Seen().begin() + seenBefore, script.Seen().end()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(BothMethods, InvalidTermsTest, ::testing::Values(&kEqualPayment, &kEqualPrincipal),
                         MethodName);

// Each field must reach its own term, and the rate only as far as the
// calculator's field buffer reaches.
TEST_F(CalculatorTest, ListingFollowsTheTypedTerms)
{
    // The rate as read goes to the core in place of the typed one. A null first row or total means
    // that no fixed value is given; the listing is still compared with the core's.
    struct Case {
        const char* name;
        const Method* method;
        TypedTerms typed;
        const char* rateAsRead;
        const char* firstRow;
        const char* total;
    };
    // The fixed rows can be worked out. Monthly equal principal: 10,000,000 / 12 gives 833333, and
    // 25409 is 300000 × 31 / 366 cut to whole yen, January of a leap year. Yearly: 10,000,000 / 5
    // gives 2000000, with 300000 for a full year's interest.
    const Case cases[] = {
        {"equal payment", &kEqualPayment, {"1000", "2004", "4", "3", "12"}, "3",
         "　2004.4 　|　846936　|　821936　|　25000　|　9178064　|", "1016,3239"},
        {"blanks around the numbers are skipped", &kEqualPayment, {" 1000", "2004 ", " 4 ", "3", "12 "}, "3",
         "　2004.4 　|　846936　|　821936　|　25000　|　9178064　|", "1016,3239"},
        {"equal payment reads nine rate characters", &kEqualPayment, {"1000", "2004", "4", "3.1415926", "12"},
         "3.1415926", nullptr, nullptr},
        {"equal principal reads six rate characters", &kEqualPrincipal, {"1000", "2004", "4", "3.1415926", "12"},
         "3.1415", nullptr, nullptr},
        {"equal principal monthly", &kEqualPrincipal, {"1000", "2004", "1", "3", "12"}, "3",
         "　2004.1 　|　858742　|　833333　|　25409　|　9166667　|", nullptr},
        {"equal principal yearly", &kEqualPrincipal, {"1000", "2005", "4", "3", "5", true}, "3",
         "　2005.4 　|　2300000　|　2000000　|　300000　|　8000000　|", "1089,9997"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> listed;
        std::string total;
        EXPECT_EQ(Open(*c.method, [&](HWND dialog) {
                      FillTerms(dialog, c.typed);
                      Click(dialog, IDC_CALCULATE);
                      listed = ListLines(dialog, IDC_RESULTS);
                      total = FieldText(dialog, IDC_TOTAL);
                      Click(dialog, IDC_QUIT);
                  }),
                  0);
        // The core gets the shortened rate, so a calculator that read more or fewer characters
        // than stated would list other figures.
        const RecordedRun core = RunCore(*c.method, c.typed, c.rateAsRead);
        EXPECT_EQ(listed, core.lines);
        EXPECT_EQ(total, core.total);
        if (c.firstRow) {
            ASSERT_GE(listed.size(), 2u);
            EXPECT_EQ(listed[1], c.firstRow);
        }
        if (c.total) {
            EXPECT_EQ(total, c.total);
        }
    }
}

// The export request outlives the dialog that took it: made in the first opening, it is carried
// out by the first valid calculation in the second.
TEST_F(CalculatorTest, ExportRequestSurvivesInvalidTermsAndReopening)
{
    // Asked with empty fields: the request meets invalid terms and waits.
    script.Then(Press(IDYES)).Then(Press(IDOK));
    EXPECT_EQ(Open(kEqualPrincipal, [](HWND dialog) {
                  Click(dialog, IDC_EXPORT);
                  Click(dialog, IDC_QUIT);
              }),
              0);
    // Opened again, a plain calculation saves without asking.
    const std::string path = PathFor("pending.txt");
    // No answer to the export question is queued, since the pending request should lead straight
    // to the save dialog.
    script.Then(SaveAs(path)).Then(Press(IDOK));
    EXPECT_EQ(Open(kEqualPrincipal, [](HWND dialog) {
                  FillTerms(dialog, kTypicalTerms);
                  Click(dialog, IDC_CALCULATE);
                  // The save cleared the request: this one only lists.
                  Click(dialog, IDC_CALCULATE);
                  Click(dialog, IDC_QUIT);
              }),
              0);

    const std::vector<SeenWindow>& seen = script.Seen();
    // Three windows from each opening. The second calculation must add none, so a request that was
    // still pending would show as a further window.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[1], (SeenWindow{kExportCaption, kExportQuestion}));
    EXPECT_EQ(seen[2], (SeenWindow{kCaution, kInvalid}));
    EXPECT_EQ(seen[3].caption, "元金均等");
    EXPECT_EQ(seen[4].caption, kSaveTitle);
    EXPECT_EQ(seen[5], (SeenWindow{kDoneCaption, kSaved}));
    EXPECT_EQ(ReadFileBytes(path), ToCp932(RunCore(kEqualPrincipal, kTypicalTerms, "3").document));
}

// Makes a request that stays pending, then answers No to a new question; the calculation after it
// must not open a save dialog.
TEST_F(CalculatorTest, NoClearsThePendingRequest)
{
    script.Then(Press(IDYES)).Then(Press(IDOK)).Then(Press(IDNO));
    EXPECT_EQ(Open(kEqualPayment, [](HWND dialog) {
                  Click(dialog, IDC_EXPORT);  // pending after invalid terms
                  FillTerms(dialog, kTypicalTerms);
                  Click(dialog, IDC_EXPORT);  // answered No
                  Click(dialog, IDC_CALCULATE);
                  Click(dialog, IDC_QUIT);
              }),
              0);
    // The list ends with the second question: neither the No nor the calculation that follows
    // brings up another window.
    const std::vector<SeenWindow> expected = {
        {"元利均等", ""},
        {kExportCaption, kExportQuestion},
        {kCaution, kInvalid},
        {kExportCaption, kExportQuestion},
    };
    EXPECT_EQ(script.Seen(), expected);
}

class KeyboardTest : public CalculatorTest, public ::testing::WithParamInterface<const Method*> {};

// Posts the key to the queue instead of sending it, because a dialog's message loop turns Enter
// and Esc into commands before the control sees them. The last argument holds a repeat count of 1,
// and for the release also the two top bits, which mark a key that was down and is going up.
void PostKey(HWND window, UINT key)
{
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

TEST_P(KeyboardTest, EnterDoesNothingAndEscCloses)
{
    // Starts as false, so the test also fails if the deferred step below never runs.
    bool openAfterEnter = false;
    std::vector<std::string> listedAfterEnter;
    EXPECT_EQ(Open(*GetParam(), [&](HWND dialog) {
                  FillTerms(dialog, kTypicalTerms);
                  const HWND count = GetDlgItem(dialog, IDC_COUNT);
                  SetFocus(count);
                  PostKey(count, VK_RETURN);
                  // The posted Enter is still in the queue while this callback runs, so its effect
                  // can be read only in a later step. The two handles are captured by value
                  // because they are locals of this callback and gone by then; the results belong
                  // to the test, which is still inside Open.
                  Later([&, dialog, count] {
                      openAfterEnter = IsWindowVisible(dialog) != FALSE;
                      listedAfterEnter = ListLines(dialog, IDC_RESULTS);
                      // Esc is the only thing here that closes the dialog, so Open returns only if
                      // the key works.
                      PostKey(count, VK_ESCAPE);
                  });
              }),
              0);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(listedAfterEnter.empty()) << "Enter must not calculate";
}

INSTANTIATE_TEST_SUITE_P(BothMethods, KeyboardTest, ::testing::Values(&kEqualPayment, &kEqualPrincipal),
                         MethodName);

// The period chosen in one opening must not carry over to the next, unlike a pending export
// request, which does.
TEST_F(CalculatorTest, PeriodIsMonthlyAgainOnReopening)
{
    TypedTerms yearly = {"1000", "2005", "4", "3", "5", true};
    std::vector<std::string> yearlyLines;
    EXPECT_EQ(Open(kEqualPrincipal, [&](HWND dialog) {
                  FillTerms(dialog, yearly);
                  Click(dialog, IDC_CALCULATE);
                  yearlyLines = ListLines(dialog, IDC_RESULTS);
                  Click(dialog, IDC_QUIT);
              }),
              0);
    EXPECT_EQ(yearlyLines, RunCore(kEqualPrincipal, yearly, "3").lines);

    yearly.yearly = false;  // typed the same, the period left alone
    std::vector<std::string> reopenedLines;
    // Both flags start at the opposite of what is expected, so neither check can pass without the
    // buttons having been read.
    bool monthlyChecked = false;
    bool yearlyChecked = true;
    EXPECT_EQ(Open(kEqualPrincipal, [&](HWND dialog) {
                  // Read before the fields are filled, so this is the state in which the dialog
                  // opened.
                  monthlyChecked = IsDlgButtonChecked(dialog, IDC_MONTHLY) == BST_CHECKED;
                  yearlyChecked = IsDlgButtonChecked(dialog, IDC_YEARLY) == BST_CHECKED;
                  FillTerms(dialog, yearly);
                  Click(dialog, IDC_CALCULATE);
                  reopenedLines = ListLines(dialog, IDC_RESULTS);
                  Click(dialog, IDC_QUIT);
              }),
              0);
    EXPECT_TRUE(monthlyChecked);
    EXPECT_FALSE(yearlyChecked);
    EXPECT_EQ(reopenedLines, RunCore(kEqualPrincipal, yearly, "3").lines);
    ASSERT_GE(reopenedLines.size(), 3u);
    // The second payment shows the period: monthly it falls in 2005.5, yearly it would fall in
    // 2006.4.
    EXPECT_EQ(reopenedLines[2].rfind("　2005.5 　|", 0), 0u) << reopenedLines[2];
}

// Also reports how long the list takes to fill, for the benchmarks to
// compare against; the time is printed, not judged.
TEST_F(CalculatorTest, ThousandPaymentsFillTheList)
{
    // The largest amount and count still accepted; the invalid cases refuse 100001 and 1001.
    const TypedTerms longest = {"100000", "2004", "4", "3", "1000"};
    std::vector<std::string> listed;
    std::chrono::steady_clock::duration fill{};
    EXPECT_EQ(Open(kEqualPayment, [&](HWND dialog) {
                  FillTerms(dialog, longest);
                  // Only the click is timed. Typing the terms before it and reading the list back
                  // after it are left out.
                  const auto start = std::chrono::steady_clock::now();
                  Click(dialog, IDC_CALCULATE);
                  fill = std::chrono::steady_clock::now() - start;
                  listed = ListLines(dialog, IDC_RESULTS);
                  Click(dialog, IDC_QUIT);
              }),
              0);
    // The heading and one line for each of the 1000 payments.
    EXPECT_EQ(listed.size(), 1001u);
    EXPECT_EQ(listed, RunCore(kEqualPayment, longest, "3").lines);
    std::printf("calculate to a filled list of %zu lines: %.1f ms\n", listed.size(),
                std::chrono::duration<double, std::milli>(fill).count());
}

}  // namespace

namespace {

// 10,000 yen at 1 % over 12 payments: only the last row is unsound.
const TypedTerms kLastRowUnsound = {"1", "2004", "1", "1", "12"};

TEST_F(CalculatorTest, TheUnsoundRowWarningComesOnceOverTheRowsBeforeIt)
{
    std::vector<BoxLook> looks;
    HWND calculator = nullptr;
    std::vector<std::string> listed;
    // The calculator's handle is still null when this step is queued; the callback sets it before
    // the click that brings up the box.
    script.Then(Inspect(looks, calculator, IDOK));
    Open(kEqualPayment, [&](HWND dialog) {
        calculator = dialog;
        FillTerms(dialog, kLastRowUnsound);
        Click(dialog, IDC_CALCULATE);
        listed = ListLines(dialog, IDC_RESULTS);
        Click(dialog, IDC_QUIT);
    });
    // The calculator and a single box: a warning repeated for the same run would be a third
    // window.
    ASSERT_EQ(script.Seen().size(), 2u);
    EXPECT_EQ(script.Seen()[1],
              (SeenWindow{kCaution, "あなたが入力したデータではおかしい数字になるようです。\n"
                                  "→返済回数を減らしてみてください。"}));
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].listedLines, 12) << "the heading and the eleven sound rows";
    EXPECT_EQ(listed, RunCore(kEqualPayment, kLastRowUnsound, "1").lines);
}

// A box the calculator does not wait for lets the user calculate again or
// close the calculator behind it, in the middle of the run that showed it.
TEST_F(CalculatorTest, BoxesHoldTheCalculatorAndShowTheirIcons)
{
    // One entry for each inspected box, in the order the boxes appear. The save dialog is
    // cancelled without being inspected, so six answers leave five entries.
    std::vector<BoxLook> looks;
    HWND calculator = nullptr;
    script.Then(Inspect(looks, calculator, IDYES))  // the export question
        .Then(Inspect(looks, calculator, IDOK))      // invalid input
        .Then(Inspect(looks, calculator, IDYES))     // the export question again
        .Then(CancelSaveAs())
        .Then(Inspect(looks, calculator, IDOK))      // the save failed
        .Then(Inspect(looks, calculator, IDOK));     // the unsound row
    Open(kEqualPayment, [&](HWND dialog) {
        calculator = dialog;
        // The fields are still empty, so the Yes is followed by the invalid input box. The request
        // made here is asked for again below, with valid terms.
        Click(dialog, IDC_EXPORT);
        FillTerms(dialog, kTypicalTerms);
        Click(dialog, IDC_EXPORT);
        FillTerms(dialog, kLastRowUnsound);
        Click(dialog, IDC_CALCULATE);
        Click(dialog, IDC_QUIT);
    });
    ASSERT_EQ(looks.size(), 5u);
    // In box order: both export questions and the unsound row warning carry an icon, while the
    // invalid input and failed save messages have none.
    const bool icons[] = {true, false, true, false, true};
    for (std::size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(looks[i].owner, calculator);
        EXPECT_FALSE(looks[i].calculatorEnabled) << "the calculator must wait for the box";
        EXPECT_EQ(looks[i].icon, icons[i]);
    }
}

// The list records whether its redraw was on when it was cleared: a list
// cleared with its redraw on repaints for nothing, which costs a thousand-line
// schedule more than its lines.
WNDPROC s_listProcedure = nullptr;
// Follows the last WM_SETREDRAW seen. It and the record below are globals because a window
// procedure is a plain function and cannot capture a test's locals.
bool s_listRedrawOn = true;
std::vector<bool> s_clearedWithRedrawOn;

// Stands in front of the list's own procedure, notes the two messages of interest and passes every
// message on, so the list behaves as before.
LRESULT CALLBACK RecordRedraw(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETREDRAW) {
        s_listRedrawOn = wParam != FALSE;
    } else if (message == LB_RESETCONTENT) {
        // Noted before the message is passed on, so the entry tells the redraw state at the moment
        // of clearing.
        s_clearedWithRedrawOn.push_back(s_listRedrawOn);
    }
    // The replaced procedure must be called through CallWindowProc, since the value Windows
    // returned for it may be a handle and not a plain function address.
    return CallWindowProcA(s_listProcedure, list, message, wParam, lParam);
}

TEST_F(CalculatorTest, TheListIsClearedWithItsRedrawHeldAndDrawnBeforeABox)
{
    // The globals outlast a test run, so a repeated run would otherwise start with the entries of
    // the one before.
    s_listRedrawOn = true;
    s_clearedWithRedrawOn.clear();
    bool redrawOnAtBox = false;
    bool redrawOnAfter[2] = {};
    // A step of its own instead of Press, because the redraw state must be read while the box is
    // still up. The OK is posted only after that.
    script.Then([&](HWND box) {  // invalid input
        redrawOnAtBox = s_listRedrawOn;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    Open(kEqualPayment, [&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, IDC_RESULTS);
        // Put in place before the first calculation so that its clearing of the list is recorded
        // too.
        s_listProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordRedraw)));
        FillTerms(dialog, kTypicalTerms);
        Click(dialog, IDC_CALCULATE);
        redrawOnAfter[0] = s_listRedrawOn;
        // An empty amount makes the next calculation invalid, which brings up the box that the
        // queued step answers.
        SetField(dialog, IDC_AMOUNT, "");
        Click(dialog, IDC_CALCULATE);
        redrawOnAfter[1] = s_listRedrawOn;
        // Gives the list its own procedure back before the dialog closes and destroys it.
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_listProcedure));
        Click(dialog, IDC_QUIT);
    });
    // A valid request clears the list before its run and as its heading
    // comes; an invalid one once.
    EXPECT_EQ(s_clearedWithRedrawOn, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(redrawOnAtBox) << "the list behind the message must be drawn";
    EXPECT_TRUE(redrawOnAfter[0]);
    EXPECT_TRUE(redrawOnAfter[1]);
}

}  // namespace
