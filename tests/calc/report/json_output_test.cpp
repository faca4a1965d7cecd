// Every JSON output read back by a JSON parser: well-formed, and holding the
// figures it was written from.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "calc/report/borrowable.h"
#include "calc/report/compare.h"
#include "calc/report/plan_json.h"
#include "calc/report/rise_table.h"
#include "calc/report/yearly_summary.h"
#include "plan_fixtures.h"

namespace {

// Needs a text that is not empty, since back() on an empty string is undefined. The line feed is
// checked apart because the parser accepts a document with or without it.
nlohmann::json Parse(const std::string& text)
{
    EXPECT_EQ(text.back(), '\n');
    return nlohmann::json::parse(text);  // throws, failing the test, unless well-formed
}

// Spells the kinds out separately from the writer, so that a changed word in the JSON shows up. A
// kind other than bonus and prepayment counts as monthly.
const char* KindOf(RowKind kind)
{
    return kind == RowKind::Bonus ? "bonus" : kind == RowKind::Prepayment ? "prepayment" : "monthly";
}

}  // namespace

TEST(JsonOutput, PlanRowsAndSummaryReadBack)
{
    const struct Case {
        const char* name;
        Plan plan;
        const char* method;
        const char* lastDate;
    } cases[] = {
        {"the typical schedule", TypicalPlan(), "equal-payment", "2005-03"},
        {"equal principal over 35 years",
         PlainPlan(RepaymentMethod::EqualPrincipal, Terms(30'000'000, 0.015, 420, 2025, 4)),
         "equal-principal", "2060-03"},
        {"bonus, prepayment and rate change", BonusPrepayRatePlan(), "equal-payment", "2025-02"},
        {"unpaid interest", UnpaidInterestPlan(), "equal-payment", "2030-04"},
        {"equal principal, each part's last row repaying more than its share", RemaindersPlan(),
         "equal-principal", "2055-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json json = Parse(PlanJson(c.plan));
        // Summed from the parsed numbers rather than from the plan, so the check after the loop
        // holds for what a reader of the JSON would add up.
        int64_t principal = 0;
        // Method, rows and summary, and nothing else: optional members such as the yearly one must
        // not appear unasked.
        EXPECT_EQ(json.size(), 3u);
        EXPECT_EQ(json.at("method"), c.method);
        const nlohmann::json& rows = json.at("rows");
        // Has to stop the test, because the loop indexes both lists with the same i.
        ASSERT_EQ(rows.size(), c.plan.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const ScheduleRow& row = c.plan.rows[i];
            const nlohmann::json& r = rows[i];
            SCOPED_TRACE(testing::Message() << "row " << i);
            // The exact count makes an added or dropped member fail here, even where the named
            // ones still match.
            EXPECT_EQ(r.size(), 9u);
            EXPECT_EQ(r.at("period"), row.period);
            EXPECT_EQ(r.at("kind"), KindOf(row.kind));
            EXPECT_EQ(r.at("payment"), row.payment);
            EXPECT_EQ(r.at("principal"), row.principal);
            principal += r.at("principal").get<int64_t>();
            EXPECT_EQ(r.at("interest"), row.interest);
            EXPECT_EQ(r.at("unpaid_interest"), row.unpaidInterest);
            EXPECT_EQ(r.at("balance"), row.balance);
            EXPECT_EQ(r.at("sound"), row.sound);
            const std::string date = r.at("date");
            // Dates read "2005-03": four digits, a hyphen, two digits. The length is settled
            // first, since substr throws when it starts past the end.
            ASSERT_EQ(date.size(), 7u);
            EXPECT_EQ(std::stoi(date.substr(0, 4)), row.year);
            EXPECT_EQ(std::stoi(date.substr(5)), row.month);
        }
        // What the rows repay adds up to the amount.
        EXPECT_EQ(principal, c.plan.terms.amountYen);
        const nlohmann::json& summary = json.at("summary");
        EXPECT_EQ(summary.at("total_payment"), c.plan.summary.totalPayment);
        EXPECT_EQ(summary.at("total_interest"), c.plan.summary.totalInterest);
        EXPECT_EQ(summary.at("payment_count"), c.plan.summary.paymentCount);
        EXPECT_EQ(summary.at("last_date"), c.lastDate);
        // Without a figure for the saved interest the member is left out altogether, not written
        // as null.
        EXPECT_EQ(summary.contains("interest_saved"), c.plan.summary.interestSaved.has_value());
        if (c.plan.summary.interestSaved) {
            EXPECT_EQ(summary.at("interest_saved"), *c.plan.summary.interestSaved);
            // Written along with the saved interest, hence checked under the same condition.
            EXPECT_EQ(summary.at("unused_prepayment"), c.plan.summary.unusedPrepayment);
        }
    }
}

TEST(JsonOutput, YearlyMemberInThePlansObject)
{
    // These 420 payments run from April 2025 to March 2060 and so touch 36 calendar years, the
    // first and last only in part.
    const Plan plan = PlainPlan(RepaymentMethod::EqualPayment, Terms(30'000'000, 0.015, 420, 2025, 4));
    const std::vector<YearTotals> years = YearlySummary(plan.rows);
    const nlohmann::json json = Parse(PlanJson(plan, {YearlyJsonMember(years)}));
    // The yearly member comes on top of the rows and does not replace them.
    EXPECT_EQ(json.at("rows").size(), 420u);
    const nlohmann::json& yearly = json.at("yearly");
    ASSERT_EQ(yearly.size(), years.size());
    for (std::size_t i = 0; i < years.size(); ++i) {
        SCOPED_TRACE(years[i].year);
        EXPECT_EQ(yearly[i].size(), 5u);
        EXPECT_EQ(yearly[i].at("year"), years[i].year);
        EXPECT_EQ(yearly[i].at("payment"), years[i].payment);
        EXPECT_EQ(yearly[i].at("principal"), years[i].principal);
        EXPECT_EQ(yearly[i].at("interest"), years[i].interest);
        EXPECT_EQ(yearly[i].at("balance"), years[i].balance);
    }
    // With no years the member is still written: at() would throw if it were absent.
    EXPECT_EQ(Parse(PlanJson(plan, {YearlyJsonMember({})})).at("yearly").size(), 0u);
}

TEST(JsonOutput, ComparisonReadsBack)
{
    const LoanTerms terms = Terms(30'000'000, 0.015, 420, 2025, 4);
    const Plan equalPayment = PlainPlan(RepaymentMethod::EqualPayment, terms);
    const Plan equalPrincipal = PlainPlan(RepaymentMethod::EqualPrincipal, terms);
    const nlohmann::json json = Parse(ComparisonJson(Compare(equalPayment, equalPrincipal)));
    ASSERT_EQ(json.size(), 3u);
    const struct {
        const char* name;
        // A reference, so the schedules are not copied; both plans outlive this array.
        const Plan& plan;
    } sides[] = {{"equal_payment", equalPayment}, {"equal_principal", equalPrincipal}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.name);
        const nlohmann::json& figures = json.at(side.name);
        // Neither plan has a prepayment, fees or a tax credit, so their members are absent and
        // seven remain.
        EXPECT_EQ(figures.size(), 7u);
        EXPECT_EQ(figures.at("first_payment"), side.plan.rows.front().payment);
        EXPECT_EQ(figures.at("last_payment"), side.plan.rows.back().payment);
        EXPECT_EQ(figures.at("total_payment"), side.plan.summary.totalPayment);
        EXPECT_EQ(figures.at("total_interest"), side.plan.summary.totalInterest);
        EXPECT_EQ(figures.at("payment_count"), 420);
        EXPECT_EQ(figures.at("last_date"), "2060-03");
    }
    // April has 30 days and May 31: the second payment is the largest.
    EXPECT_EQ(json.at("equal_principal").at("largest_payment"), equalPrincipal.rows[1].payment);
    EXPECT_EQ(json.at("interest_difference"),
              equalPayment.summary.totalInterest - equalPrincipal.summary.totalInterest);
    // Equal principal brings the balance down sooner and so costs less interest, which makes the
    // difference positive.
    EXPECT_GT(json.at("interest_difference").get<int64_t>(), 0);
}

