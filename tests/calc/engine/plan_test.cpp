/*
 * Checks ComputePlan, which applies bonus parts, prepayments, rate changes, a five-year review, an
 * interest basis and fees to a loan and returns either rows with a summary or one error. The plain
 * Schedule of the calculator serves as the reference: a plan without effective options has to
 * equal it, and other plans are compared with it, with a second plan lacking one option, or with
 * figures worked out by hand. Nearly all successful plans come through PlanOf, which also checks
 * that the summary agrees with the rows. Row indexes start at 0, and a prepayment adds a row of
 * its own, which shifts the payments after it by one index.
 */
#include "calc/engine/plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/engine/loan_terms.h"
#include "calc/engine/schedule.h"
#include "input_error_fixture.h"

namespace {

// A rate typed in percent, read as the equal-payment field reads it (both
// fields read these short texts alike).
double Rate(const char* percent)
{
    // Takes one from the buffer size for the terminator, which leaves the number of characters the
    // field can hold.
    return ReadRatePercent(percent, kEqualPaymentRateBufferSize - 1);
}

// Takes the rate as text and not as a double, so that the terms hold exactly the value that a
// typed percent would give. The order of the integers is amount, count, year, month.
LoanTerms Terms(int32_t amountYen, const char* ratePercent, int32_t count, int32_t year,
                int32_t month, PeriodMode mode = PeriodMode::Monthly)
{
    LoanTerms terms;
    terms.amountYen = amountYen;
    terms.annualRate = Rate(ratePercent);
    terms.paymentCount = count;
    terms.startYear = year;
    terms.startMonth = month;
    terms.periodMode = mode;
    return terms;
}

constexpr RepaymentMethod kEqualPayment = RepaymentMethod::EqualPayment;
constexpr RepaymentMethod kEqualPrincipal = RepaymentMethod::EqualPrincipal;

// The summary must agree with the rows it sums, and a sound plan repays
// exactly the amount plus the interest it lists.
void ExpectConsistent(const Plan& plan)
{
    // The last row is used below, so an empty plan has to stop here. The assertion leaves this
    // helper but not the test that called it.
    ASSERT_FALSE(plan.rows.empty());
    // Sums in 64 bits, since a total can exceed 32 bits although each row fits: one billion yen at
    // 10 % over 1000 payments costs more than 8 billion in interest.
    int64_t payments = 0;
    int64_t interest = 0;
    int32_t count = 0;
    bool sound = true;
    for (const ScheduleRow& row : plan.rows) {
        payments += row.payment;
        interest += row.interest;
        // A prepayment has its own row and its money is part of the total, but it does not count
        // as one of the payments.
        count += row.kind == RowKind::Prepayment ? 0 : 1;
        sound = sound && row.sound;
    }
    EXPECT_EQ(plan.summary.totalPayment, payments);
    EXPECT_EQ(plan.summary.totalInterest, interest);
    EXPECT_EQ(plan.summary.paymentCount, count);
    EXPECT_EQ(plan.summary.lastDate, (YearMonth{plan.rows.back().year, plan.rows.back().month}));
    EXPECT_EQ(plan.rows.back().balance, 0);
    // Interest carried under a five-year review has to be settled by the last row, just like the
    // balance.
    EXPECT_EQ(plan.rows.back().unpaidInterest, 0);
    // The sum is required only if no row is unsound, because an overflowed figure cannot be
    // expected to add up. A row's interest is the interest paid, not the interest that fell due,
    // which is why the equation also holds for plans that carry unpaid interest.
    if (sound) {
        EXPECT_EQ(payments, plan.terms.amountYen + interest);
    }
}

// Computes a plan that is expected to succeed and checks its totals, so that the tests need not
// repeat this. An error is recorded as a failure and gives an empty plan.
Plan PlanOf(RepaymentMethod method, const LoanTerms& terms, const PlanOptions& options = {})
{
    std::variant<Plan, InputError> result = ComputePlan(method, terms, options);
    if (const InputError* error = std::get_if<InputError>(&result)) {
        ADD_FAILURE() << "field " << static_cast<int>(error->field) << ", reason "
                      << static_cast<int>(error->reason);
        return {};
    }
    // The variant is emptied by the move; it held a plan, so the error pointer above is null and
    // nothing refers to the old contents.
    Plan plan = std::get<Plan>(std::move(result));
    ExpectConsistent(plan);
    return plan;
}

// The reference rows, taken from Schedule by calling Next until Done. No plan options are
// involved, so this is independent of ComputePlan.
std::vector<ScheduleRow> CalculatorRows(RepaymentMethod method, const LoanTerms& terms)
{
    std::vector<ScheduleRow> rows;
    for (Schedule schedule(method, terms); !schedule.Done();) {
        rows.push_back(schedule.Next());
    }
    return rows;
}

// The figures of a row, without its date.
void ExpectSameFigures(const ScheduleRow& row, const ScheduleRow& expected)
{
    // Kept apart from the date check because a shortened plan repeats later rows of another plan
    // under earlier dates. The note is not compared: it describes what an option did to the row.
    EXPECT_EQ(row.kind, expected.kind);
    EXPECT_EQ(row.payment, expected.payment);
    EXPECT_EQ(row.principal, expected.principal);
    EXPECT_EQ(row.listedPrincipal, expected.listedPrincipal);
    EXPECT_EQ(row.interest, expected.interest);
    EXPECT_EQ(row.unpaidInterest, expected.unpaidInterest);
    EXPECT_EQ(row.balance, expected.balance);
    EXPECT_EQ(row.sound, expected.sound);
}

void ExpectSameRows(const std::vector<ScheduleRow>& rows, const std::vector<ScheduleRow>& expected)
{
    // The loop indexes both vectors by the size of the first, so different sizes have to end the
    // comparison.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(rows[i].period, expected[i].period);
        EXPECT_EQ(rows[i].year, expected[i].year);
        EXPECT_EQ(rows[i].month, expected[i].month);
        ExpectSameFigures(rows[i], expected[i]);
    }
}

// The kind is part of the search because a prepayment has the same year and month as the payment
// it follows. The first match is returned; a miss is recorded as a failure and gives the number of
// rows, which is not a valid index.
std::size_t IndexOf(const std::vector<ScheduleRow>& rows, YearMonth date, RowKind kind)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const ScheduleRow& row) {
        return row.year == date.year && row.month == date.month && row.kind == kind;
    });
    EXPECT_NE(found, rows.end()) << date.year << "." << date.month;
    return static_cast<std::size_t>(found - rows.begin());
}

// The default months are June and December, the same as those of PlanOptions, so that tests can
// name just the amount.
PlanOptions Bonus(int32_t bonusYen, std::vector<int32_t> months = {6, 12})
{
    PlanOptions options;
    options.bonusYen = bonusYen;
    options.bonusMonths = std::move(months);
    return options;
}

PlanOptions Prepay(YearMonth date, int64_t amountYen, PrepaymentMode mode = PrepaymentMode::Shorten)
{
    PlanOptions options;
    options.prepayments.push_back({date, amountYen, mode});
    return options;
}

}  // namespace

