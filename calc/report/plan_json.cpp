/*
 * Writes a plan as JSON by appending text piece by piece, with no JSON library to check commas or
 * quotes. PlanDocumentJson gathers the optional members as finished texts and hands them to
 * PlanJson, which writes the method, the rows and the summary, then the tax credit and those
 * members. Each optional piece brings its own leading comma, so it can be left out without
 * breaking the object.
 */
#include "calc/report/plan_json.h"

#include "calc/report/finish_by_answer.h"
#include "calc/report/output_names.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"
#include "calc/report/yearly_summary.h"

std::string PlanDocumentJson(const Plan& plan, bool yearly)
{
    // The order of the pushes is the order in the document: the finish-by answer comes before
    // "yearly".
    std::vector<std::string> members;
    if (plan.finishBy) {
        members.push_back(FinishByJsonMember(*plan.finishBy));
    }
    if (yearly) {
        members.push_back(YearlyJsonMember(YearlySummary(plan.rows)));
    }
    return PlanJson(plan, members);
}

std::string PlanJson(const Plan& plan, const std::vector<std::string>& extraMembers)
{
    std::string json;
    AppendFormatted(json, "{\n  \"method\": \"%s\",\n  \"rows\": [", {MethodName(plan.method)});
    // Written before each row, not after, so no comma trails the last one; a plan without rows
    // still gives a valid empty array.
    const char* separator = "\n";
    for (const ScheduleRow& row : plan.rows) {
        json += separator;
        separator = ",\n";
        // The last %s has no quotes around it, so sound comes out as a JSON boolean and not a
        // string.
        AppendFormatted(json,
                        "    {\"period\": %d, \"date\": \"%s\", \"kind\": \"%s\", \"payment\": %d, "
                        "\"principal\": %d, \"interest\": %d, \"unpaid_interest\": %d, "
                        "\"balance\": %d, \"sound\": %s}",
                        {int64_t{row.period}, IsoMonth({row.year, row.month}), RowKindName(row.kind),
                         int64_t{row.payment}, int64_t{row.principal}, int64_t{row.interest},
                         int64_t{row.unpaidInterest}, int64_t{row.balance},
                         row.sound ? "true" : "false"});
    }
    json += "\n  ],\n  \"summary\": {";
    json += SummaryJsonMembers(plan.summary);
    json += "}";
    if (plan.taxCredit) {
        json += ",\n  ";
        json += TaxCreditJsonMember(*plan.taxCredit);
    }
    for (const std::string& member : extraMembers) {
        json += ",\n  ";
        json += member;
    }
    json += "\n}\n";
    return json;
}

std::string SummaryJsonMembers(const PlanSummary& summary)
{
    std::string members;
    // These four are written for every plan, which lets each later member start with a comma.
    AppendFormatted(members,
                    "\"total_payment\": %d, \"total_interest\": %d, \"payment_count\": %d, "
                    "\"last_date\": \"%s\"",
                    {summary.totalPayment, summary.totalInterest, int64_t{summary.paymentCount},
                     IsoMonth(summary.lastDate)});
    // Tests whether there is a figure, not its size: a saving of 0 is written as 0, and a plan
    // without prepayments gets no member.
    if (summary.interestSaved) {
        AppendFormatted(members, ", \"interest_saved\": %d", {*summary.interestSaved});
    } else if (summary.prepaid) {
        members += ", \"interest_saved\": null";  // a figure of a plan left 32 bits
    }
    if (summary.prepaid) {
        AppendFormatted(members, ", \"unused_prepayment\": %d", {summary.unusedPrepayment});
    }
    // A count of 0 is left out, so a reader must take a missing member as none skipped.
    if (summary.skippedPrepayments > 0) {
        AppendFormatted(members, ", \"skipped_prepayments\": %d",
                        {int64_t{summary.skippedPrepayments}});
    }
    if (summary.fees) {
        AppendFormatted(members, ", \"fees\": %d, \"total_cost\": %d",
                        {*summary.fees, summary.totalCost});
    }
    if (summary.taxCredit) {
        AppendFormatted(members, ", \"tax_credit_total\": %d, \"net_cost\": %d",
                        {*summary.taxCredit, summary.netCost});
    }
    return members;
}
