/*
 * Checks how a plan's rows are totalled by calendar year and how the totals are written as a
 * table, as CSV and as a JSON member. The totals are held first against figures typed out for
 * short plans, then against the summary and rows of a long plan, and against the amount borrowed
 * where the last rows take up remainders. The writers take the totals, not the plan, so
 * YearlySummary runs before them.
 */
#include "calc/report/yearly_summary.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/encoding.h"
#include "plan_fixtures.h"

TEST(YearlySummary, TotalsPerCalendarYear)
{
    const struct Case {
        const char* name;
        Plan plan;
        // Payment, principal and interest are sums, but the balance is that of the year's last
        // row: the 2,528,165 left after 2004 is exactly the principal repaid in 2005.
        std::vector<YearTotals> expected;
    } cases[] = {
        {"the typical schedule: nine rows in 2004, three in 2005", TypicalPlan(),
         {{2004, 7'622'424, 7'471'835, 150'589, 2'528'165},
          {2005, 2'540'815, 2'528'165, 12'650, 0}}},
        {"a prepayment counts in its year", BonusPrepayRatePlan(),
         {{2024, 690'000, 682'500, 7'500, 317'500}, {2025, 319'086, 317'500, 1'586, 0}}},
        {"equal principal, yearly: one row a year",
         PlainPlan(RepaymentMethod::EqualPrincipal,
                   Terms(10'000'000, 0.03, 5, 2005, 4, PeriodMode::Yearly)),
         {{2005, 2'300'000, 2'000'000, 300'000, 8'000'000},
          {2006, 2'239'999, 2'000'000, 239'999, 6'000'000},
          {2007, 2'180'000, 2'000'000, 180'000, 4'000'000},
          {2008, 2'119'999, 2'000'000, 119'999, 2'000'000},
          {2009, 2'059'999, 2'000'000, 59'999, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<YearTotals> years = YearlySummary(c.plan.rows);
        // The loop indexes both lists by the same i, so their sizes must agree first.
        ASSERT_EQ(years.size(), c.expected.size());
        for (std::size_t i = 0; i < years.size(); ++i) {
            SCOPED_TRACE(c.expected[i].year);
            EXPECT_EQ(years[i].year, c.expected[i].year);
            EXPECT_EQ(years[i].payment, c.expected[i].payment);
            EXPECT_EQ(years[i].principal, c.expected[i].principal);
            EXPECT_EQ(years[i].interest, c.expected[i].interest);
            EXPECT_EQ(years[i].balance, c.expected[i].balance);
        }
    }
}

TEST(YearlySummary, ThirtyFiveYearsAddUpToThePlan)
{
    // From April: 36 calendar years, the first with nine rows, the last with
    // three; the year-end balances are the balances of each December.
    const Plan plan = PlainPlan(RepaymentMethod::EqualPayment, Terms(30'000'000, 0.015, 420, 2025, 4));
    const std::vector<YearTotals> years = YearlySummary(plan.rows);
    ASSERT_EQ(years.size(), 36u);
    int64_t payments = 0;
    int64_t interest = 0;
    for (const YearTotals& totals : years) {
        payments += totals.payment;
        interest += totals.interest;
    }
    // Every row must land in exactly one year for the sums to meet the plan's own totals; a row
    // dropped or counted twice at a change of year would show here.
    EXPECT_EQ(payments, plan.summary.totalPayment);
    EXPECT_EQ(interest, plan.summary.totalInterest);
    // Row 0 is April 2025, so December is row 8 and the next December row 20. The rows come to 9 +
    // 34 × 12 + 3 = 420.
    EXPECT_EQ(years[0].balance, plan.rows[8].balance);
    EXPECT_EQ(years[1].balance, plan.rows[20].balance);
    // Holds because the payments of this first year are equal.
    EXPECT_EQ(years[0].payment, 9 * int64_t{plan.rows[0].payment});
    EXPECT_EQ(years.back().year, 2060);
    EXPECT_EQ(years.back().balance, 0);
}

TEST(YearlySummary, ThePrincipalOfTheYearsIsTheAmount)
{
    // The last row of each equal-principal part repays the rest of its
    // balance: in 2054 twelve monthly shares of 63,888, the bonus share
    // 116,666 in June and the bonus part's last 116,706 in December.
    const Plan plan = RemaindersPlan();
    const std::vector<YearTotals> years = YearlySummary(plan.rows);
    ASSERT_EQ(years.size(), 31u);
    int64_t principal = 0;
    for (const YearTotals& totals : years) {
        principal += totals.principal;
    }
    // The shares add up exactly: 359 × 63,888 + 64,208 = 23,000,000 and 59 × 116,666 + 116,706 =
    // 7,000,000.
    EXPECT_EQ(principal, 30'000'000);
    EXPECT_EQ(years[29].principal, 12 * 63'888 + 116'666 + 116'706);
    // The last monthly share is 320 yen above the usual 63,888, the remainder left by the equal
    // shares.
    EXPECT_EQ(years[30].principal, 64'208);
}

TEST(YearlySummary, TableCsvAndJson)
{
    const std::vector<YearTotals> typical = YearlySummary(TypicalPlan().rows);
    const std::string table = YearlyTable(typical, "\n");
    EXPECT_EQ(table,
              "   年   |   返済額   |    元金    |    利息   |  年末残高  |\n"
              "　2004　|　762,2424　|　747,1835　|　15,0589　|　252,8165　|\n"
              "　2005　|　254,0815　|　252,8165　|　 1,2650　|　       0　|\n");
    // A column of narrow figures is kept wide enough for its label.
    EXPECT_EQ(YearlyTable({{2030, 5, 4, 1, 0}}, "\r\n"),
              "   年   | 返済額 | 元金 | 利息 | 年末残高 |\r\n"
              "　2030　|　   5　|　 4　|　 1　|　     0　|\r\n");
    const std::optional<std::string> bytes = Utf8ToCp932(table);
    // Both conversions return an optional, which must hold a value before it is dereferenced
    // below.
    ASSERT_TRUE(bytes.has_value());
    // Every line is as wide as the heading in code page 932.
    const std::optional<std::string> heading = Utf8ToCp932("   年   |   返済額   |    元金    |    利息   |  年末残高  |");
    ASSERT_TRUE(heading.has_value());
    // In code page 932 a kanji or full-width blank takes two bytes and an ASCII character one, so
    // bytes count columns, which UTF-8 bytes would not. The heading is 60 wide, and three lines
    // with their newlines make 183.
    EXPECT_EQ(bytes->size(), 3 * (heading->size() + 1));

    const std::vector<YearTotals> plan = YearlySummary(BonusPrepayRatePlan().rows);
    // Figures go out ungrouped, as a comma would split the field.
    EXPECT_EQ(YearlyCsv(plan),
              "year,payment,principal,interest,balance\r\n"
              "2024,690000,682500,7500,317500\r\n"
              "2025,319086,317500,1586,0\r\n");
    // The member ends at its bracket, with no comma or newline after it.
    EXPECT_EQ(YearlyJsonMember(plan),
              "\"yearly\": [\n"
              "    {\"year\": 2024, \"payment\": 690000, \"principal\": 682500, \"interest\": 7500, "
              "\"balance\": 317500},\n"
              "    {\"year\": 2025, \"payment\": 319086, \"principal\": 317500, \"interest\": 1586, "
              "\"balance\": 0}\n"
              "  ]");
}
