#include "calc/engine/schedule.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/engine/annuity.h"

namespace {

// The events in date order, and the position of each among the options.
template <class Event>
void SortByDate(const std::vector<Event>& given, std::vector<Event>& events,
                std::vector<std::size_t>& positions)
{
    for (const std::size_t i : DateOrder(given)) {
        events.push_back(given[i]);
        positions.push_back(i);
    }
}

}  // namespace

Schedule::Schedule(RepaymentMethod method, const LoanTerms& terms, const PlanOptions& options)
    : method_(method),
      review_(options.review),
      byTwelfths_(method == RepaymentMethod::EqualPrincipal &&
                  options.interest == InterestBasis::Twelfths),
      annualRate_(terms.annualRate),
      periodMode_(method == RepaymentMethod::EqualPrincipal ? terms.periodMode : PeriodMode::Monthly),
      calendar_(BuildCalendar(terms.startYear, periodMode_)),
      firstRow_{terms.startYear, terms.startMonth},
      year_(terms.startYear),
      month_(terms.startMonth)
{
    if (std::optional<InputError> error = PlanOptionsError(method, terms, options)) {
        Fail(std::move(*error));
        return;
    }
    bonusMonths_ = BonusMonthBits(options.bonusMonths);
    bonusInterval_ = options.bonusMonths.size() == 1 ? 12 : 6;
    monthly_ = StartPart(terms.amountYen - options.bonusYen, terms.paymentCount, MonthlyRate());
    if (options.bonusYen > 0) {
        bonus_ = StartPart(options.bonusYen, BonusRowCount(terms, bonusMonths_), BonusRate());
    }
    SortByDate(options.rateChanges, rateChanges_, rateChangePositions_);
    SortByDate(options.prepayments, prepayments_, prepaymentPositions_);
    FindNextEvent();
    if (monthly_.remaining <= 0) {
        done_ = true;
    }
    RejectMissedEvents();
}

Schedule::Part Schedule::StartPart(int32_t amount, int32_t rows, double periodRate) const
{
    Part part;
    part.balance = amount;
    part.remaining = rows;
    SpreadBalance(part, periodRate);
    return part;
}

// The instalment (or share) that repays the part's balance over its
// remaining rows at the rate in force.
void Schedule::SpreadBalance(Part& part, double periodRate) const
{
    part.instalmentRate = annualRate_;
    if (method_ == RepaymentMethod::EqualPayment) {
        const Yen instalment = Annuity(part.balance, periodRate, part.remaining);
        part.instalment = instalment.value;
        part.instalmentInRange = instalment.inRange;
    } else {
        part.instalment = part.remaining > 0 ? part.balance / part.remaining : 0;
    }
}

double Schedule::MonthlyRate() const { return annualRate_ * kOneTwelfth; }

// Two bonus rows a year are half-year periods; one a year is a whole year.
double Schedule::BonusRate() const
{
    return bonusInterval_ == 6 ? annualRate_ * 0.5 : annualRate_;
}

bool Schedule::IsBonusMonth(int32_t month) const
{
    return IsMonth(month) && (bonusMonths_ >> month & 1u) != 0;
}

// The steps of a payment row are declared inline so that a row of the plain
// schedule stays one stretch of code, nearly as cheap as before plans.
ScheduleRow Schedule::Next()
{
    const ScheduleRow row = prepaymentDue_ ? PrepaymentRow() : PaymentRow();
    total_ += row.payment;
    return row;
}

// A rate change takes effect before the payment of its row, so that the
// row is charged the new rate.
inline ScheduleRow Schedule::PaymentRow()
{
    ScheduleRow row;
    row.period = period_;
    row.year = year_;
    row.month = month_;
    if (nextEventPeriod_ <= period_) {
        TakeRateChange(row.note);
    }
    const bool monthlyPays = monthly_.remaining > 0;
    PartRow monthly;
    if (monthlyPays) {
        monthly = PayMonthly(monthly_, month_, row.note.newInstalment);
    }
    // A bonus part that has ended owes nothing.
    PartRow bonus;
    const PartRow* bonusRow = nullptr;
    if (bonus_.remaining > 0 && IsBonusMonth(month_)) {
        row.kind = RowKind::Bonus;
        bonus = PayBonus(row.note);
        bonusRow = &bonus;
    }
    const bool inRange = SumParts(row, monthly, monthly_, bonusRow);
    row.listedPrincipal = ListedPrincipal(row, monthlyPays, bonusRow != nullptr);
    row.sound = monthly.sound && bonus.sound && inRange && OwedExactly();
    overflowed_ = overflowed_ || !inRange;
    if (prepaid_) {
        PayWithoutPrepayments(month_, bonusRow, row.interest);
    }
    AfterPayment(monthlyPays);
    return row;
}

