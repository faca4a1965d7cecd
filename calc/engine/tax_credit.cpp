/*
 * Turns the payment rows of one or more loans into a yearly tax credit on the balance left at each
 * year's end. Each loan is first checked for an event that ends its credit early, by replaying its
 * shortening prepayments against a ten-year minimum span, and those results are merged into one
 * end for the whole credit. The balances that still count are then summed by calendar year, cut
 * down to a base, and turned into a credit that is set against income tax first and resident tax
 * second. End years are exclusive throughout: the end year itself earns nothing.
 */
#include "calc/engine/tax_credit.h"

#include <algorithm>

namespace {

// The resident tax takes at most 5 % of the taxable income and 97,500 yen:
// 5 % of this income is exactly the most.
constexpr int64_t kTaxableIncomeAtMost = 1'950'000;

// The division drops fractions of a yen, so the order in which shares are applied can change the
// result.
int64_t ShareOf(int64_t yen, int32_t share) { return yen * share / kWholeShare; }

// The months from the first payment row to the last one, as the term stands
// at first and after each prepayment that shortens it: the monthly part
// loses the rows each one saves, the bonus part runs on unchanged.
class PaymentSpan {
public:
    // The rows must not be empty. Initialisation follows the order of the fields, so step_ has to
    // stay declared before monthlyLast_.
    PaymentSpan(const LoanTerms& loan, const std::vector<ScheduleRow>& rows)
        : first_{rows.front().year, rows.front().month},
          step_(loan.periodMode == PeriodMode::Yearly ? 12 : 1),
          monthlyLast_(int64_t{loan.paymentCount - 1} * step_)
    {
        for (const ScheduleRow& row : rows) {
            if (row.kind == RowKind::Bonus) {
                // Rows come in date order, so the last bonus row's offset is the one that stays.
                bonusLast_ = MonthsBetween(first_, {row.year, row.month});
            }
        }
    }

    YearMonth First() const { return first_; }
    // Ten years of rows: 120 months between the first row and the month
    // after the last.
    bool TenYears() const { return Months() >= 120 - step_; }
    void Shorten(int32_t rows) { monthlyLast_ -= int64_t{rows} * step_; }
    YearMonth Last() const
    {
        // Counts months from year 0 with January as 0, so that the division gives the year: a
        // first row in April 2024 plus 119 months is 24410, which gives 2034 and month 3.
        const int64_t months = int64_t{first_.year} * 12 + (first_.month - 1) + Months();
        return {static_cast<int32_t>(months / 12), static_cast<int32_t>(months % 12 + 1)};
    }

private:
    // The later of the two parts decides, so a long bonus part can keep the span at ten years
    // however far the monthly part is shortened.
    int64_t Months() const { return std::max(monthlyLast_, bonusLast_); }

    YearMonth first_;
    int32_t step_;
    int64_t monthlyLast_;
    int64_t bonusLast_ = 0;
};

// Whether a loan ends the credit before its years, and from which year.
TaxCreditLoanEnd FindEnd(const TaxCredit& credit, const CreditedLoan& loan)
{
    PaymentSpan span(loan.terms, loan.rows);
    TaxCreditLoanEnd result;
    result.firstPayment = span.First();
    const int32_t moveIn = credit.terms.moveInYear;
    if (credit.rule.years == 0) {
        result.end = TaxCreditEnd::NotForThisHome;
        result.endYear = moveIn;
        return result;
    }
    if (!span.TenYears()) {
        result.end = TaxCreditEnd::TermUnderTenYears;
        result.endYear = moveIn;
        result.lastPayment = span.Last();
        return result;
    }
    for (const ScheduleRow& row : loan.rows) {
        if (row.kind != RowKind::Prepayment || row.note.shortenedBy <= 0) {
            continue;
        }
        // Shortenings add up: 130 monthly payments put the last row at month 119 + 10 = 129, and
        // saving 11 of them leaves 118, below the 119 needed.
        span.Shorten(row.note.shortenedBy);
        if (!span.TenYears()) {
            result.end = TaxCreditEnd::ShortenedUnderTenYears;
            // A prepayment made before the move-in gives the move-in year, so the loan then counts
            // for no year at all.
            result.endYear = std::max(row.year, moveIn);
            result.prepaymentDate = {row.year, row.month};
            result.lastPayment = span.Last();
            return result;
        }
    }
    return result;
}

// The credit's end: that of the loan ending it last when every loan ends it
// early, else none.
void SetEnd(TaxCredit& result)
{
    const std::vector<TaxCreditLoanEnd>& ends = result.loanEnds;
    const TaxCreditLoanEnd* last = &ends.front();
    for (const TaxCreditLoanEnd& end : ends) {
        if (end.end == TaxCreditEnd::None) {
            last = nullptr;
            break;
        }
        // On a tie the earlier loan in the list stays.
        last = end.endYear > last->endYear ? &end : last;
    }
    // One loan without an early end keeps the whole credit open; only the earliest first payment
    // is then filled in.
    if (last == nullptr) {
        result.firstPayment = ends.front().firstPayment;
        for (const TaxCreditLoanEnd& end : ends) {
            result.firstPayment = std::min(result.firstPayment, end.firstPayment);
        }
        return;
    }
    result.end = last->end;
    result.endYear = last->endYear;
    result.firstPayment = last->firstPayment;
    result.lastPayment = last->lastPayment;
    result.prepaymentDate = last->prepaymentDate;
}

}  // namespace

