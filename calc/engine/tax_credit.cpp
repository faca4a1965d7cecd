#include "calc/engine/tax_credit.h"

#include <algorithm>

namespace {

// The resident tax takes at most 5 % of the taxable income and 97,500 yen:
// 5 % of this income is exactly the most.
constexpr int64_t kTaxableIncomeAtMost = 1'950'000;

int64_t ShareOf(int64_t yen, int32_t share) { return yen * share / kWholeShare; }

// The months from the first payment row to the last one, as the term stands
// at first and after each prepayment that shortens it: the monthly part
// loses the rows each one saves, the bonus part runs on unchanged.
class PaymentSpan {
public:
    PaymentSpan(const LoanTerms& loan, const std::vector<ScheduleRow>& rows)
        : first_{rows.front().year, rows.front().month},
          step_(loan.periodMode == PeriodMode::Yearly ? 12 : 1),
          monthlyLast_(int64_t{loan.paymentCount - 1} * step_)
    {
        for (const ScheduleRow& row : rows) {
            if (row.kind == RowKind::Bonus) {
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
        const int64_t months = int64_t{first_.year} * 12 + (first_.month - 1) + Months();
        return {static_cast<int32_t>(months / 12), static_cast<int32_t>(months % 12 + 1)};
    }

private:
    int64_t Months() const { return std::max(monthlyLast_, bonusLast_); }

    YearMonth first_;
    int32_t step_;
    int64_t monthlyLast_;
    int64_t bonusLast_ = 0;
};

// Whether the credit ends before its years, and from which year.
void FindEnd(TaxCredit& result, const LoanTerms& loan, const std::vector<ScheduleRow>& rows)
{
    PaymentSpan span(loan, rows);
    result.firstPayment = span.First();
    const int32_t moveIn = result.terms.moveInYear;
    if (result.rule.years == 0) {
        result.end = TaxCreditEnd::NotForThisHome;
        result.endYear = moveIn;
        return;
    }
    if (!span.TenYears()) {
        result.end = TaxCreditEnd::TermUnderTenYears;
        result.endYear = moveIn;
        result.lastPayment = span.Last();
        return;
    }
    for (const ScheduleRow& row : rows) {
        if (row.kind != RowKind::Prepayment || row.note.shortenedBy <= 0) {
            continue;
        }
        span.Shorten(row.note.shortenedBy);
        if (!span.TenYears()) {
            result.end = TaxCreditEnd::ShortenedUnderTenYears;
            result.endYear = std::max(row.year, moveIn);
            result.prepaymentDate = {row.year, row.month};
            result.lastPayment = span.Last();
            return;
        }
    }
}

}  // namespace

int64_t TaxCreditBase(const TaxCreditTerms& credit, int64_t capYen, int32_t yearEndBalance)
{
    int64_t base = ShareOf(yearEndBalance, credit.debtShare);
    if (credit.priceYen) {
        base = std::min(base, ShareOf(*credit.priceYen, credit.ownershipShare));
    }
    const int32_t residential =
        credit.residentialShare >= 9'000 ? kWholeShare : credit.residentialShare;
    return std::min(ShareOf(base, residential), capYen);
}

int64_t TaxCreditOf(int64_t base) { return base * 7 / 100'000 * 100; }

TaxCredit ComputeTaxCredit(const LoanTerms& loan, const std::vector<ScheduleRow>& rows,
                           const TaxCreditTerms& credit)
{
    TaxCredit result;
    result.terms = credit;
    result.rule = RuleOf(credit);
    const TaxCreditRule& rule = result.rule;
    result.youngFamilyCap = credit.youngFamily && rule.youngFamilyCapYen > rule.capYen;
    result.capYen = result.youngFamilyCap ? rule.youngFamilyCapYen : rule.capYen;
    FindEnd(result, loan, rows);

    // The balance after the last row of each year of credit: rows come in
    // date order, so the last one of a year leaves its figure.
    const int32_t moveIn = credit.moveInYear;
    const int32_t endYear = result.end == TaxCreditEnd::None
                                ? moveIn + rule.years
                                : std::min(result.endYear, moveIn + rule.years);
    std::vector<int32_t> balances(static_cast<std::size_t>(std::max(endYear - moveIn, 0)), 0);
    for (const ScheduleRow& row : rows) {
        if (row.year >= moveIn && row.year < endYear) {
            balances[static_cast<std::size_t>(row.year - moveIn)] = row.balance;
        }
    }

    TaxCreditYear& total = result.total;
    for (std::size_t i = 0; i < balances.size() && balances[i] > 0; ++i) {
        TaxCreditYear year;
        year.year = moveIn + static_cast<int32_t>(i);
        year.yearEndBalance = balances[i];
        year.base = TaxCreditBase(credit, result.capYen, balances[i]);
        year.credit = TaxCreditOf(year.base);
        if (credit.taxes) {
            const int64_t residentMost =
                std::min(credit.taxes->taxableIncome, kTaxableIncomeAtMost) * 5 / 100;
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
    if (result.years.empty() && result.end == TaxCreditEnd::None) {
        result.end = TaxCreditEnd::MoveInAfterLastPayment;
        result.endYear = moveIn;
        result.lastPayment = {rows.back().year, rows.back().month};
    }
    result.deducted = credit.taxes ? total.fromIncomeTax + total.fromResidentTax : total.credit;
    return result;
}