// A row shows the sums of both parts: in a bonus month their payments, and
// in every month what is owed on both. Every sum is checked; false when a
// figure of the row, a part's or a sum, left 32 bits.
inline bool Schedule::SumParts(ScheduleRow& row, const PartRow& monthly, const Part& monthlyPart,
                               const PartRow* bonus) const
{
    row.payment = monthly.payment;
    row.principal = monthly.principal;
    row.interest = monthly.interest;
    row.balance = monthlyPart.balance;
    row.unpaidInterest = monthlyPart.unpaidInterest;
    bool inRange = monthly.inRange;
    if (bonus == nullptr && bonus_.remaining <= 0) {
        return inRange;
    }
    const auto add = [&inRange](int32_t& sum, int32_t part) {
        const Yen total = AddYen(sum, part);
        sum = total.value;
        inRange = inRange && total.inRange;
    };
    if (bonus != nullptr) {
        add(row.payment, bonus->payment);
        add(row.principal, bonus->principal);
        add(row.interest, bonus->interest);
        inRange = inRange && bonus->inRange;
    }
    add(row.balance, bonus_.balance);
    add(row.unpaidInterest, bonus_.unpaidInterest);
    return inRange;
}

// Whether the balance and unpaid interest a row shows are exact: a part
// still owing carries no figure that descends from one that left 32 bits.
inline bool Schedule::OwedExactly() const
{
    return (monthly_.remaining <= 0 || monthly_.exact) && (bonus_.remaining <= 0 || bonus_.exact);
}

// The principal as the calculators list it: an equal-principal part's
// share, even in the part's last row, which repays the rest of its balance.
inline int32_t Schedule::ListedPrincipal(const ScheduleRow& row, bool monthlyPaid,
                                         bool bonusPaid) const
{
    if (method_ == RepaymentMethod::EqualPayment) {
        return row.principal;
    }
    return AddYen(monthlyPaid ? monthly_.instalment : 0, bonusPaid ? bonus_.instalment : 0).value;
}

inline Schedule::PartRow Schedule::PayMonthly(Part& part, int32_t month, int32_t& newInstalment)
{
    if (method_ == RepaymentMethod::EqualPayment) {
        if (part.reviewDue || review_ == Review::FiveYear) {
            ReviewInstalment(part, MonthlyRate(), 60, newInstalment);
        }
        return PayEqualPayment(part, MonthlyInterest(part.balance));
    }
    return PayEqualPrincipal(part, byTwelfths_ ? MonthlyInterest(part.balance)
                                               : EqualPrincipalInterest(part.balance,
                                                                        calendar_.DaysIn(month)));
}

// From the first prepayment on, the monthly part also runs as it would have
// without any, so that the interest saved needs no second plan: the bonus
// part and the rows before are the same either way. The month's row of that
// plan adds the bonus part's row, if any, and is weighed against the
// interest of this plan's row of the month (0 when it has none).
void Schedule::PayWithoutPrepayments(int32_t month, const PartRow* bonus, int32_t interestWith)
{
    PartRow monthly;
    if (withoutPrepayments_.remaining > 0) {
        int32_t newInstalment = 0;
        monthly = PayMonthly(withoutPrepayments_, month, newInstalment);
    }
    ScheduleRow without;
    const bool inRange = SumParts(without, monthly, withoutPrepayments_, bonus);
    interestSaved_ += int64_t{without.interest} - interestWith;
    overflowedWithoutPrepayments_ = overflowedWithoutPrepayments_ || !inRange;
}