TEST(JsonOutput, RiseScenariosReadBack)
{
    const LoanTerms terms = TermsFromFields(RepaymentMethod::EqualPayment,
                                            {"3000", "2025", "1", "1.5", "420"});
    RiseTexts texts;
    texts.rises = "0.5";
    texts.from = "2030.4";
    texts.step = "0.25";
    texts.every = "12";
    // More steps than the loan has room for. One falls every twelve months from April 2030, so the
    // thirtieth is in April 2059 and the next would come after the last payment: 30 of the 40 are
    // applied.
    texts.times = "40";
    const RiseRequest request =
        std::get<RiseRequest>(RiseRequestFromTexts(RepaymentMethod::EqualPayment, texts));
    const auto scenarios = std::get<std::vector<RiseScenario>>(
        ComputeRiseScenarios(RepaymentMethod::EqualPayment, terms, {}, request));
    for (const bool yearly : {false, true}) {
        SCOPED_TRACE(yearly ? "yearly" : "summary only");
        const nlohmann::json json = Parse(RiseJson(request, scenarios, yearly));
        EXPECT_EQ(json.at("method"), "equal-payment");
        EXPECT_EQ(json.at("rise_from"), "2030-04");
        const nlohmann::json& all = json.at("scenarios");
        // The unchanged loan comes first, then the typed rise, then the staircase.
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0].at("rise"), 0);
        // 0.5 has an exact binary form, so comparing it for equality is sound.
        EXPECT_EQ(all[1].at("rise"), 0.5);
        // Steps after the last payment, December 2059, are dropped.
        EXPECT_EQ(all[2].at("staircase"),
                  nlohmann::json::parse(R"({"step": 0.25, "every": 12, "times": 40, "applied": 30})"));
        // The JSON keeps the order of the scenarios, so one index serves both.
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Plan& plan = scenarios[i].plan;
            EXPECT_EQ(all[i].at("first_payment"), plan.rows.front().payment);
            EXPECT_EQ(all[i].at("last_payment"), plan.rows.back().payment);
            EXPECT_EQ(all[i].at("summary").at("total_payment"), plan.summary.totalPayment);
            EXPECT_EQ(all[i].contains("yearly"), yearly);
            if (yearly) {
                // January 2025 to December 2059 is 35 full calendar years.
                EXPECT_EQ(all[i].at("yearly").size(), 35u);
            }
        }
    }
}

