// A schedule or plan year by year: what was paid in each calendar year and
// what was owed at its end (年末残高, the figure the housing-loan tax credit
// uses), as a text table, CSV and a member of the plan's JSON object.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/schedule.h"
#include "calc/engine/together.h"

struct YearTotals {
    int32_t year = 0;
    int64_t payment = 0;    // every row of the year, prepayments included
    int64_t principal = 0;
    int64_t interest = 0;
    int64_t balance = 0;    // after the year's last row
};

// One entry per calendar year that has rows, in date order.
std::vector<YearTotals> YearlySummary(const std::vector<ScheduleRow>& rows);

// A calendar year of loans taken together: the combined rows' totals, and
// each loan's payments in the loans' order.
struct CombinedYear {
    YearTotals totals;
    std::array<int64_t, kMostLoansTogether> loanPayments{};
};

// One entry per calendar year that has combined rows, in date order.
std::vector<CombinedYear> CombinedYearlySummary(const std::vector<CombinedRow>& rows);

// The totals of CombinedYearlySummary alone, for the writers of years.
std::vector<YearTotals> CombinedYearTotals(const std::vector<CombinedRow>& rows);

// 年 | 返済額 | 元金 | 利息 | 年末残高, amounts grouped by four digits and
// right-aligned under centred labels; each line ended by lineEnd.
std::string YearlyTable(const std::vector<YearTotals>& years, std::string_view lineEnd);

// "year,payment,principal,interest,balance" and one line per year, plain yen,
// CRLF line ends.
std::string YearlyCsv(const std::vector<YearTotals>& years);

// `"yearly": [{"year": 2025, "payment": ..., "principal": ..., "interest":
// ..., "balance": ...}, ...]`, the member that the plan's JSON object takes
// after its "summary" (PlanJson's extraMembers).
std::string YearlyJsonMember(const std::vector<YearTotals>& years);
