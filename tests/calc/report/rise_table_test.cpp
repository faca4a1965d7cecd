/*
 * Checks the comparison of one loan under several interest rate rises, as an aligned text table,
 * as CSV and as an export document. Scenarios are computed from terms, options and a request, then
 * passed to the writers; RiseFiguresOf gives the figures of a single scenario. Most tests use one
 * small loan whose totals can be added up by hand, and one uses a long loan on which interest goes
 * unpaid.
 */
#include "calc/report/rise_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/encoding.h"

namespace {

// 10,000,000 yen at 3 % in 12 payments from April 2004 (instalment 846,936,
// total 10,163,239), the rate risen from October 2004 on.
std::vector<RiseScenario> TypicalScenarios(const char* rises, Review review = Review::Each,
                                           RiseTexts texts = {})
{
    const LoanTerms terms = TermsFromFields(RepaymentMethod::EqualPayment,
                                            {"1000", "2004", "4", "3", "12"});
    // The rises and the starting month replace whatever the caller set; the staircase fields pass
    // through untouched.
    texts.rises = rises;
    texts.from = "2004.10";
    PlanOptions options;
    options.review = review;
    // std::get throws when the texts are refused, so bad input ends the test instead of giving an
    // empty table.
    const RiseRequest request =
        std::get<RiseRequest>(RiseRequestFromTexts(RepaymentMethod::EqualPayment, texts));
    return std::get<std::vector<RiseScenario>>(
        ComputeRiseScenarios(RepaymentMethod::EqualPayment, terms, options, request));
}

// Every line of a table is as wide as its first in code page 932.
void ExpectAligned(const std::string& table)
{
    std::size_t start = 0;
    // 0 means that no line has been measured yet; the first line sets the width for the rest.
    std::size_t width = 0;
    while (start < table.size()) {
        // The table's last line must end with a line feed too, because start moves to one past
        // each one found.
        const std::size_t end = table.find('\n', start);
        const std::optional<std::string> line = Utf8ToCp932(table.substr(start, end - start));
        // This leaves only the helper on failure; the calling test carries on.
        ASSERT_TRUE(line);
        width = width == 0 ? line->size() : width;
        EXPECT_EQ(line->size(), width) << table.substr(start, end - start);
        start = end + 1;
    }
}

}  // namespace

// The +1% column is the plan with a rate change to 4 % in October 2004:
// 849,398 from then on, 849,397 last, 10,178,003 in all.
TEST(RiseTable, ScenariosSideBySide)
{
    const std::string table = RiseTable(TypicalScenarios("0,1"), Review::Each, "\n");
    // For +1% the total is 6 × 846,936 + 5 × 849,398 + 849,397 = 10,178,003. Its largest payment
    // occurs five times and is dated by the first, October 2004. Without a rise the largest is the
    // last payment, 846,943 in March 2005.
    EXPECT_EQ(table,
              "                          +0%          +1%\n"
              "初回返済額　　：    84,6936円    84,6936円\n"
              "最大返済額　　：    84,6943円    84,9398円\n"
              "最大返済年月　：    2005年3月   2004年10月\n"
              "総返済額　　　：  1016,3239円  1017,8003円\n"
              "うち利息　　　：    16,3239円    17,8003円\n"
              "最終返済額　　：    84,6943円    84,9397円\n"
              "完済年月　　　：    2005年3月    2005年3月\n");
    ExpectAligned(table);
    // The five-year review adds the unpaid interest's row, and a staircase its column.
    RiseTexts staircase;
    // Steps of 0.25 every three months from October 2004 fall in October and January. The third
    // would come in April 2005, after the last payment in March, so the heading says 2 times
    // although 4 are asked for.
    staircase.step = "0.25";
    staircase.every = "3";
    staircase.times = "4";
    // Without the tax credit, no rows of it.
    EXPECT_EQ(table.find("控除合計"), std::string::npos);
    const std::string fiveYear =
        RiseTable(TypicalScenarios("0.5", Review::FiveYear, staircase), Review::FiveYear, "\n");
    // Only 0.5 is requested, yet the +0% column is there as the basis for comparison; when 0 is
    // requested as well, as above, it is not repeated.
    EXPECT_EQ(fiveYear.substr(0, fiveYear.find('\n')),
              "                          +0%        +0.5%  +0.25%×2回");
    EXPECT_NE(fiveYear.find("\n未払利息の最大：          0円          0円          0円\n"),
              std::string::npos);
    ExpectAligned(fiveYear);
}

