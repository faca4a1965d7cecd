// Rise scenarios side by side, as the comparison of the two methods lists
// them: one column per scenario headed by its rise ("+0%", "+0.5%", or a
// staircase's "+0.25%×8回"), as text, CSV, JSON and the export document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/rise_scenarios.h"
#include "calc/report/scenarios.h"  // ScenarioRow
#include "calc/report/yearly_summary.h"

// One scenario's figures. Payments are the rows that are not prepayments.
struct RiseFigures {
    std::string heading;
    int32_t firstPayment = 0;
    int32_t largestPayment = 0;
    YearMonth largestPaymentDate;  // the first row that pays it
    int32_t largestUnpaidInterest = 0;
    int32_t lastPayment = 0;
    PlanSummary summary;
};

// "+0.5%", or a staircase's step and the steps that applied: "+0.25%×8回".
std::string RiseHeading(const RiseScenario& scenario);

RiseFigures RiseFiguresOf(const RiseScenario& scenario);

// 初回返済額, 最大返済額, 最大返済年月, 総返済額, うち利息, with the tax
// credit 控除合計 and 実質負担, under the five-year review 未払利息の最大,
// 最終返済額 and 完済年月, one column per
// scenario, amounts grouped by four digits and right-aligned; each line
// ended by lineEnd.
std::string RiseTable(const std::vector<RiseScenario>& scenarios, Review review,
                      std::string_view lineEnd);

// "scenario,first_payment,largest_payment,largest_payment_date,total_payment,
// total_interest,largest_unpaid_interest,last_payment,last_payment_date" (and
// with the tax credit ",tax_credit_total,net_cost") and one line per
// scenario; plain yen, CRLF line ends.
std::string RiseCsv(const std::vector<RiseScenario>& scenarios);

// Every scenario's years: "scenario,year,payment,principal,interest,balance".
std::string RiseYearlyCsv(const std::vector<RiseScenario>& scenarios);

// {"method": ..., "rise_from": "2030-04", "scenarios": [{"rise": 0.5, ...,
// "summary": {...}}, {"staircase": {"step": 0.25, "every": 12, "times": 8,
// "applied": 8}, ...}]}, each scenario with its figures, its plan's summary
// members and, when yearly is set, its "yearly" member; ended by a newline.
std::string RiseJson(const RiseRequest& request, const std::vector<RiseScenario>& scenarios,
                     bool yearly);

// The terms as the calculators summarise them, the plan's options, the
// rise's lines, then the table; every line ended by CRLF.
std::string RiseExport(const RiseRequest& request, const std::vector<RiseScenario>& scenarios,
                       const LoanTerms& terms);

// Each scenario's yearly table under its heading, after an empty line.
std::string RiseYearlyTables(const std::vector<RiseScenario>& scenarios, std::string_view lineEnd);

// Each scenario's payments as a labelled line, titled as the plan's chart
// with the month the rise starts: "元利均等　3000万円　年利 1.5％　420回　2030年4月から金利上昇".
std::string RiseChartSvg(const RiseRequest& request, const std::vector<RiseScenario>& scenarios);

// The page's table: the same rows, amounts in lenders' words (ManYen), each
// beside its difference to the first scenario.
std::vector<ScenarioRow> RiseRows(const std::vector<RiseScenario>& scenarios, Review review);

// A scenario written out as the loan's rate and rate changes that charge
// its rates up to its last payment: "1.7" and {"2030.4", "2.2"}, ...
struct WrittenRates {
    std::string rate;
    std::vector<std::pair<std::string, std::string>> changes;  // date, rate
};
WrittenRates WrittenOut(const RiseScenario& scenario);
