/*
 * Picks the writer for a plan, a set of rise scenarios or loans taken together, and returns the
 * text it makes. The functions that take a document switch on it first, then let the detail choose
 * the variant of a listing, CSV or JSON. The chart and export branches pass no detail on. No state
 * is kept between calls.
 */
#include "calc/report/documents.h"

#include "calc/report/finish_by_answer.h"

#include "calc/report/calculator_listing.h"
#include "calc/report/chart_svg.h"
#include "calc/report/plan_csv.h"
#include "calc/report/plan_json.h"
#include "calc/report/plan_listing.h"
#include "calc/report/rise_table.h"
#include "calc/report/summary_lines.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/together_csv.h"
#include "calc/report/together_json.h"
#include "calc/report/together_listing.h"
#include "calc/report/yearly_summary.h"

namespace {

// The calculators' listing as the calculator shows it: the lines, an empty
// line and the total, then the fees.
std::string CalculatorOutput(const Plan& plan)
{
    std::string output = CalculatorListing(plan, "\n") + "\n";
    for (const std::string& line : TotalLines(plan)) {
        output += line + "\n";
    }
    return output;
}

}  // namespace

std::string ExportDocument(const Plan& plan)
{
    return MakesPlan(plan.options) ? PlanExport(plan) : CalculatorExport(plan);
}

std::string PlanDocumentText(const Plan& plan, PlanDocument document, PlanDetail detail)
{
    // When both flags are false the detail is Rows.
    const bool yearly = detail == PlanDetail::Yearly;
    const bool taxCredit = detail == PlanDetail::TaxCredit;
    switch (document) {
    // The yearly and tax credit tables win over the choice between the plan listing and the
    // calculators' one. A finish-by answer is enough for the plan listing, even when the options
    // alone make no plan.
    case PlanDocument::Listing:
        // A finish-by answer comes first, then the plan made with it.
        return (plan.finishBy ? FinishByLine(*plan.finishBy) + "\n\n" : "") +
               (yearly                    ? YearlyTable(YearlySummary(plan.rows), "\n")
                : taxCredit               ? TaxCreditTable(plan, "\n")
                : MakesPlan(plan.options) || plan.finishBy ? PlanListing(plan, "\n")
                                          : CalculatorOutput(plan));
    case PlanDocument::Csv:
        // The TaxCredit detail needs a plan that holds a credit, since the optional is
        // dereferenced here.
        return yearly      ? YearlyCsv(YearlySummary(plan.rows))
               : taxCredit ? TaxCreditCsv(*plan.taxCredit)
                           : PlanCsv(plan);
    case PlanDocument::Json:
        // Only the yearly flag goes on, so TaxCredit gives the same JSON as Rows.
        return PlanDocumentJson(plan, yearly);
    case PlanDocument::Chart:
        return PlanChartSvg(plan, PlanChartTitle(plan));
    case PlanDocument::Export:
        return ExportDocument(plan);
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return {};
}

std::string RiseDocumentText(const RiseRequest& request, const std::vector<RiseScenario>& scenarios,
                             const LoanTerms& terms, PlanDocument document, PlanDetail detail)
{
    const bool yearly = detail == PlanDetail::Yearly;
    switch (document) {
    case PlanDocument::Listing: {
        // front() needs at least one scenario, so an empty list falls back to Review::Each. The
        // table takes a single review setting, the first scenario's.
        const Review review = scenarios.empty() ? Review::Each : scenarios.front().plan.options.review;
        return RiseTable(scenarios, review, "\n") +
               (yearly ? RiseYearlyTables(scenarios, "\n") : std::string());
    }
    case PlanDocument::Csv:
        return yearly ? RiseYearlyCsv(scenarios) : RiseCsv(scenarios);
    case PlanDocument::Json:
        return RiseJson(request, scenarios, yearly);
    case PlanDocument::Chart:
        return RiseChartSvg(request, scenarios);
    case PlanDocument::Export:
        // The terms are used for this document alone; the other cases work from the request and
        // the scenarios.
        return RiseExport(request, scenarios, terms);
    }
    return {};
}

std::string TogetherDocumentText(const Together& together, PlanDocument document,
                                 PlanDetail detail)
{
    // Only Yearly is tested, so TaxCredit falls in with Rows.
    const bool yearly = detail == PlanDetail::Yearly;
    switch (document) {
    case PlanDocument::Listing:
        return yearly ? TogetherYearlyListing(together, "\n") : TogetherListing(together, "\n");
    case PlanDocument::Csv:
        return yearly ? TogetherYearlyCsv(together) : TogetherCsv(together);
    case PlanDocument::Json:
        return TogetherJson(together, yearly);
    case PlanDocument::Chart:
        return TogetherChartSvg(together, TogetherChartTitle(together));
    case PlanDocument::Export:
        return TogetherExport(together);
    }
    return {};
}
