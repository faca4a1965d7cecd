// A plan's rows as CSV (RFC 4180): UTF-8 without a byte-order mark, CRLF
// line ends, a header line, then one line per row with amounts in plain yen.
#pragma once

#include <string>

#include "calc/engine/plan.h"

// "period,date,kind,payment,principal,interest,unpaid_interest,balance,sound"
// then, for example, "1,2004-04,monthly,846936,821936,25000,0,9178064,1".
std::string PlanCsv(const Plan& plan);
