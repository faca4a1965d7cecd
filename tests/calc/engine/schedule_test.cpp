/*
 * Checks the plain schedules, without options, against worked figures for equal payment and equal
 * principal. Each test builds loan terms, draws the rows from a Schedule until it is done, and
 * compares chosen rows, the 64-bit total and the sound flag. Further tests push rates and amounts
 * past the range of a double or of 32 bits, where figures may wrap but the row must then be marked
 * unsound. The instalment is also compared with a second calculation in WideDouble. Expected
 * figures are truncated yen, so a change in the order of floating-point steps can fail a test by a
 * single yen.
 */
#include "calc/engine/schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/engine/wide_double.h"
#include "calc/engine/yen.h"
#include "plan_fixtures.h"

namespace {

// Draws a schedule to its end. Total is read after the last Next, so it can be compared with the
// sum over all rows; callers that do not need it pass no pointer.
std::vector<ScheduleRow> Rows(RepaymentMethod method, const LoanTerms& terms, int64_t* total = nullptr)
{
    Schedule schedule(method, terms);
    std::vector<ScheduleRow> rows;
    while (!schedule.Done()) {
        rows.push_back(schedule.Next());
    }
    if (total != nullptr) {
        *total = schedule.Total();
    }
    return rows;
}

std::vector<ScheduleRow> EqualPaymentRows(const LoanTerms& terms, int64_t* total = nullptr)
{
    return Rows(RepaymentMethod::EqualPayment, terms, total);
}

std::vector<ScheduleRow> EqualPrincipalRows(const LoanTerms& terms, int64_t* total = nullptr)
{
    return Rows(RepaymentMethod::EqualPrincipal, terms, total);
}

// Calls Annuity directly and drops its range flag, so a test can look at the instalment apart from
// the rows built on it.
int32_t Instalment(const LoanTerms& terms)
{
    return Annuity(terms.amountYen, terms.annualRate * 0.08333333333333333, terms.paymentCount)
        .value;
}

// The index counts from 0, so the last of 12 rows is 11. The figures are 32-bit because wrapped
// values are expected as they are shown.
struct ExpectedRow {
    std::size_t index;
    int32_t year, month, payment, principal, interest, balance;
    bool sound;
};

void ExpectRows(const std::vector<ScheduleRow>& rows, const std::vector<ExpectedRow>& expected)
{
    for (const ExpectedRow& e : expected) {
        SCOPED_TRACE(testing::Message() << "row " << e.index);
        // Stops before an index past the end is read. A failure here leaves this helper only, and
        // the calling test goes on.
        ASSERT_LT(e.index, rows.size());
        const ScheduleRow& row = rows[e.index];
        EXPECT_EQ(row.year, e.year);
        EXPECT_EQ(row.month, e.month);
        EXPECT_EQ(row.payment, e.payment);
        EXPECT_EQ(row.principal, e.principal);
        EXPECT_EQ(row.interest, e.interest);
        EXPECT_EQ(row.balance, e.balance);
        EXPECT_EQ(row.sound, e.sound);
    }
}

// Adds in 64 bits, since the long loans here pay back more than 2^31 yen.
int64_t SumOfPayments(const std::vector<ScheduleRow>& rows)
{
    int64_t sum = 0;
    for (const ScheduleRow& row : rows) {
        sum += row.payment;
    }
    return sum;
}

}  // namespace