inline Yen Schedule::MonthlyInterest(int32_t balance) const
{
    return TruncateToYen((balance * annualRate_) * kOneTwelfth);
}

// The equal-payment bonus row's interest: a half year or a whole year of the
// rate, or a shorter first interval by twelfths.
Yen Schedule::BonusInterestByTwelfths(int32_t balance, int32_t months) const
{
    const double yearly = balance * annualRate_;
    return TruncateToYen(months < bonusInterval_ ? (yearly * kOneTwelfth) * months
                         : bonusInterval_ == 6   ? yearly * 0.5
                                                 : yearly);
}

// Interest by days: the division and the multiplication are both performed
// even when a yearly period makes them cancel.
inline Yen Schedule::EqualPrincipalInterest(int32_t balance, int32_t days) const
{
    return TruncateToYen(((balance * annualRate_) / calendar_.daysInYear) * days);
}

// A bonus row is charged for the months since the previous one; the first
// for the months up to and including it.
Schedule::PartRow Schedule::PayBonus(RowNote& note)
{
    const int32_t months = bonus_.paid == 0 ? period_ : bonusInterval_;
    if (method_ == RepaymentMethod::EqualPayment) {
        if (bonus_.reviewDue || review_ == Review::FiveYear) {
            ReviewInstalment(bonus_, BonusRate(), bonusInterval_ == 6 ? 10 : 5,
                             note.newBonusInstalment);
        }
        return PayEqualPayment(bonus_, BonusInterestByTwelfths(bonus_.balance, months));
    }
    if (byTwelfths_) {
        return PayEqualPrincipal(bonus_, BonusInterestByTwelfths(bonus_.balance, months));
    }
    int32_t days = 0;
    for (int32_t back = 0; back < months; ++back) {
        days += calendar_.DaysIn((month_ - 1 - back + 12) % 12 + 1);
    }
    return PayEqualPrincipal(bonus_, EqualPrincipalInterest(bonus_.balance, days));
}

// Review each: the first row of a part on or after a rate change takes the
// instalment of the new rate. Five-year: every five years of the part's own
// rows, within 125 % of the old instalment; a capped instalment still owes
// the new rate, so the next review tries again.
void Schedule::ReviewInstalment(Part& part, double periodRate, int32_t rowsPerReview,
                                int32_t& newInstalment)
{
    Yen instalment;
    bool capped = false;
    if (review_ == Review::Each) {
        if (!part.reviewDue) {
            return;
        }
        part.reviewDue = false;
        instalment = Annuity(part.balance, periodRate, part.remaining);
    } else {
        if (part.paid == 0 || part.paid % rowsPerReview != 0 ||
            annualRate_ == part.instalmentRate) {
            return;
        }
        instalment = Annuity(part.balance, periodRate, part.remaining);
        const Yen cap = TruncateToYen(part.instalment * 1.25);
        capped = !instalment.inRange || cap.value < instalment.value;
        if (capped) {
            instalment = cap;
        }
    }
    if (!capped) {
        part.instalmentRate = annualRate_;
    }
    if (instalment.value != part.instalment) {
        newInstalment = instalment.value;
    }
    part.instalment = instalment.value;
    part.instalmentInRange = instalment.inRange;
}

