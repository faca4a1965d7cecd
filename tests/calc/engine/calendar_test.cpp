/*
 * Checks the days that BuildCalendar gives each month and year in its two period modes. Monthly
 * calendars are compared with the leap-year rule and with their own sums over the years 1 to 9999,
 * yearly ones with the length of the whole year.
 */
#include "calc/engine/calendar.h"

#include <gtest/gtest.h>

TEST(BuildCalendar, FebruaryAndYearFollowTheGregorianRule)
{
    const struct Case {
        int32_t year;
        int32_t february;
        int32_t daysInYear;
    } cases[] = {{2004, 29, 366}, {1900, 28, 365}, {2000, 29, 366}, {2005, 28, 365},
                 {1, 28, 365},    {4, 29, 366},    {9999, 28, 365}, {9996, 29, 366}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const RepaymentCalendar calendar = BuildCalendar(c.year, PeriodMode::Monthly);
        EXPECT_EQ(calendar.leapYear, c.daysInYear == 366);
        EXPECT_EQ(calendar.DaysIn(2), c.february);
        EXPECT_EQ(calendar.daysInYear, c.daysInYear);
        // February's 0 only keeps the other months in place; the loop skips it.
        const int32_t others[] = {31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        for (int month = 1; month <= 12; ++month) {
            if (month != 2) {
                EXPECT_EQ(calendar.DaysIn(month), others[month - 1]) << "month " << month;
            }
        }
    }
}

TEST(BuildCalendar, EveryFourHundredYearsHold97LeapYearsAndAllMonthsAddUp)
{
    int leapYears = 0;
    for (int32_t year = 1; year <= 9999; ++year) {
        const RepaymentCalendar calendar = BuildCalendar(year, PeriodMode::Monthly);
        int32_t days = 0;
        for (int month = 1; month <= 12; ++month) {
            days += calendar.DaysIn(month);
        }
        ASSERT_EQ(days, calendar.daysInYear) << year;
        // These 400 years hold 100 multiples of four, less 1700, 1800 and 1900, which leaves 97.
        if (year >= 1601 && year <= 2000) {
            leapYears += calendar.leapYear ? 1 : 0;
        }
    }
    EXPECT_EQ(leapYears, 97);
}

TEST(BuildCalendar, YearlyPeriodsCountTheWholeStartYear)
{
    for (const int32_t year : {2004, 2005}) {
        SCOPED_TRACE(year);
        const RepaymentCalendar calendar = BuildCalendar(year, PeriodMode::Yearly);
        const int32_t expected = year == 2004 ? 366 : 365;
        EXPECT_EQ(calendar.daysInYear, expected);
        for (int month = 1; month <= 12; ++month) {
            EXPECT_EQ(calendar.DaysIn(month), expected);
        }
    }
}

// Uses the yearly mode because its valid months hold 365 or 366 days, so a 0 can only mean that
// the month was refused. INT32_MIN is included since taking one from it before the range check
// would overflow.
TEST(BuildCalendar, MonthsOutsideTheYearCountNoDays)
{
    const RepaymentCalendar calendar = BuildCalendar(2004, PeriodMode::Yearly);
    for (const int32_t month : {INT32_MIN, -1, 0, 13, INT32_MAX}) {
        EXPECT_EQ(calendar.DaysIn(month), 0) << month;
    }
}
