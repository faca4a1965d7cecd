// Loans taken together as JSON, read back by a JSON parser.
#include "calc/report/together_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "calc/report/plan_json.h"
#include "calc/report/yearly_summary.h"
#include "together_fixtures.h"

namespace {

// Four loans of 10億円, the first labelled with every character JSON escapes.
Together EscapedBillions()
{
    Together together = FourLoansOfABillionYen();
    together.loans[0].label = "固\"定\\\n";
    together.loans[1].borrower = "配偶者";
    return together;
}

}  // namespace

TEST(TogetherJson, EachLoanIsItsOwnDocumentWithItsLabelAndBorrower)
{
    const Together together = EscapedBillions();
    for (const bool yearly : {false, true}) {
        SCOPED_TRACE(yearly ? "by years" : "by rows");
        const nlohmann::json json = nlohmann::json::parse(TogetherJson(together, yearly));
        EXPECT_EQ(json.size(), 2u);
        const nlohmann::json& loans = json.at("loans");
        ASSERT_EQ(loans.size(), together.loans.size());
        for (std::size_t i = 0; i < loans.size(); ++i) {
            SCOPED_TRACE(i);
            const LoanTogether& loan = together.loans[i];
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
    together.summary.totalCost = together.summary.totalPayment + 440'000;
    const nlohmann::json combined = nlohmann::json::parse(TogetherJson(together, true)).at("combined");
    const nlohmann::json& rows = combined.at("rows");
    ASSERT_EQ(rows.size(), together.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const CombinedRow& row = together.rows[i];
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
    EXPECT_EQ(rows[0].at("balance").get<int64_t>(), int64_t{2'667'777'160});
    const nlohmann::json expectedSummary{
        {"first_payment", 1'335'556'172}, {"largest_payment", 1'335'556'172},
        {"total_payment", int64_t{4'006'668'512}}, {"total_interest", 6'668'512},
        {"fees", 440'000}, {"total_cost", int64_t{4'007'108'512}}, {"last_date", "2025-06"},
    };
    EXPECT_EQ(combined.at("summary"), expectedSummary);
    EXPECT_EQ(combined.at("yearly"),
              nlohmann::json::parse("[{\"year\": 2025, \"payment\": 4006668512, \"principal\": "
                                    "4000000000, \"interest\": 6668512, \"balance\": 0}]"));
}