// Interest due is this row's interest and what earlier rows left unpaid.
// Once a five-year review lets a new rate's interest exceed the instalment,
// the rest is carried, without interest of its own, and paid before any
// principal.
inline Schedule::PartRow Schedule::PayEqualPayment(Part& part, Yen interest) const
{
    PartRow row;
    const bool startedExact = part.exact;
    const int32_t carriedIn = part.unpaidInterest;
    const Yen due = carriedIn == 0 ? interest : AddYen(interest.value, carriedIn);
    bool inRange = part.instalmentInRange && interest.inRange && due.inRange;
    const bool last = part.remaining <= 1;
    row.interest = due.value;
    if (last) {
        // The last payment settles whatever the truncations left over, so
        // its principal may exceed the instalment by their sum.
        const Yen payment = AddYen(due.value, part.balance);
        row.payment = payment.value;
        row.principal = part.balance;
        part.balance = 0;
        part.unpaidInterest = 0;
        inRange = inRange && payment.inRange;
    } else if (carryUnpaid_ && part.instalment < due.value) {
        row.payment = part.instalment;
        row.interest = part.instalment;
        part.unpaidInterest = SubtractYen(due.value, part.instalment).value;
    } else {
        const Yen principal = SubtractYen(part.instalment, due.value);
        const Yen balance = SubtractYen(part.balance, principal.value);
        row.payment = part.instalment;
        row.principal = principal.value;
        part.balance = balance.value;
        part.unpaidInterest = 0;
        inRange = inRange && principal.inRange && balance.inRange;
    }
    --part.remaining;
    ++part.paid;
    row.inRange = inRange;
    part.exact = startedExact && inRange;
    // A row that carries unpaid interest repays no principal, rightly.
    row.sound = startedExact && inRange && row.payment >= 0 &&
                (row.principal > 0 || carriedIn > 0 || part.unpaidInterest > 0) &&
                (last || row.principal <= part.instalment) && row.interest > 0 &&
                part.balance >= 0;
    return row;
}

// The last payment settles the remainder of the division: that row repays
// the whole remaining balance.
inline Schedule::PartRow Schedule::PayEqualPrincipal(Part& part, Yen interest) const
{
    const int32_t share = part.instalment;
    PartRow row;
    const bool startedExact = part.exact;
    row.principal = share;
    row.interest = interest.value;
    bool inRange = interest.inRange;
    if (part.remaining > 1) {
        const Yen balance = SubtractYen(part.balance, share);
        const Yen payment = AddYen(share, row.interest);
        part.balance = balance.value;
        // Each interest is computed afresh from the balance, so only the
        // balance carries a lost figure on.
        part.exact = startedExact && balance.inRange;
        row.payment = payment.value;
        inRange = inRange && balance.inRange && payment.inRange;
    } else {
        const Yen payment = AddYen(row.interest, part.balance);
        row.payment = payment.value;
        row.principal = part.balance;
        part.balance = 0;
        inRange = inRange && payment.inRange;
    }
    --part.remaining;
    ++part.paid;
    row.inRange = inRange;
    row.sound = startedExact && inRange && row.payment >= 0 && share > 0 && row.interest > 0 &&
                row.payment > share && part.balance >= 0;
    return row;
}

// A prepayment follows the payment of its row, which must be one of the
// monthly part with more of it to come.
inline void Schedule::AfterPayment(bool monthlyPaid)
{
    prepaymentDue_ = nextEventPeriod_ == period_ && PrepaymentFollows(monthlyPaid);
    if (!prepaymentDue_ && !done_) {
        MoveToNextRow();
    }
}

// A recurring prepayment's later occurrences are skipped once the monthly
// part has nothing left to prepay; any other prepayment then makes the plan
// impossible.
bool Schedule::PrepaymentFollows(bool monthlyPaid)
{
    while (nextPrepayment_ < prepayments_.size() && prepayments_[nextPrepayment_].date == Date()) {
        if (monthlyPaid && monthly_.remaining > 0) {
            return true;
        }
        if (!prepayments_[nextPrepayment_].source.skippable) {
            Fail(PrepaymentFailure(monthlyPaid ? InputReason::NothingLeftToPrepay
                                               : InputReason::NoMonthlyPaymentDated,
                                   InputPart::Date));
            return false;
        }
        SkipPrepayment();
    }
    return false;
}

void Schedule::SkipPrepayment()
{
    skippedPrepayments_.push_back(prepaymentPositions_[nextPrepayment_++]);
    FindNextEvent();
}

// The next prepayment's error, naming its option and its date.
InputError Schedule::PrepaymentFailure(InputReason reason, InputPart part) const
{
    const Prepayment& prepayment = prepayments_[nextPrepayment_];
    return DatedError(prepayment.source.field, reason, prepayment.date,
                      OccurrenceOf(prepayment, prepaymentPositions_[nextPrepayment_]), part);
}

