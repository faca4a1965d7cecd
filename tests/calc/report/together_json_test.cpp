// Loans taken together as JSON, read back by a JSON parser.
#include "calc/report/together_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "calc/report/plan_json.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/yearly_summary.h"
#include "together_fixtures.h"

namespace {

// Four loans of 10億円, the first labelled and borrowed by characters JSON
// escapes.
Together EscapedBillions()
{
    Together together = LabelledBillions();
    // A quote, a backslash and a line break would each spoil the document if written as they are.
    // The parser must give back the same label.
    together.loans[0].label = "固\"定\\\n";
    together.loans[0].borrower = "本\"人\\";
    return together;
}

}  // namespace

TEST(TogetherJson, EachLoanIsItsOwnDocumentWithItsLabelAndBorrower)
{
    const Together together = EscapedBillions();
    // The flag adds the years to the loans' documents and to the combined part alike, so both
    // settings go through the same checks.
    for (const bool yearly : {false, true}) {
        SCOPED_TRACE(yearly ? "by years" : "by rows");
        const nlohmann::json json = nlohmann::json::parse(TogetherJson(together, yearly));
        // Exactly two members, the loans and the combined part; an additional one would fail here.
        EXPECT_EQ(json.size(), 2u);
        const nlohmann::json& loans = json.at("loans");
        ASSERT_EQ(loans.size(), together.loans.size());
        for (std::size_t i = 0; i < loans.size(); ++i) {
            SCOPED_TRACE(i);
            const LoanTogether& loan = together.loans[i];
            // The expected loan is the document it would have alone, plus the label and the
            // borrower. Comparing parsed values leaves the order of the members and the white
            // space out of it.
            nlohmann::json own = nlohmann::json::parse(
                yearly ? PlanJson(loan.plan, {YearlyJsonMember(YearlySummary(loan.plan.rows))})
                       : PlanJson(loan.plan));
            own["label"] = loan.label;
            own["borrower"] = loan.borrower;
            EXPECT_EQ(loans[i], own);
        }
        EXPECT_EQ(json.at("combined").contains("yearly"), yearly);
    }
}

