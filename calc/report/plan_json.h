// A plan as one JSON object, ended by a newline:
//   {"method": "equal-payment", "rows": [...], "summary": {...}}
// Each row has the CSV's fields under the same names (date "YYYY-MM", kind a
// name, sound true or false); amounts are plain yen.
#pragma once

#include <string>
#include <vector>

#include "calc/engine/plan.h"

// With the tax credit, its member "tax_credit" follows "summary".
// extraMembers are further members of the object, each written whole as
// `"name": value` by another output (the yearly summary's "yearly"), placed
// after those in the order given.
std::string PlanJson(const Plan& plan, const std::vector<std::string>& extraMembers = {});

// The plan's own document, as its command writes it alone or as a loan
// among others: with its finish-by answer when it was asked how much to
// prepay, and by years its "yearly" member.
std::string PlanDocumentJson(const Plan& plan, bool yearly);

// The summary as JSON members without the braces around them:
// "total_payment", "total_interest", "payment_count", "last_date", for a
// plan with prepayments "interest_saved" (null when a figure of the plan or
// of it without its prepayments left 32 bits) and "unused_prepayment", with
// recurring prepayments not made "skipped_prepayments", with fees "fees" and
// "total_cost", and with the tax credit "tax_credit_total" (what it deducts)
// and "net_cost".
std::string SummaryJsonMembers(const PlanSummary& summary);
