/*
 * Checks the CSV of loans taken together, by months and by years: first each loan's own lines led
 * by its label, then the combined lines. Four alike loans of 10億円 are compared with fixed text, as
 * their sums pass 32 bits. For mixed loans the expected sums are built from the CSV of each loan
 * planned on its own, so the combined lines are held against a second way to the same figures.
 * Both ways rely on the order of the lines: loans as given, then months or years ascending.
 */
#include "calc/report/together_csv.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "calc/report/plan_csv.h"
#include "calc/report/yearly_summary.h"
#include "together_fixtures.h"

TEST(CsvField, QuotedOnlyWhenItMustBe)
{
    // A comma, a quote or a line break forces the quotes, and a quote inside is doubled. A single
    // quote mark thus becomes four: two around it and two for itself.
    const struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"固定", "固定"},
        {"", ""},
        {"A,B", "\"A,B\""},
        {"3\"5", "\"3\"\"5\""},
        {"一\r\n二", "\"一\r\n二\""},
        {"\"", "\"\"\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CsvField(c.text), c.field);
    }
}

TEST(TogetherCsv, EachLoansOwnLinesLedByItsLabelThenTheCombinedPastTwoToTheThirtyFirst)
{
    Together together = FourLoansOfABillionYen();
    // The comma in the label forces quotes in the first column; the other loans keep their
    // numbered labels.
    together.loans[0].label = "固定,A";
    const std::string plan = PlanCsv(together.loans[0].plan);
    // Drops the heading of the loan's own CSV, since the joint one has a single heading with the
    // loan column in front.
    const std::string planLines = plan.substr(plan.find("\r\n") + 2);
    std::string expected = "loan,period,date,kind,payment,principal,interest,unpaid_interest,balance,sound\r\n";
    // The four loans are alike, so the first one's lines serve for all, each time behind another
    // label.
    for (const char* lead : {"\"固定,A\",", "ローン2,", "ローン3,", "ローン4,"}) {
        for (std::size_t start = 0; start < planLines.size();) {
            // The + 2 takes the line break along, so each piece is a whole line and the next one
            // starts right after it. It counts on the last line ending with a break too.
            const std::size_t end = planLines.find("\r\n", start) + 2;
            expected += lead + planLines.substr(start, end - start);
            start = end;
        }
    }
    // Four times one loan: 4 x 333,889,043 = 1,335,556,172 yen. The balance after it,
    // 4,000,000,000 - 1,332,222,840 = 2,667,777,160, no longer fits a signed 32-bit number. The
    // unpaid interest is left empty in combined lines.
    expected +=
        "combined,1,2025-04,combined,1335556172,1332222840,3333332,,2667777160,1\r\n"
        "combined,2,2025-05,combined,1335556172,1333333028,2223144,,1334444132,1\r\n"
        "combined,3,2025-06,combined,1335556168,1334444132,1112036,,0,1\r\n";
    EXPECT_EQ(TogetherCsv(together), expected);
}

TEST(TogetherCsv, ByYearsEachLoansYearsThenTheCombined)
{
    Together together = FourLoansOfABillionYen();
    together.loans[1].label = "変動";
    // The three payments fall into one year, so there is one line for each loan and one combined:
    // 4 x 1,001,667,128 = 4,006,668,512 yen, with nothing left owing.
    EXPECT_EQ(TogetherYearlyCsv(together),
              "loan,year,payment,principal,interest,balance\r\n"
              "ローン1,2025,1001667128,1000000000,1667128,0\r\n"
              "変動,2025,1001667128,1000000000,1667128,0\r\n"
              "ローン3,2025,1001667128,1000000000,1667128,0\r\n"
              "ローン4,2025,1001667128,1000000000,1667128,0\r\n"
              "combined,2025,4006668512,4000000000,6668512,0\r\n");
}

