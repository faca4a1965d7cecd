#include "calc/report/borrowable.h"

#include "calc/engine/loan_terms.h"
#include "calc/engine/schedule.h"
#include "calc/report/text_format.h"

namespace {

constexpr uint32_t kMaxRatioPercent = 100;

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

int64_t BudgetFromField(std::string_view budgetText) { return ReadUnsignedField(budgetText); }

std::variant<int64_t, BorrowableError> BudgetFromIncome(std::string_view incomeText,
                                                        std::string_view ratioText)
{
    const uint32_t ratio = ReadUnsignedField(ratioText);
    if (ratio > kMaxRatioPercent) {
        return BorrowableError{"返済負担率は100％までの整数で入力してください。"};
    }
    // At most 4,294,967,295 x 10,000 x 100: well within 64 bits.
    return int64_t{ReadUnsignedField(incomeText)} * 10'000 * ratio / 100 / 12;
}

std::variant<Borrowable, BorrowableError> FindBorrowable(int64_t budgetYen,
                                                        std::string_view rateText,
                                                        std::string_view countText)
{
    // The date of borrowing does not change an equal-payment instalment.
    const LoanTerms terms =
        TermsFromFields(RepaymentMethod::EqualPayment, {"1", "2000", "1", rateText, countText});
    if (!ValidateTerms(terms) || terms.paymentCount < 2) {
        return BorrowableError{"年利と返済回数（2～1000回）を正しく入力してください。"};
    }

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
        return BorrowableError{"月々の予算" + GroupedYen(budgetYen) +
                               "円では1万円も借りられません。"};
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

std::string BorrowableText(const Borrowable& result, std::string_view lineEnd)
{
    std::string text;
    AppendFormatted(text, "月々の予算　　　：%s円%s借入可能額　　　：%s万円%s毎月の返済額　　：%s円%s",
                    {GroupedYen(result.budgetYen), lineEnd, GroupedYen(result.amountTenThousands),
                     lineEnd, GroupedYen(result.instalment), lineEnd});
    if (result.nextInstalment) {
        AppendFormatted(text, "次の金額の返済額：%s円（%s万円）%s",
                        {GroupedYen(*result.nextInstalment),
                         GroupedYen(result.amountTenThousands + 1), lineEnd});
    } else {
        AppendFormatted(text, "次の金額の返済額：なし%s", {lineEnd});
    }
    AppendFormatted(text, "支払合計　　　　：%s円%s", {GroupedYen(result.total), lineEnd});
    return text;
}

std::string BorrowableCsv(const Borrowable& result)
{
    std::string csv = "budget,amount,instalment,next_instalment,total\r\n";
    AppendFormatted(csv, "%d,%d,%d,", {result.budgetYen, int64_t{result.amountTenThousands} * 10'000,
                                        int64_t{result.instalment}});
    if (result.nextInstalment) {
        AppendFormatted(csv, "%d", {int64_t{*result.nextInstalment}});
    }
    AppendFormatted(csv, ",%d\r\n", {result.total});
    return csv;
}

std::string BorrowableJson(const Borrowable& result)
{
    const std::string next =
        result.nextInstalment ? std::to_string(*result.nextInstalment) : std::string("null");
    std::string json;
    AppendFormatted(json,
                    "{\"budget\": %d, \"amount\": %d, \"instalment\": %d, \"next_instalment\": %s, "
                    "\"total\": %d}\n",
                    {result.budgetYen, int64_t{result.amountTenThousands} * 10'000,
                     int64_t{result.instalment}, next, result.total});
    return json;
}