TEST(RiseTable, FiguresOfEachScenario)
{
    // 3,000万円 at 1 % over 35 years, 5 points more from 2026 under the
    // five-year review: the instalment stays within 125 %, interest goes
    // unpaid and the last payment settles it.
    const LoanTerms terms = TermsFromFields(RepaymentMethod::EqualPayment,
                                            {"3000", "2025", "1", "1", "420"});
    PlanOptions options;
    options.review = Review::FiveYear;
    RiseRequest request;
    request.from = {2026, 1};
    request.rises = {ExactDecimal{}, ExactDecimal{5, 0}};
    const auto scenarios = std::get<std::vector<RiseScenario>>(
        ComputeRiseScenarios(RepaymentMethod::EqualPayment, terms, options, request));
    const RiseFigures plain = RiseFiguresOf(scenarios[0]);
    const RiseFigures risen = RiseFiguresOf(scenarios[1]);
    EXPECT_EQ(plain.heading, "+0%");
    EXPECT_EQ(plain.firstPayment, 84'685);
    EXPECT_EQ(plain.largestUnpaidInterest, 0);
    EXPECT_EQ(risen.heading, "+5%");
    // Without this check the comparison with the rows below would also pass if both figures were
    // 0.
    EXPECT_GT(risen.largestUnpaidInterest, 0);
    int32_t largestUnpaid = 0;
    // The maximum is worked out again from the rows, independently of RiseFiguresOf.
    for (const ScheduleRow& row : scenarios[1].plan.rows) {
        largestUnpaid = std::max(largestUnpaid, row.unpaidInterest);
    }
    EXPECT_EQ(risen.largestUnpaidInterest, largestUnpaid);
    EXPECT_EQ(risen.largestPayment, scenarios[1].plan.rows.back().payment);
    // 420 payments from January 2025 end in December 2059, so the largest payment is the last one.
    EXPECT_EQ(risen.largestPaymentDate, (YearMonth{2059, 12}));
    EXPECT_EQ(risen.lastPayment, risen.largestPayment);
}

TEST(RiseTable, CsvAndTheExportDocument)
{
    const std::vector<RiseScenario> scenarios = TypicalScenarios("0,1");
    // Figures are plain digits and dates are year-month, with no units or grouping. The unpaid
    // interest has its column even under the review of each change, where the text table leaves
    // its row out.
    EXPECT_EQ(RiseCsv(scenarios),
              "scenario,first_payment,largest_payment,largest_payment_date,total_payment,"
              "total_interest,largest_unpaid_interest,last_payment,last_payment_date\r\n"
              "+0%,846936,846943,2005-03,10163239,163239,0,846943,2005-03\r\n"
              "+1%,846936,849398,2004-10,10178003,178003,0,849397,2005-03\r\n");
    const LoanTerms terms = scenarios[0].plan.terms;
    // Restates the month and the rises the scenarios were computed with, because the export takes
    // the request separately and names them above the table.
    RiseRequest request;
    request.from = {2004, 10};
    request.rises = {ExactDecimal{}, ExactDecimal{1, 0}};
    const std::string document = RiseExport(request, scenarios, terms);
    // The 4 added takes in the blank line that closes the terms.
    EXPECT_EQ(document.substr(0, document.find("\r\n\r\n") + 4),
              "借りたお金：1000,0000円\r\n年利　　　：3％\r\n返済回数　：12回\r\n\r\n");
    EXPECT_NE(document.find("(元利均等)\r\n金利上昇　　　：2004年10月から+0％・+1％\r\n\r\n"
                            "                          +0%          +1%\r\n"),
              std::string::npos);
    EXPECT_EQ(document.substr(document.size() - 2), "\r\n");
    EXPECT_TRUE(Utf8ToCp932(document));
}
