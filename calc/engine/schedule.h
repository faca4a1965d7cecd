// The schedule engine: the rows of a loan or a plan, computed one at a time
// so that a caller can list a row before the next one is computed. The
// calculators' two methods are its plain case; a bonus part, prepayments and
// rate changes are its events.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "calc/engine/annuity.h"
#include "calc/engine/calendar.h"
#include "calc/engine/loan_terms.h"
#include "calc/engine/plan_options.h"
#include "calc/engine/yen.h"

enum class RowKind { Monthly, Bonus, Prepayment };

// What a plan's event did at a row, for the plan's listing.
struct RowNote {
    bool rateChanged = false;
    double annualRate = 0.0;    // the rate charged from this row, when changed
    int32_t shortenedBy = 0;    // payments a shortening prepayment saved
    // The monthly part's new instalment (or share) after a reducing
    // prepayment or a review, and the bonus part's after a review; 0 if none.
    int32_t newInstalment = 0;
    int32_t newBonusInstalment = 0;
    // A prepayment row's mode, that of the prepayment that made it.
    PrepaymentMode prepaymentMode = PrepaymentMode::Shorten;
};

struct ScheduleRow {
    int32_t period = 0;  // months since borrowing, counting the first row as 1
    int32_t year = 0;
    int32_t month = 0;
    RowKind kind = RowKind::Monthly;
    int32_t payment = 0;
    int32_t principal = 0;       // what the row repays
    // The principal as the calculators list it: for the equal-principal
    // method the share, even in a part's last row, which repays the rest of
    // that part's balance.
    int32_t listedPrincipal = 0;
    int32_t interest = 0;
    int32_t unpaidInterest = 0;  // carried after this row
    int32_t balance = 0;         // after this row
    bool sound = true;
    RowNote note;
};

class Schedule {
public:
    // Takes validated terms; the method does its own preparation (the
    // instalment, or the share and the day calendar). An option that makes
    // the plan impossible, found at once or when the rows reach its date,
    // leaves it Done with an Error.
    Schedule(RepaymentMethod method, const LoanTerms& terms, const PlanOptions& options = {});

    bool Done() const { return done_; }
    ScheduleRow Next();  // only while !Done()
    // The sum of all payments, in 64 bits so that a large loan's total is
    // shown truthfully.
    int64_t Total() const { return total_; }
    // Why the plan cannot go on; the rows before it are to be discarded.
    const std::optional<InputError>& Error() const { return error_; }
    // The positions among the options of the recurring prepayments'
    // occurrences skipped so far, the monthly part having ended before them.
    const std::vector<std::size_t>& SkippedPrepayments() const { return skippedPrepayments_; }
    // What the prepayments so far left of their amounts.
    int64_t UnusedPrepayment() const { return unusedPrepayment_; }
    // Once Done: the interest of the same plan without any prepayment,
    // minus this plan's; a true figure only when neither plan overflowed.
    int64_t InterestSaved() const { return interestSaved_; }
    // Whether a figure of the rows so far left the signed 32-bit range on the
    // way, and whether one of the same plan without its prepayments did.
    bool Overflowed() const { return overflowed_; }
    bool OverflowedWithoutPrepayments() const
    {
        return prepaid_ ? overflowedWithoutPrepayments_ : overflowed_;
    }

private:
    // The monthly part or the bonus part, each repaid by the method's rules
    // over its own rows.
    struct Part {
        int32_t balance = 0;
        int32_t instalment = 0;  // or the share
        bool instalmentInRange = true;
        int32_t remaining = 0;   // rows still to pay, the next one included
        int32_t paid = 0;        // rows paid, which time the five-year reviews
        int32_t unpaidInterest = 0;  // carried into the next row
        double instalmentRate = 0.0;  // the annual rate the instalment was computed with
        bool reviewDue = false;       // a new rate waits for the part's next row
        // No figure the part carries (balance, unpaid interest, instalment)
        // descends from one that left 32 bits; once lost, exactness does
        // not come back before the part ends.
        bool exact = true;
    };