// The prepayment pays unpaid interest first and the rest goes to the
// monthly part's principal; the bonus part runs on unchanged.
ScheduleRow Schedule::PrepaymentRow()
{
    const Prepayment& prepayment = prepayments_[nextPrepayment_];
    if (!prepaid_) {
        // The rows so far are those of the plan without prepayments too.
        prepaid_ = true;
        withoutPrepayments_ = monthly_;
        overflowedWithoutPrepayments_ = overflowed_;
    }
    ScheduleRow row;
    row.period = period_;
    row.year = year_;
    row.month = month_;
    row.kind = RowKind::Prepayment;
    row.note.prepaymentMode = prepayment.mode;

    Part& part = monthly_;
    const bool startedExact = part.exact;
    const int64_t interest = std::clamp<int64_t>(part.unpaidInterest, 0, prepayment.amountYen);
    part.unpaidInterest -= static_cast<int32_t>(interest);
    const int64_t available = prepayment.amountYen - interest;
    const int32_t rowsAfter = part.remaining;
    int64_t principal = 0;
    if (part.unpaidInterest == 0 && available >= part.balance) {
        principal = part.balance;
        part.remaining = 0;
        row.note.shortenedBy = rowsAfter;
    } else if (prepayment.mode == PrepaymentMode::Shorten) {
        // Whole future principal parts are prepaid, so the rows after keep
        // the figures the schedule had for them j rows later. A row that
        // repays no principal (its interest exceeds the instalment) ends
        // the rows that can be prepaid.
        int32_t rows = 0;
        int32_t nextPrincipal = part.instalment;
        if (method_ == RepaymentMethod::EqualPayment) {
            Part ahead = part;
            for (int32_t j = 1; j < rowsAfter; ++j) {
                const PartRow next = PayEqualPayment(ahead, MonthlyInterest(ahead.balance));
                if (j == 1) {
                    nextPrincipal = next.principal;
                }
                if (next.principal <= 0 || principal + next.principal > available) {
                    break;
                }
                principal += next.principal;
                rows = j;
            }
        } else if (part.instalment > 0) {
            rows = static_cast<int32_t>(
                std::min<int64_t>(available / part.instalment, rowsAfter - 1));
            principal = int64_t{rows} * part.instalment;
        }
        if (rows == 0) {
            const InputReason reason = rowsAfter == 1 ? InputReason::OnlyLastPaymentLeft
                                       : nextPrincipal <= 0
                                           ? InputReason::NextPaymentRepaysNoPrincipal
                                           : InputReason::NextPrincipalNotCovered;
            InputError error = PrepaymentFailure(reason, InputPart::Amount);
            error.figure = reason == InputReason::OnlyLastPaymentLeft       ? part.balance
                           : reason == InputReason::NextPrincipalNotCovered ? nextPrincipal
                                                                            : 0;
            Fail(std::move(error));
            return row;
        }
        part.remaining -= rows;
        row.note.shortenedBy = rows;
    } else {
        principal = available;
    }
    ++nextPrepayment_;
    FindNextEvent();
    const int64_t balance = part.balance - principal;
    part.balance = WrapToInt32(balance);
    part.exact = startedExact && FitsInt32(principal) && FitsInt32(balance);
    unusedPrepayment_ += available - principal;
    if (prepayment.mode == PrepaymentMode::Reduce && part.remaining > 0) {
        // The same rows repay the lower balance.
        SpreadBalance(part, MonthlyRate());
        row.note.newInstalment = part.instalment;
    }

    // A prepayment is sound unless it starts from a figure that was not
    // exact or one of its own leaves 32 bits.
    row.principal = WrapToInt32(principal);
    row.listedPrincipal = row.principal;
    row.interest = static_cast<int32_t>(interest);
    interestSaved_ -= interest;
    const Yen payment = AddYen(row.principal, row.interest);
    const Yen owed = AddYen(monthly_.balance, bonus_.balance);
    const Yen unpaid = AddYen(monthly_.unpaidInterest, bonus_.unpaidInterest);
    row.payment = payment.value;
    row.balance = owed.value;
    row.unpaidInterest = unpaid.value;
    row.sound = startedExact && OwedExactly() && FitsInt32(principal) && FitsInt32(balance) &&
                payment.inRange && owed.inRange && unpaid.inRange;
    overflowed_ = overflowed_ || !row.sound;
    AfterPayment(true);
    return row;
}

