// Loans taken together as one JSON object, ended by a newline:
//   {"loans": [{"label": "固定", "borrower": "本人", "method": ..., "rows": [...],
//               "summary": {...}}, ...],
//    "combined": {"rows": [...], "summary": {...}}}
// Each loan is the object its own plan's JSON is, its label and borrower
// first; amounts are plain yen, whatever their size.
#pragma once

#include <string>

#include "calc/engine/together.h"

// A combined row has "period", "date", "kind" ("combined"), "loan_payments"
// (each loan's sum of the month, in the loans' order), "payment",
// "principal", "interest", "balance" and "sound". The combined summary has
// "first_payment", "largest_payment", "total_payment", "total_interest",
// with fees "fees", then "total_cost" and "last_date"; with a credit
// "tax_credits" (each borrower's "borrower", "tax_credit_total",
// "loan_ends": each of the borrower's loans as {"loan": its position from 1,
// "ends": why it counts for nothing from a year on, or null}, and
// "tax_credit" as a plan's) and "net_cost". By years, each loan has its
// "yearly" member and so has "combined".
std::string TogetherJson(const Together& together, bool yearly);