    // One part's share of a row.
    struct PartRow {
        int32_t payment = 0;
        int32_t principal = 0;
        int32_t interest = 0;
        bool sound = true;
        bool inRange = true;  // no figure left 32 bits
    };

    Part StartPart(int32_t amount, int32_t rows, double periodRate) const;
    void SpreadBalance(Part& part, double periodRate) const;
    double MonthlyRate() const;
    double BonusRate() const;
    bool IsBonusMonth(int32_t month) const;
    YearMonth Date() const { return {year_, month_}; }

    ScheduleRow PaymentRow();
    ScheduleRow PrepaymentRow();
    PartRow PayMonthly(Part& part, int32_t month, int32_t& newInstalment);
    void PayWithoutPrepayments(int32_t month, const PartRow* bonus, int32_t interestWith);
    PartRow PayBonus(RowNote& note);
    void ReviewInstalment(Part& part, double periodRate, int32_t rowsPerReview,
                          int32_t& newInstalment);
    PartRow PayEqualPayment(Part& part, Yen interest) const;
    PartRow PayEqualPrincipal(Part& part, Yen interest) const;
    Yen MonthlyInterest(int32_t balance) const;
    Yen BonusInterestByTwelfths(int32_t balance, int32_t months) const;
    Yen EqualPrincipalInterest(int32_t balance, int32_t days) const;
    int32_t ListedPrincipal(const ScheduleRow& row, bool monthlyPaid, bool bonusPaid) const;
    bool SumParts(ScheduleRow& row, const PartRow& monthly, const Part& monthlyPart,
                  const PartRow* bonus) const;
    bool OwedExactly() const;

    void TakeRateChange(RowNote& note);
    void FindNextEvent();
    void AfterPayment(bool monthlyPaid);
    bool PrepaymentFollows(bool monthlyPaid);
    void MoveToNextRow();
    void RejectMissedEvents();
    void SkipPrepayment();
    InputError PrepaymentFailure(InputReason reason, InputPart part) const;
    int64_t PeriodOf(YearMonth date) const;
    void Fail(InputError error);

    RepaymentMethod method_;
    Review review_;
    bool byTwelfths_;    // equal-principal interest charged as equal payment charges it
    double annualRate_;  // in force at the current row
    PeriodMode periodMode_;
    RepaymentCalendar calendar_;
    uint32_t bonusMonths_ = 0;    // bit m for month m
    int32_t bonusInterval_ = 6;   // months between bonus rows
    Part monthly_;
    Part bonus_;
    // Events in date order, each taken once the rows reach its date.
    std::vector<RateChange> rateChanges_;
    std::vector<Prepayment> prepayments_;
    // Each event's position among the options as given, for its errors.
    std::vector<std::size_t> rateChangePositions_;
    std::vector<std::size_t> prepaymentPositions_;
    std::vector<std::size_t> skippedPrepayments_;
    std::size_t nextRateChange_ = 0;
    std::size_t nextPrepayment_ = 0;
    // The period of the earliest event not yet taken, so that a row without
    // one costs a single comparison.
    int64_t nextEventPeriod_ = INT64_MAX;
    bool prepaymentDue_ = false;  // after the payment row just returned
    bool carryUnpaid_ = false;    // five-year review once a rate has changed
    YearMonth firstRow_;
    int32_t period_ = 1;          // of the current row
    int32_t year_;
    int32_t month_;
    int64_t total_ = 0;
    int64_t unusedPrepayment_ = 0;
    // The monthly part as it would run without prepayments, from the first
    // one on, beside the real one.
    bool prepaid_ = false;
    Part withoutPrepayments_;
    int64_t interestSaved_ = 0;
    bool overflowed_ = false;
    bool overflowedWithoutPrepayments_ = false;
    bool done_ = false;
    std::optional<InputError> error_;
};
