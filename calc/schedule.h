// The two repayment methods, computed one period at a time so that a caller
// can list a period before the next one is computed.
#pragma once

#include <cstdint>

#include "calc/calendar.h"
#include "calc/loan_terms.h"

struct ScheduleRow {
    int32_t year = 0;
    int32_t month = 0;
    int32_t payment = 0;
    int32_t principal = 0;  // the share for the equal-principal method
    int32_t interest = 0;
    int32_t balance = 0;    // after this period
    bool sound = true;
};

// Level instalment by the annuity formula; the last period settles the rest.
class EqualPaymentSchedule {
public:
    explicit EqualPaymentSchedule(const LoanTerms& terms);

    int32_t Instalment() const { return instalment_; }
    bool Done() const { return remaining_ <= 0; }
    ScheduleRow Next();  // only while !Done()
    int64_t Total() const { return total_; }

private:
    double annualRate_;
    int32_t instalment_;
    bool instalmentInRange_;
    int32_t balance_;
    int32_t year_;
    int32_t month_;
    int32_t remaining_;
    int64_t total_ = 0;
};

// Principal repaid per period: the amount divided by the number of payments.
int32_t EqualPrincipalShare(const LoanTerms& terms);

// The same share every period plus the interest charged by days.
class EqualPrincipalSchedule {
public:
    EqualPrincipalSchedule(const LoanTerms& terms, int32_t share,
                           const RepaymentCalendar& calendar);

    bool Done() const { return remaining_ <= 0; }
    ScheduleRow Next();  // only while !Done()
    int64_t Total() const { return total_; }

private:
    double annualRate_;
    int32_t share_;
    RepaymentCalendar calendar_;
    PeriodMode periodMode_;
    int32_t balance_;
    int32_t year_;
    int32_t month_;
    int32_t remaining_;
    int64_t total_ = 0;
};
