/*
 * Runs whole calculations from typed fields and checks what reaches the user: list lines, total,
 * warning and export document. RunRequest turns a Request into terms, lets RunCalculation drive a
 * Recorder in place of a dialog, and hands the Recorder back for inspection. The later tests
 * compute the same terms as a Plan and require the writers to give the same text as the run.
 * Expected lines mix full-width and ASCII spaces, and the difference matters in each comparison.
 */
#include "calc/report/calculator_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/engine/plan.h"
#include "calc/engine/schedule.h"
#include "calc/report/text_format.h"
#include "platform/encoding.h"
#include "plan_fixtures.h"

namespace {

// Records every operation a run performs, in order.
class Recorder : public RunOperations {
public:
    // The names of the calls in order, which the tests of sequence compare. Clearing the list
    // empties lines but leaves this history.
    std::vector<std::string> events;
    std::vector<std::string> lines;
    std::string total;
    int warnings = 0;
    std::string saved;
    std::string savedName;

    void ClearList() override
    {
        events.push_back("clear");
        lines.clear();
    }
    void AddLine(std::string_view text) override
    {
        events.push_back("line");
        lines.emplace_back(text);
    }
    void SetTotalText(std::string_view text) override
    {
        events.push_back("total");
        total = text;
    }
    // The wording is checked here, so each run that warns checks it, and the tests themselves need
    // only count.
    void ShowWarning(std::string_view text, std::string_view caption) override
    {
        events.push_back("warning");
        ++warnings;
        EXPECT_EQ(text, "あなたが入力したデータではおかしい数字になるようです。\n"
                        "→返済回数を減らしてみてください。");
        EXPECT_EQ(caption, "注意");
    }
    void SaveExport(std::string_view text, std::string_view methodName) override
    {
        events.push_back("save");
        saved = text;
        savedName = methodName;
    }
};

struct Request {
    bool equalPrincipal;
    const char* amount;  // as typed: units of 10,000 yen
    const char* rate;    // as typed: percent
    int32_t count;
    int32_t year;
    int32_t month;
    PeriodMode mode = PeriodMode::Monthly;
};

RepaymentMethod MethodOf(const Request& request)
{
    return request.equalPrincipal ? RepaymentMethod::EqualPrincipal : RepaymentMethod::EqualPayment;
}

// Count, year and month are turned back into text so that the terms come from the same field
// reader as typed input.
LoanTerms TermsOf(const Request& request)
{
    const std::string count = std::to_string(request.count);
    const std::string year = std::to_string(request.year);
    const std::string month = std::to_string(request.month);
    return TermsFromFields(MethodOf(request),
                           {request.amount, year, month, request.rate, count, request.mode});
}

// The run must clear the export request it was given, or the next calculation would save again;
// pending is checked for that after the run, whether or not an export was asked for.
Recorder RunRequest(const Request& request, bool exportRequested = false)
{
    const LoanTerms terms = TermsOf(request);
    EXPECT_TRUE(ValidateTerms(terms));
    Recorder recorder;
    bool pending = exportRequested;
    RunCalculation(MethodOf(request), terms, pending, recorder);
    EXPECT_FALSE(pending);
    return recorder;
}

// A character without a code in this code page fails the test, and the empty string lets the rest
// of it carry on.
std::string Cp932(std::string_view utf8)
{
    const std::optional<std::string> converted = Utf8ToCp932(utf8);
    EXPECT_TRUE(converted.has_value()) << utf8;
    return converted.value_or("");
}

// In code page 932 an ASCII character takes one byte and a full-width one two, so the byte count
// equals the width in columns of a fixed-pitch font.
std::size_t Columns(std::string_view utf8) { return Cp932(utf8).size(); }

// 10,000,000 yen at 3 % in 12 monthly payments from April 2004.
constexpr Request kTypical{false, "1000", "3", 12, 2004, 4};

}  // namespace

