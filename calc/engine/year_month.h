// A month of the calendar, as rows are dated: its order, its month steps,
// its reading from an option's text and every way it is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct YearMonth {
    int32_t year = 0;
    int32_t month = 0;

    friend bool operator==(YearMonth a, YearMonth b) { return a.year == b.year && a.month == b.month; }
    friend bool operator!=(YearMonth a, YearMonth b) { return !(a == b); }
    friend bool operator<(YearMonth a, YearMonth b)
    {
        return a.year != b.year ? a.year < b.year : a.month < b.month;
    }
};

// Whether month is one of the year's twelve.
inline bool IsMonth(int32_t month) { return month >= 1 && month <= 12; }

// Steps to the next month, December to January of the next year.
inline void NextMonth(int32_t& year, int32_t& month)
{
    if (month >= 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

// Months from `from` to `to`, negative when `to` comes first.
inline int64_t MonthsBetween(YearMonth from, YearMonth to)
{
    return (int64_t{to.year} - from.year) * 12 + (int64_t{to.month} - from.month);
}

// "YYYY.M" as the listing shows a date, or "YYYY-MM": a year of one to five
// digits (schedules run past the year 9999 that borrowing may start in) and
// a month of one or two, 1 to 12.
std::optional<YearMonth> ReadYearMonth(std::string_view text);

// "2030.1", as the listing shows a date.
std::string DottedMonth(YearMonth date);

// "2004-04": the year in at least four digits (zero-padded below 1000), the
// month in two.
std::string IsoMonth(YearMonth date);

// "2004年4月", as the summaries show a date.
std::string JapaneseMonth(YearMonth date);
