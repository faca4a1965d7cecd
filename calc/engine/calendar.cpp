/*
 * Fills a day table from the start year's leap rule alone, then in yearly mode overwrites all
 * twelve months with the year's length.
 */
#include "calc/engine/calendar.h"

bool IsLeapYear(int32_t year)
{
    // 1900 is no leap year (divisible by 100, not by 400); 2000 is one.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

RepaymentCalendar BuildCalendar(int32_t startYear, PeriodMode periodMode)
{
    RepaymentCalendar calendar;
    calendar.leapYear = IsLeapYear(startYear);
    calendar.daysInYear = calendar.leapYear ? 366 : 365;
    calendar.daysInMonth = {0, 31, calendar.leapYear ? 29 : 28, 31, 30, 31, 30,
                            31, 31, 30, 31, 30, 31};
    if (periodMode == PeriodMode::Yearly) {
        // A yearly period is charged the days of the whole start year.
        for (int month = 1; month <= 12; ++month) {
            calendar.daysInMonth[month] = calendar.daysInYear;
        }
    }
    return calendar;
}
