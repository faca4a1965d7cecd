/*
 * Checks the CSV text that PlanCsv produces for repayment plans, mostly built by the shared
 * fixtures. The tests go from form to content: line endings and line count first, then exact rows,
 * then a sum over the principal column parsed back out of the text. Amounts are compared as
 * literal digits, so a change in column order, rounding or date padding shows up as a failed
 * match.
 */
#include "calc/report/plan_csv.h"

#include <gtest/gtest.h>

#include <sstream>

#include "plan_fixtures.h"

TEST(PlanCsv, HeaderAndOneLinePerRowWithCrlf)
{
    const struct Case {
        const char* name;
        Plan plan;
        // Null means no full-text comparison; the line-ending and line-count checks still run for
        // that plan.
        const char* expected;
    } cases[] = {
        {"the typical schedule, first and last rows", TypicalPlan(), nullptr},
        {"every kind of row", BonusPrepayRatePlan(),
         "period,date,kind,payment,principal,interest,unpaid_interest,balance,sound\r\n"
         "1,2024-11,monthly,170000,167500,2500,0,832500,1\r\n"
         "2,2024-12,bonus,220000,215000,5000,0,617500,1\r\n"
         "2,2024-12,prepayment,300000,300000,0,0,317500,1\r\n"
         "3,2025-01,monthly,160000,158942,1058,0,158558,1\r\n"
         "4,2025-02,monthly,159086,158558,528,0,0,1\r\n"},
        {"unpaid interest carried", UnpaidInterestPlan(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string csv = PlanCsv(c.plan);
        if (c.expected != nullptr) {
            EXPECT_EQ(csv, c.expected);
        }
        // Every line, the last included, ends with CRLF; no bare LF.
        std::size_t lines = 0;
        for (std::size_t i = 0; i < csv.size(); ++i) {
            if (csv[i] == '\n') {
                // Must be fatal: with a line feed at index 0, the next check would read csv[i - 1]
                // out of bounds.
                ASSERT_GT(i, 0u);
                EXPECT_EQ(csv[i - 1], '\r') << "at " << i;
                ++lines;
            }
        }
        // The extra line is the header.
        EXPECT_EQ(lines, c.plan.rows.size() + 1);
        EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    }
}

TEST(PlanCsv, FieldsOfTheTypicalSchedule)
{
    const std::string csv = PlanCsv(TypicalPlan());
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(csv.rfind("period,date,kind,payment,principal,interest,unpaid_interest,balance,sound\r\n"
                        "1,2004-04,monthly,846936,821936,25000,0,9178064,1\r\n"
                        "2,2004-05,monthly,846936,823991,22945,0,8354073,1\r\n",
                        0),
              0u);
    // The leading CRLF pins the match to the start of a line, so the period has to be exactly 12.
    EXPECT_NE(csv.find("\r\n12,2005-03,monthly,846943,844831,2112,0,0,1\r\n"), std::string::npos);
}

TEST(PlanCsv, UnsoundRowsUnpaidInterestAndEarlyYears)
{
    Plan unpaid = UnpaidInterestPlan();
    // The whole payment of 50000 goes to interest, leaving principal at 0 while 4479 stays unpaid.
    EXPECT_NE(PlanCsv(unpaid).find("\r\n2,2030-02,monthly,50000,0,50000,4479,955000,1\r\n"),
              std::string::npos);

    // 1 (10,000 yen) at 1 % from December 999: years below 1000 are written
    // in four digits, and the last row's interest truncates to 0.
    const Plan early = PlainPlan(RepaymentMethod::EqualPayment, Terms(10'000, 0.01, 12, 999, 12));
    const std::string csv = PlanCsv(early);
    EXPECT_NE(csv.find("\r\n1,0999-12,monthly,837,829,8,0,9171,1\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n12,1000-11,monthly,841,841,0,0,0,0\r\n"), std::string::npos) << csv;
}

TEST(PlanCsv, EachRowShowsWhatItRepays)
{
    // The last row of an equal-principal part repays the rest of that
    // part's balance, more than its share, so the principal column adds up
    // to the amount.
    const struct Case {
        const char* name;
        Plan plan;
        std::vector<const char*> lines;
    } cases[] = {
        {"3,000万円 at 3 % over 360",
         PlainPlan(RepaymentMethod::EqualPrincipal, Terms(30'000'000, 0.03, 360, 2025, 1)),
         {"\r\n359,2054-11,monthly,83744,83333,411,0,83453,1\r\n"
          "360,2054-12,monthly,83665,83453,212,0,0,1\r\n"}},
        {"a bonus part that ends a month before the monthly part", RemaindersPlan(),
         {"\r\n359,2054-12,bonus,182684,180594,2090,0,64208,1\r\n"
          "360,2055-01,monthly,64371,64208,163,0,0,1\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string csv = PlanCsv(c.plan);
        for (const char* line : c.lines) {
            EXPECT_NE(csv.find(line), std::string::npos) << line;
        }
        // Drops the header, whose fifth field would make std::stoll throw.
        std::istringstream lines(csv.substr(csv.find('\n') + 1));
        int64_t principal = 0;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string field;
            // Five reads leave the principal column in field: 83333 for period 359 of the first
            // case. The trailing CR sits in the last column and is never parsed.
            for (int i = 0; i < 5; ++i) {
                std::getline(fields, field, ',');
            }
            principal += std::stoll(field);
        }
        // In the first case, 359 rows of 83333 give 29916547, and the final 83453 brings the sum
        // to 30000000.
        EXPECT_EQ(principal, c.plan.terms.amountYen);
    }
}
