// Terms and plans for the core's tests: plain schedules from the engine,
// small plans written out row by row with every kind of row and note, and
// option words split as the command line splits them.
#pragma once

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/engine/plan.h"

// A word split at its colons, as the command line splits its options:
// "DATE:FIGURE[:MODE]".
inline std::vector<std::string_view> Parts(std::string_view word)
{
    std::vector<std::string_view> parts;
    for (std::size_t colon; (colon = word.find(':')) != std::string_view::npos;) {
        parts.push_back(word.substr(0, colon));
        word.remove_prefix(colon + 1);
    }
    parts.push_back(word);
    return parts;
}

// The word's part at i, none past its last.
inline std::optional<std::string_view> PartAt(const std::vector<std::string_view>& parts, std::size_t i)
{
    return i < parts.size() ? std::optional<std::string_view>(parts[i]) : std::nullopt;
}

inline LoanTerms Terms(int32_t amountYen, double annualRate, int32_t count, int32_t year,
                       int32_t month, PeriodMode mode = PeriodMode::Monthly)
{
    LoanTerms terms;
    terms.amountYen = amountYen;
    terms.annualRate = annualRate;
    terms.paymentCount = count;
    terms.startYear = year;
    terms.startMonth = month;
    terms.periodMode = mode;
    return terms;
}

// The calculators' schedule as a plan without options.
inline Plan PlainPlan(RepaymentMethod method, const LoanTerms& terms)
{
    return std::get<Plan>(ComputePlan(method, terms, {}));
}

// Equal principal, 3,000万円 at 3 % over 360 payments from February 2025,
// 700万円 of it from bonuses in June and December. The shares leave
// remainders (63,888 yen a month with 320 over, 116,666 a bonus with 40
// over), so the bonus part's last row (December 2054) and the monthly
// part's (January 2055) each repay more than their share.
inline Plan RemaindersPlan()
{
    PlanOptions options;
    options.bonusYen = 7'000'000;
    return std::get<Plan>(ComputePlan(RepaymentMethod::EqualPrincipal,
                                      Terms(30'000'000, 0.03, 360, 2025, 2), options));
}

// 10,000,000 yen at 3 % in 12 payments from April 2004: instalment 846,936,
// total 10,163,239.
inline Plan TypicalPlan()
{
    return PlainPlan(RepaymentMethod::EqualPayment, Terms(10'000'000, 0.03, 12, 2004, 4));
}

// A plan without options but its fees, as the engine computes it.
inline Plan PlanWithFees(RepaymentMethod method, const LoanTerms& terms, Fees fees)
{
    PlanOptions options;
    options.fees = fees;
    return std::get<Plan>(ComputePlan(method, terms, options));
}

// The mortgage tax credit of a home moved into in the given year.
inline TaxCreditTerms CreditTerms(int32_t moveInYear, HomeStandard standard,
                                  HomeKind home = HomeKind::New)
{
    TaxCreditTerms credit;
    credit.moveInYear = moveInYear;
    credit.standard = standard;
    credit.home = home;
    return credit;
}

// A plan with the mortgage tax credit, as the engine computes it.
inline Plan PlanWithCredit(RepaymentMethod method, const LoanTerms& terms,
                           const TaxCreditTerms& credit, PlanOptions options = {})
{
    options.taxCredit = credit;
    return std::get<Plan>(ComputePlan(method, terms, options));
}

inline RowNote RateNote(double annualRate, int32_t newInstalment = 0)
{
    RowNote note;
    note.rateChanged = true;
    note.annualRate = annualRate;
    note.newInstalment = newInstalment;
    return note;
}

inline RowNote ShortenedNote(int32_t payments)
{
    RowNote note;
    note.shortenedBy = payments;
    return note;
}

// A reducing prepayment's note: the new instalment, if any remains.
inline RowNote ReducedNote(int32_t newInstalment = 0)
{
    RowNote note;
    note.newInstalment = newInstalment;
    note.prepaymentMode = PrepaymentMode::Reduce;
    return note;
}

// Equal payment with a bonus row, a shortening prepayment after it and a
// rate change with its new instalment.
inline Plan BonusPrepayRatePlan()
{
    Plan plan;
    plan.method = RepaymentMethod::EqualPayment;
    plan.terms = Terms(1'000'000, 0.03, 6, 2024, 11);
    plan.options.bonusYen = 200'000;
    plan.options.prepayments = {{{2024, 12}, 304'321, PrepaymentMode::Shorten}};
    plan.options.rateChanges = {{{2025, 1}, 0.04}};
    plan.rows = {
        {1, 2024, 11, RowKind::Monthly, 170000, 167500, 167500, 2500, 0, 832500, true, {}},
        {2, 2024, 12, RowKind::Bonus, 220000, 215000, 215000, 5000, 0, 617500, true, {}},
        {2, 2024, 12, RowKind::Prepayment, 300000, 300000, 300000, 0, 0, 317500, true, ShortenedNote(2)},
        {3, 2025, 1, RowKind::Monthly, 160000, 158942, 158942, 1058, 0, 158558, true, RateNote(0.04, 160000)},
        {4, 2025, 2, RowKind::Monthly, 159086, 158558, 158558, 528, 0, 0, true, {}},
    };
    plan.summary = {1'009'086, 9'086, 4, {2025, 2}, 1'234, 4'321, true};
    return plan;
}

// Equal payment reviewed every five years: a rate change whose interest the
// instalment does not cover, then a reducing prepayment.
inline Plan UnpaidInterestPlan()
{
    Plan plan;
    plan.method = RepaymentMethod::EqualPayment;
    plan.terms = Terms(1'000'000, 0.06, 4, 2030, 1);
    plan.options.prepayments = {{{2030, 2}, 500'000, PrepaymentMode::Reduce}};
    plan.options.rateChanges = {{{2030, 2}, 0.125}};
    plan.options.review = Review::FiveYear;
    plan.rows = {
        {1, 2030, 1, RowKind::Monthly, 50000, 45000, 45000, 5000, 0, 955000, true, {}},
        {2, 2030, 2, RowKind::Monthly, 50000, 0, 0, 50000, 4479, 955000, true, RateNote(0.125)},
        {2, 2030, 2, RowKind::Prepayment, 500000, 500000, 500000, 0, 0, 455000, true, ReducedNote(48000)},
        {3, 2030, 3, RowKind::Monthly, 48000, 43260, 43260, 4740, 0, 411740, true, {}},
        {4, 2030, 4, RowKind::Monthly, 416029, 411740, 411740, 4289, 0, 0, true, {}},
    };
    plan.summary = {1'064'029, 64'029, 4, {2030, 4}, 2'000, 0, true};
    return plan;
}

// Equal principal: two payments, then a prepayment that repays the rest.
inline Plan RepaidInFull()
{
    Plan plan;
    plan.method = RepaymentMethod::EqualPrincipal;
    plan.terms = Terms(1'000'000, 0.03, 4, 2030, 1);
    plan.options.prepayments = {{{2030, 2}, 1'000'000, PrepaymentMode::Shorten}};
    plan.rows = {
        {1, 2030, 1, RowKind::Monthly, 252547, 250000, 250000, 2547, 0, 750000, true, {}},
        {2, 2030, 2, RowKind::Monthly, 251726, 250000, 250000, 1726, 0, 500000, true, {}},
        {2, 2030, 2, RowKind::Prepayment, 500000, 500000, 500000, 0, 0, 0, true, ShortenedNote(2)},
    };
    plan.summary = {1'004'273, 4'273, 2, {2030, 2}, 3'000, 500'000, true};
    return plan;
}
