#include "calc/report/scenarios.h"

#include <iterator>  // std::begin

#include "calc/report/compare.h"
#include "calc/report/text_format.h"

std::vector<ScenarioRow> ScenarioTable(const std::vector<Plan>& plans)
{
    struct Amount {
        const char* label;
        int64_t (*of)(const MethodFigures&);
    };
    static const Amount kAmounts[] = {
        {"初回返済額", [](const MethodFigures& f) { return int64_t{f.firstPayment}; }},
        {"最大返済額", [](const MethodFigures& f) { return int64_t{f.largestPayment}; }},
        {"総返済額", [](const MethodFigures& f) { return f.summary.totalPayment; }},
        {"うち利息", [](const MethodFigures& f) { return f.summary.totalInterest; }},
        // A plan given no fees has none to pay.
        {"事務手数料", [](const MethodFigures& f) { return f.summary.fees.value_or(0); }},
        {"総負担額", [](const MethodFigures& f) { return f.summary.totalCost; }},
    };
    std::vector<MethodFigures> figures;
    for (const Plan& plan : plans) {
        figures.push_back(FiguresOf(plan));
    }

    // Where any plan has the mortgage tax credit: what it deducts (none for
    // a plan without it) and the cost after it.
    static const Amount kAfterCredit[] = {
        {"控除合計", [](const MethodFigures& f) { return f.summary.taxCredit.value_or(0); }},
        {"実質負担", [](const MethodFigures& f) { return f.summary.netCost; }},
    };
    std::vector<Amount> amounts(std::begin(kAmounts), std::end(kAmounts));
    for (const MethodFigures& f : figures) {
        if (f.summary.taxCredit) {
            amounts.insert(amounts.end(), std::begin(kAfterCredit), std::end(kAfterCredit));
            break;
        }
    }

    std::vector<ScenarioRow> rows;
    for (const Amount& amount : amounts) {
        ScenarioRow row{amount.label, {}};
        for (const MethodFigures& f : figures) {
            const int64_t yen = amount.of(f);
            const int64_t difference = yen - amount.of(figures.front());
            row.cells.push_back({ManYen(yen), row.cells.empty() ? "" : SignedManYen(difference)});
        }
        rows.push_back(std::move(row));
    }
    ScenarioRow last{"完済年月", {}};
    for (const MethodFigures& f : figures) {
        const YearMonth date = f.summary.lastDate;
        const int64_t months = MonthsBetween(figures.front().summary.lastDate, date);
        last.cells.push_back({JapaneseMonth(date), last.cells.empty() ? "" : SignedMonths(months)});
    }
    rows.push_back(std::move(last));
    return rows;
}
