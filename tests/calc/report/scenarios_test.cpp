/*
 * Checks the table that sets several plans side by side, one row per figure and one cell per plan,
 * each cell holding a value and its difference to the first plan. The helpers split a row into its
 * values and its differences so that each list can be compared whole. Amounts are grouped at
 * 10,000 yen, and the completion date differs in months instead of yen.
 */
#include "calc/report/scenarios.h"

#include <gtest/gtest.h>

#include "plan_fixtures.h"

namespace {

std::vector<std::string> Values(const ScenarioRow& row)
{
    std::vector<std::string> values;
    for (const ScenarioCell& cell : row.cells) {
        values.push_back(cell.value);
    }
    return values;
}

std::vector<std::string> Differences(const ScenarioRow& row)
{
    std::vector<std::string> differences;
    for (const ScenarioCell& cell : row.cells) {
        differences.push_back(cell.difference);
    }
    return differences;
}

}  // namespace

TEST(ScenarioTable, EachFigureBesideItsDifferenceToTheFirstPlan)
{
    // The typical loan with 33,000 yen of fees, and two plans without.
    const Plan withFees = PlanWithFees(RepaymentMethod::EqualPayment,
                                       Terms(10'000'000, 0.03, 12, 2004, 4), {33'000, 0});
    Plan bonus = BonusPrepayRatePlan();
    // The total cost is set to the total payment, as it would be with no fees, so that the cost
    // row compares real amounts: 1,009,086 - 10,196,239 = -9,187,153.
    bonus.summary.totalCost = bonus.summary.totalPayment;
    Plan repaid = RepaidInFull();
    repaid.summary.totalCost = repaid.summary.totalPayment;
    const std::vector<ScenarioRow> rows = ScenarioTable({withFees, bonus, repaid});
    const struct Case {
        const char* label;
        std::vector<std::string> values;
        std::vector<std::string> differences;
    } cases[] = {
        // A prepayment is no payment: the largest of the third plan is its
        // instalment, not the 500,000 yen it prepays.
        {"初回返済額", {"84万6,936円", "17万円", "25万2,547円"}, {"", "-67万6,936円", "-59万4,389円"}},
        {"最大返済額", {"84万6,943円", "22万円", "25万2,547円"}, {"", "-62万6,943円", "-59万4,396円"}},
        {"総返済額", {"1,016万3,239円", "100万9,086円", "100万4,273円"},
         {"", "-915万4,153円", "-915万8,966円"}},
        {"うち利息", {"16万3,239円", "9,086円", "4,273円"}, {"", "-15万4,153円", "-15万8,966円"}},
        {"事務手数料", {"3万3,000円", "0円", "0円"}, {"", "-3万3,000円", "-3万3,000円"}},
        {"総負担額", {"1,019万6,239円", "100万9,086円", "100万4,273円"},
         {"", "-918万7,153円", "-919万1,966円"}},
        {"完済年月", {"2005年3月", "2025年2月", "2030年2月"}, {"", "+239か月", "+299か月"}},
    };
    // Equal counts are required before one index is used for both lists.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        // Labels are C strings, so their text has to be compared, not their pointers.
        EXPECT_STREQ(rows[i].label, cases[i].label);
        EXPECT_EQ(Values(rows[i]), cases[i].values);
        EXPECT_EQ(Differences(rows[i]), cases[i].differences);
    }
}

TEST(ScenarioTable, ASecondPlanOfTheSameFiguresDiffersByZero)
{
    for (const ScenarioRow& row : ScenarioTable({TypicalPlan(), TypicalPlan()})) {
        SCOPED_TRACE(row.label);
        ASSERT_EQ(row.cells.size(), 2u);
        EXPECT_EQ(row.cells[0].value, row.cells[1].value);
        // A zero difference is written out without a sign; an empty difference is kept for the
        // first plan. The label is compared through std::string to match its text.
        EXPECT_EQ(row.cells[1].difference, row.label == std::string("完済年月") ? "0か月" : "0円");
    }
}

TEST(ScenarioTable, TheTaxCreditAddsItsTwoRowsWhereAnyPlanHasIt)
{
    const LoanTerms terms = Terms(30'000'000, 0.015, 420, 2025, 1);
    PlanOptions options;
    TaxCreditTerms credit;
    credit.moveInYear = 2025;
    credit.standard = HomeStandard::Zeh;
    options.taxCredit = credit;
    const Plan withCredit = std::get<Plan>(ComputePlan(RepaymentMethod::EqualPayment, terms, options));
    const Plan without = PlainPlan(RepaymentMethod::EqualPayment, terms);
    const std::vector<ScenarioRow> rows = ScenarioTable({withCredit, without});
    // The seven usual rows and two more. One plan with the credit is enough to add them, and the
    // plan without it shows a credit of 0.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_STREQ(rows[6].label, "控除合計");
    EXPECT_EQ(Values(rows[6]), (std::vector<std::string>{"228万4,800円", "0円"}));
    EXPECT_EQ(Differences(rows[6]), (std::vector<std::string>{"", "-228万4,800円"}));
    EXPECT_STREQ(rows[7].label, "実質負担");
    // The net burden is the total less the credit: 38,579,007 - 2,284,800 = 36,294,207. Without a
    // credit it is simply the total.
    EXPECT_EQ(Values(rows[7]), (std::vector<std::string>{"3,629万4,207円", "3,857万9,007円"}));
    EXPECT_EQ(ScenarioTable({without, without}).size(), 7u);
}
