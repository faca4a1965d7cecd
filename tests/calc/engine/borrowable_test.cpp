/*
 * Checks the search for the largest loan a monthly budget can carry, from reading the budget out
 * of a field or an income and ratio to comparing the amount found with a separate calculation.
 * Instalment works out the payment of a given amount straight from Annuity, while Found and
 * ErrorOf unwrap the search's variant result. One test walks the amounts to show that the
 * instalment does not fall, without which an amount that no longer fits would say nothing about
 * larger ones. Amounts are in units of 10,000 yen, budgets and instalments in yen.
 */
#include "calc/engine/borrowable.h"

#include <gtest/gtest.h>

#include <optional>

#include "calc/engine/loan_terms.h"
#include "calc/engine/schedule.h"
#include "calc/report/messages.h"
#include "platform/encoding.h"
#include "input_error_fixture.h"

namespace {

// The equal-payment instalment as defined: Annuity(amount, a x C, count).
Yen Instalment(int32_t amountTenThousands, const char* rate, int32_t count)
{
    const double annualRate = ReadRatePercent(rate, kEqualPaymentRateBufferSize - 1);
    // The rate is multiplied by the constant rather than divided by 12, since the two can differ
    // in the last bit. The amount is turned into yen in 32 bits, so it must not exceed 214,748.
    return Annuity(amountTenThousands * 10'000, annualRate * 0.08333333333333333, count);
}

// An error fails the test without stopping it and yields an empty Borrowable, so the caller's
// checks still run and must cope with a missing nextInstalment.
Borrowable Found(int64_t budget, const char* rate, const char* count)
{
    const auto result = FindBorrowable(budget, rate, count);
    // The streamed message is evaluated only when the check fails, which is when the variant holds
    // an InputError, so std::get does not throw here.
    EXPECT_TRUE(std::holds_alternative<Borrowable>(result))
        << BorrowableMessage(std::get<InputError>(result), "");
    return std::holds_alternative<Borrowable>(result) ? std::get<Borrowable>(result) : Borrowable{};
}

std::string ErrorOf(const std::variant<Borrowable, InputError>& result)
{
    return std::holds_alternative<InputError>(result)
               ? BorrowableMessage(std::get<InputError>(result), "")
               : "no error";
}

}  // namespace

// Income is in 10,000 yen: 500 at 35 % is 1,750,000 yen a year, and a twelfth of that, 145,833.3,
// is cut to 145,833. A ratio of 0 is read as a budget of 0; it is the search that turns such a
// budget down.
TEST(Borrowable, BudgetFromIncomeAndRatio)
{
    const struct Case {
        const char* income;
        const char* ratio;
        int64_t budget;
    } cases[] = {
        {"500", "35", 145'833},  // published: 500万円 at 35 %
        {"540", "35", 157'500},  // published: 540万円 at 35 %
        {"1", "1", 8},            // 100 yen a year, rounded down to the yen
        {"100000", "100", 83'333'333},
        {"500", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.income << " " << c.ratio);
        const auto budget = BudgetFromIncome(c.income, c.ratio);
        ASSERT_TRUE(std::holds_alternative<int64_t>(budget));
        EXPECT_EQ(std::get<int64_t>(budget), c.budget);
    }
    EXPECT_EQ(BudgetFromField("145833"), (std::variant<int64_t, InputError>(145'833)));
    // The largest budget the field takes; the next test has one yen more refused.
    EXPECT_EQ(BudgetFromField("2147483647"), (std::variant<int64_t, InputError>(2'147'483'647)));
}

TEST(Borrowable, AValueThatCannotBeReadIsNeverTakenAsZero)
{
    using F = InputField;
    const struct Case {
        const char* budget;  // nullptr: income and ratio
        const char* income;
        const char* ratio;
        F field;
        const char* text;
        // A number too large for the budget or the income counts as unreadable, but a ratio above
        // 100 is out of range, so 100001 and 101 give different reasons.
        InputReason reason;
        int64_t most;
    } cases[] = {
        {"100,000", "", "", F::Budget, "100,000", InputReason::Unreadable, 2'147'483'647},
        {"99999999999", "", "", F::Budget, "99999999999", InputReason::Unreadable, 2'147'483'647},
        {"2147483648", "", "", F::Budget, "2147483648", InputReason::Unreadable, 2'147'483'647},
        {"", "", "", F::Budget, "", InputReason::Unreadable, 2'147'483'647},
        {nullptr, "100001", "35", F::Income, "100001", InputReason::Unreadable, 100'000},
        {nullptr, "abc", "35", F::Income, "abc", InputReason::Unreadable, 100'000},
        {nullptr, "500", "35.5", F::Ratio, "35.5", InputReason::Unreadable, 100},  // a whole percent only
        {nullptr, "500", "", F::Ratio, "", InputReason::Unreadable, 100},
        {nullptr, "500", "101", F::Ratio, "101", InputReason::OutOfRange, 100},
        {nullptr, "abc", "101", F::Income, "abc", InputReason::Unreadable, 100'000},  // the income first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.budget ? c.budget : "") << "/" << c.income << "/" << c.ratio);
        const std::variant<int64_t, InputError> budget =
            c.budget != nullptr ? BudgetFromField(c.budget) : BudgetFromIncome(c.income, c.ratio);
        ASSERT_TRUE(std::holds_alternative<InputError>(budget));
        InputError expected{c.field, c.reason};
        expected.text = c.text;
        expected.most = c.most;
        EXPECT_EQ(std::get<InputError>(budget), expected);
    }
}

TEST(Borrowable, LargestAmountWithinTheBudget)
{
    const struct Case {
        const char* name;
        int64_t budget;
        const char* rate;
        const char* count;
        int32_t amount;
        // 0 means that the table states no instalment; the comparison with Annuity below still
        // covers the row.
        int32_t instalment;
    } cases[] = {
        {"published: 1 %, 420 payments", 145'833, "1", "420", 5'166, 145'828},
        {"published: 4 %, 420 payments", 157'500, "4", "420", 3'557, 0},
        {"exactly one unit", 5'018, "3", "2", 1, 5'018},
        {"an instalment equal to the budget fits", 145'828, "1", "420", 5'166, 145'828},
        {"one yen less does not", 145'827, "1", "420", 5'165, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Borrowable found = Found(c.budget, c.rate, c.count);
        EXPECT_EQ(found.budgetYen, c.budget);
        EXPECT_EQ(found.amountTenThousands, c.amount);
        if (c.instalment != 0) {
            EXPECT_EQ(found.instalment, c.instalment);
        }
        // Its neighbours, by the instalment's own definition.
        const int32_t count = std::stoi(c.count);
        // The amounts on both sides of the limit pin the answer down: at 1 % over 420 payments,
        // 5,166 costs 145,828 and fits 145,833, while 5,167 must cost more than the budget.
        EXPECT_EQ(found.instalment, Instalment(c.amount, c.rate, count).value);
        EXPECT_LE(found.instalment, c.budget);
        // Ends the test if there is no next instalment, because the lines below dereference the
        // optional.
        ASSERT_TRUE(found.nextInstalment.has_value());
        EXPECT_EQ(*found.nextInstalment, Instalment(c.amount + 1, c.rate, count).value);
        EXPECT_GT(*found.nextInstalment, c.budget);

        LoanTerms terms = TermsFromFields(RepaymentMethod::EqualPayment,
                                          {"1", "2000", "1", c.rate, c.count});
        // Replaces the amount read from the texts before the schedule is built: 5,166 becomes
        // 51,660,000 yen.
        terms.amountYen = c.amount * 10'000;
        Schedule schedule(RepaymentMethod::EqualPayment, terms);
        // The schedule is stepped through to its last payment first, so that Total() covers the
        // whole loan.
        while (!schedule.Done()) {
            schedule.Next();
        }
        EXPECT_EQ(found.total, schedule.Total());
    }
}

TEST(Borrowable, TheInstalmentNeverFallsAsTheAmountGrows)
{
    // Every amount the search may try. At 5000 % in two payments the
    // instalment leaves 32 bits above 49,000万円; it must not come back.
    const struct Case {
        const char* rate;
        int32_t count;
    } cases[] = {{"1", 420}, {"5000", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        Yen previous = Instalment(1, c.rate, c.count);
        for (int32_t amount = 2; amount <= kMaxBorrowableTenThousands; ++amount) {
            const Yen instalment = Instalment(amount, c.rate, c.count);
            // After one instalment out of range, the larger amounts must be out of range too. The
            // step from in range to out of range is let through, as it leaves no value to compare.
            if (!previous.inRange) {
                ASSERT_FALSE(instalment.inRange) << amount;
            } else if (instalment.inRange) {
                ASSERT_GE(instalment.value, previous.value) << amount;
            }
            previous = instalment;
        }
    }
    // Beyond 32 bits nothing fits, however large the budget.
    const Borrowable capped = Found(int64_t{1} << 40, "5000", "2");
    // A budget of 2^40 yen is above any 32-bit instalment, so only the range can stop the search:
    // the amount found is the last one in range, and there is no next instalment to report.
    EXPECT_TRUE(Instalment(capped.amountTenThousands, "5000", 2).inRange);
    EXPECT_FALSE(Instalment(capped.amountTenThousands + 1, "5000", 2).inRange);
    EXPECT_FALSE(capped.nextInstalment.has_value());
}

TEST(Borrowable, OnlyTheInstalmentDecidesWhatFits)
{
    // At 0.001 % the first interest of a small amount truncates to nothing,
    // which makes its row unsound but leaves its instalment what it is.
    const Borrowable found = Found(700'000, "0.001", "2");
    // Half of 1,400,000 yen is 700,000, and the interest adds less than one yen, which is cut off.
    // So 140 units meet the budget exactly and 141 cost 705,000.
    EXPECT_EQ(found.amountTenThousands, 140);
    EXPECT_EQ(found.instalment, 700'000);
    EXPECT_EQ(found.nextInstalment, 705'000);
}

TEST(Borrowable, LimitsAndErrors)
{
    // Here the instalments stay in range, so the search stops at its own upper limit and again has
    // no next instalment.
    const Borrowable limit = Found(int64_t{1} << 40, "1", "420");
    EXPECT_EQ(limit.amountTenThousands, kMaxBorrowableTenThousands);
    EXPECT_EQ(limit.instalment, Instalment(kMaxBorrowableTenThousands, "1", 420).value);
    EXPECT_FALSE(limit.nextInstalment.has_value());

    // One unit costs 28 yen a month at 1 % over 420 payments, so 27 is the largest budget that
    // finds nothing there; at 3 % in two payments it costs 5,018, so 5,017 fails.
    const struct Case {
        int64_t budget;
        const char* rate;
        const char* count;
        InputField field;
        const char* message;
    } cases[] = {
        {27, "1", "420", InputField::Budget, "月々の予算27円では1万円も借りられません。"},
        {0, "1", "420", InputField::Budget, "月々の予算0円では1万円も借りられません。"},
        {5'017, "3", "2", InputField::Budget, "月々の予算5017円では1万円も借りられません。"},
        {145'833, "0", "420", InputField::Rate, "年利と返済回数（2～1000回）を正しく入力してください。"},
        {145'833, "1", "1", InputField::Count, "年利と返済回数（2～1000回）を正しく入力してください。"},
        {145'833, "1", "1001", InputField::Count, "年利と返済回数（2～1000回）を正しく入力してください。"},
        {145'833, "1", "", InputField::Count, "年利と返済回数（2～1000回）を正しく入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto result = FindBorrowable(c.budget, c.rate, c.count);
        ASSERT_TRUE(std::holds_alternative<InputError>(result));
        // Rate and count share one message, so only the field tells which of them was refused.
        EXPECT_EQ(std::get<InputError>(result).field, c.field);
        const std::string message = ErrorOf(result);
        EXPECT_EQ(message, c.message);
        // Each message must also convert to code page 932, so a wording with a character outside
        // it fails here.
        EXPECT_TRUE(Utf8ToCp932(message).has_value());
    }
}
