// The options of a repayment plan: a bonus part, prepayments, rate changes
// and the review rule, and what makes a plan impossible. The schedule engine
// takes them; calc/plan.h gathers a whole plan.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/engine/loan_terms.h"
#include "calc/engine/year_month.h"

enum class PrepaymentMode { Shorten, Reduce };  // 期間短縮型, 返済額軽減型

struct Prepayment {
    YearMonth date;          // made right after the payment of this month
    int64_t amountYen = 0;   // 1 .. 1,000,000,000
    PrepaymentMode mode = PrepaymentMode::Shorten;
};

struct RateChange {
    YearMonth date;          // the first row charged the new rate
    double annualRate = 0.0; // a fraction, read as the method's rate field
};

// When the equal-payment instalment follows a new rate: at once, or every
// five years within 125 % of the old instalment.
enum class Review { Each, FiveYear };

// How equal-principal interest is charged: by the days of each month, as
// the calculators charge it (日割り), or a twelfth of the yearly interest a
// month, as banks publish their schedules (月割り) and as the equal-payment
// method always charges it.
enum class InterestBasis { Days, Twelfths };

struct PlanOptions {
    int32_t bonusYen = 0;                  // the part repaid in bonus months
    std::vector<int32_t> bonusMonths{6, 12};
    std::vector<Prepayment> prepayments;
    std::vector<RateChange> rateChanges;
    Review review = Review::Each;
    InterestBasis interest = InterestBasis::Days;  // equal principal only
};

// Whether the options make a plan rather than the calculators' schedule: a
// bonus part above 0, a prepayment, a rate change or interest by twelfths.
// The review and the bonus months change no row by themselves. A plan is
// listed in the plan listing, the calculators' schedule in their own; a
// yearly schedule takes no plan.
bool MakesPlan(const PlanOptions& options);

// An option that makes the plan impossible, and why, for the user.
struct PlanError {
    std::string option;   // "--prepay", "--bonus", ...; empty for the loan terms
    // The whole sentence to show, starting with the option and its date:
    // "--prepay 2030.1: no payment of the monthly part is dated 2030.1".
    std::string message;
};

// The texts of a plan's options, as a user types them. Amounts are read
// like the amount field and rates like the method's rate field, so that a
// text means the same wherever it is typed.
struct PlanTexts {
    std::string_view bonus;        // AMOUNT in 10,000 yen; empty for none
    std::string_view bonusMonths;  // "M1,M2" or "M"; empty for 6 and 12
    std::vector<std::string_view> prepayments;  // "DATE:AMOUNT[:shorten|:reduce]"
    std::vector<std::string_view> rateChanges;  // "DATE:RATE"
    Review review = Review::Each;
    InterestBasis interest = InterestBasis::Days;
};

// The options, or the first text that cannot be read, named by its option:
// "--prepay 2030.1: expected DATE:AMOUNT[:shorten|:reduce] ...".
std::variant<PlanOptions, PlanError> PlanOptionsFromTexts(RepaymentMethod method,
                                                          const PlanTexts& texts);
