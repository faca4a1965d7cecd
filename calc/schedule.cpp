#include "calc/schedule.h"

#include <cmath>

#include "calc/wide_double.h"
#include "calc/yen.h"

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
AnnuityProducts<Number> Products(double r, double q, const LoanTerms& terms)
{
    const Number factor(q);
    AnnuityProducts<Number> products{Number(r) * (Number(terms.amountYen) * factor), factor};
    for (int32_t i = 1; i < terms.paymentCount; ++i) {
        products.numerator = products.numerator * factor;
        products.power = products.power * factor;
    }
    return products;
}

// Plain doubles round every product exactly as the wide exponent does as long
// as none of them leaves the normal range. Each sequence of products only
// grows or only shrinks in magnitude, so checking its ends checks it all.
bool StayedNormal(double r, double q, const LoanTerms& terms,
                  const AnnuityProducts<double>& products, double quotient)
{
    const double first = terms.amountYen * q;
    for (const double value : {first, r * first, q, products.numerator, products.power,
                               products.power - 1.0, quotient}) {
        if (!std::isnormal(value)) {
            return false;
        }
    }
    return true;
}

// Annuity formula with a wide exponent, so that a thousand powers of an
// extreme rate do not overflow; plain doubles serve whenever they give the
// same result.
Yen AnnuityInstalment(const LoanTerms& terms)
{
    const double r = terms.annualRate * kOneTwelfth;
    const double q = 1.0 + r;
    const AnnuityProducts<double> plain = Products<double>(r, q, terms);
    const double quotient = plain.numerator / (plain.power - 1.0);
    if (StayedNormal(r, q, terms, plain, quotient)) {
        return TruncateToYen(quotient);
    }
    const AnnuityProducts<WideDouble> wide = Products<WideDouble>(r, q, terms);
    return TruncateToYen((wide.numerator / wide.power.MinusOne()).ToDouble());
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

EqualPaymentSchedule::EqualPaymentSchedule(const LoanTerms& terms)
    : annualRate_(terms.annualRate),
      balance_(terms.amountYen),
      year_(terms.startYear),
      month_(terms.startMonth),
      remaining_(terms.paymentCount)
{
    const Yen instalment = AnnuityInstalment(terms);
    instalment_ = instalment.value;
    instalmentInRange_ = instalment.inRange;
}

ScheduleRow EqualPaymentSchedule::Next()
{
    ScheduleRow row;
    row.year = year_;
    row.month = month_;
    const Yen interest = TruncateToYen((balance_ * annualRate_) * kOneTwelfth);
    row.interest = interest.value;
    bool inRange = instalmentInRange_ && interest.inRange;
    --remaining_;
    if (remaining_ > 0) {
        const Yen principal = SubtractYen(instalment_, row.interest);
        const Yen balance = SubtractYen(balance_, principal.value);
        row.payment = instalment_;
        row.principal = principal.value;
        balance_ = balance.value;
        inRange = inRange && principal.inRange && balance.inRange;
    } else {
        // The last payment settles whatever the truncations left over.
        const Yen payment = AddYen(row.interest, balance_);
        row.payment = payment.value;
        row.principal = balance_;
        balance_ = 0;
        inRange = inRange && payment.inRange;
    }
    row.balance = balance_;
    total_ += row.payment;
    row.sound = inRange && row.payment >= 0 && row.principal > 0 &&
                row.principal <= instalment_ && row.interest > 0 && row.balance >= 0;
    AdvanceMonth(year_, month_);
    return row;
}

int32_t EqualPrincipalShare(const LoanTerms& terms)
{
    return terms.paymentCount > 0 ? terms.amountYen / terms.paymentCount : 0;
}

EqualPrincipalSchedule::EqualPrincipalSchedule(const LoanTerms& terms, int32_t share,
                                               const RepaymentCalendar& calendar)
    : annualRate_(terms.annualRate),
      share_(share),
      calendar_(calendar),
      periodMode_(terms.periodMode),
      balance_(terms.amountYen),
      year_(terms.startYear),
      month_(terms.startMonth),
      remaining_(terms.paymentCount)
{
}

ScheduleRow EqualPrincipalSchedule::Next()
{
    ScheduleRow row;
    row.year = year_;
    row.month = month_;
    row.principal = share_;
    // Interest by days: the division and the multiplication are both
    // performed even when a yearly period makes them cancel.
    const Yen interest = TruncateToYen(((balance_ * annualRate_) / calendar_.daysInYear) *
                                       calendar_.DaysIn(month_));
    row.interest = interest.value;
    bool inRange = interest.inRange;
    --remaining_;
    if (remaining_ > 0) {
        const Yen balance = SubtractYen(balance_, share_);
        const Yen payment = AddYen(share_, row.interest);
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
    total_ += row.payment;
    row.sound = inRange && row.payment >= 0 && share_ > 0 && row.interest > 0 &&
                row.payment > share_ && row.balance >= 0;
    if (periodMode_ == PeriodMode::Yearly) {
        ++year_;
    } else {
        AdvanceMonth(year_, month_);
    }
    return row;
}
