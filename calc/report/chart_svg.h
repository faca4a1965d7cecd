// A plan as a chart: each calendar year's principal and interest as stacked
// bars, and the balance at each year end as a line, Japanese labels and
// 万円 on the axes. The figures are the yearly summary's. The SVG document
// stands alone: no script, no external font, image or style.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/engine/plan.h"
#include "calc/engine/together.h"

// The title is shown above the chart and escaped like every other text. A
// plan has rows, as every computed plan has.
std::string PlanChartSvg(const Plan& plan, std::string_view title);

// What a plan's chart is of: "元利均等　3000万円　年利 1.5％　420回".
std::string PlanChartTitle(const Plan& plan);

// What a comparison's chart is of: "元利均等と元金均等　3000万円　420回".
std::string CompareChartTitle(const Plan& plan);

// Both methods of a comparison: each year their bars side by side (equal
// payment on the left), and both balance lines (equal principal dashed).
std::string CompareChartSvg(const Plan& equalPayment, const Plan& equalPrincipal,
                            std::string_view title);

// Plans of one loan's terms, each payment over the months as a labelled line
// (a scenario's "+0.5%"), payments in 万円 on the axis; the months run from
// the first plan's first payment to the last payment of any.
std::string PaymentLinesChartSvg(const std::vector<std::pair<std::string, const Plan*>>& plans,
                                 std::string_view title);

// Loans taken together: the combined balance at each year end as a line,
// each loan's share of it as a band stacked on those before it, in the
// loans' order, named by its label in the legend and in the band's
// tooltip. The loans have rows, as loans computed together have.
std::string TogetherChartSvg(const Together& together, std::string_view title);

// What loans taken together are: "ローン2本の合計　3000万円".
std::string TogetherChartTitle(const Together& together);
