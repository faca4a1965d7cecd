// The documents a plan is written as, chosen in one place for the command
// line and the page alike, so that a download is what the command line
// writes.
#pragma once

#include <string>

#include <vector>

#include "calc/engine/plan.h"
#include "calc/engine/rise_scenarios.h"
#include "calc/engine/together.h"

// The document a plan is exported as: its plan export (PlanExport) when its
// options make a plan (MakesPlan), else the calculators' own document of
// its rows, byte for byte as they save it, followed by its fee lines
// (CalculatorExport).
std::string ExportDocument(const Plan& plan);

enum class PlanDocument { Listing, Csv, Json, Chart, Export };

// What a listing, CSV or JSON holds: a line per row, a line per calendar
// year, or the mortgage tax credit's years (a listing or CSV of a plan
// given the credit).
enum class PlanDetail { Rows, Yearly, TaxCredit };

// The plan as the document asked: its listing (by rows, the plan listing
// when its options make a plan, else the calculators' listing, an empty
// line and the total lines), CSV or JSON in the detail asked; its chart
// (the balance and the yearly payments, in SVG); or its export document
// (ExportDocument), which the front end converts to code page 932. Every
// text is UTF-8; the detail changes neither the chart nor the export, nor
// the JSON but by years.
std::string PlanDocumentText(const Plan& plan, PlanDocument document,
                             PlanDetail detail = PlanDetail::Rows);

// The rise scenarios as the document asked, picked as a plan's: their
// table side by side (followed by each scenario's yearly table, by years),
// CSV or JSON by scenario or by years, the chart of their payments, or
// their export document of the terms as given. The tax credit's detail is
// the rows' (the table holds the credit's figures).
std::string RiseDocumentText(const RiseRequest& request, const std::vector<RiseScenario>& scenarios,
                             const LoanTerms& terms, PlanDocument document,
                             PlanDetail detail = PlanDetail::Rows);

// Loans taken together as the document asked, picked as a plan's: their
// listing (the loans, the combined rows or years, the summaries), CSV or
// JSON by rows or by years, the chart of the combined balance with each
// loan's share, or the export document (every loan's terms and the combined
// listing), which the front end converts to code page 932. The tax
// credit's detail is the rows' (the summary holds each borrower's credit).
std::string TogetherDocumentText(const Together& together, PlanDocument document,
                                 PlanDetail detail = PlanDetail::Rows);
