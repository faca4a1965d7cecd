// How much can I borrow: the largest amount, in units of 10,000 yen, whose
// equal-payment instalment fits a monthly budget.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

constexpr int32_t kMaxBorrowableTenThousands = 100'000;

struct BorrowableError {
    std::string message;  // for the user
};

// The budget typed in yen a month, read as the calculators read their
// whole-number fields (anything but digits reads as 0).
int64_t BudgetFromField(std::string_view budgetText);

// income (10,000 yen a year) x 10,000 x ratio / 100 / 12, rounded down in
// integer arithmetic. Both texts are whole numbers read as the calculators
// read theirs, so the ratio is a whole percent ("35"); above 100 it is an
// error.
std::variant<int64_t, BorrowableError> BudgetFromIncome(std::string_view incomeText,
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

// rateText (percent) and countText are read as the equal-payment calculator
// reads its fields; the count must be 2 to 1000. An amount fits when the
// first row of its schedule is sound and its payment, the instalment, is at
// most the budget. A budget too small for 10,000 yen is an error.
std::variant<Borrowable, BorrowableError> FindBorrowable(int64_t budgetYen,
                                                        std::string_view rateText,
                                                        std::string_view countText);

// 月々の予算, 借入可能額 (万円), 毎月の返済額, 次の金額の返済額 and 支払合計,
// amounts grouped by four digits; each line ended by lineEnd.
std::string BorrowableText(const Borrowable& result, std::string_view lineEnd);

// "budget,amount,instalment,next_instalment,total" and one line, in plain yen
// (the amount too); next_instalment is empty when there is none. CRLF ends.
std::string BorrowableCsv(const Borrowable& result);

// {"budget": ..., "amount": ..., "instalment": ..., "next_instalment": ... or
// null, "total": ...}, in plain yen, ended by a newline.
std::string BorrowableJson(const Borrowable& result);