TEST(TogetherCsv, EachLoansOwnLinesThenTheirSumsMonthByMonth)
{
    for (const LoansCase& c : MixAndPairLoans()) {
        SCOPED_TRACE(c.name);
        const Together together = TogetherOf(c.loans);
        // The map is keyed by the date text; year before month makes its order the order of time,
        // which the walk below relies on.
        const std::map<std::string, OwnMonth> sums = SumsOfOwnCsvs(c.loans);
        const std::string csv = TogetherCsv(together);
        // CsvLines leaves the heading out, so it is compared here from the raw text.
        EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
                  "loan,period,date,kind,payment,principal,interest,unpaid_interest,balance,sound");
        const std::vector<std::string> lines = CsvLines(csv);
        // Runs through the joint lines once: past the loans' own lines first, then on through the
        // combined ones.
        std::size_t next = 0;
        for (std::size_t i = 0; i < c.loans.size(); ++i) {
            for (const std::string& ownLine : CsvLines(PlanCsv(OwnPlanOf(c.loans[i])))) {
                ASSERT_LT(next, lines.size());
                EXPECT_EQ(lines[next++], CsvField(together.loans[i].label) + "," + ownLine);
            }
        }
        // The rest must be exactly one line a month. That also keeps the month iterator below from
        // running past the end of the map.
        ASSERT_EQ(lines.size() - next, sums.size());
        auto month = sums.begin();
        for (; next < lines.size(); ++next, ++month) {
            const std::vector<std::string> fields = CsvFields(lines[next]);
            SCOPED_TRACE(month->first);
            ASSERT_EQ(fields.size(), 10u);
            EXPECT_EQ(fields[0], "combined");
            EXPECT_EQ(fields[2], month->first);
            EXPECT_EQ(fields[3], "combined");
            EXPECT_EQ(std::stoll(fields[4]), month->second.payment);
            EXPECT_EQ(std::stoll(fields[5]), month->second.principal);
            EXPECT_EQ(std::stoll(fields[6]), month->second.interest);
            // Empty, not 0: the combined lines give no figure for unpaid interest.
            EXPECT_EQ(fields[7], "");
            EXPECT_EQ(std::stoll(fields[8]), month->second.balance);
            EXPECT_EQ(fields[9], "1");
        }
    }
    EXPECT_NE(TogetherCsv(TogetherOf(MixLoan())).find("\r\ncombined,1,2025-04,combined,84800,"),
              std::string::npos);
}

TEST(TogetherCsv, ByYearsTheCombinedYearsAreTheSumsOfEachLoansOwnYears)
{
    for (const LoansCase& c : MixAndPairLoans()) {
        SCOPED_TRACE(c.name);
        // Each loan's own yearly CSV, summed by year; a loan owes nothing in
        // a year before it is borrowed or after it is repaid.
        std::map<int64_t, std::array<int64_t, 4>> sums;  // payment, principal, interest, balance
        std::vector<std::string> ownLines;
        for (const LoanGiven& loan : c.loans) {
            for (const std::string& line : CsvLines(YearlyCsv(YearlySummary(OwnPlanOf(loan).rows)))) {
                const std::vector<std::string> fields = CsvFields(line);
                // A year seen for the first time starts with four zeros, as the map
                // value-initializes a new entry. Loans that share the year then add to it.
                std::array<int64_t, 4>& sum = sums[std::stoll(fields[0])];
                for (std::size_t i = 0; i < 4; ++i) {
                    // Field 0 is the year, so the amounts begin one further on.
                    sum[i] += std::stoll(fields[i + 1]);
                }
                ownLines.push_back(line);
            }
        }
        const std::vector<std::string> lines = CsvLines(TogetherYearlyCsv(TogetherOf(c.loans)));
        ASSERT_EQ(lines.size(), ownLines.size() + sums.size());
        auto year = sums.begin();
        // The combined years come after the loans' own lines, whose number is all that is needed
        // of them here.
        for (std::size_t i = ownLines.size(); i < lines.size(); ++i, ++year) {
            const std::vector<std::string> fields = CsvFields(lines[i]);
            SCOPED_TRACE(fields[1]);
            ASSERT_EQ(fields.size(), 6u);
            EXPECT_EQ(fields[0], "combined");
            EXPECT_EQ(std::stoll(fields[1]), year->first);
            for (std::size_t f = 0; f < 4; ++f) {
                // Label and year come first, so the amounts start at the third field.
                EXPECT_EQ(std::stoll(fields[f + 2]), year->second[f]);
            }
        }
    }
}