TEST(JsonOutput, BorrowableReadsBack)
{
    const struct Case {
        int64_t budget;
        int64_t amount;
        // The second budget, 2^40 yen, is over a million million, yet the amount stops at
        // 1,000,000,000. With no larger amount to offer there is no next instalment.
        bool hasNext;
    } cases[] = {{157'500, 35'570'000, true}, {int64_t{1} << 40, 1'000'000'000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        const Borrowable found = std::get<Borrowable>(FindBorrowable(c.budget, "4", "420"));
        const nlohmann::json json = Parse(BorrowableJson(found));
        EXPECT_EQ(json.size(), 5u);
        EXPECT_EQ(json.at("budget"), c.budget);
        EXPECT_EQ(json.at("amount"), c.amount);
        EXPECT_EQ(json.at("instalment"), found.instalment);
        EXPECT_EQ(json.at("total"), found.total);
        // The member is there in both cases, as the count of five requires, and holds null when
        // there is no next instalment.
        EXPECT_EQ(json.at("next_instalment").is_null(), !c.hasNext);
        if (c.hasNext) {
            EXPECT_EQ(json.at("next_instalment"), *found.nextInstalment);
        }
    }
}

TEST(JsonOutput, TaxCreditMemberReadsBack)
{
    const LoanTerms terms = Terms(24'000'000, 0.01, 240, 2025, 1);
    PlanOptions options;
    // Under equal principal, 24,000,000 over 240 payments is 100,000 a month. By December 2030, 72
    // payments have repaid 7,200,000; less this prepayment 4,700,000 remain, or 47 more payments,
    // the last in November 2034.
    options.prepayments.push_back({{2030, 12}, 12'100'000, PrepaymentMode::Shorten});
    TaxCreditTerms credit;
    credit.moveInYear = 2025;
    credit.standard = HomeStandard::Zeh;
    // Counted in hundredths of a percent: 3333 is written to the JSON as 33.33.
    credit.debtShare = 3'333;
    credit.taxes = Taxes{100'000, 2'000'000};
    options.taxCredit = credit;
    const Plan payment = std::get<Plan>(ComputePlan(RepaymentMethod::EqualPayment, terms, options));
    const Plan principal = std::get<Plan>(ComputePlan(RepaymentMethod::EqualPrincipal, terms, options));
    for (const Plan* plan : {&payment, &principal}) {
        const nlohmann::json json = Parse(PlanJson(*plan));
        const nlohmann::json& member = json.at("tax_credit");
        // Can be dereferenced because both plans were computed with the tax credit option set.
        const TaxCredit& computed = *plan->taxCredit;
        EXPECT_EQ(member.at("debt_share"), 33.33);
        EXPECT_EQ(member.at("years").size(), computed.years.size());
        for (std::size_t i = 0; i < computed.years.size(); ++i) {
            EXPECT_EQ(member.at("years")[i].at("credit"), computed.years[i].credit);
            EXPECT_EQ(member.at("years")[i].at("from_resident_tax"), computed.years[i].fromResidentTax);
        }
        EXPECT_EQ(member.at("deducted"), computed.deducted);
        // The deducted sum stands in two places, in the tax credit member and in the summary, and
        // both must agree.
        EXPECT_EQ(json.at("summary").at("tax_credit_total"), computed.deducted);
        EXPECT_EQ(json.at("summary").at("net_cost"), plan->summary.netCost);
    }
    // Taken as a copy, since the parsed document is a temporary that is gone after this statement.
    // The shortened loan has 72 + 47 = 119 payments, one short of the 120 that make ten years.
    const nlohmann::json ends = Parse(PlanJson(principal)).at("tax_credit").at("ends");
    EXPECT_EQ(ends.at("reason"), "shortened-under-ten-years");
    EXPECT_EQ(ends.at("from_year"), 2030);
    EXPECT_EQ(ends.at("prepayment"), "2030-12");
    EXPECT_EQ(ends.at("last_payment"), "2034-11");
    const nlohmann::json both = Parse(ComparisonJson(Compare(payment, principal)));
    // In a comparison the tax credit sits inside its side and not at the top level.
    EXPECT_EQ(both.at("equal_principal").at("tax_credit").at("deducted"), principal.taxCredit->deducted);
}