TEST(ScheduleListing, HeadingsAndRowsLineUp)
{
    // The first row sets the widths that later rows are padded to: interest of 25000 gives five
    // places, so the last 2112 gets one space. A figure wider than its place gets no pad and
    // pushes the bar out, as 100024 does after 99936. The principal is padded to the instalment's
    // width, so 88144 beside 113144 has a space even in the first row.
    const struct Case {
        const char* name;
        Request request;
        // Line number (0 is the heading) and its exact text.
        std::vector<std::pair<std::size_t, const char*>> lines;
        // Null where the case leaves the total unchecked.
        const char* total;
    } cases[] = {
        {"equal payment, the typical request",
         kTypical,
         {{0, "   年.月   |   返金   |   元金   |   利息  |    残金   |"},
          {1, "　2004.4 　|　846936　|　821936　|　25000　|　9178064　|"},
          {12, "　2005.3 　|　846943　|　844831　|　 2112　|　      0　|"}},
         "1016,3239"},
        {"equal payment, a last payment one digit wider",
         {false, "1553", "2", 180, 2004, 1},
         {{1, "　2004.1 　|　99936　|　74053　|　25883　|　15455947　|"},
          {180, "　2018.12　|　100024　|　99858　|　  166　|　       0　|"}},
         nullptr},
        {"equal payment, a principal narrower than the instalment",
         {false, "1000", "3", 100, 2004, 4},
         {{0, "   年.月   |   返金   |    元金  |   利息  |    残金   |"},
          {1, "　2004.4 　|　113144　|　 88144　|　25000　|　9911856　|"}},
         nullptr},
        {"equal principal, monthly from a leap year",
         {true, "1000", "3", 12, 2004, 1},
         {{1, "　2004.1 　|　858742　|　833333　|　25409　|　9166667　|"},
          {12, "　2004.12　|　835454　|　833333　|　 2117　|　      0　|"}},
         "1016,2151"},
        {"equal principal, yearly",
         {true, "1000", "3", 5, 2005, 4, PeriodMode::Yearly},
         {{0, "   年.月   |    返金   |    元金   |   利息   |    残金   |"},
          {1, "　2005.4 　|　2300000　|　2000000　|　300000　|　8000000　|"},
          {5, "　2009.4 　|　2059999　|　2000000　|　 59999　|　      0　|"}},
         "1089,9997"},
        {"equal principal, a payment wider than the first gets no pad",
         {true, "100", "2", 120, 2005, 4},
         {{1, "　2005.4 　|　9976　|　8333　|　1643　|　991667　|"},
          {2, "　2005.5 　|　10017　|　8333　|　1684　|　983334　|"}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Recorder recorder = RunRequest(c.request);
        // One line for each payment and one for the heading. This must be an assertion, because
        // the loop below indexes the lines.
        ASSERT_EQ(recorder.lines.size(), static_cast<std::size_t>(c.request.count) + 1);
        for (const auto& [index, text] : c.lines) {
            EXPECT_EQ(recorder.lines[index], text) << "line " << index;
        }
        if (c.total != nullptr) {
            EXPECT_EQ(recorder.total, c.total);
        }
        EXPECT_EQ(recorder.warnings, 0);
    }
}

TEST(ScheduleListing, EveryLineOfAnAlignedScheduleHasTheHeadingsWidth)
{
    const Recorder recorder = RunRequest(kTypical);
    for (const std::string& line : recorder.lines) {
        // With their bars, the date takes 12 columns, payment and principal 11 each, interest 10
        // and the balance 12, which makes 56.
        EXPECT_EQ(Columns(line), 56u) << line;
    }
}

TEST(ScheduleListing, YearPadsFollowTheMonth)
{
    // Both 999.12 and 1000.1 have six characters and take one space, while 1000.11 has seven and
    // takes none.
    const Recorder recorder = RunRequest({false, "1", "3", 12, 999, 12});
    ASSERT_EQ(recorder.lines.size(), 13u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line begins with this text.
    EXPECT_EQ(recorder.lines[1].rfind("　999.12 　|", 0), 0u) << recorder.lines[1];
    EXPECT_EQ(recorder.lines[2].rfind("　1000.1 　|", 0), 0u) << recorder.lines[2];
    // The last principal, 849, exceeds the instalment 846 by the yen the
    // truncations left over; the row is sound and aligned.
    EXPECT_EQ(recorder.lines[12], "　1000.11　|　851　|　849　|　 2　|　   0　|");
    EXPECT_EQ(recorder.warnings, 0);
}

TEST(ScheduleListing, UnsoundRowsAreListedUnaligned)
{
    // The last interest truncates to 0: the row is unsound, listed without
    // pads after the single warning.
    const Recorder recorder = RunRequest({false, "1", "1", 12, 2004, 1});
    ASSERT_EQ(recorder.lines.size(), 13u);
    EXPECT_EQ(recorder.lines[11], "　2004.11　|　837　|　836　|　1　|　 841　|");
    // A balance of 841 yen at 1 % a year bears 0.70 yen in a month, which truncates to 0.
    EXPECT_EQ(recorder.lines[12], "　2004.12　|　841　|　841　|　0　|　0　|");
    EXPECT_EQ(recorder.warnings, 1);
}

TEST(ScheduleListing, OrdinaryMortgagesDoNotWarn)
{
    // The last principal exceeds the instalment 47,567 by the truncations.
    const Recorder recorder = RunRequest({false, "1000", "1.35", 240, 2025, 1});
    EXPECT_EQ(recorder.warnings, 0);
    // 47,598 of principal and 53 of interest make 47,651, which is 84 yen over the usual
    // instalment. A last principal above the instalment must therefore not count as unsound by
    // itself.
    EXPECT_EQ(recorder.lines.back(), "　2044.12　|　47651　|　47598　|　   53　|　      0　|");
}

TEST(ScheduleListing, TheWarningComesOnceAtTheFirstUnsoundRow)
{
    // At 429.5 % a year rows 1 to 6 are unsound, the first through an
    // interest beyond 32 bits; the rest are sound again.
    const Recorder recorder = RunRequest({true, "100000", "429.5", 10, 2005, 4, PeriodMode::Yearly});
    // The warning comes after the heading and before the row that caused it. The two lines after
    // it show that the second unsound row does not warn again.
    const std::vector<std::string> expectedStart = {"clear", "line", "warning", "line", "line"};
    ASSERT_GE(recorder.events.size(), expectedStart.size());
    EXPECT_EQ(std::vector<std::string>(recorder.events.begin(), recorder.events.begin() + 5),
              expectedStart);
    EXPECT_EQ(recorder.warnings, 1);
    // The interest is 1,000,000,000 times 4.295, or 4,295,000,000; less 2 to the 32 that leaves
    // 32,704. The row looks plausible, so only the range flag can give it away.
    EXPECT_EQ(recorder.lines[1], "　2005.4 　|　100032704　|　100000000　|　32704　|　900000000　|");
    // 900,000,000 times 4.295 is 3,865,500,000, which fits 32 bits only as a negative number: less
    // 4,294,967,296 it is -429,467,296.
    EXPECT_EQ(recorder.lines[2],
              "　2006.4 　|　-329467296　|　100000000　|　-429467296　|　800000000　|");
    // A later sound row is aligned under the first row's widths again.
    EXPECT_EQ(recorder.lines[10], "　2014.4 　|　529500000　|　100000000　|　429500000　|　        0　|");
    // The payments add up to a negative amount: the total is left blank.
    EXPECT_EQ(recorder.total, " ");
}

TEST(ScheduleListing, TotalsBeyond2To31AreShownTruthfully)
{
    const Recorder recorder = RunRequest({false, "100000", "10", 600, 2004, 1}, true);
    // 5,034,631,834 yen, more than 32 bits hold even without a sign, so the total has to be summed
    // in a wider type than the rows use.
    EXPECT_EQ(recorder.total, "50,3463,1834");
    EXPECT_NE(recorder.saved.find("\r\n\r\n支払合計　：50,3463,1834円"), std::string::npos);
    // 8,335,306,762 yen, which 32 bits would wrap to -254,627,830.
    EXPECT_EQ(RunRequest({false, "100000", "10", 1000, 2004, 1}).total, "83,3530,6762");
    EXPECT_EQ(TotalText(-1), " ");
}

TEST(ExportDocument, TheTypicalRequestByteForByte)
{
    const Recorder recorder = RunRequest(kTypical, true);
    // In the first row 25,000 of interest leaves 821,936 of the 846,936 for principal. The last
    // row repays the whole 844,831 still owed plus 2,112 of interest, hence 846,943. Eleven
    // instalments and that last one add up to 10,163,239. No line end follows the total.
    const std::string expected =
        "借りたお金：1000,0000円\r\n"
        "年利　　　：3％\r\n"
        "返済回数　：12回\r\n"
        "\r\n"
        "(元利均等)\r\n"
        "   年.月   |   返金   |   元金   |   利息  |    残金   |\r\n"
        "　2004.4 　|　846936　|　821936　|　25000　|　9178064　|\r\n"
        "　2004.5 　|　846936　|　823991　|　22945　|　8354073　|\r\n"
        "　2004.6 　|　846936　|　826051　|　20885　|　7528022　|\r\n"
        "　2004.7 　|　846936　|　828116　|　18820　|　6699906　|\r\n"
        "　2004.8 　|　846936　|　830187　|　16749　|　5869719　|\r\n"
        "　2004.9 　|　846936　|　832262　|　14674　|　5037457　|\r\n"
        "　2004.10　|　846936　|　834343　|　12593　|　4203114　|\r\n"
        "　2004.11　|　846936　|　836429　|　10507　|　3366685　|\r\n"
        "　2004.12　|　846936　|　838520　|　 8416　|　2528165　|\r\n"
        "　2005.1 　|　846936　|　840616　|　 6320　|　1687549　|\r\n"
        "　2005.2 　|　846936　|　842718　|　 4218　|　 844831　|\r\n"
        "　2005.3 　|　846943　|　844831　|　 2112　|　      0　|\r\n"
        "\r\n"
        "支払合計　：1016,3239円";
    EXPECT_EQ(recorder.saved, expected);
    EXPECT_EQ(recorder.savedName, "元利均等返済");
    // The document contains the total, so saving has to be the run's last step.
    EXPECT_EQ(recorder.events.back(), "save");

    // The file's own bytes: Shift-JIS, no byte-order mark, CRLF line ends.
    const std::string bytes = Cp932(recorder.saved);
    // Six full-width characters at two bytes each; a byte-order mark would shift them and fail the
    // comparison.
    EXPECT_EQ(bytes.substr(0, 12), "\x8e\xd8\x82\xe8\x82\xbd\x82\xa8\x8b\xe0\x81\x46");
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "3239\x89\x7e");
    EXPECT_EQ(Cp932("　％回"), "\x81\x40\x81\x93\x89\xf1");
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
}

TEST(ExportDocument, SummaryOfEachMethod)
{
    // The two methods write the rate differently. Equal principal cuts 3.1415926 after four
    // places, giving 3.1415 where rounding would give 3.1416; equal payment rounds to six places,
    // giving 3.141593.
    const Recorder principal = RunRequest({true, "1000", "3.1415926", 12, 2004, 1}, true);
    EXPECT_EQ(principal.saved.rfind("借りたお金：1000,0000円\r\n年利　　　：3.1415％\r\n"
                                    "返済回数　：12回\r\n\r\n(元金均等)\r\n   年.月   |",
                                    0),
              0u)
        << principal.saved;
    EXPECT_EQ(principal.savedName, "元金均等返済");

    const Recorder payment = RunRequest({false, "1000", "3.1415926", 12, 2004, 1}, true);
    EXPECT_NE(payment.saved.find("年利　　　：3.141593％\r\n"), std::string::npos);
    EXPECT_EQ(RunRequest({false, "100000", "3", 12, 2004, 1}, true).saved.rfind(
                  "借りたお金：10,0000,0000円\r\n", 0),
              0u);
}

TEST(ExportDocument, NothingIsSavedUnlessRequested)
{
    const Recorder recorder = RunRequest(kTypical, false);
    EXPECT_TRUE(recorder.saved.empty());
    // One clear, a heading and twelve rows, then the total, with no save after it.
    const std::vector<std::string> expected = {"clear", "line", "line", "line", "line",
                                               "line",  "line", "line", "line", "line",
                                               "line",  "line", "line", "line", "total"};
    EXPECT_EQ(recorder.events, expected);
}

// The writers give the command line and the page what the dialogs' run
// streams to a calculator: the same lines, total and document.
TEST(CalculatorWriters, EqualWhatTheRunStreams)
{
    std::vector<Request> requests = {
        kTypical,
        {false, "1553", "2", 180, 2004, 1},
        {false, "1000", "3", 100, 2004, 4},
        {true, "1000", "3", 12, 2004, 1},
        {true, "1000", "3", 5, 2005, 4, PeriodMode::Yearly},
        {true, "100", "2", 120, 2005, 4},
        {false, "1", "1", 12, 2004, 1},
        {true, "100000", "429.5", 10, 2005, 4, PeriodMode::Yearly},
        {false, "100000", "10", 1000, 2004, 1},
    };
    // A grid of odd terms beside them: tiny, long, huge and infinite rates,
    // one payment and a thousand, short years.
    for (const bool equalPrincipal : {false, true}) {
        for (const PeriodMode mode : {PeriodMode::Monthly, PeriodMode::Yearly}) {
            for (const char* amount : {"1", "3000", "100000"}) {
                for (const char* rate : {"0.0001", "3.1415926", "429.5", "9e9999"}) {
                    for (const int32_t count : {1, 13, 1000}) {
                        // Yearly periods are tried with equal principal only, which gives 72
                        // requests there and 36 for equal payment, 108 beside the nine written out
                        // above.
                        if (equalPrincipal || mode == PeriodMode::Monthly) {
                            // Starting in December 999 takes the second row into a year with four
                            // digits, so the date's padding is exercised too.
                            requests.push_back({equalPrincipal, amount, rate, count, 999, 12, mode});
                        }
                    }
                }
            }
        }
    }
    for (const Request& request : requests) {
        SCOPED_TRACE(testing::Message() << (request.equalPrincipal ? "equal principal " : "equal payment ")
                                        << request.amount << " at " << request.rate << " over "
                                        << request.count
                                        << (request.mode == PeriodMode::Yearly ? " yearly" : ""));
        // The export is requested so that the run fills saved, which is compared with the writer's
        // document below.
        const Recorder run = RunRequest(request, true);
        const auto computed = ComputePlan(MethodOf(request), TermsOf(request), {});
        // Stops the test before std::get, which would throw if the computation had returned
        // something other than a plan.
        ASSERT_TRUE(std::holds_alternative<Plan>(computed));
        const Plan& plan = std::get<Plan>(computed);
        for (const std::string_view lineEnd : {"\n", "\r\n"}) {
            // The recorded lines carry no line ends. Appending one to each, the last included, is
            // the form the listing writer must match.
            std::string streamed;
            for (const std::string& line : run.lines) {
                streamed.append(line).append(lineEnd);
            }
            EXPECT_EQ(CalculatorListing(plan, lineEnd), streamed);
        }
        EXPECT_EQ(TotalText(plan.summary.totalPayment), run.total);
        EXPECT_EQ(CalculatorExport(plan), run.saved);
    }
}

TEST(CalculatorWriters, FeesFollowTheTotalLine)
{
    // 3,3000円 of fees on the typical request: two lines after the total,
    // and nothing else changed.
    const LoanTerms terms = TermsOf(kTypical);
    const Plan plain = PlainPlan(RepaymentMethod::EqualPayment, terms);
    const Plan withFees = PlanWithFees(RepaymentMethod::EqualPayment, terms, {33'000, 0});
    EXPECT_EQ(CalculatorListing(withFees, "\n"), CalculatorListing(plain, "\n"));
    // The export ends without a line end, so the fee lines have to begin with one. 10,163,239 of
    // payments and 33,000 of fees make 10,196,239.
    EXPECT_EQ(CalculatorExport(withFees),
              CalculatorExport(plain) + "\r\n諸費用　　：3,3000円\r\n総負担額　：1019,6239円");
}
