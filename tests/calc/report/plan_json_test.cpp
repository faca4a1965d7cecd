/*
 * Compares the JSON text made from a loan plan with exact expected text: the repayment method, one
 * object per row, and a summary whose members depend on what the plan contains. Plans come from
 * the shared fixtures, and one test changes a plan's summary by hand before it is written. The
 * first test compares whole documents, spaces and line ends included; the others mainly search for
 * fragments, so a layout change shows up in the first and a changed rule in the rest.
 */
#include "calc/report/plan_json.h"

#include <gtest/gtest.h>

#include "plan_fixtures.h"

TEST(PlanJson, OneObjectWithRowsAndSummary)
{
    const struct Case {
        const char* name;
        Plan plan;
        // Members already written as JSON text. They follow the summary at the top level, and
        // PlanJson supplies the comma before them.
        std::vector<std::string> extra;
        // The first plan has five rows but a payment_count of 4: the prepayment repeats period 2
        // and is not counted, though its 300,000 is part of total_payment. In the yearly plan the
        // periods run in months, 1, 13, 25, 37 and 49, and the summary has no interest_saved or
        // unused_prepayment because nothing was prepaid.
        const char* expected;
    } cases[] = {
        {"a plan with a prepayment reports the interest saved", BonusPrepayRatePlan(), {},
         "{\n"
         "  \"method\": \"equal-payment\",\n"
         "  \"rows\": [\n"
         "    {\"period\": 1, \"date\": \"2024-11\", \"kind\": \"monthly\", \"payment\": 170000, "
         "\"principal\": 167500, \"interest\": 2500, \"unpaid_interest\": 0, \"balance\": 832500, "
         "\"sound\": true},\n"
         "    {\"period\": 2, \"date\": \"2024-12\", \"kind\": \"bonus\", \"payment\": 220000, "
         "\"principal\": 215000, \"interest\": 5000, \"unpaid_interest\": 0, \"balance\": 617500, "
         "\"sound\": true},\n"
         "    {\"period\": 2, \"date\": \"2024-12\", \"kind\": \"prepayment\", \"payment\": 300000, "
         "\"principal\": 300000, \"interest\": 0, \"unpaid_interest\": 0, \"balance\": 317500, "
         "\"sound\": true},\n"
         "    {\"period\": 3, \"date\": \"2025-01\", \"kind\": \"monthly\", \"payment\": 160000, "
         "\"principal\": 158942, \"interest\": 1058, \"unpaid_interest\": 0, \"balance\": 158558, "
         "\"sound\": true},\n"
         "    {\"period\": 4, \"date\": \"2025-02\", \"kind\": \"monthly\", \"payment\": 159086, "
         "\"principal\": 158558, \"interest\": 528, \"unpaid_interest\": 0, \"balance\": 0, "
         "\"sound\": true}\n"
         "  ],\n"
         "  \"summary\": {\"total_payment\": 1009086, \"total_interest\": 9086, "
         "\"payment_count\": 4, \"last_date\": \"2025-02\", \"interest_saved\": 1234, "
         "\"unused_prepayment\": 4321}\n"
         "}\n"},
        {"equal principal without prepayments, with an extra member",
         PlainPlan(RepaymentMethod::EqualPrincipal, Terms(10'000'000, 0.03, 5, 2005, 4, PeriodMode::Yearly)),
         {"\"yearly\": []"},
         "{\n"
         "  \"method\": \"equal-principal\",\n"
         "  \"rows\": [\n"
         "    {\"period\": 1, \"date\": \"2005-04\", \"kind\": \"monthly\", \"payment\": 2300000, "
         "\"principal\": 2000000, \"interest\": 300000, \"unpaid_interest\": 0, \"balance\": 8000000, "
         "\"sound\": true},\n"
         "    {\"period\": 13, \"date\": \"2006-04\", \"kind\": \"monthly\", \"payment\": 2239999, "
         "\"principal\": 2000000, \"interest\": 239999, \"unpaid_interest\": 0, \"balance\": 6000000, "
         "\"sound\": true},\n"
         "    {\"period\": 25, \"date\": \"2007-04\", \"kind\": \"monthly\", \"payment\": 2180000, "
         "\"principal\": 2000000, \"interest\": 180000, \"unpaid_interest\": 0, \"balance\": 4000000, "
         "\"sound\": true},\n"
         "    {\"period\": 37, \"date\": \"2008-04\", \"kind\": \"monthly\", \"payment\": 2119999, "
         "\"principal\": 2000000, \"interest\": 119999, \"unpaid_interest\": 0, \"balance\": 2000000, "
         "\"sound\": true},\n"
         "    {\"period\": 49, \"date\": \"2009-04\", \"kind\": \"monthly\", \"payment\": 2059999, "
         "\"principal\": 2000000, \"interest\": 59999, \"unpaid_interest\": 0, \"balance\": 0, "
         "\"sound\": true}\n"
         "  ],\n"
         "  \"summary\": {\"total_payment\": 10899997, \"total_interest\": 899997, "
         "\"payment_count\": 5, \"last_date\": \"2009-04\"},\n"
         "  \"yearly\": []\n"
         "}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanJson(c.plan, c.extra), c.expected);
    }
}

TEST(PlanJson, UnsoundRowsAndUnpaidInterest)
{
    // December 999 shows that the year is padded to four digits, giving "0999-12"; the text
    // listing writes the same year without padding.
    const std::string early =
        PlanJson(PlainPlan(RepaymentMethod::EqualPayment, Terms(10'000, 0.01, 12, 999, 12)));
    EXPECT_NE(early.find("{\"period\": 1, \"date\": \"0999-12\","), std::string::npos) << early;
    // The fragment runs on into the bracket that closes the rows, so it can match the last row
    // only.
    EXPECT_NE(early.find("\"balance\": 0, \"sound\": false}\n  ],"), std::string::npos) << early;

    const std::string unpaid = PlanJson(UnpaidInterestPlan());
    EXPECT_NE(unpaid.find("\"interest\": 50000, \"unpaid_interest\": 4479,"), std::string::npos);
    // An unused prepayment of 0 is still written here, whereas the text listing leaves its line
    // out.
    EXPECT_NE(unpaid.find("\"interest_saved\": 2000, \"unused_prepayment\": 0}"), std::string::npos);
}

TEST(PlanJson, AnInterestSavedThatIsNoTrueFigureIsNull)
{
    // The plan does have a prepayment, so the member stays and its value becomes null; a plan
    // without prepayments drops the member altogether. The unused amount beside it is not
    // affected.
    Plan plan = BonusPrepayRatePlan();
    plan.summary.interestSaved.reset();
    plan.summary.overflowedWithoutPrepayments = true;
    EXPECT_NE(PlanJson(plan).find("\"last_date\": \"2025-02\", \"interest_saved\": null, "
                                  "\"unused_prepayment\": 4321}"),
              std::string::npos);
}

TEST(PlanJson, FeesAndTheTotalCostEndTheSummary)
{
    const Plan plan = PlanWithFees(RepaymentMethod::EqualPayment,
                                   Terms(30'000'000, 0.02, 420, 2025, 1), {55'000, 22'000});
    // The fees are 55,000 + 30 × 22,000 = 715,000 for a loan of 30 million yen, and 41,738,968 +
    // 715,000 = 42,453,968 is the total cost. total_interest stays at the total payment less the
    // loan, without the fees.
    EXPECT_EQ(SummaryJsonMembers(plan.summary),
              "\"total_payment\": 41738968, \"total_interest\": 11738968, \"payment_count\": 420, "
              "\"last_date\": \"2059-12\", \"fees\": 715000, \"total_cost\": 42453968");
    EXPECT_EQ(SummaryJsonMembers(TypicalPlan().summary).find("fees"), std::string::npos);
}
