/*
 * Checks how two repayment plans are set side by side and written out as a table, CSV and JSON. A
 * test builds its plans, hands them to Compare with the equal-payment plan first and the
 * equal-principal plan second, and passes the resulting Comparison to the writers. The expected
 * amounts are literals that can be added up by hand, so they do not move along with the code under
 * test. No state passes between tests, and where one needs an odd figure it alters a copy of a
 * Comparison.
 */
#include "calc/report/compare.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/encoding.h"
#include "plan_fixtures.h"

namespace {

// 10,000,000 yen at 3 % in 12 payments from January 2004, a leap year.
Comparison TypicalComparison()
{
    const LoanTerms terms = Terms(10'000'000, 0.03, 12, 2004, 1);
    // The order of the arguments decides the sides, and the difference is the first plan's
    // interest less the second's: 163239 - 162151 = 1088. Swapped plans would turn its sign.
    return Compare(PlainPlan(RepaymentMethod::EqualPayment, terms),
                   PlainPlan(RepaymentMethod::EqualPrincipal, terms));
}

}  // namespace

TEST(Compare, FiguresOfEachMethod)
{
    // The loop compares the rate, three payments and the difference only, so the expected figures
    // end in an empty {}; the totals of the typical loan follow after the loop.
    const struct Case {
        const char* name;
        Comparison comparison;
        MethodFigures equalPayment, equalPrincipal;
        int64_t interestDifference;
    } cases[] = {
        {"the typical loan: the last instalment settles the truncations, equal principal "
         "pays most in January",
         TypicalComparison(), {0.03, 846936, 846943, 846943, {}},
         {0.03, 858742, 858742, 835454, {}}, 1'088},
        {"prepayment rows are not payments", Compare(BonusPrepayRatePlan(), RepaidInFull()),
         {0.03, 170000, 220000, 159086, {}}, {0.03, 252547, 252547, 251726, {}}, 9'086 - 4'273},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pairs each computed side with its expected one, so that the same four checks serve both
        // methods.
        const MethodFigures* sides[][2] = {{&c.comparison.equalPayment, &c.equalPayment},
                                           {&c.comparison.equalPrincipal, &c.equalPrincipal}};
        for (const auto& side : sides) {
            // No tolerance here: the rate has to come through as exactly the double that the
            // literal 0.03 gives.
            EXPECT_EQ(side[0]->annualRate, side[1]->annualRate);
            EXPECT_EQ(side[0]->firstPayment, side[1]->firstPayment);
            EXPECT_EQ(side[0]->largestPayment, side[1]->largestPayment);
            EXPECT_EQ(side[0]->lastPayment, side[1]->lastPayment);
        }
        EXPECT_EQ(c.comparison.interestDifference, c.interestDifference);
    }
    // Eleven payments of 846936 and a last one of 846943 add up to this; less the 10,000,000
    // borrowed, 163239 is interest.
    EXPECT_EQ(TypicalComparison().equalPayment.summary.totalPayment, 10'163'239);
    EXPECT_EQ(TypicalComparison().equalPrincipal.summary.totalPayment, 10'162'151);
}

TEST(Compare, TableCsvAndJson)
{
    const Comparison typical = TypicalComparison();
    const std::string table = ComparisonTable(typical, "\n");
    // Amounts are grouped by four digits, not three: 10163239 reads 1016,3239.
    EXPECT_EQ(table,
              "                 元利均等     元金均等\n"
              "初回返済額：    84,6936円    85,8742円\n"
              "最大返済額：    84,6943円    85,8742円\n"
              "最終返済額：    84,6943円    83,5454円\n"
              "支払合計　：  1016,3239円  1016,2151円\n"
              "うち利息　：    16,3239円    16,2151円\n"
              "完済年月　：   2004年12月   2004年12月\n"
              "\n"
              "利息差額　：1088円\n");
    // Every line of the table ends where the heading does, in code page 932.
    std::size_t width = 0;
    for (std::size_t start = 0, end; (end = table.find('\n', start)) < table.rfind("\n\n");
         start = end + 1) {
        // Code page 932 stores a full-width character in two bytes and an ASCII one in one, so the
        // byte count is the width in columns; UTF-8, with three bytes for such a character, would
        // not show it.
        const std::optional<std::string> line = Utf8ToCp932(table.substr(start, end - start));
        // Has to stop the test, since the lines below dereference the optional.
        ASSERT_TRUE(line.has_value());
        // Zero means not yet measured: the heading, read first, sets the width for the lines after
        // it.
        width = width == 0 ? line->size() : width;
        EXPECT_EQ(line->size(), width) << table.substr(start, end - start);
    }
    // The heading is 17 spaces, 8 bytes of text, 5 spaces and 8 bytes more, 38 together.
    EXPECT_EQ(width, 38u);

    // A negative total is blank, as the calculators show it.
    Comparison nonsense = typical;
    // Eleven blanks then stand where "  1016,3239" stood, so the second column keeps its place.
    nonsense.equalPayment.summary.totalPayment = -1;
    EXPECT_NE(ComparisonTable(nonsense, "\n").find("支払合計　：           円  1016,2151円\n"),
              std::string::npos)
        << ComparisonTable(nonsense, "\n");

    // A negative difference keeps its sign in front of the grouped digits.
    Comparison reversed = typical;
    reversed.interestDifference = -12'345;
    EXPECT_NE(ComparisonTable(reversed, "\r\n").find("\r\n利息差額　：-1,2345円\r\n"),
              std::string::npos);

    // The CSV has plain digits and its own CR LF. Its last column is equal payment less equal
    // principal, 846936 - 858742 = -11806 for the first payment, and stays empty for the dates.
    EXPECT_EQ(ComparisonCsv(typical),
              "item,equal_payment,equal_principal,difference\r\n"
              "first_payment,846936,858742,-11806\r\n"
              "largest_payment,846943,858742,-11799\r\n"
              "last_payment,846943,835454,11489\r\n"
              "total_payment,10163239,10162151,1088\r\n"
              "total_interest,163239,162151,1088\r\n"
              "last_date,2004-12,2004-12,\r\n");

    EXPECT_EQ(ComparisonJson(Compare(BonusPrepayRatePlan(), RepaidInFull())),
              "{\n"
              "  \"equal_payment\": {\"first_payment\": 170000, \"largest_payment\": 220000, "
              "\"last_payment\": 159086, \"total_payment\": 1009086, \"total_interest\": 9086, "
              "\"payment_count\": 4, \"last_date\": \"2025-02\", \"interest_saved\": 1234, "
              "\"unused_prepayment\": 4321},\n"
              "  \"equal_principal\": {\"first_payment\": 252547, \"largest_payment\": 252547, "
              "\"last_payment\": 251726, \"total_payment\": 1004273, \"total_interest\": 4273, "
              "\"payment_count\": 2, \"last_date\": \"2030-02\", \"interest_saved\": 3000, "
              "\"unused_prepayment\": 500000},\n"
              "  \"interest_difference\": 4813\n"
              "}\n");
}

TEST(Compare, TheTableShowsTheRateWhenTheMethodsReadItDifferently)
{
    // Equal principal reads the first six characters of the rate, equal
    // payment nine; a rate both read alike has no line of its own.
    const struct Case {
        // Of "3.1415926" equal payment reads all nine characters, shown to six decimals as
        // 3.141593, while equal principal stops at "3.1415". "3.14159" has seven characters, so
        // only equal principal loses a digit.
        const char* rate;
        const char* rateLine;  // nullptr for none
    } cases[] = {
        {"3.1415926", "年利　　　：   3.141593％     3.1415％\n"},
        {"2.1234567", "年利　　　：   2.123457％     2.1234％\n"},
        {"1.5", nullptr},
        {"1,5", nullptr},
        {"3.14159", "年利　　　：    3.14159％     3.1415％\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // The same texts are read once for each method, because the rates part in TermsFromFields
        // and not in Compare.
        const FieldTexts fields{"1000", "2004", "1", c.rate, "12"};
        const std::string table = ComparisonTable(
            Compare(PlainPlan(RepaymentMethod::EqualPayment,
                              TermsFromFields(RepaymentMethod::EqualPayment, fields)),
                    PlainPlan(RepaymentMethod::EqualPrincipal,
                              TermsFromFields(RepaymentMethod::EqualPrincipal, fields))),
            "\n");
        const std::size_t second = table.find('\n') + 1;
        if (c.rateLine == nullptr) {
            EXPECT_EQ(table.find("年利"), std::string::npos) << table;
            continue;
        }
        EXPECT_EQ(table.substr(second, table.find('\n', second) + 1 - second), c.rateLine) << table;
        // Before the first payment, and as wide as the heading in code page 932.
        EXPECT_EQ(table.find("\n初回返済額："), table.find('\n', second));
        // Both pieces include their line feed, so the sizes stay comparable.
        EXPECT_EQ(Utf8ToCp932(table.substr(0, second))->size(),
                  Utf8ToCp932(table.substr(second, table.find('\n', second) + 1 - second))->size());
    }
}

TEST(Compare, FeesAddTheirRowsToTheTableAndTheirMembersToEachSide)
{
    const LoanTerms terms = Terms(10'000'000, 0.03, 12, 2004, 1);
    const Comparison withFees =
        Compare(PlanWithFees(RepaymentMethod::EqualPayment, terms, {33'000, 0}),
                PlanWithFees(RepaymentMethod::EqualPrincipal, terms, {33'000, 0}));
    // The fees join the total cost, 10163239 + 33000 = 10196239, but neither the payments nor the
    // interest, so the difference is still 1088.
    EXPECT_EQ(ComparisonTable(withFees, "\n"),
              "                 元利均等     元金均等\n"
              "初回返済額：    84,6936円    85,8742円\n"
              "最大返済額：    84,6943円    85,8742円\n"
              "最終返済額：    84,6943円    83,5454円\n"
              "支払合計　：  1016,3239円  1016,2151円\n"
              "諸費用　　：     3,3000円     3,3000円\n"
              "総負担額　：  1019,6239円  1019,5151円\n"
              "うち利息　：    16,3239円    16,2151円\n"
              "完済年月　：   2004年12月   2004年12月\n"
              "\n"
              "利息差額　：1088円\n");
    const std::string json = ComparisonJson(withFees);
    // The closing brace in the searched text pins these two as the last members of their side.
    EXPECT_NE(json.find("\"fees\": 33000, \"total_cost\": 10196239},\n"), std::string::npos) << json;
    EXPECT_NE(json.find("\"fees\": 33000, \"total_cost\": 10195151},\n"), std::string::npos) << json;
    // The CSV keeps its items.
    EXPECT_EQ(ComparisonCsv(withFees), ComparisonCsv(TypicalComparison()));
}

TEST(Compare, EachSideTakesItsYearsInJsonAndBothShareOneCsv)
{
    const Plan payment = TypicalPlan();
    // Twelve payments from April 2004 run into March 2005, which gives each method two calendar
    // years to report.
    const Plan principal =
        PlainPlan(RepaymentMethod::EqualPrincipal, Terms(10'000'000, 0.03, 12, 2004, 4));
    const std::vector<YearTotals> paymentYears = YearlySummary(payment.rows);
    const std::vector<YearTotals> principalYears = YearlySummary(principal.rows);

    const std::string json = ComparisonJson(Compare(payment, principal),
                                            YearlyJsonMember(paymentYears),
                                            YearlyJsonMember(principalYears));
    const std::size_t principalStart = json.find("\"equal_principal\"");
    const std::size_t paymentYearly = json.find("\"yearly\"");
    ASSERT_NE(paymentYearly, std::string::npos);
    EXPECT_LT(paymentYearly, principalStart);
    EXPECT_NE(json.find("\"yearly\"", principalStart), std::string::npos);
    // The backward search starts at the equal-principal member, so equal positions mean that a
    // single yearly member precedes it.
    EXPECT_EQ(json.find("\"yearly\""), json.rfind("\"yearly\"", principalStart));

    const std::string csv = ComparisonYearlyCsv(paymentYears, principalYears);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "method,year,payment,principal,interest,balance");
    // Nine payments of 846936 make 7622424, which is 7471835 of principal and 150589 of interest;
    // 10000000 - 7471835 leaves the balance of 2528165.
    EXPECT_NE(csv.find("\r\nequal-payment,2004,7622424,7471835,150589,2528165\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find("\r\nequal-principal,2005,"), std::string::npos);
    // The methods follow one another as blocks and are not interleaved by year.
    EXPECT_LT(csv.find("equal-payment,2005"), csv.find("equal-principal,2004"));
}