TEST(Plan, WithoutOptionsIsTheCalculatorsSchedule)
{
    PlanOptions neutral;  // options that change nothing by themselves
    // March as a bonus month has no effect, because the bonus part is 0.
    neutral.bonusMonths = {3};
    const struct Case {
        RepaymentMethod method;
        LoanTerms terms;
    } cases[] = {
        {kEqualPayment, Terms(10'000'000, "3", 12, 2004, 4)},
        {kEqualPayment, Terms(30'000'000, "2.0", 420, 2025, 1)},
        {kEqualPayment, Terms(10'000, "1", 12, 2004, 1)},  // its last row is unsound
        {kEqualPayment, Terms(1'000'000'000, "10", 1000, 2004, 1)},
        {kEqualPrincipal, Terms(10'000'000, "3", 12, 2004, 1)},
        {kEqualPrincipal, Terms(35'000'000, "1.2", 420, 2025, 7)},
        {kEqualPrincipal, Terms(10'000'000, "3", 5, 2005, 4, PeriodMode::Yearly)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.terms.amountYen << " over " << c.terms.paymentCount);
        const std::vector<ScheduleRow> calculator = CalculatorRows(c.method, c.terms);
        ExpectSameRows(PlanOf(c.method, c.terms).rows, calculator);
        ExpectSameRows(PlanOf(c.method, c.terms, neutral).rows, calculator);
        // A review is tried for equal payment alone, since ComputePlan refuses it for equal
        // principal.
        if (c.method == kEqualPayment) {
            PlanOptions fiveYear;
            fiveYear.review = Review::FiveYear;
            ExpectSameRows(PlanOf(c.method, c.terms, fiveYear).rows, calculator);
        }
    }
}

// A housing-loan site's table: 3,000万円 at 2.0 % over 420 payments with
// bonus months 6 and 12, for bonus parts of 0 to 1,500万円.
TEST(PlanBonusPart, PublishedInstalments)
{
    const struct Case {
        int32_t bonusYen;
        // The instalment of the monthly part, which is the loan less the bonus part: 27,000,000
        // yen in the second case.
        int32_t monthly;
        // What the bonus part adds in June and December, not the complete payment of those months.
        int32_t bonus;
    } cases[] = {
        {0, 99378, 0},
        {3'000'000, 89440, 59798},
        {6'000'000, 79503, 119596},
        {9'000'000, 69565, 179395},
        {12'000'000, 59627, 239193},
        {15'000'000, 49689, 298992},
    };
    const LoanTerms terms = Terms(30'000'000, "2.0", 420, 2025, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonusYen);
        const Plan plan = PlanOf(kEqualPayment, terms, Bonus(c.bonusYen));
        ASSERT_EQ(plan.rows.size(), 420u);
        EXPECT_EQ(plan.rows[0].payment, c.monthly);
        // The balance covers both parts. By February the bonus part has paid nothing, so the
        // balance is the full amount less the principal of two monthly instalments, written here
        // as payments with their interest added back.
        EXPECT_EQ(plan.rows[1].balance, 30'000'000 - 2 * c.monthly + plan.rows[0].interest +
                                            plan.rows[1].interest);
        // June is the first bonus month: both parts pay.
        EXPECT_EQ(plan.rows[5].payment, c.monthly + c.bonus);
        // With a bonus part of 0 the June row stays an ordinary monthly row.
        EXPECT_EQ(plan.rows[5].kind, c.bonusYen > 0 ? RowKind::Bonus : RowKind::Monthly);
        // 35 years from January hold 70 bonus months.
        const auto bonusRows =
            std::count_if(plan.rows.begin(), plan.rows.end(),
                          [](const ScheduleRow& row) { return row.kind == RowKind::Bonus; });
        EXPECT_EQ(bonusRows, c.bonusYen > 0 ? 70 : 0);
    }
    // The complete June payment as one figure: 89,440 + 59,798 = 149,238.
    EXPECT_EQ(PlanOf(kEqualPayment, terms, Bonus(3'000'000)).rows[5].payment, 149'238);
}

TEST(PlanBonusPart, ABonusRowIsChargedForTheMonthsSinceThePreviousOne)
{
    // 1,000,000 yen of bonus part at 2 %: a full half year is
    // Trunc((1,000,000 x 0.02) x 0.5) = 10,000; the first row after borrowing
    // in April covers April to June, Trunc(((1,000,000 x 0.02) x C) x 3) =
    // 5,000; once a year, a whole year is 20,000 and July to December 10,000.
    // Equal principal charges the days: April to June are 91 of 365, so
    // Trunc(((1,000,000 x 0.02) / 365) x 91) = 4,986.
    const struct Case {
        const char* name;
        RepaymentMethod method;
        int32_t startMonth;
        // Given as {12, 6} in one case, to show that the order of the months does not matter.
        std::vector<int32_t> months;
        YearMonth firstBonusRow;
        // The interest of the bonus part alone, which no row lists separately; the test obtains it
        // as a difference between two plans.
        int32_t firstInterest;
        // Has a default, so that only the cases by twelfths need to name a basis.
        InterestBasis interest = InterestBasis::Days;
    } cases[] = {
        {"half year from January", kEqualPayment, 1, {6, 12}, {2025, 6}, 10000},
        {"April to June", kEqualPayment, 4, {12, 6}, {2025, 6}, 5000},
        {"a whole year", kEqualPayment, 1, {12}, {2025, 12}, 20000},
        {"July to December, once a year", kEqualPayment, 7, {12}, {2025, 12}, 10000},
        {"April to June by days", kEqualPrincipal, 4, {6, 12}, {2025, 6}, 4986},
        // By twelfths, equal principal charges a bonus row as equal payment does.
        {"April to June by twelfths", kEqualPrincipal, 4, {6, 12}, {2025, 6}, 5000,
         InterestBasis::Twelfths},
        {"half year by twelfths", kEqualPrincipal, 1, {6, 12}, {2025, 6}, 10000,
         InterestBasis::Twelfths},
        {"a whole year by twelfths", kEqualPrincipal, 1, {12}, {2025, 12}, 20000,
         InterestBasis::Twelfths},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanTerms terms = Terms(30'000'000, "2", 420, 2025, c.startMonth);
        PlanOptions options = Bonus(1'000'000, c.months);
        options.interest = c.interest;
        PlanOptions monthlyOptions;
        // Both plans need the same basis, or the difference would also contain a change in the
        // interest of the monthly part.
        monthlyOptions.interest = c.interest;
        const Plan plan = PlanOf(c.method, terms, options);
        // The loan without its bonus part: 30,000,000 - 1,000,000 = 29,000,000 yen with the same
        // dates and rate.
        const Plan monthlyOnly =
            PlanOf(c.method, Terms(29'000'000, "2", 420, 2025, c.startMonth), monthlyOptions);
        // The index is valid in both plans, because a bonus payment shares the row of the monthly
        // payment and adds none.
        const std::size_t first = IndexOf(plan.rows, c.firstBonusRow, RowKind::Bonus);
        // The monthly parts are equal in both plans and cancel out, which leaves the interest
        // charged on the bonus part.
        EXPECT_EQ(plan.rows[first].interest - monthlyOnly.rows[first].interest, c.firstInterest);
    }
}

TEST(PlanBonusPart, TheMonthlyPartIsTheCalculatorsLoanOfTheRest)
{
    // Apart from the bonus rows, and the bonus balance in every row, the
    // monthly part is repaid exactly as a loan of amount - bonus.
    for (const RepaymentMethod method : {kEqualPayment, kEqualPrincipal}) {
        SCOPED_TRACE(method == kEqualPayment ? "equal payment" : "equal principal");
        const Plan plan = PlanOf(method, Terms(25'000'000, "1.5", 300, 2024, 3), Bonus(5'000'000));
        const std::vector<ScheduleRow> rest =
            CalculatorRows(method, Terms(20'000'000, "1.5", 300, 2024, 3));
        ASSERT_EQ(plan.rows.size(), rest.size());
        // The part of the balance that belongs to the bonus part. It can change in a bonus row
        // alone, so between those rows the value from the last one has to explain the whole
        // difference.
        int32_t bonusBalance = 5'000'000;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            SCOPED_TRACE(i);
            if (plan.rows[i].kind == RowKind::Bonus) {
                // Read off and not checked here: a wrong value shows up in the monthly rows that
                // follow, or in the check for 0 at the end.
                bonusBalance = plan.rows[i].balance - rest[i].balance;
                continue;
            }
            EXPECT_EQ(plan.rows[i].payment, rest[i].payment);
            EXPECT_EQ(plan.rows[i].interest, rest[i].interest);
            EXPECT_EQ(plan.rows[i].balance, rest[i].balance + bonusBalance);
        }
        // The 300 payments from March 2024 end in February 2049, so the bonus part has to be
        // repaid by its last row, December 2048.
        EXPECT_EQ(bonusBalance, 0);
    }
}

TEST(PlanBonusPart, EachPartIsJudgedByItsOwnRows)
{
    // A bonus part of 50 yen over 50 bonus rows has a share of 1 yen and an
    // interest that truncates to 0: every bonus row is unsound, no other.
    const Plan plan =
        PlanOf(kEqualPrincipal, Terms(10'000'000, "2", 300, 2025, 1), Bonus(50));
    for (const ScheduleRow& row : plan.rows) {
        // Compares soundness with the kind of the row in both directions: a sound bonus row fails,
        // and so does an unsound monthly one.
        EXPECT_EQ(row.sound, row.kind != RowKind::Bonus) << row.year << "." << row.month;
    }
}

TEST(PlanBonusPart, OnlyTheBonusPartPaysOnceTheMonthlyPartIsRepaid)
{
    // 120 payments from January 2025, so the last row without a prepayment is December 2034.
    const LoanTerms terms = Terms(20'000'000, "1", 120, 2025, 1);
    PlanOptions options = Bonus(4'000'000);
    options.rateChanges.push_back({{2030, 6}, Rate("2")});  // a bonus row's date
    // Computed before the prepayment is added, so that the two plans differ in that option alone.
    const Plan unprepaid = PlanOf(kEqualPayment, terms, options);
    // More than the monthly part still owes, so it repays that part in full. It does not touch the
    // bonus part, which goes on as agreed.
    options.prepayments.push_back({{2029, 12}, 20'000'000});
    const Plan plan = PlanOf(kEqualPayment, terms, options);
    const std::size_t prepayment = IndexOf(plan.rows, {2029, 12}, RowKind::Prepayment);
    // The bonus part keeps its rows in June and December until 2034.12.
    ASSERT_EQ(plan.rows.size(), prepayment + 1 + 10);
    for (std::size_t i = prepayment + 1; i < plan.rows.size(); ++i) {
        const ScheduleRow& row = plan.rows[i];
        EXPECT_EQ(row.kind, RowKind::Bonus);
        EXPECT_TRUE(row.month == 6 || row.month == 12);
        // The period still counts months from the first payment, not rows: June 2030 is 5 x 12 + 6
        // = 66, although the months before it have no row.
        EXPECT_EQ(row.period, (row.year - 2025) * 12 + row.month);
        EXPECT_TRUE(row.sound);
    }
    EXPECT_EQ(plan.summary.lastDate, (YearMonth{2034, 12}));
    // The monthly rows the prepayment saved are counted in full, though the
    // plan has no row in most of their months.
    EXPECT_EQ(plan.summary.interestSaved,
              unprepaid.summary.totalInterest - plan.summary.totalInterest);
}

// Lenders' examples: 1,000万円 at 1.35 % over 240 payments, repaid in full
// after the 60th payment; 5,000万円 at 1.0 % over 420 payments, shortened by
// a 100万円 prepayment after the 36th.
TEST(PlanPrepayment, PublishedExamples)
{
    {
        const LoanTerms terms = Terms(10'000'000, "1.35", 240, 2025, 1);
        const Plan plain = PlanOf(kEqualPayment, terms);
        EXPECT_EQ(plain.rows[0].payment, 47'567);
        EXPECT_EQ(plain.summary.totalPayment, 11'416'164);
        EXPECT_EQ(plain.rows[59].balance, 7'747'039);
        // No prepayment, so there is no saving to state; this is different from a saving of 0.
        EXPECT_FALSE(plain.summary.interestSaved.has_value());

        const Plan repaid = PlanOf(kEqualPayment, terms, Prepay({2029, 12}, 7'750'000));
        // Sixty payments and the row of the prepayment itself.
        ASSERT_EQ(repaid.rows.size(), 61u);
        const ScheduleRow& prepayment = repaid.rows[60];
        EXPECT_EQ(prepayment.kind, RowKind::Prepayment);
        // A prepayment carries the period of the payment it follows and has no number of its own.
        EXPECT_EQ(prepayment.period, 60);
        // Less than the 7,750,000 offered: just the balance is taken, and the other 2,961 yen are
        // reported as unused.
        EXPECT_EQ(prepayment.payment, 7'747'039);
        EXPECT_EQ(prepayment.principal, 7'747'039);
        EXPECT_EQ(prepayment.interest, 0);
        EXPECT_EQ(prepayment.balance, 0);
        EXPECT_TRUE(prepayment.sound);
        EXPECT_EQ(prepayment.note.shortenedBy, 180);
        EXPECT_EQ(repaid.summary.paymentCount, 60);
        // The 180 payments no longer made come to 11,416,164 - 60 x 47,567 = 8,562,144 yen; less
        // the 7,747,039 prepaid, the interest saved is 815,105.
        EXPECT_EQ(repaid.summary.interestSaved, 815'105);
        EXPECT_EQ(repaid.summary.unusedPrepayment, 2'961);
    }
    {
        const LoanTerms terms = Terms(50'000'000, "1.0", 420, 2025, 1);
        const Plan shortened = PlanOf(kEqualPayment, terms, Prepay({2027, 12}, 1'000'000));
        EXPECT_EQ(shortened.rows[0].payment, 141'142);
        const ScheduleRow& prepayment = shortened.rows[36];
        EXPECT_EQ(prepayment.kind, RowKind::Prepayment);
        // Shortening takes the principal of whole future payments. Nine of them come to 925,617
        // yen, the remaining 74,383 do not cover a tenth and stay unused.
        EXPECT_EQ(prepayment.payment, 925'617);
        EXPECT_EQ(prepayment.note.shortenedBy, 9);
        EXPECT_EQ(shortened.summary.paymentCount, 411);
        EXPECT_EQ(shortened.summary.unusedPrepayment, 1'000'000 - 925'617);
        // Nine months before December 2059, where 420 payments from January 2025 would end.
        EXPECT_EQ(shortened.summary.lastDate, (YearMonth{2059, 3}));
    }
}

// A shortening prepayment jumps ahead in the existing schedule instead of computing a new one: the
// balance becomes the one j payments later, and the rows from there on are kept with earlier
// dates. The test checks this against the same plan without the prepayment.
TEST(PlanPrepayment, ShorteningKeepsTheLaterRowsOfTheScheduleJRowsLater)
{
    const struct Case {
        const char* name;
        LoanTerms terms;
        PlanOptions options;
    } cases[] = {
        {"5,000万円 after the 36th", Terms(50'000'000, "1.0", 420, 2025, 1),
         Prepay({2027, 12}, 1'000'000)},
        {"a large part of the balance", Terms(10'000'000, "1.35", 240, 2025, 4),
         Prepay({2026, 3}, 6'000'000)},
        {"near the end", Terms(3'000'000, "3", 36, 2025, 10), Prepay({2027, 12}, 200'000)},
        {"after a rate change", Terms(20'000'000, "0.8", 300, 2025, 1), [] {
             // Built in place by a lambda that is called at once, because this case needs a
             // prepayment and a rate change together.
             PlanOptions options = Prepay({2031, 6}, 3'000'000);
             options.rateChanges.push_back({{2030, 1}, Rate("2.5")});
             return options;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan = PlanOf(kEqualPayment, c.terms, c.options);
        PlanOptions withoutPrepayment = c.options;
        // Removes the prepayment but keeps the rate change, so the later rows of both plans are
        // computed at the same rate.
        withoutPrepayment.prepayments.clear();
        const Plan unshortened = PlanOf(kEqualPayment, c.terms, withoutPrepayment);

        const std::size_t at = IndexOf(plan.rows, c.options.prepayments[0].date,
                                       RowKind::Prepayment);
        const int32_t j = plan.rows[at].note.shortenedBy;
        // A j of 0 would make the comparisons below match the schedule with itself, shifted by the
        // added row.
        ASSERT_GT(j, 0);
        EXPECT_LE(plan.rows[at].payment, c.options.prepayments[0].amountYen);
        // One row more for the prepayment, j rows fewer for the payments it replaced.
        ASSERT_EQ(plan.rows.size(), unshortened.rows.size() + 1 - j);
        // The payment before the prepayment has index at - 1 in both plans, so j rows further is
        // the payment whose balance the prepayment reaches. For the first case that is index 35 +
        // 9 = 44, the 45th payment.
        EXPECT_EQ(plan.rows[at].balance, unshortened.rows[at - 1 + j].balance);
        for (std::size_t i = at + 1; i < plan.rows.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "row " << i);
            // One is taken off for the prepayment row, which this plan does not have, and j is
            // added for the payments skipped.
            const ScheduleRow& later = unshortened.rows[i - 1 + j];
            EXPECT_EQ(plan.rows[i].period, later.period - j);
            ExpectSameFigures(plan.rows[i], later);
        }
    }
}

TEST(PlanPrepayment, EqualPrincipalShortensByWholeShares)
{
    // 1,000万円 over 120: the share is 83,333; 50万円 after the 12th payment
    // covers six shares (499,998 yen), so the balance is that after the
    // 18th: 10,000,000 - 18 x 83,333 = 8,500,006.
    const Plan plan =
        PlanOf(kEqualPrincipal, Terms(10'000'000, "2", 120, 2025, 1), Prepay({2025, 12}, 500'000));
    // Indexes 0 to 11 are the twelve payments of 2025, so the prepayment dated December is at
    // index 12.
    const ScheduleRow& prepayment = plan.rows[12];
    EXPECT_EQ(prepayment.payment, 499'998);
    EXPECT_EQ(prepayment.note.shortenedBy, 6);
    EXPECT_EQ(prepayment.balance, 8'500'006);
    // The 2 yen left from 500,000 - 499,998 do not buy a part of a share.
    EXPECT_EQ(plan.summary.unusedPrepayment, 2);
    EXPECT_EQ(plan.summary.paymentCount, 114);
    // The share stays 83,333 after the prepayment; the loan just ends six payments earlier.
    EXPECT_EQ(plan.rows[13].principal, 83'333);
    EXPECT_GT(*plan.summary.interestSaved, 0);
}

TEST(PlanPrepayment, ReducingLowersTheInstalmentAndKeepsTheRows)
{
    // Equal payment: Annuity(7,747,039 - 1,000,000, 1.35 % / 12, 180).
    // Equal principal: (10,000,000 - 12 x 83,333 - 1,000,000) / 108 = 74,074.
    const struct Case {
        const char* name;
        RepaymentMethod method;
        LoanTerms terms;
        YearMonth date;
        int32_t newInstalment;
    } cases[] = {
        {"equal payment", kEqualPayment, Terms(10'000'000, "1.35", 240, 2025, 1), {2029, 12},
         41'427},
        {"equal principal", kEqualPrincipal, Terms(10'000'000, "2", 120, 2025, 1), {2025, 12},
         74'074},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plain = PlanOf(c.method, c.terms);
        const Plan plan =
            PlanOf(c.method, c.terms, Prepay(c.date, 1'000'000, PrepaymentMode::Reduce));
        const std::size_t at = IndexOf(plan.rows, c.date, RowKind::Prepayment);
        // Reducing can use the amount to the yen, because it is not tied to the principal of whole
        // payments; nothing is left unused.
        EXPECT_EQ(plan.rows[at].payment, 1'000'000);
        EXPECT_EQ(plan.rows[at].balance, plain.rows[at - 1].balance - 1'000'000);
        EXPECT_EQ(plan.rows[at].note.newInstalment, c.newInstalment);
        // The number of payments and the last date stay as they were, which is what sets this mode
        // apart from shortening.
        EXPECT_EQ(plan.summary.paymentCount, c.terms.paymentCount);
        EXPECT_EQ(plan.summary.lastDate, plain.summary.lastDate);
        EXPECT_EQ(plan.summary.unusedPrepayment, 0);
        const ScheduleRow& next = plan.rows[at + 1];
        // The new instalment means a different figure for each method: the complete payment for
        // equal payment, the principal share for equal principal, where the interest is added on
        // top.
        EXPECT_EQ(c.method == kEqualPayment ? next.payment : next.principal, c.newInstalment);
        // Compares the same month in both plans: the prepayment row moves that payment to at + 1
        // here, while it is still at index at in the plain plan.
        EXPECT_LT(next.payment, plain.rows[at].payment);
        EXPECT_GT(*plan.summary.interestSaved, 0);
    }
}

TEST(PlanPrepayment, PrepaymentsInDateOrderAndOnOneDate)
{
    // Given out of order, taken in date order; two on one date follow the
    // payment one after the other, in the order given. Each row carries the
    // mode of the prepayment that made it.
    PlanOptions options;
    // The first and third entries share a date, with the earlier date placed between them. A
    // stable date order gives the second, the first, then the third.
    options.prepayments = {{{2030, 1}, 500'000},
                           {{2027, 6}, 1'000'000, PrepaymentMode::Reduce},
                           {{2030, 1}, 700'000, PrepaymentMode::Reduce}};
    const Plan plan = PlanOf(kEqualPayment, Terms(20'000'000, "1.5", 360, 2025, 1), options);
    std::vector<std::pair<int32_t, int32_t>> prepaid;  // period, payment
    std::vector<PrepaymentMode> modes;
    for (const ScheduleRow& row : plan.rows) {
        if (row.kind == RowKind::Prepayment) {
            prepaid.emplace_back(row.period, row.payment);
            modes.push_back(row.note.prepaymentMode);
            EXPECT_EQ(row.interest, 0);
        }
    }
    // The sequence of modes shows that the two prepayments of January 2030 kept the order in which
    // they were given.
    EXPECT_EQ(modes, (std::vector<PrepaymentMode>{PrepaymentMode::Reduce, PrepaymentMode::Shorten,
                                                  PrepaymentMode::Reduce}));
    ASSERT_EQ(prepaid.size(), 3u);
    // June 2027 is period 2 x 12 + 6 = 30, and the full million was used, as a reducing prepayment
    // does.
    EXPECT_EQ(prepaid[0], std::make_pair(30, 1'000'000));
    EXPECT_EQ(prepaid[1].first, 61);
    EXPECT_EQ(prepaid[2].first, 61);
    // A shortening prepayment may use less than offered, so just the upper limit is checked.
    EXPECT_LE(prepaid[1].second, 500'000);
    EXPECT_LE(prepaid[2].second, 700'000);
    // The unused amounts are added up over the plan. The prepayment of 2027 left none, so two
    // terms are enough.
    EXPECT_EQ(plan.summary.unusedPrepayment,
              500'000 - prepaid[1].second + 700'000 - prepaid[2].second);
}

// A calculator maker's manual: 2,500万円 of which 700万円 bonus part (months
// 6 and 12), 360 payments from January, 2 % for ten years, then 3.8 %.
TEST(PlanRateChange, PublishedExample)
{
    PlanOptions options = Bonus(7'000'000);
    options.rateChanges.push_back({{2035, 1}, Rate("3.8")});
    const Plan plan = PlanOf(kEqualPayment, Terms(25'000'000, "2", 360, 2025, 1), options);
    ASSERT_EQ(plan.rows.size(), 360u);
    EXPECT_EQ(plan.rows[0].payment, 66'531);
    // June: the monthly instalment and the first bonus instalment, 222,242 yen together.
    EXPECT_EQ(plan.rows[5].payment, 66'531 + 155'711);
    // December 2034, the last row at the old rate; the change of January 2035 must not reach back
    // to it.
    EXPECT_EQ(plan.rows[119].payment, 66'531 + 155'711);

    const ScheduleRow& change = plan.rows[120];  // 2035.1
    EXPECT_EQ(change.payment, 78'316);
    EXPECT_TRUE(change.note.rateChanged);
    // An exact comparison of doubles, which works because both sides come from the same reading of
    // "3.8".
    EXPECT_EQ(change.note.annualRate, Rate("3.8"));
    EXPECT_EQ(change.note.newInstalment, 78'316);
    // The bonus part pays nothing in January, so its new instalment is not announced in this row
    // but in the next bonus row.
    EXPECT_EQ(change.note.newBonusInstalment, 0);

    const ScheduleRow& firstBonus = plan.rows[125];  // 2035.6
    EXPECT_EQ(firstBonus.kind, RowKind::Bonus);
    EXPECT_EQ(firstBonus.payment, 78'316 + 183'637);
    // The rate changed in January, so June is not marked again, although it is the first row to
    // show the new bonus instalment.
    EXPECT_FALSE(firstBonus.note.rateChanged);
    EXPECT_EQ(firstBonus.note.newInstalment, 0);
    EXPECT_EQ(firstBonus.note.newBonusInstalment, 183'637);
    // November 2035, a month without a bonus: the monthly instalment continues unchanged at the
    // new rate.
    EXPECT_EQ(plan.rows[130].payment, 78'316);
}

TEST(PlanRateChange, EqualPrincipalChangesOnlyTheInterest)
{
    // 1,000万円 at 3 % over 12 from 2004/1, 5 % from July: the balance
    // before July is 10,000,000 - 6 x 833,333 = 5,000,002, so July's
    // interest is Trunc(((5,000,002 x 0.05) / 366) x 31) = 21,174.
    PlanOptions options;
    // July 2004 is the seventh payment, index 6. Since 2004 is a leap year, the yearly interest is
    // divided by 366 and not 365.
    options.rateChanges.push_back({{2004, 7}, Rate("5")});
    const LoanTerms terms = Terms(10'000'000, "3", 12, 2004, 1);
    const Plan plan = PlanOf(kEqualPrincipal, terms, options);
    const std::vector<ScheduleRow> plain = CalculatorRows(kEqualPrincipal, terms);
    for (std::size_t i = 0; i < 6; ++i) {
        ExpectSameFigures(plan.rows[i], plain[i]);
    }
    EXPECT_EQ(plan.rows[6].interest, 21'174);
    EXPECT_EQ(plan.rows[6].payment, 833'333 + 21'174);
    EXPECT_TRUE(plan.rows[6].note.rateChanged);
    // With equal principal the share does not depend on the rate, so there is no new instalment to
    // report.
    EXPECT_EQ(plan.rows[6].note.newInstalment, 0);
    for (const ScheduleRow& row : plan.rows) {
        // The plain schedule has one row per period, starting at 1, so the period less one is its
        // index.
        EXPECT_EQ(row.principal, plain[static_cast<std::size_t>(row.period - 1)].principal);
        // The listed principal stays at the share in all rows. Twelve shares are 9,999,996 yen, so
        // the last row has 4 yen more to repay, which shows in its principal and not in the listed
        // figure.
        EXPECT_EQ(row.listedPrincipal, 833'333);
        EXPECT_EQ(row.balance, plain[static_cast<std::size_t>(row.period - 1)].balance);
    }
}

// A review limits how an instalment follows a new rate. If the rate stays the same, the instalment
// must not be computed anew every five years, as rounding could then move it by a yen. The cases
// add bonus parts and a prepayment, to show that these do not set off a review either.
TEST(PlanRateChange, FiveYearReviewWithoutARateChangeChangesNothing)
{
    const struct Case {
        LoanTerms terms;
        PlanOptions options;
    } cases[] = {
        {Terms(30'000'000, "2.0", 420, 2025, 1), {}},
        {Terms(30'000'000, "1.1", 420, 2025, 4), Bonus(9'000'000)},
        {Terms(8'000'000, "3", 240, 2025, 9), Bonus(1'000'000, {1})},
        {Terms(40'000'000, "0.5", 420, 2025, 1), Prepay({2031, 2}, 5'000'000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.terms.amountYen << " at " << c.terms.annualRate);
        // A copy with just the review changed, so that the two plans differ in nothing else.
        PlanOptions fiveYear = c.options;
        fiveYear.review = Review::FiveYear;
        ExpectSameRows(PlanOf(kEqualPayment, c.terms, fiveYear).rows,
                       PlanOf(kEqualPayment, c.terms, c.options).rows);
    }
}

TEST(PlanRateChange, FiveYearCapCarriesUnpaidInterest)
{
    // 3,000万円 at 1 % over 420 from 2025/1, 4 % from 2026.1, five-year
    // review. The instalment 84,685 stays until row 61. Row 13 owes
    // Trunc((29,280,480 x 0.04) x C) = 97,601: it pays 84,685 of interest,
    // no principal, and carries 12,916; by row 60 the carried interest is
    // 48 x 12,916 = 619,968. Row 61: the new rate's instalment 139,789 is
    // capped at Trunc(84,685 x 1.25) = 105,856, all of which goes to the
    // interest due (97,601 + 619,968), leaving 611,713. The capped
    // instalment still owes the new rate, so row 121 reviews again: 154,553
    // capped at Trunc(105,856 x 1.25) = 132,320. Row 124 pays the last
    // carried 20,511 and begins repaying principal.
    PlanOptions options;
    options.review = Review::FiveYear;
    options.rateChanges.push_back({{2026, 1}, Rate("4")});
    const Plan plan = PlanOf(kEqualPayment, Terms(30'000'000, "1", 420, 2025, 1), options);
    struct Expected {
        // Starts at 0, so it is one less than the row numbers in the explanation above.
        std::size_t index;
        int32_t payment, principal, interest, unpaidInterest, balance;
        // 0 in a row that starts no new instalment. Row 13 is such a row although the rate changes
        // there, because the review holds the instalment until row 61.
        int32_t newInstalment;
    };
    // Rows 62 to 120 pay 105,856 against 97,601 due, which takes 8,255 off the carried interest
    // each time: 611,713 - 59 x 8,255 = 124,668. Row 121 pays 132,320 and leaves 124,668 - 34,719
    // = 89,949. In row 124 the interest is 97,601 + 20,511 = 118,112, and the other 14,208 are the
    // first principal repaid.
    const Expected expected[] = {
        {11, 84'685, 60'235, 24'450, 0, 29'280'480, 0},
        {12, 84'685, 0, 84'685, 12'916, 29'280'480, 0},
        {59, 84'685, 0, 84'685, 619'968, 29'280'480, 0},
        {60, 105'856, 0, 105'856, 611'713, 29'280'480, 105'856},
        {120, 132'320, 0, 132'320, 89'949, 29'280'480, 132'320},
        {122, 132'320, 0, 132'320, 20'511, 29'280'480, 0},
        {123, 132'320, 14'208, 118'112, 0, 29'266'272, 0},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << "row " << e.index + 1);
        const ScheduleRow& row = plan.rows[e.index];
        EXPECT_EQ(row.payment, e.payment);
        EXPECT_EQ(row.principal, e.principal);
        EXPECT_EQ(row.interest, e.interest);
        EXPECT_EQ(row.unpaidInterest, e.unpaidInterest);
        EXPECT_EQ(row.balance, e.balance);
        EXPECT_EQ(row.note.newInstalment, e.newInstalment);
        EXPECT_TRUE(row.sound);  // carrying interest, a zero principal is right
    }
    // The change is noted in the month it takes effect, even though the payment stays the same.
    EXPECT_TRUE(plan.rows[12].note.rateChanged);
    // The carried interest does not prolong the loan: the number of rows stays 420, and PlanOf has
    // checked that the last one leaves neither a balance nor unpaid interest.
    ASSERT_EQ(plan.rows.size(), 420u);
}

TEST(PlanRateChange, APrepaymentPaysUnpaidInterestFirst)
{
    PlanOptions options;
    options.review = Review::FiveYear;
    options.rateChanges.push_back({{2026, 1}, Rate("4")});
    // Dated March 2026, the fifteenth payment, when three months of interest have been partly
    // carried.
    options.prepayments.push_back({{2026, 3}, 1'000'000, PrepaymentMode::Reduce});
    const Plan plan = PlanOf(kEqualPayment, Terms(30'000'000, "1", 420, 2025, 1), options);
    // Rows 13 to 15 carried 3 x 12,916 (the balance is unchanged meanwhile).
    const ScheduleRow& prepayment = plan.rows[15];
    // Indexes 12 to 14 are the payments from January to March 2026, so the prepayment follows at
    // index 15.
    ASSERT_EQ(prepayment.kind, RowKind::Prepayment);
    // The one case in these tests where a prepayment row has interest: it settles the carried
    // 38,748 yen before it reduces the balance.
    EXPECT_EQ(prepayment.interest, 38'748);
    EXPECT_EQ(prepayment.principal, 1'000'000 - 38'748);
    EXPECT_EQ(prepayment.payment, 1'000'000);
    EXPECT_EQ(prepayment.unpaidInterest, 0);
    // Just 961,252 of the million lowers the balance, to 28,319,228 yen.
    EXPECT_EQ(prepayment.balance, 29'280'480 - 961'252);
}

// Each case breaks one rule and expects the complete error: the field, the reason, and for
// repeated options the occurrence, date and part. Occurrences count in the order in which the
// options were given, while the plan takes them in date order, and several cases separate the two.
TEST(Plan, InvalidPlansNameTheFieldTheOccurrenceAndWhatIsWrong)
{
    using F = InputField;
    using R = InputReason;
    using P = InputPart;
    const LoanTerms terms = Terms(30'000'000, "2", 420, 2025, 1);  // last row 2059.12
    // The options are built directly and not from texts, so that values which the text reader
    // would refuse, such as a rate of 0, reach ComputePlan.
    const auto withRate = [](YearMonth date, const char* rate) {
        PlanOptions options;
        options.rateChanges.push_back({date, Rate(rate)});
        return options;
    };
    const auto months = [](std::vector<int32_t> bonusMonths) {
        PlanOptions options;
        options.bonusMonths = std::move(bonusMonths);
        return options;
    };
    // The fee is blamed if the fixed sum is above the amount by itself. If the sum fits but the
    // percent takes the total beyond the amount, as 1 yen with 100 % does, the fee rate is blamed.
    const auto withFees = [](uint64_t yen, uint32_t millionths) {
        PlanOptions options;
        options.fees = Fees{yen, millionths};
        return options;
    };
    PlanOptions byTwelfths;
    byTwelfths.interest = InterestBasis::Twelfths;
    const struct Case {
        const char* name;
        RepaymentMethod method;
        LoanTerms terms;
        PlanOptions options;
        // Built as a chain from the field and the reason, where each further call adds a detail.
        // The share in the case below the next share is 30,000,000 / 420, truncated to 71,428, so
        // 71,427 yen is one yen short.
        Expected expected;
    } cases[] = {
        {"a bonus part above half", kEqualPayment, terms, Bonus(15'000'001),
         Expected(F::Bonus, R::BonusAboveHalf).Range(0, 15'000'000)},
        {"a negative bonus part", kEqualPayment, terms, Bonus(-1),
         Expected(F::Bonus, R::BonusBelowZero)},
        {"no payment in a bonus month", kEqualPayment, Terms(30'000'000, "2", 4, 2025, 1),
         Bonus(1'000'000), Expected(F::Bonus, R::NoBonusMonthPayment)},
        {"bonus months five apart", kEqualPayment, terms, months({6, 11}),
         Expected(F::BonusMonths, R::BonusMonthsNotPaired).Text("6,11")},
        {"bonus month 13", kEqualPayment, terms, months({13}),
         Expected(F::BonusMonths, R::BonusMonthsNotPaired).Text("13")},
        {"three bonus months", kEqualPayment, terms, months({6, 12, 6}),
         Expected(F::BonusMonths, R::BonusMonthsNotPaired).Text("6,12,6")},
        {"no bonus month", kEqualPayment, terms, months({}),
         Expected(F::BonusMonths, R::BonusMonthsNotPaired)},
        {"a prepayment of 0 yen", kEqualPayment, terms, Prepay({2030, 1}, 0),
         Expected(F::Prepayment, R::OutOfRange).At(1, {2030, 1}, P::Amount).Range(1, 1'000'000'000)},
        {"a prepayment after the last row", kEqualPayment, terms, Prepay({2060, 1}, 1'000'000),
         Expected(F::Prepayment, R::NoMonthlyPaymentDated).At(1, {2060, 1})},
        {"a prepayment before the first row", kEqualPayment, terms, Prepay({2024, 12}, 1'000'000),
         Expected(F::Prepayment, R::NoMonthlyPaymentDated).At(1, {2024, 12})},
        {"a prepayment in month 13", kEqualPayment, terms, Prepay({2030, 13}, 1'000'000),
         Expected(F::Prepayment, R::NoMonthlyPaymentDated).At(1, {2030, 13})},
        {"a prepayment after the last payment", kEqualPayment, terms, Prepay({2059, 12}, 1'000'000),
         Expected(F::Prepayment, R::NothingLeftToPrepay).At(1, {2059, 12})},
        {"a shortening prepayment below the next principal", kEqualPayment, terms,
         Prepay({2030, 1}, 10'000),
         Expected(F::Prepayment, R::NextPrincipalNotCovered).At(1, {2030, 1}, P::Amount).Figure(54'658)},
        {"below the next share", kEqualPrincipal, terms, Prepay({2030, 1}, 71'427),
         Expected(F::Prepayment, R::NextPrincipalNotCovered).At(1, {2030, 1}, P::Amount).Figure(71'428)},
        {"only the last payment left", kEqualPayment, terms, Prepay({2059, 11}, 10'000),
         Expected(F::Prepayment, R::OnlyLastPaymentLeft).At(1, {2059, 11}, P::Amount).Figure(99'421)},
        {"the next row repays no principal", kEqualPayment, Terms(30'000'000, "1", 420, 2025, 1),
         [] {
             // The next row's interest exceeds the capped instalment.
             PlanOptions options = Prepay({2026, 3}, 1'000'000);
             options.review = Review::FiveYear;
             // A month's interest at 4 % is 97,601 yen against the kept instalment of 84,685, so
             // there is no principal ahead that a shorter loan could skip. The reducing prepayment
             // on the same date and loan in the test above is accepted.
             options.rateChanges.push_back({{2026, 1}, 0.04});
             return options;
         }(),
         Expected(F::Prepayment, R::NextPaymentRepaysNoPrincipal).At(1, {2026, 3}, P::Amount)},
        {"the second prepayment of a repaid date", kEqualPayment, terms,
         [] {
             // Repays the loan in full, so the second prepayment of that date finds no balance and
             // is reported as occurrence 2.
             PlanOptions options = Prepay({2030, 1}, 30'000'000);
             options.prepayments.push_back({{2030, 1}, 1'000'000});
             return options;
         }(),
         Expected(F::Prepayment, R::NothingLeftToPrepay).At(2, {2030, 1})},
        {"a prepayment once only the bonus part pays", kEqualPayment, terms,
         [] {
             PlanOptions options = Bonus(3'000'000);
             // The first prepayment repays the monthly part. After it there are rows in June and
             // December alone, so January 2031 has no monthly payment to follow.
             options.prepayments = {{{2030, 1}, 30'000'000}, {{2031, 1}, 1'000'000}};
             return options;
         }(),
         Expected(F::Prepayment, R::NoMonthlyPaymentDated).At(2, {2031, 1})},
        {"the first given, later in date order", kEqualPayment, terms,
         [] {
             PlanOptions options = Bonus(3'000'000);
             // Given first but dated later. By June 2030 the monthly part has been repaid by the
             // prepayment of January, and the June row belongs to the bonus part, so the error
             // names occurrence 1.
             options.prepayments.push_back({{2030, 6}, 1'000'000});
             options.prepayments.push_back({{2030, 1}, 30'000'000});
             return options;
         }(),
         Expected(F::Prepayment, R::NoMonthlyPaymentDated).At(1, {2030, 6})},
        {"a rate change on the first payment", kEqualPayment, terms, withRate({2025, 1}, "3"),
         Expected(F::RateChange, R::RateChangeOnFirstPayment).At(1, {2025, 1}).FirstPayment({2025, 1})},
        {"a rate of 0", kEqualPayment, terms, withRate({2030, 1}, "0"),
         Expected(F::RateChange, R::RateNotPositive).At(1, {2030, 1}, P::Rate)},
        {"a rate change after the last row", kEqualPayment, terms, withRate({2060, 1}, "3"),
         Expected(F::RateChange, R::NoPaymentDated).At(1, {2060, 1})},
        {"the second change of a date", kEqualPayment, terms,
         [] {
             PlanOptions options;
             // The two changes of January 2030 are the second and third given. The later one is at
             // fault, and its occurrence is its place in this list, not its place by date.
             options.rateChanges = {{{2031, 1}, 0.05}, {{2030, 1}, 0.03}, {{2030, 1}, 0.04}};
             return options;
         }(),
         Expected(F::RateChange, R::RateChangesTwice).At(3, {2030, 1})},
        {"a rate change given second, missed first", kEqualPayment, terms,
         [] {
             PlanOptions options;
             // The change of 2060 is beyond the last row. It is reported by its place as given, 2,
             // though it is the last by date.
             options.rateChanges = {{{2031, 1}, 0.05}, {{2060, 1}, 0.03}, {{2030, 1}, 0.04}};
             return options;
         }(),
         Expected(F::RateChange, R::NoPaymentDated).At(2, {2060, 1})},
        {"a rate change in a month without a row", kEqualPayment, terms,
         [] {
             PlanOptions options = Prepay({2030, 1}, 30'000'000);
             options.bonusYen = 3'000'000;
             // After January 2030 just the bonus part pays, so March has no row to carry the
             // change. A change dated in June, a bonus month, is accepted in a test further up.
             options.rateChanges.push_back({{2030, 3}, 0.03});
             return options;
         }(),
         Expected(F::RateChange, R::NoPaymentDated).At(1, {2030, 3})},
        {"equal principal reviewed", kEqualPrincipal, terms,
         [] {
             PlanOptions options;
             options.review = Review::FiveYear;
             return options;
         }(),
         Expected(F::Review, R::OnlyEqualPaymentReviewed)},
        {"yearly with a bonus", kEqualPrincipal,
         Terms(30'000'000, "2", 20, 2025, 1, PeriodMode::Yearly), Bonus(1'000'000),
         Expected(F::Yearly, R::TakesNoPlanOptions)},
        {"yearly with a rate change", kEqualPrincipal,
         Terms(30'000'000, "2", 20, 2025, 1, PeriodMode::Yearly), withRate({2030, 1}, "3"),
         Expected(F::Yearly, R::TakesNoPlanOptions)},
        {"yearly by twelfths", kEqualPrincipal,
         Terms(30'000'000, "2", 20, 2025, 1, PeriodMode::Yearly), byTwelfths,
         Expected(F::Yearly, R::TakesNoPlanOptions)},
        {"equal payment by twelfths", kEqualPayment, terms, byTwelfths,
         Expected(F::Interest, R::EqualPaymentChargesTwelfths)},
        {"a fee above the amount", kEqualPayment, terms, withFees(30'000'001, 0),
         Expected(F::Fee, R::FeesAboveAmount).Range(0, 30'000'000)},
        {"a fee rate that takes the sum above the amount", kEqualPayment, terms,
         withFees(1, 1'000'000), Expected(F::FeeRate, R::FeesAboveAmount).Range(0, 30'000'000)},
        {"a fee rate above 100 %", kEqualPrincipal, terms, withFees(0, 1'000'001),
         Expected(F::FeeRate, R::FeesAboveAmount).Range(0, 30'000'000)},
        {"invalid terms", kEqualPayment, Terms(30'000'000, "2", 1001, 2025, 1), {},
         Expected(F::Count, R::OutOfRange).Range(1, 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::variant<Plan, InputError> result = ComputePlan(c.method, c.terms, c.options);
        // Points into the result, which therefore has to stay alive until the comparison below.
        const InputError* error = std::get_if<InputError>(&result);
        // Ends the test if a plan was returned, before the pointer is dereferenced.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(*error, c.expected.error);
    }
}

TEST(Plan, FeesArePaidAtBorrowingAndAddToTheTotal)
{
    const struct Case {
        const char* name;
        int32_t amountYen;
        // A fixed sum in yen and a rate in millionths of the amount: 30,000,000 x 22,000 /
        // 1,000,000 = 660,000. With the largest amount and 100 % the product is 10 to the 15th
        // power, far beyond 32 bits.
        Fees fees;
        int64_t expected;
    } cases[] = {
        {"2.2 % of 3,000万円", 30'000'000, {0, 22'000}, 660'000},
        {"a sum and a percent", 30'000'000, {55'000, 22'000}, 715'000},
        {"truncated to the yen", 10'000, {0, 12'345}, 123},  // 123.45
        {"the least percent of 1万円", 10'000, {0, 1}, 0},
        {"all of the amount", 30'000'000, {0, 1'000'000}, 30'000'000},
        {"the largest amount, all of it", 1'000'000'000,
         {0, 1'000'000}, 1'000'000'000},
        {"none", 30'000'000, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanOptions options;
        options.fees = c.fees;
        const LoanTerms terms = Terms(c.amountYen, "2", 420, 2025, 1);
        const Plan plan = PlanOf(kEqualPayment, terms, options);
        ASSERT_TRUE(plan.summary.fees.has_value());
        EXPECT_EQ(*plan.summary.fees, c.expected);
        // The fees are added in the total cost and kept out of the total payment, which stays the
        // sum of the rows.
        EXPECT_EQ(plan.summary.totalCost, plan.summary.totalPayment + c.expected);
        // Nothing else changes.
        const Plan without = PlanOf(kEqualPayment, terms);
        ExpectSameRows(plan.rows, without.rows);
        EXPECT_EQ(plan.summary.totalPayment, without.summary.totalPayment);
        // Without fees the summary has no value, whereas fees of 0 yen, as in the last case, are
        // present and 0.
        EXPECT_FALSE(without.summary.fees.has_value());
    }
}

// Banks' published equal-principal schedules, charged a twelfth of the
// yearly interest a month: 2,000万円 at 1 % and 1,000万円 at 3 %, each over
// 240 payments. By days, in January, the first payments would be 100,319 and
// 67,145.
TEST(PlanInterestByTwelfths, PublishedSchedules)
{
    const struct Case {
        const char* name;
        LoanTerms terms;
        // The share and a twelfth of the yearly interest, each truncated: 83,333 + 16,666 = 99,999
        // for the first loan, and 41,666 + 25,000 = 66,666 for the second.
        int32_t first;
        int64_t firstYear;  // 0: not published
        std::size_t index;  // of a further published payment
        int32_t payment;
        int64_t total;
    } cases[] = {
        {"2,000万円 at 1 %", Terms(20'000'000, "1", 240, 2025, 1), 99'999, 1'195'407, 0, 99'999,
         22'008'226},
        {"1,000万円 at 3 %", Terms(10'000'000, "3", 240, 2025, 1), 66'666, 0, 119, 54'270,
         13'012'430},
    };
    PlanOptions byTwelfths;
    byTwelfths.interest = InterestBasis::Twelfths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan = PlanOf(kEqualPrincipal, c.terms, byTwelfths);
        ASSERT_EQ(plan.rows.size(), 240u);
        EXPECT_EQ(plan.rows[0].payment, c.first);
        if (c.firstYear != 0) {
            int64_t firstYear = 0;
            for (std::size_t i = 0; i < 12; ++i) {
                firstYear += plan.rows[i].payment;
            }
            EXPECT_EQ(firstYear, c.firstYear);
        }
        // For the second loan this is the 120th payment: 119 shares of 41,666 leave 5,041,746 yen,
        // a month's interest on that is 12,604, and with the share the payment is 54,270.
        EXPECT_EQ(plan.rows[c.index].payment, c.payment);
        EXPECT_EQ(plan.summary.totalPayment, c.total);
        // The same loan charged by days has to give another total, or the test could pass without
        // the option having any effect.
        EXPECT_NE(PlanOf(kEqualPrincipal, c.terms).summary.totalPayment, c.total);
    }
}

TEST(PlanInterestByTwelfths, EveryMonthIsATwelfthOfTheYearAtTheRateInForce)
{
    // Through a rate change and a reducing prepayment, each payment's
    // interest is Trunc((balance before it x rate) x C).
    PlanOptions options;
    options.interest = InterestBasis::Twelfths;
    options.rateChanges.push_back({{2027, 3}, Rate("2.5")});
    // Reduces and does not shorten, so the payments keep their months and the plan runs on through
    // the rate change of March 2027.
    options.prepayments.push_back({{2026, 6}, 2'000'000, PrepaymentMode::Reduce});
    const LoanTerms terms = Terms(30'000'000, "1.2", 360, 2025, 7);
    const Plan plan = PlanOf(kEqualPrincipal, terms, options);
    int32_t balance = terms.amountYen;
    double rate = terms.annualRate;
    for (const ScheduleRow& row : plan.rows) {
        SCOPED_TRACE(testing::Message() << row.year << "." << row.month);
        // A prepayment row charges no month of interest, so it is not checked, but its balance is
        // still taken over for the next payment.
        if (row.kind != RowKind::Prepayment) {
            // The note carries a rate only in the row where it changes, so the rate in force has
            // to be remembered from row to row.
            rate = row.note.rateChanged ? row.note.annualRate : rate;
            // The order of the multiplications is part of the rule: the result is truncated to the
            // yen, and another order or a division by 12 could round to the other side of a whole
            // yen. The cast drops the fraction.
            EXPECT_EQ(row.interest, static_cast<int32_t>((balance * rate) * kOneTwelfth));
            EXPECT_TRUE(row.sound);
        }
        balance = row.balance;
    }
    // Shows that the loop did meet the rate change; without this check a plan that ignored the
    // change could pass.
    EXPECT_EQ(rate, Rate("2.5"));
}

// 88,981万円 from 2100.10 at 0.05 % with a bonus part once a year, reviewed
// every five years through two steep rises: the unpaid interest of the
// two parts, each within 32 bits, sums beyond them in the later rows.
LoanTerms SteepRiseTerms() { return Terms(889'810'000, "0.05", 420, 2100, 10); }

PlanOptions SteepRise()
{
    // The bonus part is paid in January alone, so it is charged for a whole year at a time and
    // builds up unpaid interest separately from the monthly part.
    PlanOptions options = Bonus(291'510'000, {1});
    options.rateChanges = {{{2103, 8}, Rate("16.8")}, {{2115, 9}, Rate("15.6")}};
    options.review = Review::FiveYear;
    return options;
}

TEST(PlanOverflow, ASumOfThePartsBeyond32BitsMakesTheRowUnsound)
{
    const Plan plan = PlanOf(kEqualPayment, SteepRiseTerms(), SteepRise());
    // Unpaid interest cannot be below 0, so a negative figure shows a sum that went beyond 32
    // bits. Two parts of 1.2 billion, for example, would give 2.4 billion, which reads as
    // -1,894,967,296.
    const auto wrapped = [](const ScheduleRow& row) { return row.unpaidInterest < 0; };
    // Makes sure that this loan does overflow; otherwise the loop below would have nothing to
    // check.
    EXPECT_GT(std::count_if(plan.rows.begin(), plan.rows.end(), wrapped), 0);
    for (const ScheduleRow& row : plan.rows) {
        if (wrapped(row)) {
            // Checked in one direction: a wrapped row has to be unsound, while the other rows are
            // not judged here.
            EXPECT_FALSE(row.sound) << row.year << "." << row.month;
        }
    }
    EXPECT_TRUE(plan.summary.overflowed);
    EXPECT_FALSE(plan.summary.allSound);
    // The same loan without options is sound throughout, so the overflow comes from the options
    // and not from the size of the amount.
    EXPECT_TRUE(PlanOf(kEqualPayment, SteepRiseTerms(), {}).summary.allSound);
}

TEST(PlanOverflow, NoInterestSavedUnlessBothPlansStayedIn32Bits)
{
    PlanOptions steepRise = SteepRise();
    // A small prepayment before the first rise, which leaves the overflow in place but makes the
    // plan one for which a saving would be stated.
    steepRise.prepayments.push_back({{2101, 1}, 10'000, PrepaymentMode::Reduce});
    // 90,000万円 at 0.1 %, then 17 % reviewed every five years: the unpaid
    // interest of the plan without the prepayment grows beyond 32 bits.
    PlanOptions unpaidGrows = Prepay({2030, 1}, 10'000'000, PrepaymentMode::Reduce);
    unpaidGrows.rateChanges.push_back({{2026, 1}, Rate("17")});
    unpaidGrows.review = Review::FiveYear;
    // A bonus part of 50 yen over 50 bonus rows: their interest truncates to
    // 0, which makes them unsound but is a true figure.
    PlanOptions zeroInterest = Bonus(50);
    // Repays part of the monthly loan, so that there is a saving to compute while the bonus rows
    // stay unsound.
    zeroInterest.prepayments.push_back({{2030, 1}, 1'000'000});
    const struct Case {
        const char* name;
        RepaymentMethod method;
        LoanTerms terms;
        PlanOptions options;
        bool overflowed;
        // Can differ from the flag before it: in the second case the prepayment keeps the plan
        // itself within 32 bits, but the plan it is compared with goes beyond them.
        bool overflowedWithoutPrepayments;
    } cases[] = {
        {"the plan overflowed", kEqualPayment, SteepRiseTerms(), steepRise, true, true},
        {"the plan without its prepayment overflowed", kEqualPayment,
         Terms(900'000'000, "0.1", 420, 2025, 1), unpaidGrows, false, true},
        {"rows unsound for a zero interest", kEqualPrincipal, Terms(10'000'000, "2", 300, 2025, 1),
         zeroInterest, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan = PlanOf(c.method, c.terms, c.options);
        PlanOptions withoutPrepayments = c.options;
        withoutPrepayments.prepayments.clear();
        // Computes separately the plan that the saving is measured against, to check the summary's
        // own statement about it.
        const Plan unprepaid = PlanOf(c.method, c.terms, withoutPrepayments);
        EXPECT_TRUE(plan.summary.prepaid);
        EXPECT_EQ(plan.summary.overflowed, c.overflowed);
        EXPECT_EQ(plan.summary.overflowedWithoutPrepayments, c.overflowedWithoutPrepayments);
        EXPECT_EQ(unprepaid.summary.overflowed, c.overflowedWithoutPrepayments);
        // The saving is the difference between the total interest of two plans, so an overflow in
        // either one leaves no true figure, and the summary has to give none.
        if (c.overflowed || c.overflowedWithoutPrepayments) {
            EXPECT_FALSE(plan.summary.interestSaved.has_value());
        } else {
            EXPECT_EQ(plan.summary.interestSaved,
                      unprepaid.summary.totalInterest - plan.summary.totalInterest);
            // The last case proves its point only if it has unsound rows: being unsound does not
            // withhold the saving, an overflow does.
            EXPECT_TRUE(std::any_of(plan.rows.begin(), plan.rows.end(),
                                    [](const ScheduleRow& row) { return !row.sound; }));
        }
    }
}
