// Day counts for the equal-principal method's interest, taken from the start
// year alone.
#pragma once

#include <array>
#include <cstdint>

#include "calc/engine/loan_terms.h"

struct RepaymentCalendar {
    bool leapYear = false;
    std::array<int32_t, 13> daysInMonth{};  // index 1..12; 0 is unused
    int32_t daysInYear = 365;

    // Days charged for a period in the given month; 0 outside 1..12.
    int32_t DaysIn(int32_t month) const
    {
        return month >= 1 && month <= 12 ? daysInMonth[month] : 0;
    }
};

bool IsLeapYear(int32_t year);

// In yearly mode every month counts the whole start year's days.
RepaymentCalendar BuildCalendar(int32_t startYear, PeriodMode periodMode);
