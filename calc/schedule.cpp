#include "calc/schedule.h"

#include <cmath>

#include "calc/wide_double.h"

namespace {

// The double nearest to one twelfth. The monthly rate is a product with it,
// never a quotient by 12: the two differ in the last bit.
constexpr double kOneTwelfth = 0.08333333333333333;
static_assert(kOneTwelfth == 0x1.5555555555555p-4, "one twelfth is 3FB5555555555555");

// The annuity formula's numerator r x (amount x q) x q^(n-1) and its power
// q^n, each product in the order written.
template <class Number>
struct AnnuityProducts {
    Number numerator;
    Number power;
};

template <class Number>
AnnuityProducts<Number> Products(int32_t amount, double r, double q, int32_t periods)
{
    const Number factor(q);
    AnnuityProducts<Number> products{Number(r) * (Number(amount) * factor), factor};
    for (int32_t i = 1; i < periods; ++i) {
        products.numerator = products.numerator * factor;
        products.power = products.power * factor;
    }
    return products;
}

// Plain doubles round every product exactly as the wide exponent does as long
// as none of them leaves the normal range. Each sequence of products only
// grows or only shrinks in magnitude, so checking its ends checks it all.
bool StayedNormal(int32_t amount, double r, double q, const AnnuityProducts<double>& products,
                  double quotient)
{
    const double first = amount * q;
    for (const double value : {first, r * first, q, products.numerator, products.power,
                               products.power - 1.0, quotient}) {
        if (!std::isnormal(value)) {
            return false;
        }
    }
    return true;
}

void AdvanceMonth(int32_t& year, int32_t& month)
{
    if (month >= 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

}  // namespace

// The wide exponent keeps a thousand powers of an extreme rate from
// overflowing; plain doubles serve whenever they give the same result.
Yen Annuity(int32_t amount, double periodRate, int32_t periods)
{
    const double r = periodRate;
    const double q = 1.0 + r;
    const AnnuityProducts<double> plain = Products<double>(amount, r, q, periods);
    const double quotient = plain.numerator / (plain.power - 1.0);
    if (StayedNormal(amount, r, q, plain, quotient)) {
        return TruncateToYen(quotient);
    }
    const AnnuityProducts<WideDouble> wide = Products<WideDouble>(amount, r, q, periods);
    return TruncateToYen((wide.numerator / wide.power.MinusOne()).ToDouble());
}

Schedule::Schedule(RepaymentMethod method, const LoanTerms& terms)
    : method_(method),
      annualRate_(terms.annualRate),
      periodMode_(method == RepaymentMethod::EqualPrincipal ? terms.periodMode : PeriodMode::Monthly),
      calendar_(BuildCalendar(terms.startYear, periodMode_)),
      balance_(terms.amountYen),
      year_(terms.startYear),
      month_(terms.startMonth),
      remaining_(terms.paymentCount)
{
    if (method == RepaymentMethod::EqualPayment) {
        const Yen instalment = Annuity(terms.amountYen, terms.annualRate * kOneTwelfth,
                                       terms.paymentCount);
        instalment_ = instalment.value;
        instalmentInRange_ = instalment.inRange;
    } else {
        instalment_ = terms.paymentCount > 0 ? terms.amountYen / terms.paymentCount : 0;
    }
}

ScheduleRow Schedule::Next()
{
    ScheduleRow row =
        method_ == RepaymentMethod::EqualPayment ? EqualPaymentRow() : EqualPrincipalRow();
    row.period = period_;
    row.year = year_;
    row.month = month_;
    total_ += row.payment;
    if (periodMode_ == PeriodMode::Yearly) {
        ++year_;
        period_ += 12;
    } else {
        AdvanceMonth(year_, month_);
        ++period_;
    }
    return row;
}

ScheduleRow Schedule::EqualPaymentRow()
{
    ScheduleRow row;
    const Yen interest = TruncateToYen((balance_ * annualRate_) * kOneTwelfth);
    row.interest = interest.value;
    bool inRange = instalmentInRange_ && interest.inRange;
    const bool last = --remaining_ <= 0;
    if (!last) {
        const Yen principal = SubtractYen(instalment_, row.interest);
        const Yen balance = SubtractYen(balance_, principal.value);
        row.payment = instalment_;
        row.principal = principal.value;
        balance_ = balance.value;
        inRange = inRange && principal.inRange && balance.inRange;
    } else {
        // The last payment settles whatever the truncations left over, so
        // its principal may exceed the instalment by their sum.
        const Yen payment = AddYen(row.interest, balance_);
        row.payment = payment.value;
        row.principal = balance_;
        balance_ = 0;
        inRange = inRange && payment.inRange;
    }
    row.balance = balance_;
    row.sound = inRange && row.payment >= 0 && row.principal > 0 &&
                (last || row.principal <= instalment_) && row.interest > 0 && row.balance >= 0;
    return row;
}

ScheduleRow Schedule::EqualPrincipalRow()
{
    const int32_t share = instalment_;
    ScheduleRow row;
    row.principal = share;
    // Interest by days: the division and the multiplication are both
    // performed even when a yearly period makes them cancel.
    const Yen interest = TruncateToYen(((balance_ * annualRate_) / calendar_.daysInYear) *
                                       calendar_.DaysIn(month_));
    row.interest = interest.value;
    bool inRange = interest.inRange;
    if (--remaining_ > 0) {
        const Yen balance = SubtractYen(balance_, share);
        const Yen payment = AddYen(share, row.interest);
        balance_ = balance.value;
        row.payment = payment.value;
        inRange = inRange && balance.inRange && payment.inRange;
    } else {
        const Yen payment = AddYen(row.interest, balance_);
        row.payment = payment.value;
        balance_ = 0;
        inRange = inRange && payment.inRange;
    }
    row.balance = balance_;
    row.sound = inRange && row.payment >= 0 && share > 0 && row.interest > 0 &&
                row.payment > share && row.balance >= 0;
    return row;
}
