// The options of a repayment plan: a bonus part, prepayments, rate changes
// and the review rule, and what makes a plan impossible. The schedule engine
// takes them; calc/plan.h gathers a whole plan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

struct PlanOptions {
    int32_t bonusYen = 0;                  // the part repaid in bonus months
    std::vector<int32_t> bonusMonths{6, 12};
    std::vector<Prepayment> prepayments;
    std::vector<RateChange> rateChanges;
    Review review = Review::Each;
};

// An option that makes the plan impossible, and why, for the user.
struct PlanError {
    std::string option;   // "--prepay", "--bonus", ...; empty for the loan terms
    // The whole sentence to show, starting with the option and its date:
    // "--prepay 2030.1: no payment of the monthly part is dated 2030.1".
    std::string message;
};
