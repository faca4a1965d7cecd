#include "calc/engine/borrowable.h"

#include "calc/engine/digits.h"
#include "calc/engine/loan_terms.h"
#include "calc/engine/schedule.h"

namespace {

constexpr uint32_t kMaxBudgetYen = INT32_MAX;
constexpr uint32_t kMaxIncomeTenThousands = 100'000;
constexpr uint32_t kMaxRatioPercent = 100;

// A whole number from 0 to most. Beyond most, a budget or an income cannot
// be read either; a ratio above 100 is out of range, which has its own
// message.
std::variant<uint32_t, InputError> ReadWholeNumber(InputField field, std::string_view text,
                                                   uint32_t most)
{
    const std::optional<uint32_t> value = ReadUnsignedNumber(text);
    if (value && *value <= most) {
        return *value;
    }
    const bool outOfRange = value && field == InputField::Ratio;
    InputError error{field, outOfRange ? InputReason::OutOfRange : InputReason::Unreadable};
    error.text = text;
    error.most = most;
    return error;
}

// The schedule of the amount under the terms read from the fields.
Schedule ScheduleOf(LoanTerms terms, int32_t amountTenThousands)
{
    terms.amountYen = amountTenThousands * 10'000;
    return Schedule(RepaymentMethod::EqualPayment, terms);
}

// The equal-payment instalment of the amount; one beyond 32 bits is none to
// borrow against.
std::optional<int32_t> Instalment(LoanTerms terms, int32_t amountTenThousands)
{
    terms.amountYen = amountTenThousands * 10'000;
    const Yen instalment = EqualPaymentInstalment(terms);
    return instalment.inRange ? std::optional<int32_t>(instalment.value) : std::nullopt;
}

bool Fits(const LoanTerms& terms, int32_t amountTenThousands, int64_t budgetYen)
{
    const std::optional<int32_t> instalment = Instalment(terms, amountTenThousands);
    return instalment && *instalment <= budgetYen;
}

}  // namespace

std::variant<int64_t, InputError> BudgetFromField(std::string_view budgetText)
{
    auto budget = ReadWholeNumber(InputField::Budget, budgetText, kMaxBudgetYen);
    if (auto* error = std::get_if<InputError>(&budget)) {
        return std::move(*error);
    }
    return int64_t{std::get<uint32_t>(budget)};
}

std::variant<int64_t, InputError> BudgetFromIncome(std::string_view incomeText,
                                                   std::string_view ratioText)
{
    auto income = ReadWholeNumber(InputField::Income, incomeText, kMaxIncomeTenThousands);
    if (auto* error = std::get_if<InputError>(&income)) {
        return std::move(*error);
    }
    auto ratio = ReadWholeNumber(InputField::Ratio, ratioText, kMaxRatioPercent);
    if (auto* error = std::get_if<InputError>(&ratio)) {
        return std::move(*error);
    }
    return int64_t{std::get<uint32_t>(income)} * 10'000 * std::get<uint32_t>(ratio) / 100 / 12;
}

namespace {

// The date of borrowing does not change an equal-payment instalment.
LoanTerms BorrowableTerms(std::string_view rateText, std::string_view countText)
{
    return TermsFromFields(RepaymentMethod::EqualPayment, {"1", "2000", "1", rateText, countText});
}

}  // namespace

std::vector<InputError> BorrowableTermsErrors(std::string_view rateText, std::string_view countText)
{
    const LoanTerms terms = BorrowableTerms(rateText, countText);
    std::vector<InputError> errors;
    for (const InputError& error : TermsErrors(terms)) {
        if (error.field == InputField::Rate) {
            errors.push_back(error);
        }
    }
    if (terms.paymentCount < 2 || terms.paymentCount > 1000) {
        InputError error{InputField::Count, InputReason::OutOfRange};
        error.least = 2;
        error.most = 1000;
        errors.push_back(error);
    }
    return errors;
}

std::variant<Borrowable, InputError> FindBorrowable(int64_t budgetYen, std::string_view rateText,
                                                   std::string_view countText)
{
    const std::vector<InputError> errors = BorrowableTermsErrors(rateText, countText);
    if (!errors.empty()) {
        return errors.front();
    }
    const LoanTerms terms = BorrowableTerms(rateText, countText);

    // The instalment never falls as the amount grows: every product of the
    // annuity, its quotient and the truncation are monotone in the amount.
    // So the amounts that fit lie below a bound. The search keeps Fits(low) (0 stands for nothing) and
    // !Fits(high) (one past the limit), ending with high = low + 1.
    int32_t low = 0;
    int32_t high = kMaxBorrowableTenThousands + 1;
    while (high - low > 1) {
        const int32_t middle = low + (high - low) / 2;
        if (Fits(terms, middle, budgetYen)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    if (low == 0) {
        InputError error{InputField::Budget, InputReason::BudgetTooSmall};
        error.figure = budgetYen;
        return error;
    }

    Borrowable result;
    result.budgetYen = budgetYen;
    result.amountTenThousands = low;
    result.instalment = *Instalment(terms, low);
    Schedule schedule = ScheduleOf(terms, low);
    while (!schedule.Done()) {
        schedule.Next();
    }
    result.total = schedule.Total();
    if (high <= kMaxBorrowableTenThousands) {
        result.nextInstalment = Instalment(terms, high);
    }
    return result;
}
