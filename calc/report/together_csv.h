// Loans taken together as CSV (RFC 4180: UTF-8 without a byte-order mark,
// CRLF line ends), in one header led by a column "loan": every loan's lines
// as its own CSV writes them, led by its label, then the combined lines led
// by "combined".
#pragma once

#include <string>

#include "calc/engine/together.h"

// "loan,period,date,kind,payment,principal,interest,unpaid_interest,balance,sound";
// each loan's rows as PlanCsv writes them, then one line per combined row
// of kind "combined", its unpaid interest empty (the loans carry it apart):
// "combined,1,2025-04,combined,84800,59800,25000,,29940200,1".
std::string TogetherCsv(const Together& together);

// "loan,year,payment,principal,interest,balance": each loan's years as
// YearlyCsv writes them, then the combined years.
std::string TogetherYearlyCsv(const Together& together);

// A text as one CSV field: as it is, or between double quotes, each double
// quote doubled, when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
