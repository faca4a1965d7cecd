// How much can I borrow: the largest amount, in units of 10,000 yen, whose
// equal-payment instalment fits a monthly budget, and the budget itself,
// typed or made of an income and a ratio.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/engine/input_error.h"

constexpr int32_t kMaxBorrowableTenThousands = 100'000;

// The budget typed in yen a month, a whole number read as the calculators
// read theirs, at most 2,147,483,647 (no instalment is larger). Anything
// else is an error, never a budget of 0.
std::variant<int64_t, InputError> BudgetFromField(std::string_view budgetText);

// income (10,000 yen a year) x 10,000 x ratio / 100 / 12, rounded down in
// integer arithmetic. Both texts are whole numbers read as the calculators
// read theirs: the income at most 100,000, the ratio a whole percent ("35")
// at most 100.
std::variant<int64_t, InputError> BudgetFromIncome(std::string_view incomeText,
                                                   std::string_view ratioText);

struct Borrowable {
    int64_t budgetYen = 0;
    int32_t amountTenThousands = 0;  // 1 .. kMaxBorrowableTenThousands
    int32_t instalment = 0;
    // The instalment of one unit more, which exceeds the budget; none at the
    // upper limit, or when that amount's instalment leaves 32 bits.
    std::optional<int32_t> nextInstalment;
    int64_t total = 0;  // the sum of the amount's payments
};

// Each of the rate and the count that the search cannot take, in that order:
// rateText (percent) and countText are read as the equal-payment calculator
// reads its fields, and the count must be 2 to 1000.
std::vector<InputError> BorrowableTermsErrors(std::string_view rateText, std::string_view countText);

// rateText and countText as above, the first of their errors returned. An amount fits when its
// instalment is at most the budget. A budget too small for 10,000 yen is an
// error.
std::variant<Borrowable, InputError> FindBorrowable(int64_t budgetYen, std::string_view rateText,
                                                   std::string_view countText);