// The next month in which either part pays; none left ends the plan.
inline void Schedule::MoveToNextRow()
{
    if (monthly_.remaining <= 0 && bonus_.remaining <= 0) {
        done_ = true;
        for (int32_t year = year_, month = month_; withoutPrepayments_.remaining > 0;) {
            NextMonth(year, month);
            PayWithoutPrepayments(month, nullptr, 0);
        }
    } else if (periodMode_ == PeriodMode::Yearly) {
        ++year_;
        period_ += 12;
    } else {
        NextMonth(year_, month_);
        ++period_;
        // Months without a row: the monthly part has ended early.
        while (monthly_.remaining <= 0 && !IsBonusMonth(month_)) {
            PayWithoutPrepayments(month_, nullptr, 0);
            NextMonth(year_, month_);
            ++period_;
        }
    }
    if (done_ || nextEventPeriod_ < period_) {
        RejectMissedEvents();
    }
}

// An event dated before the next row, or after the last, names a date that
// has no payment for it; the earlier of the two kinds is reported.
void Schedule::RejectMissedEvents()
{
    const auto missedPrepayment = [&] {
        return nextPrepayment_ < prepayments_.size() &&
               (done_ || prepayments_[nextPrepayment_].date < Date());
    };
    while (missedPrepayment() && prepayments_[nextPrepayment_].source.skippable) {
        SkipPrepayment();
    }
    const auto missed = [&](const auto& events, std::size_t next) {
        return next < events.size() && (done_ || events[next].date < Date())
                   ? &events[next].date
                   : nullptr;
    };
    // A staircase's step waits for the next payment, or is dropped at the
    // end; the first rate change after the steps may still be missed.
    std::size_t nextFixed = nextRateChange_;
    while (nextFixed < rateChanges_.size() && rateChanges_[nextFixed].fromNextPayment &&
           (done_ || rateChanges_[nextFixed].date < Date())) {
        ++nextFixed;
    }
    const YearMonth* rateChange = missed(rateChanges_, nextFixed);
    const YearMonth* prepayment = missed(prepayments_, nextPrepayment_);
    if (rateChange != nullptr && (prepayment == nullptr || !(*prepayment < *rateChange))) {
        Fail(DatedError(InputField::RateChange, InputReason::NoPaymentDated, *rateChange,
                        static_cast<int32_t>(rateChangePositions_[nextFixed] + 1)));
    } else if (prepayment != nullptr) {
        Fail(PrepaymentFailure(InputReason::NoMonthlyPaymentDated, InputPart::Date));
    }
}

// Steps of a staircase dated in months without a payment are all taken at
// the next one, the last of them in force.
void Schedule::TakeRateChange(RowNote& note)
{
    bool taken = false;
    while (nextRateChange_ < rateChanges_.size() && !(Date() < rateChanges_[nextRateChange_].date)) {
        annualRate_ = rateChanges_[nextRateChange_++].annualRate;
        taken = true;
    }
    if (taken) {
        FindNextEvent();
        note.rateChanged = true;
        note.annualRate = annualRate_;
        monthly_.reviewDue = bonus_.reviewDue = withoutPrepayments_.reviewDue =
            review_ == Review::Each;
        carryUnpaid_ = review_ == Review::FiveYear;
    }
}

void Schedule::FindNextEvent()
{
    nextEventPeriod_ = INT64_MAX;
    if (nextRateChange_ < rateChanges_.size()) {
        nextEventPeriod_ = PeriodOf(rateChanges_[nextRateChange_].date);
    }
    if (nextPrepayment_ < prepayments_.size()) {
        nextEventPeriod_ = std::min(nextEventPeriod_, PeriodOf(prepayments_[nextPrepayment_].date));
    }
}

// The period number a date has counted from the first row; event months
// are 1 to 12.
int64_t Schedule::PeriodOf(YearMonth date) const
{
    return MonthsBetween(firstRow_, date) + 1;
}

void Schedule::Fail(InputError error)
{
    error_ = std::move(error);
    done_ = true;
    prepaymentDue_ = false;
}
