#include "calc/schedule.h"

#include "calc/wide_double.h"
#include "calc/yen.h"

namespace {

// The double nearest to one twelfth. The monthly rate is a product with it,
// never a quotient by 12: the two differ in the last bit.
constexpr double kOneTwelfth = 0.08333333333333333;
static_assert(kOneTwelfth == 0x1.5555555555555p-4, "one twelfth is 3FB5555555555555");

// Annuity formula, each product in the order written, with a wide exponent
// so that a thousand powers of an extreme rate do not overflow.
Yen AnnuityInstalment(const LoanTerms& terms)
{
    const double r = terms.annualRate * kOneTwelfth;
    const double q = 1.0 + r;
    const WideDouble wideQ(q);
    WideDouble numerator = WideDouble(r) * (WideDouble(terms.amountYen) * wideQ);
    WideDouble power = wideQ;
    for (int32_t i = 1; i < terms.paymentCount; ++i) {
        numerator = numerator * wideQ;
        power = power * wideQ;
    }
    return TruncateToYen((numerator / power.MinusOne()).ToDouble());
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
