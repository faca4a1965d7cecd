// The schedule engine: the rows of a loan, computed one at a time so that a
// caller can list a row before the next one is computed. The calculators'
// two methods are its plain case.
#pragma once

#include <cstdint>

#include "calc/calendar.h"
#include "calc/loan_terms.h"
#include "calc/yen.h"

enum class RowKind { Monthly, Bonus, Prepayment };

// What a plan's event did at a row, for the plan's listing.
struct RowNote {
    bool rateChanged = false;
    double annualRate = 0.0;    // the rate charged from this row, when changed
    int32_t shortenedBy = 0;    // payments a shortening prepayment saved
    int32_t newInstalment = 0;  // after a reducing prepayment or a review; 0 if none
};

struct ScheduleRow {
    int32_t period = 0;  // months since borrowing, counting the first row as 1
    int32_t year = 0;
    int32_t month = 0;
    RowKind kind = RowKind::Monthly;
    int32_t payment = 0;
    int32_t principal = 0;       // the share for the equal-principal method
    int32_t interest = 0;
    int32_t unpaidInterest = 0;  // carried after this row
    int32_t balance = 0;         // after this row
    bool sound = true;
    RowNote note;
};

// The annuity formula's instalment for amount at periodRate over periods:
// numerator and power each a product taken in the order written, then the
// quotient truncated to yen. inRange is false when it left 32 bits.
Yen Annuity(int32_t amount, double periodRate, int32_t periods);

class Schedule {
public:
    // Takes validated terms; the method does its own preparation (the
    // instalment, or the share and the day calendar).
    Schedule(RepaymentMethod method, const LoanTerms& terms);

    bool Done() const { return remaining_ <= 0; }
    ScheduleRow Next();  // only while !Done()
    // The sum of all payments, in 64 bits so that a large loan's total is
    // shown truthfully.
    int64_t Total() const { return total_; }

private:
    ScheduleRow EqualPaymentRow();
    ScheduleRow EqualPrincipalRow();

    RepaymentMethod method_;
    double annualRate_;
    PeriodMode periodMode_;
    RepaymentCalendar calendar_;
    int32_t instalment_ = 0;  // or the share
    bool instalmentInRange_ = true;
    int32_t balance_;
    int32_t period_ = 1;
    int32_t year_;
    int32_t month_;
    int32_t remaining_;
    int64_t total_ = 0;
};
