/*
 * Holds the wording that a plan's outputs share: dates, names for enumeration values and the
 * summary's JSON members, whose last date is written by IsoMonth.
 */
#include "calc/plan_fields.h"

#include "calc/text_format.h"

std::string IsoMonth(int32_t year, int32_t month)
{
    std::string text = std::to_string(year);
    // Year 987 becomes "0987", so the texts sort in date order up to year 9999.
    if (text.size() < 4) {
        text.insert(0, 4 - text.size(), '0');
    }
    text += month < 10 ? "-0" : "-";
    text += std::to_string(month);
    return text;
}

std::string JapaneseMonth(int32_t year, int32_t month)
{
    std::string text;
    AppendFormatted(text, "%d年%d月", {int64_t{year}, int64_t{month}});
    return text;
}

const char* RowKindName(RowKind kind)
{
    switch (kind) {
    case RowKind::Monthly:
        return "monthly";
    case RowKind::Bonus:
        return "bonus";
    case RowKind::Prepayment:
        return "prepayment";
    }
    // Reached only by a value outside the enumeration. Without a default case, a compiler can warn
    // when a new kind is not handled above.
    return "monthly";
}

const char* MethodName(RepaymentMethod method)
{
    return method == RepaymentMethod::EqualPrincipal ? "equal-principal" : "equal-payment";
}

std::string SummaryJsonMembers(const PlanSummary& summary)
{
    std::string members;
    AppendFormatted(members,
                    "\"total_payment\": %d, \"total_interest\": %d, \"payment_count\": %d, "
                    "\"last_date\": \"%s\"",
                    {summary.totalPayment, summary.totalInterest, int64_t{summary.paymentCount},
                     IsoMonth(summary.lastDate.year, summary.lastDate.month)});
    // Tests presence, not amount: a saving of 0 still prints both members. The leading comma
    // continues the list begun above.
    if (summary.interestSaved) {
        AppendFormatted(members, ", \"interest_saved\": %d, \"unused_prepayment\": %d",
                        {*summary.interestSaved, summary.unusedPrepayment});
    }
    return members;
}