TEST(EqualPaymentSchedule, WorkedExamples)
{
    // A total of -1 means that no figure is given for it. In the first case the interest is
    // 300,000 / 12 = 25,000, the principal 846,936 - 25,000 = 821,936 and the balance 9,178,064.
    // The last row clears what is left, here 7 yen more than the instalment, so the total is 11 x
    // 846,936 + 846,943 = 10,163,239.
    const struct Case {
        const char* name;
        LoanTerms terms;
        int32_t instalment;
        int64_t total;
        std::vector<ExpectedRow> rows;
        bool allSound;
    } cases[] = {
        {"10,000,000 at 3% over 12 from 2004/4", Terms(10'000'000, 0.03, 12, 2004, 4), 846936,
         10'163'239,
         {{0, 2004, 4, 846936, 821936, 25000, 9178064, true},
          {1, 2004, 5, 846936, 823991, 22945, 8354073, true},
          {8, 2004, 12, 846936, 838520, 8416, 2528165, true},
          {9, 2005, 1, 846936, 840616, 6320, 1687549, true},
          {11, 2005, 3, 846943, 844831, 2112, 0, true}},
         true},
        {"1,000,000 at 2.5% over 24 from 2004/11", Terms(1'000'000, 0.025, 24, 2004, 11), 42760,
         1'026'237,
         {{0, 2004, 11, 42760, 40677, 2083, 959323, true},
          {23, 2006, 10, 42757, 42669, 88, 0, true}},
         true},
        {"15,530,000 at 2% over 180 from 2004/1", Terms(15'530'000, 0.02, 180, 2004, 1), 99936,
         -1,
         {{0, 2004, 1, 99936, 74053, 25883, 15455947, true},
          {179, 2018, 12, 100024, 99858, 166, 0, true}},
         true},
        // A lender's published example: the last principal exceeds the
        // instalment by the truncations of twenty years, and that is sound.
        {"10,000,000 at 1.35% over 240 from 2025/1", Terms(10'000'000, 0.0135, 240, 2025, 1),
         47567, 11'416'164,
         {{239, 2044, 12, 47651, 47598, 53, 0, true}},
         true},
        {"10,000 at 1% over 12: the last interest truncates to 0",
         Terms(10'000, 0.01, 12, 2004, 1), 837, 10'048,
         {{11, 2004, 12, 841, 841, 0, 0, false}},
         false},
        {"one payment settles amount and interest", Terms(10'000, 0.01, 1, 2004, 1), 10008, 10'008,
         {{0, 2004, 1, 10008, 10000, 8, 0, true}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Instalment(c.terms), c.instalment);
        int64_t total = 0;
        const std::vector<ScheduleRow> rows = EqualPaymentRows(c.terms, &total);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.terms.paymentCount));
        ExpectRows(rows, c.rows);
        if (c.total >= 0) {
            EXPECT_EQ(total, c.total);
        }
        EXPECT_EQ(total, SumOfPayments(rows));
        // Where allSound is false, the flag is checked on the listed rows alone. A last interest
        // that truncates to 0, such as 841 x 0.01 / 12 = 0.7, makes its row unsound.
        if (c.allSound) {
            for (const ScheduleRow& row : rows) {
                EXPECT_TRUE(row.sound) << row.year << "." << row.month;
            }
        }
    }
}

TEST(EqualPaymentSchedule, InterestIsChargedOnTheAnnualRateBeforeTheTwelfth)
{
    // balance x (rate x 1/12) would give 24,999 and a total one yen lower.
    int64_t total = 0;
    const std::vector<ScheduleRow> rows =
        EqualPaymentRows(Terms(10'000'000, 0.03, 12, 2004, 4), &total);
    EXPECT_EQ(rows[0].interest, 25000);
    EXPECT_EQ(total, 10'163'239);
}

TEST(EqualPaymentSchedule, MonthsRollOverIntoTheNextYear)
{
    // Starting in December 999 makes the very second row cross a year, and 14 rows cross a second
    // one: index 1 is January 1000 and index 13 January 1001.
    const std::vector<ScheduleRow> rows = EqualPaymentRows(Terms(1'000'000, 0.03, 14, 999, 12));
    EXPECT_EQ(rows[0].year, 999);
    EXPECT_EQ(rows[0].month, 12);
    EXPECT_EQ(rows[1].year, 1000);
    EXPECT_EQ(rows[1].month, 1);
    EXPECT_EQ(rows[13].year, 1001);
    EXPECT_EQ(rows[13].month, 1);
}

TEST(EqualPaymentSchedule, TotalsBeyond2To31AreSummedTruthfully)
{
    // A -1 leaves that figure unchecked. The second total, 5,034,631,834, less 2^32 is the
    // 739,664,538 named below.
    const struct Case {
        double rate;
        int32_t count;
        int32_t instalment;
        int64_t total;
    } cases[] = {
        // Summed in 32 bits these would wrap to -254,627,830 and 739,664,538.
        {0.10, 1000, 8'335'407, -1},
        {0.10, 600, -1, 5'034'631'834},
        {0.06, 420, 5'701'897, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " over " << c.count);
        const LoanTerms terms = Terms(1'000'000'000, c.rate, c.count, 2004, 1);
        if (c.instalment >= 0) {
            EXPECT_EQ(Instalment(terms), c.instalment);
        }
        int64_t total = 0;
        const std::vector<ScheduleRow> rows = EqualPaymentRows(terms, &total);
        EXPECT_GT(total, INT32_MAX);
        EXPECT_EQ(total, SumOfPayments(rows));
        if (c.total >= 0) {
            EXPECT_EQ(total, c.total);
        }
        if (c.rate == 0.10 && c.count == 1000) {
            // Shows that this total really would wrap. The cast to unsigned keeps the low 32 bits,
            // and -254,627,830 + 2 x 2^32 = 8,335,306,762, close to 1000 payments of 8,335,407.
            EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(total)), -254'627'830);
        }
    }
}

TEST(EqualPaymentSchedule, ExtremeRatesKeepAFiniteInstalment)
{
    // (1 + 12.4 / 12)^1000 is far beyond a double; the quotient is not.
    EXPECT_EQ(Instalment(Terms(10'000, 12.4, 1000, 2004, 1)), 10333);
    // At such rates the instalment is practically one month's interest, because q^n / (q^n - 1) is
    // almost 1: 1,000,000 x 100 / 12 = 8,333,333.3.
    EXPECT_EQ(Instalment(Terms(1'000'000, 100.0, 1000, 2004, 1)), 8'333'333);
}

// The annuity formula worked throughout with the wide exponent, each product
// in the order written.
int32_t WideInstalment(const LoanTerms& terms)
{
    // Gives amount x r x q^n / (q^n - 1) with q = 1 + r, the figure that the engine's quicker path
    // must reproduce to the yen.
    const double r = terms.annualRate * 0.08333333333333333;
    const WideDouble q(1.0 + r);
    WideDouble numerator = WideDouble(r) * (WideDouble(terms.amountYen) * q);
    WideDouble power = q;
    // Starts at 1 because the numerator and the power already hold one factor q; for a single
    // payment the loop does not run.
    for (int32_t i = 1; i < terms.paymentCount; ++i) {
        numerator = numerator * q;
        power = power * q;
    }
    return TruncateToYen((numerator / power.MinusOne()).ToDouble()).value;
}

TEST(EqualPaymentSchedule, PlainDoublesServeOnlyWhereTheyMatchTheWideExponent)
{
    // Rates either side of where the numerator, then the power, leave the
    // double range over 1000 and over 120 payments, and rates so small that
    // one plus the monthly rate rounds to one.
    std::vector<double> rates = {0.0, 1e-310, 1e-300, 1e-17, 1e-16, 1e-15, 0.03, 1.0};
    // Over 1000 payments q^n runs from about 10^292 at 11.5 to about 10^315 at 12.8, passing the
    // largest double, about 1.8 x 10^308, on the way.
    for (double rate = 11.5; rate < 12.8; rate += 0.01) {
        rates.push_back(rate);
    }
    // The same crossing for 120 payments: q is about 284 at 3400 and 376 at 4500, so q^120 goes
    // from about 10^294 to 10^309.
    for (double rate = 3400.0; rate < 4500.0; rate += 5.0) {
        rates.push_back(rate);
    }
    for (const int32_t amount : {1, 10'000, 1'000'000'000}) {
        for (const int32_t count : {1, 120, 1000}) {
            for (const double rate : rates) {
                const LoanTerms terms = Terms(amount, rate, count, 2004, 1);
                // ASSERT stops at the first mismatch, since over three thousand combinations are
                // tried and one wrong switch of method would fail many of them.
                ASSERT_EQ(Instalment(terms), WideInstalment(terms))
                    << amount << " at " << rate << " over " << count;
            }
        }
    }
}

TEST(EqualPaymentSchedule, AnInfiniteRateMakesEveryRowUnsound)
{
    const std::vector<ScheduleRow> rows = EqualPaymentRows(Terms(10'000'000, INFINITY, 12, 2004, 1));
    // The schedule still has to end after its 12 rows, although no figure in it means anything.
    ASSERT_EQ(rows.size(), 12u);
    for (const ScheduleRow& row : rows) {
        EXPECT_EQ(row.interest, 0);
        EXPECT_FALSE(row.sound);
    }
}

TEST(EqualPaymentSchedule, ValuesThatLeftThe32BitRangeMakeTheRowUnsound)
{
    // 1,000,000,000 yen at 5195 % in one payment: the instalment (5.33e9)
    // and the interest (4.33e9) both wrap to plausible positive figures,
    // which are still shown as computed.
    const std::vector<ScheduleRow> rows = EqualPaymentRows(Terms(1'000'000'000, 51.95, 1, 2004, 1));
    // The interest is 51,950,000,000 / 12 = 4,329,166,666, and less 2^32 that is 34,199,370. The
    // payment of 5,329,166,666 wraps in the same way to 1,034,199,370. The principal and the
    // balance are right, so the sound flag is the only sign that something is wrong.
    ExpectRows(rows, {{0, 2004, 1, 1'034'199'370, 1'000'000'000, 34'199'370, 0, false}});

    // An instalment out of range spoils every row, even one whose own
    // figures stayed in range.
    for (const ScheduleRow& row : EqualPaymentRows(Terms(1'000'000'000, 51.95, 3, 2004, 1))) {
        EXPECT_FALSE(row.sound);
    }
}

TEST(EqualPrincipalSchedule, WorkedExamples)
{
    // Monthly interest goes by days: 10,000,000 at 3 % for January 2004 is 300,000 / 366 x 31 =
    // 25,409, and for January 2005 it is 300,000 / 365 x 31 = 25,479. The yearly case expects
    // 239,999 on 8,000,000, where exact arithmetic gives 240,000; such figures pin the
    // floating-point result and must not be rounded up.
    const struct Case {
        const char* name;
        LoanTerms terms;
        int64_t total;
        std::vector<ExpectedRow> rows;
        bool allSound;
    } cases[] = {
        {"12 monthly from 2004/1, a leap year", Terms(10'000'000, 0.03, 12, 2004, 1), 10'162'151,
         {{0, 2004, 1, 858742, 833333, 25409, 9166667, true},
          {1, 2004, 2, 855122, 833333, 21789, 8333334, true},
          {11, 2004, 12, 835454, 833337, 2117, 0, true}},
         true},
        {"12 monthly from 2005/1", Terms(10'000'000, 0.03, 12, 2005, 1), 10'161'843,
         {{0, 2005, 1, 858812, 833333, 25479, 9166667, true},
          {1, 2005, 2, 854428, 833333, 21095, 8333334, true},
          {11, 2005, 12, 835460, 833337, 2123, 0, true}},
         true},
        {"5 yearly from 2005/4", Terms(10'000'000, 0.03, 5, 2005, 4, PeriodMode::Yearly),
         10'899'997,
         {{0, 2005, 4, 2300000, 2000000, 300000, 8000000, true},
          {1, 2006, 4, 2239999, 2000000, 239999, 6000000, true},
          {2, 2007, 4, 2180000, 2000000, 180000, 4000000, true},
          {3, 2008, 4, 2119999, 2000000, 119999, 2000000, true},
          {4, 2009, 4, 2059999, 2000000, 59999, 0, true}},
         true},
        {"10,000 at 1%: the last interest truncates to 0", Terms(10'000, 0.01, 12, 2005, 1),
         10'049,
         {{11, 2005, 12, 837, 837, 0, 0, false}},
         false},
        {"the remainder is paid in the last period", Terms(1'000'000, 0.02, 120, 2005, 4),
         -1,
         {{0, 2005, 4, 9976, 8333, 1643, 991667, true},
          {1, 2005, 5, 10017, 8333, 1684, 983334, true}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t total = 0;
        const std::vector<ScheduleRow> rows = EqualPrincipalRows(c.terms, &total);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.terms.paymentCount));
        ExpectRows(rows, c.rows);
        if (c.total >= 0) {
            EXPECT_EQ(total, c.total);
        }
        EXPECT_EQ(total, SumOfPayments(rows));
        // Every row lists the share; what the rows repay adds up to the amount.
        int64_t repaid = 0;
        for (const ScheduleRow& row : rows) {
            // The listed principal stays at the share even in the last row, whose real principal
            // also holds the remainder. The sum below therefore has to use principal.
            EXPECT_EQ(row.listedPrincipal, rows[0].principal) << row.year << "." << row.month;
            repaid += row.principal;
        }
        EXPECT_EQ(repaid, c.terms.amountYen);
        if (c.allSound) {
            for (const ScheduleRow& row : rows) {
                EXPECT_TRUE(row.sound) << row.year << "." << row.month;
            }
        }
    }
}

TEST(EqualPrincipalSchedule, TheShareIsTheIntegerQuotient)
{
    EXPECT_EQ(EqualPrincipalRows(Terms(10'000'000, 0.03, 12, 2004, 1))[0].principal, 833333);
    EXPECT_EQ(EqualPrincipalRows(Terms(10'000, 0.01, 12, 2005, 1))[0].principal, 833);
    // The last row repays the rest of the balance, but the calculators list
    // the share as its principal.
    const std::vector<ScheduleRow> rows = EqualPrincipalRows(Terms(10'000, 0.1, 3, 2005, 1));
    EXPECT_EQ(rows[2].listedPrincipal, 3333);
    EXPECT_EQ(rows[2].principal, 3334);
    // The payment is built on the 3,334 really repaid, not on the listed 3,333; otherwise 1 yen of
    // the loan would never be paid.
    EXPECT_EQ(rows[2].payment - rows[2].interest, 3334);
}

TEST(EqualPrincipalSchedule, AnInterestThatLeftThe32BitRangeMakesTheRowUnsound)
{
    // 429.5 % a year on 1,000,000,000 yen is 4,295,000,000 yen of interest,
    // which wraps to 32,704 yen: a plausible row that must not pass as sound.
    const std::vector<ScheduleRow> rows =
        EqualPrincipalRows(Terms(1'000'000'000, 4.295, 10, 2005, 4, PeriodMode::Yearly));
    // The share of 100,000,000 is repaid whatever the interest does, so the balance stays right.
    // By row 6 it is 400,000,000, whose interest of 1,718,000,000 fits below 2^31 again, and that
    // row is sound.
    ExpectRows(rows, {{0, 2005, 4, 100'032'704, 100'000'000, 32'704, 900'000'000, false}});
    // Later interests that stay within range are judged as usual.
    ExpectRows(rows, {{6, 2011, 4, 1'818'000'000, 100'000'000, 1'718'000'000, 300'000'000, true}});
}
