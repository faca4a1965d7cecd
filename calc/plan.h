// Repayment plans: a loan of either method with a bonus part, prepayments
// and rate changes. The schedule engine computes their rows; everything
// that shows or stores a plan reads the Plan below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/loan_terms.h"
#include "calc/schedule.h"

struct YearMonth {
    int32_t year = 0;
    int32_t month = 0;

    friend bool operator==(YearMonth a, YearMonth b) { return a.year == b.year && a.month == b.month; }
    friend bool operator<(YearMonth a, YearMonth b)
    {
        return a.year != b.year ? a.year < b.year : a.month < b.month;
    }
};

enum class PrepaymentMode { Shorten, Reduce };  // 期間短縮型, 返済額軽減型

struct Prepayment {
    YearMonth date;          // made right after the payment of this month
    int64_t amountYen = 0;
    PrepaymentMode mode = PrepaymentMode::Shorten;
};

struct RateChange {
    YearMonth date;          // the first row charged the new rate
    double annualRate = 0.0; // a fraction, read as the method's rate field
};

// When the equal-payment instalment follows a new rate: at once, or every
// five years within 125 % of the old instalment.
enum class Review { Each, FiveYear };

struct PlanOptions {
    int32_t bonusYen = 0;                  // the part repaid in bonus months
    std::vector<int32_t> bonusMonths{6, 12};
    std::vector<Prepayment> prepayments;
    std::vector<RateChange> rateChanges;
    Review review = Review::Each;
};

struct PlanSummary {
    int64_t totalPayment = 0;
    int64_t totalInterest = 0;
    int32_t paymentCount = 0;  // rows that are not prepayments
    YearMonth lastDate;
    // With prepayments: the interest of the same plan without them, minus
    // this plan's, and what the prepayments' amounts left unused.
    std::optional<int64_t> interestSaved;
    int64_t unusedPrepayment = 0;
};

struct Plan {
    RepaymentMethod method = RepaymentMethod::EqualPayment;
    LoanTerms terms;
    PlanOptions options;
    std::vector<ScheduleRow> rows;
    PlanSummary summary;
};

// An option that makes the plan impossible, and why, for the user.
struct PlanError {
    std::string option;   // "--prepay", "--bonus", ...
    std::string message;
};

// Every row of the plan of validated terms, or what makes it invalid.
std::variant<Plan, PlanError> ComputePlan(RepaymentMethod method, const LoanTerms& terms,
                                          const PlanOptions& options);