TEST(TogetherJson, CombinedRowsAndSummaryInFullPastTwoToTheThirtyFirst)
{
    Together together = EscapedBillions();
    together.summary.fees = 440'000;
    // The summary is changed by hand after it was worked out, so the total cost has to be raised
    // along with the fees. 4,006,668,512 + 440,000 gives the 4,007,108,512 expected below.
    together.summary.totalCost = together.summary.totalPayment + 440'000;
    const nlohmann::json combined = nlohmann::json::parse(TogetherJson(together, true)).at("combined");
    const nlohmann::json& rows = combined.at("rows");
    ASSERT_EQ(rows.size(), together.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const CombinedRow& row = together.rows[i];
        // A list of pairs that each start with a text becomes a JSON object.
        const nlohmann::json expected{
            {"period", row.period},
            {"date", i == 0 ? "2025-04" : i == 1 ? "2025-05" : "2025-06"},
            {"kind", "combined"},
            {"loan_payments", std::vector<int64_t>(4, row.loanPayments[0])},
            {"payment", row.payment},
            {"principal", row.principal},
            {"interest", row.interest},
            {"balance", row.balance},
            {"sound", true},
        };
        EXPECT_EQ(rows[i], expected);
    }
    // The rows above are compared with the values they were written from. This fixed number, above
    // 2,147,483,647, shows that the balance itself has not been cut to 32 bits on the way.
    EXPECT_EQ(rows[0].at("balance").get<int64_t>(), int64_t{2'667'777'160});
    // The largest numbers are given as int64_t in so many words; those below 2^31 can stay plain.
    const nlohmann::json expectedSummary{
        {"first_payment", 1'335'556'172}, {"largest_payment", 1'335'556'172},
        {"total_payment", int64_t{4'006'668'512}}, {"total_interest", 6'668'512},
        {"fees", 440'000}, {"total_cost", int64_t{4'007'108'512}}, {"last_date", "2025-06"},
    };
    EXPECT_EQ(combined.at("summary"), expectedSummary);
    // The years are compared with a literal text: all three payments fall in 2025, so there is one
    // entry and its balance is 0.
    EXPECT_EQ(combined.at("yearly"),
              nlohmann::json::parse("[{\"year\": 2025, \"payment\": 4006668512, \"principal\": "
                                    "4000000000, \"interest\": 6668512, \"balance\": 0}]"));
}

TEST(TogetherJson, CombinedRowsAreTheSumsOfTheLoansOwnDocumentsMonthByMonth)
{
    for (const LoansCase& c : MixAndPairLoans()) {
        SCOPED_TRACE(c.name);
        // The sums of the loans' own JSON documents, by month.
        std::vector<OwnLine> lines;
        // The index goes along with each row, so that the payments of a month can be kept apart by
        // loan as well as summed.
        for (std::size_t i = 0; i < c.loans.size(); ++i) {
            const nlohmann::json own = nlohmann::json::parse(PlanJson(OwnPlanOf(c.loans[i])));
            for (const nlohmann::json& row : own.at("rows")) {
                lines.push_back({i, row.at("date"), row.at("payment"), row.at("principal"),
                                 row.at("interest"), row.at("balance")});
            }
        }
        const std::map<std::string, OwnMonth> sums = SumsByMonth(lines);
        // Two separate ways, through JSON and through CSV, must find the same number of months.
        EXPECT_EQ(sums.size(), SumsOfOwnCsvs(c.loans).size());  // the CSV agrees

        const nlohmann::json rows =
            nlohmann::json::parse(TogetherJson(TogetherOf(c.loans), false)).at("combined").at("rows");
        // Stops the test on a different count, as the loop moves the month iterator on with each
        // row and must not leave the map.
        ASSERT_EQ(rows.size(), sums.size());
        auto month = sums.begin();
        for (const nlohmann::json& row : rows) {
            SCOPED_TRACE(month->first);
            EXPECT_EQ(row.at("date"), month->first);
            // The sums may have room for more loans than the case has, so only the first
            // c.loans.size() entries are compared. The row must list that many, in the order of
            // the loans.
            EXPECT_EQ(row.at("loan_payments"),
                      std::vector<int64_t>(month->second.loanPayments.begin(),
                                           month->second.loanPayments.begin() +
                                               static_cast<std::ptrdiff_t>(c.loans.size())));
            EXPECT_EQ(row.at("payment"), month->second.payment);
            EXPECT_EQ(row.at("principal"), month->second.principal);
            EXPECT_EQ(row.at("interest"), month->second.interest);
            EXPECT_EQ(row.at("balance"), month->second.balance);
            ++month;
        }
    }
}

// Two borrowers, each with a credit of their own: the summary must keep them apart and take both
// off the household's cost.
TEST(TogetherJson, EachBorrowersCreditAndTheHouseholdsNetCost)
{
    const Together together = TogetherOf(PairLoanWithCredits());
    const nlohmann::json summary =
        nlohmann::json::parse(TogetherJson(together, false)).at("combined").at("summary");
    const nlohmann::json& credits = summary.at("tax_credits");
    ASSERT_EQ(credits.size(), 2u);
    EXPECT_EQ(credits[0].at("borrower"), "本人");
    EXPECT_EQ(credits[1].at("borrower"), "配偶者");
    int64_t deducted = 0;
    for (std::size_t i = 0; i < credits.size(); ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json& credit = credits[i];
        // TaxCreditJsonMember writes a bare member, name and value, which parses only once it
        // stands in braces.
        const nlohmann::json own =
            nlohmann::json::parse("{" + TaxCreditJsonMember(together.summary.credits[i].credit) + "}");
        EXPECT_EQ(credit.at("tax_credit"), own.at("tax_credit"));
        // The sum beside the credit is what was deducted from the taxes, not the credit worked out
        // before their limits.
        EXPECT_EQ(credit.at("tax_credit_total"), credit.at("tax_credit").at("deducted"));
        // With nothing deducted the net cost below would equal the total cost and the check would
        // show little.
        EXPECT_GT(credit.at("tax_credit_total").get<int64_t>(), 0);
        deducted += credit.at("tax_credit_total").get<int64_t>();
    }
    EXPECT_EQ(summary.at("fees"), 33'000);
    // Both borrowers' deductions come off the one total cost.
    EXPECT_EQ(summary.at("net_cost").get<int64_t>(), summary.at("total_cost").get<int64_t>() - deducted);
}

TEST(TogetherJson, EachOfABorrowersLoansSaysWhetherItCountsForTheCredit)
{
    // One borrower with two loans, so there is a single credit, and its loan_ends has an entry for
    // each loan.
    const nlohmann::json credits = nlohmann::json::parse(TogetherJson(TogetherOf(MixLoanWithAShortPart()), false))
                                       .at("combined").at("summary").at("tax_credits");
    ASSERT_EQ(credits.size(), 1u);
    // The second loan is repaid by March 2033, less than ten years after 2025, so it drops out
    // from the first year. The first has null, as nothing ends its part.
    EXPECT_EQ(credits[0].at("loan_ends"),
              nlohmann::json::parse("[{\"loan\": 1, \"ends\": null}, {\"loan\": 2, \"ends\": "
                                    "{\"reason\": \"term-under-ten-years\", \"from_year\": 2025, "
                                    "\"last_payment\": \"2033-03\"}}]"));
    // The credit itself runs its years: the fixed part counts on.
    EXPECT_EQ(credits[0].at("tax_credit").at("ends"), nullptr);

    const nlohmann::json pair = nlohmann::json::parse(TogetherJson(TogetherOf(PairLoanWithCredits()), false))
                                    .at("combined").at("summary").at("tax_credits");
    // Here each borrower has one loan. The loans are numbered through the whole household from 1,
    // so the second borrower's entry says 2, not 1.
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].at("loan_ends"), nlohmann::json::parse("[{\"loan\": 1, \"ends\": null}]"));
    EXPECT_EQ(pair[1].at("loan_ends"), nlohmann::json::parse("[{\"loan\": 2, \"ends\": null}]"));
}