int64_t TaxCreditBase(const TaxCreditTerms& credit, int64_t capYen, int64_t yearEndBalance)
{
    int64_t base = ShareOf(yearEndBalance, credit.debtShare);
    if (credit.priceYen) {
        base = std::min(base, ShareOf(*credit.priceYen, credit.ownershipShare));
    }
    const int32_t residential =
        credit.residentialShare >= 9'000 ? kWholeShare : credit.residentialShare;
    // The cap comes after the residential share, so a large loan on a partly residential home can
    // still reach the full cap.
    return std::min(ShareOf(base, residential), capYen);
}

// 0.7 % of the base, rounded down to 100 yen by dividing before the last multiplication:
// 12,345,678 gives 864 hundreds, or 86,400.
int64_t TaxCreditOf(int64_t base) { return base * 7 / 100'000 * 100; }

// Needs at least one loan, each with at least one row. The terms and the rule are stored in the
// result first because FindEnd reads them from there.
TaxCredit ComputeTaxCredit(const std::vector<CreditedLoan>& loans, const TaxCreditTerms& credit)
{
    TaxCredit result;
    result.terms = credit;
    result.rule = RuleOf(credit);
    const TaxCreditRule& rule = result.rule;
    result.youngFamilyCap = credit.youngFamily && rule.youngFamilyCapYen > rule.capYen;
    result.capYen = result.youngFamilyCap ? rule.youngFamilyCapYen : rule.capYen;
    for (const CreditedLoan& loan : loans) {
        result.loanEnds.push_back(FindEnd(result, loan));
    }
    SetEnd(result);

    // Each year's balance of every loan while it counts: the balance after
    // its last row of the year, as rows come in date order.
    const int32_t moveIn = credit.moveInYear;
    const int32_t creditEnd = moveIn + rule.years;
    std::vector<int64_t> balances(static_cast<std::size_t>(std::max(rule.years, 0)), 0);
    std::vector<int32_t> loanBalances(balances.size());
    for (std::size_t i = 0; i < loans.size(); ++i) {
        const TaxCreditLoanEnd& end = result.loanEnds[i];
        const int32_t endYear =
            end.end == TaxCreditEnd::None ? creditEnd : std::min(end.endYear, creditEnd);
        std::fill(loanBalances.begin(), loanBalances.end(), 0);
        for (const ScheduleRow& row : loans[i].rows) {
            // The end year never exceeds creditEnd, so these bounds also keep the index inside the
            // vector.
            if (row.year >= moveIn && row.year < endYear) {
                loanBalances[static_cast<std::size_t>(row.year - moveIn)] = row.balance;
            }
        }
        for (std::size_t year = 0; year < balances.size(); ++year) {
            balances[year] += loanBalances[year];
        }
    }

    TaxCreditYear& total = result.total;
    // Stops at the first year without a balance, so the listed years run without gaps from the
    // move-in year.
    for (std::size_t i = 0; i < balances.size() && balances[i] > 0; ++i) {
        TaxCreditYear year;
        year.year = moveIn + static_cast<int32_t>(i);
        year.yearEndBalance = balances[i];
        year.base = TaxCreditBase(credit, result.capYen, balances[i]);
        year.credit = TaxCreditOf(year.base);
        if (credit.taxes) {
            const int64_t residentMost =
                std::min(credit.taxes->taxableIncome, kTaxableIncomeAtMost) * 5 / 100;
            // With a credit of 250,000, an income tax of 120,000 and a taxable income of
            // 3,000,000, income tax takes 120,000, resident tax its most of 97,500, and 32,500
            // stays unused.
            year.fromIncomeTax = std::min(year.credit, credit.taxes->incomeTax);
            year.fromResidentTax = std::min(year.credit - year.fromIncomeTax, residentMost);
            year.unused = year.credit - year.fromIncomeTax - year.fromResidentTax;
        }
        total.base += year.base;
        total.credit += year.credit;
        total.fromIncomeTax += year.fromIncomeTax;
        total.fromResidentTax += year.fromResidentTax;
        total.unused += year.unused;
        result.years.push_back(year);
    }
    // No loan ended the credit early for all, yet the first year had no balance to count; the
    // latest last row among the loans is reported.
    if (result.years.empty() && result.end == TaxCreditEnd::None) {
        result.end = TaxCreditEnd::MoveInAfterLastPayment;
        result.endYear = moveIn;
        for (const CreditedLoan& loan : loans) {
            const ScheduleRow& last = loan.rows.back();
            result.lastPayment = std::max(result.lastPayment, YearMonth{last.year, last.month});
        }
    }
    result.deducted = credit.taxes ? total.fromIncomeTax + total.fromResidentTax : total.credit;
    return result;
}
