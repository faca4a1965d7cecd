/*
 * Checks the housing loan tax credit, from the texts a user types to the yearly figures and the
 * plan's net cost. Most tests build a plan with a credit attached and compare the credit's years,
 * its cap and the reason it ended with figures worked out here or taken from the plan's own rows.
 * The arithmetic of the base and the credit is also tested alone, at the edges where truncation
 * and the order of shares and limits show. The last tests read the input texts and check which
 * field each error names, partly in the reading and partly in ComputePlan, which knows the loan.
 */
#include "calc/engine/tax_credit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/engine/plan.h"
#include "credit_fixtures.h"
#include "input_error_fixture.h"
#include "plan_fixtures.h"

namespace {

constexpr RepaymentMethod kEqualPayment = RepaymentMethod::EqualPayment;
constexpr RepaymentMethod kEqualPrincipal = RepaymentMethod::EqualPrincipal;
// The rule tables count in units of 10,000 yen, so a cap of 3500 is 35,000,000 yen.
constexpr int64_t kMan = 10'000;

// Options with one prepayment and everything else left at its default.
PlanOptions Prepaid(YearMonth date, int64_t amountYen, PrepaymentMode mode)
{
    PlanOptions options;
    options.prepayments.push_back({date, amountYen, mode});
    return options;
}

TEST(TaxCredit, EachYearIsThePlansOwnYearEndBalanceInExactIntegers)
{
    PlanOptions bonus;
    bonus.bonusYen = 10'000'000;
    PlanOptions rateChange;
    rateChange.rateChanges.push_back({{2030, 4}, 0.025});
    PlanOptions twelfths;
    twelfths.interest = InterestBasis::Twelfths;
    // 420 payments from April 2024 run to March 2059, so even with 5,000,000 yen prepaid a balance
    // is still owed at the end of all 13 credit years.
    const LoanTerms mortgage = Terms(50'000'000, 0.015, 420, 2024, 4);
    const struct Case {
        const char* name;
        RepaymentMethod method;
        LoanTerms terms;
        PlanOptions options;
    } cases[] = {
        {"plain", kEqualPayment, mortgage, {}},
        {"a bonus part", kEqualPayment, mortgage, bonus},
        {"shortening in December", kEqualPayment, mortgage,
         Prepaid({2027, 12}, 5'000'000, PrepaymentMode::Shorten)},
        {"shortening in January", kEqualPayment, mortgage,
         Prepaid({2028, 1}, 5'000'000, PrepaymentMode::Shorten)},
        {"reducing in December", kEqualPayment, mortgage,
         Prepaid({2027, 12}, 5'000'000, PrepaymentMode::Reduce)},
        {"reducing in January", kEqualPrincipal, mortgage,
         Prepaid({2028, 1}, 5'000'000, PrepaymentMode::Reduce)},
        {"a rate change", kEqualPayment, mortgage, rateChange},
        {"equal principal by days", kEqualPrincipal, mortgage, {}},
        {"equal principal by twelfths", kEqualPrincipal, mortgage, twelfths},
        {"a yearly schedule",
         kEqualPrincipal,
         Terms(50'000'000, 0.015, 35, 2024, 4, PeriodMode::Yearly),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan =
            PlanWithCredit(c.method, c.terms, CreditTerms(2024, HomeStandard::Zeh), c.options);
        ASSERT_TRUE(plan.taxCredit);
        const TaxCredit& credit = *plan.taxCredit;
        EXPECT_EQ(credit.end, TaxCreditEnd::None);
        EXPECT_EQ(credit.capYen, 3500 * kMan);
        // The expected years are drawn from the same plan's rows, so this compares the credit with
        // the schedule it belongs to and not with fixed figures.
        ExpectYears(credit.years, YearsFromRows({{&plan.rows, 2024 + 13}}, 2024, 13, 3500 * kMan));
        int64_t sum = 0;
        for (const TaxCreditYear& year : credit.years) {
            sum += year.credit;
        }
        EXPECT_EQ(credit.total.credit, sum);
        // No taxes are entered in these cases, so the full credit counts as deducted and comes off
        // the total cost.
        EXPECT_EQ(credit.deducted, sum);
        EXPECT_EQ(plan.summary.taxCredit, sum);
        EXPECT_EQ(plan.summary.netCost, plan.summary.totalCost - sum);
    }
}

TEST(TaxCredit, APrepaymentInDecemberLowersThatYearsBalance)
{
    const Plan plan = PlanWithCredit(kEqualPayment, Terms(30'000'000, 0.015, 420, 2025, 1),
                                     CreditTerms(2025, HomeStandard::Certified),
                                     Prepaid({2027, 12}, 3'000'000, PrepaymentMode::Reduce));
    int32_t afterPrepayment = 0;
    for (const ScheduleRow& row : plan.rows) {
        // Rows of other kinds keep the value found before. With one prepayment in the plan, the
        // loop ends with the balance right after it.
        afterPrepayment = row.kind == RowKind::Prepayment ? row.balance : afterPrepayment;
    }
    // The credit starts in 2025, so index 2 should be 2027. The check comes first so that the
    // balance is not compared with that of another year.
    ASSERT_EQ(plan.taxCredit->years[2].year, 2027);
    EXPECT_EQ(plan.taxCredit->years[2].yearEndBalance, afterPrepayment);
}

TEST(TaxCredit, TheBaseAndTheCreditAreTruncatedProducts)
{
    // The credit is 7/1000 of the base, cut to a multiple of 100 yen: 12,345,678 gives 86,419.7
    // and so 86,400. The pair 14,285 and 14,286 lies on either side of the first 100 yen.
    EXPECT_EQ(TaxCreditOf(12'345'678), 86'400);
    EXPECT_EQ(TaxCreditOf(40'000'000), 280'000);
    EXPECT_EQ(TaxCreditOf(14'285), 0);  // 99.995 yen
    EXPECT_EQ(TaxCreditOf(14'286), 100);

    TaxCreditTerms credit = CreditTerms(2025, HomeStandard::Other, HomeKind::Existing);
    // Shares are in hundredths of a percent, so 3'333 is 33.33 %. The order of the steps shows in
    // the figures: half lived in at a price of 10,000,000 gives 5,000,000, where halving the
    // balance first would give 6,172,839. Half of a 50,000,000 debt is 25,000,000 and is capped to
    // 20,000,000, where capping first would give 10,000,000.
    const struct Case {
        const char* name;
        int32_t debtShare;
        int32_t ownershipShare;
        std::optional<int64_t> priceYen;
        int32_t residentialShare;
        int32_t balance;
        int64_t base;
    } cases[] = {
        {"the whole balance", kWholeShare, kWholeShare, std::nullopt, kWholeShare, 12'345'679,
         12'345'679},
        {"capped", kWholeShare, kWholeShare, std::nullopt, kWholeShare, 20'000'001, 20'000'000},
        {"a third of a joint debt", 3'333, kWholeShare, std::nullopt, kWholeShare, 12'345'679,
         4'114'814},  // 4,114,814.8
        {"the price binds", kWholeShare, kWholeShare, 10'000'000, kWholeShare, 12'345'679,
         10'000'000},
        {"half the price", kWholeShare, 5'000, 20'000'000, kWholeShare, 12'345'679, 10'000'000},
        {"the balance binds below the price", 5'000, 5'000, 30'000'000, kWholeShare, 12'345'679,
         6'172'839},
        {"a price without shares owned binds on its own", kWholeShare, 3'333, 9'999'999,
         kWholeShare, 12'345'679, 3'332'999},  // 3,332,999.66
        {"89.99 % lived in", kWholeShare, kWholeShare, std::nullopt, 8'999, 12'345'679,
         11'109'876},  // 11,109,876.52
        {"90 % counts as the whole", kWholeShare, kWholeShare, std::nullopt, 9'000, 12'345'679,
         12'345'679},
        {"the share lived in after the price", kWholeShare, kWholeShare, 10'000'000, 5'000,
         12'345'679, 5'000'000},
        {"the cap after every share", 5'000, kWholeShare, std::nullopt, kWholeShare, 50'000'000,
         20'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four shares and limits are set for each case, because the terms are shared by the
        // loop and would otherwise keep values from the case before.
        credit.debtShare = c.debtShare;
        credit.ownershipShare = c.ownershipShare;
        credit.priceYen = c.priceYen;
        credit.residentialShare = c.residentialShare;
        EXPECT_EQ(TaxCreditBase(credit, 2000 * kMan, c.balance), c.base);
    }
}

TEST(TaxCredit, EveryRowOfTheRulesGivesItsCapAndYears)
{
    using S = HomeStandard;
    const HomeKind n = HomeKind::New;
    const HomeKind e = HomeKind::Existing;
    // Caps are in units of 10,000 yen, and 0 years means that the home gets no credit. A young
    // family raises the cap in the 2025 rows for new homes that meet a standard, but not in 2023,
    // for existing homes or for the standard Other. A new home of that last kind needs the permit
    // in 2024 and 2025.
    const struct Case {
        int32_t year;
        HomeKind home;
        HomeStandard standard;
        bool youngFamily;
        bool permit;
        int64_t capMan;
        bool youngFamilyCap;
        int32_t years;
    } cases[] = {
        {2022, n, S::Certified, false, false, 5000, false, 13},
        {2023, n, S::Certified, true, false, 5000, false, 13},  // the household changes nothing
        {2022, n, S::Zeh, false, false, 4500, false, 13},
        {2023, n, S::EnergySaving, false, false, 4000, false, 13},
        {2022, n, S::Other, false, false, 3000, false, 13},
        {2024, n, S::Certified, false, false, 4500, false, 13},
        {2025, n, S::Certified, true, false, 5000, true, 13},
        {2024, n, S::Zeh, false, false, 3500, false, 13},
        {2025, n, S::Zeh, true, false, 4500, true, 13},
        {2024, n, S::EnergySaving, false, false, 3000, false, 13},
        {2025, n, S::EnergySaving, true, false, 4000, true, 13},
        {2024, n, S::Other, false, true, 2000, false, 10},
        {2025, n, S::Other, true, true, 2000, false, 10},
        {2024, n, S::Other, false, false, 0, false, 0},
        {2022, e, S::Certified, false, false, 3000, false, 10},
        {2025, e, S::Zeh, true, false, 3000, false, 10},
        {2023, e, S::EnergySaving, false, false, 3000, false, 10},
        {2024, e, S::Other, false, false, 2000, false, 10},
    };
    // A loan large and long enough that the cap binds every year.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " standard " +
                     std::to_string(static_cast<int>(c.standard)) +
                     (c.home == n ? " new" : " existing"));
        TaxCreditTerms credit = CreditTerms(c.year, c.standard, c.home);
        credit.youngFamily = c.youngFamily;
        credit.permitBy2023 = c.permit;
        const Plan plan =
            PlanWithCredit(kEqualPayment, Terms(100'000'000, 0.01, 420, c.year, 1), credit);
        ASSERT_TRUE(plan.taxCredit);
        const TaxCredit& result = *plan.taxCredit;
        EXPECT_EQ(result.capYen, c.capMan * kMan);
        EXPECT_EQ(result.youngFamilyCap, c.youngFamilyCap);
        ASSERT_EQ(result.years.size(), static_cast<std::size_t>(c.years));
        // The loop goes on to the next case here because front() and back() below must not be
        // called on an empty vector.
        if (c.years == 0) {
            EXPECT_EQ(result.end, TaxCreditEnd::NotForThisHome);
            EXPECT_EQ(plan.summary.netCost, plan.summary.totalCost);
            continue;
        }
        EXPECT_EQ(result.end, TaxCreditEnd::None);
        EXPECT_EQ(result.years.front().base, c.capMan * kMan);
        // Both ends count: 13 years from 2022 end in 2022 + 13 - 1 = 2034.
        EXPECT_EQ(result.years.back().year, c.year + c.years - 1);
        // With the cap binding each year the credit is the same throughout: 50,000,000 x 7 / 1000
        // = 350,000, and over 13 years 4,550,000. The caps in the table give multiples of 100 yen,
        // so the truncation changes nothing here.
        EXPECT_EQ(result.total.credit, c.capMan * kMan * 7 / 1000 * c.years);
    }
}

TEST(TaxCredit, TheLoanMustRunTenYears)
{
    // The last payment is given where the credit is refused: 119 payments from January 2025 end in
    // November 2034. Yearly plans go by the number of payments too, so ten of them are enough
    // although the tenth falls in January 2034, nine years after the first.
    const struct Case {
        const char* name;
        LoanTerms terms;
        RepaymentMethod method;
        bool credited;
        YearMonth lastPayment;
    } cases[] = {
        {"119 payments", Terms(30'000'000, 0.01, 119, 2025, 1), kEqualPayment, false, {2034, 11}},
        {"120 payments", Terms(30'000'000, 0.01, 120, 2025, 1), kEqualPayment, true, {}},
        {"121 payments", Terms(30'000'000, 0.01, 121, 2025, 1), kEqualPayment, true, {}},
        {"9 yearly payments",
         Terms(30'000'000, 0.01, 9, 2025, 1, PeriodMode::Yearly),
         kEqualPrincipal,
         false,
         {2033, 1}},
        {"10 yearly payments",
         Terms(30'000'000, 0.01, 10, 2025, 1, PeriodMode::Yearly),
         kEqualPrincipal,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan =
            PlanWithCredit(c.method, c.terms, CreditTerms(2025, HomeStandard::Certified));
        const TaxCredit& credit = *plan.taxCredit;
        if (c.credited) {
            EXPECT_EQ(credit.end, TaxCreditEnd::None);
            EXPECT_FALSE(credit.years.empty());
        } else {
            EXPECT_EQ(credit.end, TaxCreditEnd::TermUnderTenYears);
            // The year in which the credit ends is the move-in year itself, as no year was ever
            // credited.
            EXPECT_EQ(credit.endYear, 2025);
            EXPECT_EQ(credit.lastPayment, c.lastPayment);
            EXPECT_TRUE(credit.years.empty());
            EXPECT_EQ(plan.summary.taxCredit, 0);
        }
    }
}

TEST(TaxCredit, APrepaymentThatShortensTheTermBelowTenYearsEndsTheCredit)
{
    // Equal principal: a share of 100,000 yen, 240 payments from January
    // 2025; after the payment of December 2030 a shortening prepayment of
    // j shares moves the last payment from December 2044 back j months.
    const LoanTerms terms = Terms(24'000'000, 0.01, 240, 2025, 1);
    // After 72 payments 16,800,000 yen is owed, 168 shares. Prepaying 120 shares moves the end to
    // December 2034, exactly ten years, and nothing is owed at the end of that year, which leaves
    // the 9 years 2025 to 2033. One share more ends in November 2034, so the credit stops in 2030
    // after 5 years. Reducing the payments by the same amount keeps the term and all 13 years.
    const struct Case {
        const char* name;
        PlanOptions options;
        TaxCreditEnd end;
        std::size_t years;
        YearMonth lastPayment;
    } cases[] = {
        {"to exactly ten years",
         Prepaid({2030, 12}, 12'000'000, PrepaymentMode::Shorten),
         TaxCreditEnd::None,
         9,
         {}},
        {"below ten years",
         Prepaid({2030, 12}, 12'100'000, PrepaymentMode::Shorten),
         TaxCreditEnd::ShortenedUnderTenYears,
         5,
         {2034, 11}},
        {"repaid in full",
         Prepaid({2030, 12}, 20'000'000, PrepaymentMode::Reduce),
         TaxCreditEnd::ShortenedUnderTenYears,
         5,
         {2030, 12}},
        {"reduced",
         Prepaid({2030, 12}, 12'100'000, PrepaymentMode::Reduce),
         TaxCreditEnd::None,
         13,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan = PlanWithCredit(kEqualPrincipal, terms,
                                         CreditTerms(2025, HomeStandard::Certified), c.options);
        const TaxCredit& credit = *plan.taxCredit;
        EXPECT_EQ(credit.end, c.end);
        EXPECT_EQ(credit.years.size(), c.years);
        // The end year, the prepayment date and the last payment are compared only where a
        // prepayment ended the credit.
        if (c.end == TaxCreditEnd::ShortenedUnderTenYears) {
            EXPECT_EQ(credit.endYear, 2030);
            EXPECT_EQ(credit.prepaymentDate, (YearMonth{2030, 12}));
            EXPECT_EQ(credit.lastPayment, c.lastPayment);
        }
    }

    // The second of two prepayments is the one that shortens it too far;
    // a bonus part that runs on keeps the term long.
    PlanOptions two = Prepaid({2027, 6}, 6'000'000, PrepaymentMode::Shorten);
    // The first prepayment takes off 60 months and leaves the end at December 2039; the second
    // takes off 61 more and reaches November 2034. The credit therefore keeps the 6 years 2025 to
    // 2030.
    two.prepayments.push_back({{2031, 3}, 6'100'000, PrepaymentMode::Shorten});
    const Plan twice =
        PlanWithCredit(kEqualPrincipal, terms, CreditTerms(2025, HomeStandard::Certified), two);
    EXPECT_EQ(twice.taxCredit->end, TaxCreditEnd::ShortenedUnderTenYears);
    EXPECT_EQ(twice.taxCredit->endYear, 2031);
    EXPECT_EQ(twice.taxCredit->years.size(), 6u);

    // With 4,000,000 yen in the bonus part, the monthly part starts at 20,000,000, so by 2030 this
    // prepayment is more than enough to repay it. The bonus part still has payments to come.
    PlanOptions withBonus = Prepaid({2030, 12}, 20'000'000, PrepaymentMode::Shorten);
    withBonus.bonusYen = 4'000'000;
    const Plan bonusRunsOn = PlanWithCredit(kEqualPrincipal, terms,
                                            CreditTerms(2025, HomeStandard::Certified), withBonus);
    EXPECT_EQ(bonusRunsOn.taxCredit->end, TaxCreditEnd::None);
    EXPECT_EQ(bonusRunsOn.taxCredit->years.size(), 13u);
}

TEST(TaxCredit, EndsWithTheBalanceOrGivesNoYearsAfterTheLastPayment)
{
    // 132 payments from January 2025: nothing is owed at the end of 2035.
    const Plan eleven = PlanWithCredit(kEqualPayment, Terms(30'000'000, 0.01, 132, 2025, 1),
                                       CreditTerms(2025, HomeStandard::Certified));
    EXPECT_EQ(eleven.taxCredit->end, TaxCreditEnd::None);
    // The credit stops with the balance, before its 13 years are up: 2035 would add a year with
    // nothing owed. That counts as a normal end, so the reason above stays None.
    EXPECT_EQ(eleven.taxCredit->years.size(), 10u);
    EXPECT_EQ(eleven.taxCredit->years.back().year, 2034);

    // The term of 120 payments is long enough, so the refusal comes from the move-in year alone,
    // which lies after the last payment of December 2019.
    const Plan repaid = PlanWithCredit(kEqualPayment, Terms(30'000'000, 0.01, 120, 2010, 1),
                                       CreditTerms(2022, HomeStandard::Certified));
    EXPECT_EQ(repaid.taxCredit->end, TaxCreditEnd::MoveInAfterLastPayment);
    EXPECT_EQ(repaid.taxCredit->lastPayment, (YearMonth{2019, 12}));
    EXPECT_TRUE(repaid.taxCredit->years.empty());
}

// The income tax takes the credit first. The rest goes to the resident tax, up to 5 % of the
// taxable income and never more than 97,500 yen. With 180,000 yen of income tax, 100,000 is left
// over; an income of 1,949,999 allows 97,499.95, cut to 97,499, and 2,501 goes unused.
TEST(TaxCredit, TheTaxesTakeTheCreditUpToTheirLimits)
{
    // 4,000万円 capped: 280,000 yen of credit every year.
    const struct Case {
        const char* name;
        int64_t incomeTax;
        int64_t taxableIncome;
        int64_t fromIncomeTax;
        int64_t fromResidentTax;
        int64_t unused;
    } cases[] = {
        {"the income tax takes it all", 280'000, 0, 280'000, 0, 0},
        {"the resident tax up to 97,500 yen", 180'000, 1'950'000, 180'000, 97'500, 2'500},
        {"5 % of the income, truncated", 180'000, 1'949'999, 180'000, 97'499, 2'501},
        {"never above 97,500 yen", 180'000, 9'000'000, 180'000, 97'500, 2'500},
        {"no income tax", 0, 1'000'000, 0, 50'000, 230'000},
        {"the resident tax takes the rest", 190'000, 1'950'000, 190'000, 90'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaxCreditTerms credit = CreditTerms(2022, HomeStandard::EnergySaving);
        credit.taxes = Taxes{c.incomeTax, c.taxableIncome};
        const Plan plan =
            PlanWithCredit(kEqualPayment, Terms(100'000'000, 0.01, 420, 2022, 1), credit);
        const TaxCredit& result = *plan.taxCredit;
        ASSERT_EQ(result.years.size(), 13u);
        for (const TaxCreditYear& year : result.years) {
            EXPECT_EQ(year.credit, 280'000);
            EXPECT_EQ(year.fromIncomeTax, c.fromIncomeTax);
            EXPECT_EQ(year.fromResidentTax, c.fromResidentTax);
            EXPECT_EQ(year.unused, c.unused);
        }
        EXPECT_EQ(result.total.unused, c.unused * 13);
        // What the taxes cannot take lowers no cost: 180,000 + 97,500 over 13 years deducts
        // 3,607,500 yen, although 3,640,000 of credit was earned.
        EXPECT_EQ(result.deducted, (c.fromIncomeTax + c.fromResidentTax) * 13);
        EXPECT_EQ(plan.summary.netCost, plan.summary.totalCost - result.deducted);
    }
}

// Texts of a credit on an otherwise plain loan of 2024, read and checked.
std::optional<InputError> CreditError(const TaxCreditTexts& texts)
{
    PlanTexts planTexts;
    planTexts.taxCredit = texts;
    auto options = PlanOptionsFromTexts(kEqualPayment, planTexts);
    if (auto* errors = std::get_if<std::vector<InputError>>(&options)) {
        // Only the first error is returned, so each case below should hold a single mistake or one
        // that is reported first.
        return errors->front();
    }
    auto plan = ComputePlan(kEqualPayment, Terms(30'000'000, 0.01, 420, 2024, 4),
                            std::get<PlanOptions>(options));
    // Reading the texts does not see the loan, so a move-in year before the borrowing year can
    // come to light only here, when the plan is computed.
    if (auto* error = std::get_if<InputError>(&plan)) {
        return *error;
    }
    return std::nullopt;
}

TEST(TaxCredit, EveryInvalidInputNamesItsField)
{
    using F = InputField;
    using R = InputReason;
    // Fills in the two inputs that nearly every case needs. The texts are views, so they must
    // outlive the returned value; the string literals passed here do.
    const auto texts = [](std::string_view year, std::string_view standard) {
        TaxCreditTexts t;
        t.moveInYear = year;
        t.standard = standard;
        return t;
    };
    TaxCreditTexts existingWithPermit = texts("2024", "other");
    existingWithPermit.home = "existing";
    existingWithPermit.permitBy2023 = true;
    TaxCreditTexts zehWithPermit = texts("2025", "zeh");
    zehWithPermit.permitBy2023 = true;
    TaxCreditTexts earlyWithPermit = texts("2024", "other");
    earlyWithPermit.permitBy2023 = true;
    // Takes the texts by value and returns the changed copy, so base stays as it is and calls can
    // be nested to set two fields.
    const auto with = [&](TaxCreditTexts t, std::string_view TaxCreditTexts::*field,
                          std::string_view value) {
        t.*field = value;
        return t;
    };
    const TaxCreditTexts base = texts("2024", "zeh");
    // These two leave the year empty while another input is set, which must be an error on that
    // other input and not on the year.
    TaxCreditTexts onlyStandard;
    onlyStandard.standard = "zeh";
    TaxCreditTexts onlyYoung;
    onlyYoung.youngFamily = true;
    // No expected error means that the input must be accepted. A share of 0 or above 100 is out of
    // range, while a third decimal or a percent sign makes it unreadable. If one tax is entered
    // alone, the error names the other field, the one still to be filled in.
    const struct Case {
        const char* name;
        TaxCreditTexts texts;
        std::optional<Expected> expected;
    } cases[] = {
        {"a valid credit", base, std::nullopt},
        {"a permit that decides", with(earlyWithPermit, &TaxCreditTexts::moveInYear, "2025"),
         std::nullopt},
        {"before the table", texts("2021", "zeh"),
         Expected(F::MoveInYear, R::MoveInYearNotKnown).Text("2021").Range(2022, 2025)},
        {"after the table", texts("2026", "zeh"),
         Expected(F::MoveInYear, R::MoveInYearNotKnown).Text("2026").Range(2022, 2025)},
        {"an unreadable year", texts("2024年", "zeh"),
         Expected(F::MoveInYear, R::Unreadable).Text("2024年")},
        {"before borrowing", texts("2023", "zeh"),
         Expected(F::MoveInYear, R::MoveInBeforeBorrowing).Text("2023").Figure(2024)},
        {"no standard", texts("2024", ""), Expected(F::Standard, R::StandardRequired)},
        {"an unknown standard", texts("2024", "passive"),
         Expected(F::Standard, R::Unreadable).Text("passive")},
        {"an unknown home", with(base, &TaxCreditTexts::home, "old"),
         Expected(F::Home, R::Unreadable).Text("old")},
        {"a permit for an existing home", existingWithPermit,
         Expected(F::Permit, R::PermitNotAsked)},
        {"a permit for a ZEH home", zehWithPermit, Expected(F::Permit, R::PermitNotAsked)},
        {"a permit before 2024", with(earlyWithPermit, &TaxCreditTexts::moveInYear, "2024"),
         std::nullopt},
        {"a debt share of 0", with(base, &TaxCreditTexts::debtShare, "0"),
         Expected(F::DebtShare, R::ShareOutOfRange)},
        {"a debt share above 100", with(base, &TaxCreditTexts::debtShare, "100.01"),
         Expected(F::DebtShare, R::ShareOutOfRange)},
        {"an ownership share of 0.00", with(base, &TaxCreditTexts::ownershipShare, "0.00"),
         Expected(F::OwnershipShare, R::ShareOutOfRange)},
        {"a residential share of 101", with(base, &TaxCreditTexts::residentialShare, "101"),
         Expected(F::ResidentialShare, R::ShareOutOfRange)},
        {"three decimals", with(base, &TaxCreditTexts::debtShare, "33.333"),
         Expected(F::DebtShare, R::Unreadable).Text("33.333")},
        {"a share with a sign", with(base, &TaxCreditTexts::residentialShare, "50%"),
         Expected(F::ResidentialShare, R::Unreadable).Text("50%")},
        {"a price of 0", with(base, &TaxCreditTexts::price, "0"),
         Expected(F::Price, R::OutOfRange).Range(1, 100'000)},
        {"a price above the amount's range", with(base, &TaxCreditTexts::price, "100001"),
         Expected(F::Price, R::OutOfRange).Range(1, 100'000)},
        {"a price with a comma", with(base, &TaxCreditTexts::price, "4,000"),
         Expected(F::Price, R::Unreadable).Text("4,000")},
        {"the income tax alone", with(base, &TaxCreditTexts::incomeTax, "200000"),
         Expected(F::TaxableIncome, R::TaxesGoTogether)},
        {"the taxable income alone", with(base, &TaxCreditTexts::taxableIncome, "3000000"),
         Expected(F::IncomeTax, R::TaxesGoTogether)},
        {"an unreadable tax",
         with(with(base, &TaxCreditTexts::incomeTax, "20万"), &TaxCreditTexts::taxableIncome, "1"),
         Expected(F::IncomeTax, R::Unreadable).Text("20万")},
        {"a tax of sixteen digits",
         with(with(base, &TaxCreditTexts::incomeTax, "1"), &TaxCreditTexts::taxableIncome,
              "1000000000000000"),
         Expected(F::TaxableIncome, R::Unreadable).Text("1000000000000000")},
        {"a standard without the year", onlyStandard, Expected(F::Standard, R::NeedsMoveInYear)},
        {"the household without the year", onlyYoung, Expected(F::YoungFamily, R::NeedsMoveInYear)},
        {"nothing at all", TaxCreditTexts{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<InputError> error = CreditError(c.texts);
        if (c.expected) {
            // Compares the whole error, so the quoted text, the range and the figure have to match
            // as well as the field and the reason.
            EXPECT_EQ(error, c.expected->error);
        } else {
            EXPECT_EQ(error, std::nullopt);
        }
    }
}

TEST(TaxCredit, ReadsSharesPricesAndTaxesAsTyped)
{
    TaxCreditTexts texts;
    texts.moveInYear = "2025";
    texts.home = "existing";
    texts.standard = "energy-saving";
    texts.youngFamily = true;
    texts.debtShare = "33.33";
    texts.ownershipShare = "50.5";
    texts.price = "4000";
    texts.residentialShare = "90";
    texts.incomeTax = "200000";
    texts.taxableIncome = "3000000";
    const auto read = TaxCreditTermsFromTexts(texts);
    // A successful read can also hold no credit, which is why the terms sit in an optional inside
    // the variant.
    ASSERT_TRUE(std::holds_alternative<std::optional<TaxCreditTerms>>(read));
    const TaxCreditTerms credit = *std::get<std::optional<TaxCreditTerms>>(read);
    EXPECT_EQ(credit.moveInYear, 2025);
    EXPECT_EQ(credit.home, HomeKind::Existing);
    EXPECT_EQ(credit.standard, HomeStandard::EnergySaving);
    EXPECT_TRUE(credit.youngFamily);
    // Percent texts become hundredths of a percent: 33.33 gives 3,333, and 50.5, with one decimal,
    // gives 5,050 and not 505.
    EXPECT_EQ(credit.debtShare, 3'333);
    EXPECT_EQ(credit.ownershipShare, 5'050);
    // The price is typed in units of 10,000 yen and held in yen, while the two taxes are typed in
    // yen and kept as they are.
    EXPECT_EQ(credit.priceYen, 40'000'000);
    EXPECT_EQ(credit.residentialShare, 9'000);
    ASSERT_TRUE(credit.taxes);
    EXPECT_EQ(credit.taxes->incomeTax, 200'000);
    EXPECT_EQ(credit.taxes->taxableIncome, 3'000'000);
    // The same bounds appear as the range in the errors for an unknown move-in year, so a new year
    // in the rules changes both tests.
    EXPECT_EQ(FirstKnownMoveInYear(), 2022);
    EXPECT_EQ(LastKnownMoveInYear(), 2025);
}

}  // namespace

TEST(TaxCredit, EveryUnreadableInputIsReportedOnceTheYearIsRead)
{
    TaxCreditTexts texts;
    texts.moveInYear = "2025";
    texts.standard = "zeh";
    texts.debtShare = "half";
    texts.price = "4,000";
    texts.incomeTax = "100000";
    const auto read = TaxCreditTermsFromTexts(texts);
    ASSERT_TRUE(std::holds_alternative<std::vector<InputError>>(read));
    std::vector<InputField> fields;
    // Three inputs are wrong at once, and the errors must come in this order. The lone income tax
    // is readable, so its error names the missing taxable income.
    for (const InputError& error : std::get<std::vector<InputError>>(read)) {
        fields.push_back(error.field);
    }
    EXPECT_EQ(fields, (std::vector<InputField>{InputField::DebtShare, InputField::Price,
                                               InputField::TaxableIncome}));
    // An unreadable year is the only error: every other input depends on it.
    texts.moveInYear = "next";
    const auto year = TaxCreditTermsFromTexts(texts);
    ASSERT_TRUE(std::holds_alternative<std::vector<InputError>>(year));
    // The share and the price are still unreadable in these texts, so a count of 1 shows that they
    // are not reported while the year is unknown.
    EXPECT_EQ(std::get<std::vector<InputError>>(year).size(), 1u);
    EXPECT_EQ(std::get<std::vector<InputError>>(year)[0].field, InputField::MoveInYear);
}
