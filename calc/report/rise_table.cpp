#include "calc/report/rise_table.h"

#include <algorithm>

#include "calc/report/summary_lines.h"  // TermsSummary
#include "calc/report/chart_svg.h"
#include "calc/report/output_names.h"
#include "calc/report/plan_json.h"
#include "calc/report/plan_listing.h"
#include "calc/report/text_format.h"

namespace {

// A cell and its width in code page 932, where every character but ASCII
// takes two bytes.
struct Cell {
    std::string text;
    int bytes;
};

Cell TextCell(const std::string& text)
{
    int bytes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Each UTF-8 sequence's lead byte: ASCII is one byte, the rest two.
        bytes += byte < 0x80 ? 1 : (byte & 0xC0) == 0xC0 ? 2 : 0;
    }
    return {text, bytes};
}

Cell YenCell(const std::string& grouped) { return TextCell(grouped + "円"); }

struct TableRow {
    const char* label;  // seven full-width characters and "："
    std::vector<Cell> cells;
};

// Whether any scenario has the mortgage tax credit: its rows and columns
// then follow the total cost.
bool HasCredit(const std::vector<RiseFigures>& figures)
{
    return std::any_of(figures.begin(), figures.end(),
                       [](const RiseFigures& f) { return f.summary.taxCredit.has_value(); });
}

std::vector<TableRow> TableRows(const std::vector<RiseFigures>& figures, Review review)
{
    const bool credit = HasCredit(figures);
    struct Item {
        const char* label;
        Cell (*of)(const RiseFigures&);
        bool shown;
    };
    const Item items[] = {
        {"初回返済額　　：", [](const RiseFigures& f) { return YenCell(GroupedYen(f.firstPayment)); }, true},
        {"最大返済額　　：", [](const RiseFigures& f) { return YenCell(GroupedYen(f.largestPayment)); }, true},
        {"最大返済年月　：", [](const RiseFigures& f) { return TextCell(JapaneseMonth(f.largestPaymentDate)); }, true},
        {"総返済額　　　：", [](const RiseFigures& f) { return YenCell(TotalText(f.summary.totalPayment)); }, true},
        {"うち利息　　　：", [](const RiseFigures& f) { return YenCell(GroupedYen(f.summary.totalInterest)); }, true},
        {"控除合計　　　：", [](const RiseFigures& f) { return YenCell(GroupedYen(f.summary.taxCredit.value_or(0))); }, credit},
        {"実質負担　　　：", [](const RiseFigures& f) { return YenCell(TotalText(f.summary.netCost)); }, credit},
        // Only the five-year review leaves interest unpaid.
        {"未払利息の最大：", [](const RiseFigures& f) { return YenCell(GroupedYen(f.largestUnpaidInterest)); },
         review == Review::FiveYear},
        {"最終返済額　　：", [](const RiseFigures& f) { return YenCell(GroupedYen(f.lastPayment)); }, true},
        {"完済年月　　　：", [](const RiseFigures& f) { return TextCell(JapaneseMonth(f.summary.lastDate)); }, true},
    };
    std::vector<TableRow> rows;
    for (const Item& item : items) {
        if (!item.shown) {
            continue;
        }
        TableRow row{item.label, {}};
        for (const RiseFigures& f : figures) {
            row.cells.push_back(item.of(f));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<RiseFigures> FiguresOf(const std::vector<RiseScenario>& scenarios)
{
    std::vector<RiseFigures> figures;
    for (const RiseScenario& scenario : scenarios) {
        figures.push_back(RiseFiguresOf(scenario));
    }
    return figures;
}

// A JSON number of points: 0.5, 10.
std::string PointsNumber(const ExactDecimal& points) { return PlainText(points, 64).value_or("0"); }

std::string RiseLine(const RiseRequest& request)
{
    std::string line = "金利上昇　　　：" + JapaneseMonth(request.from) + "から";
    std::string rises;
    for (const ExactDecimal& rise : request.rises) {
        rises += (rises.empty() ? "" : "・") + SignedPoints(rise) + "％";
    }
    return line + rises;
}

}  // namespace

std::string RiseHeading(const RiseScenario& scenario)
{
    std::string heading = SignedPoints(scenario.rise) + "%";
    if (scenario.staircase) {
        AppendFormatted(heading, "×%d回", {int64_t{scenario.stepsApplied}});
    }
    return heading;
}

RiseFigures RiseFiguresOf(const RiseScenario& scenario)
{
    RiseFigures figures;
    figures.heading = RiseHeading(scenario);
    figures.summary = scenario.plan.summary;
    bool first = true;
    for (const ScheduleRow& row : scenario.plan.rows) {
        figures.largestUnpaidInterest = std::max(figures.largestUnpaidInterest, row.unpaidInterest);
        if (row.kind == RowKind::Prepayment) {
            continue;
        }
        if (first || row.payment > figures.largestPayment) {
            figures.largestPayment = row.payment;
            figures.largestPaymentDate = {row.year, row.month};
        }
        if (first) {
            figures.firstPayment = row.payment;
            first = false;
        }
        figures.lastPayment = row.payment;
    }
    return figures;
}

std::string RiseTable(const std::vector<RiseScenario>& scenarios, Review review,
                      std::string_view lineEnd)
{
    constexpr int kLabelBytes = 16;
    constexpr int kGap = 2;
    const std::vector<RiseFigures> figures = FiguresOf(scenarios);
    const std::vector<TableRow> rows = TableRows(figures, review);
    std::vector<Cell> headings;
    int width = 0;  // every column alike, so that they read as a row of scenarios
    for (const RiseFigures& f : figures) {
        headings.push_back(TextCell(f.heading));
        width = std::max(width, headings.back().bytes);
    }
    for (const TableRow& row : rows) {
        for (const Cell& cell : row.cells) {
            width = std::max(width, cell.bytes);
        }
    }
    std::string table(SpaceRun(kLabelBytes));
    for (const Cell& heading : headings) {
        table += SpaceRun(kGap + width - heading.bytes);
        table += heading.text;
    }
    table += lineEnd;
    for (const TableRow& row : rows) {
        table += row.label;
        for (const Cell& cell : row.cells) {
            table += SpaceRun(kGap + width - cell.bytes);
            table += cell.text;
        }
        table += lineEnd;
    }
    return table;
}

std::string RiseCsv(const std::vector<RiseScenario>& scenarios)
{
    const std::vector<RiseFigures> figures = FiguresOf(scenarios);
    const bool credit = HasCredit(figures);
    std::string csv =
        "scenario,first_payment,largest_payment,largest_payment_date,total_payment,"
        "total_interest,largest_unpaid_interest,last_payment,last_payment_date";
    csv += credit ? ",tax_credit_total,net_cost\r\n" : "\r\n";
    for (const RiseFigures& f : figures) {
        AppendFormatted(csv, "%s,%d,%d,%s,%d,%d,%d,%d,%s",
                        {f.heading, int64_t{f.firstPayment}, int64_t{f.largestPayment},
                         IsoMonth(f.largestPaymentDate), f.summary.totalPayment,
                         f.summary.totalInterest, int64_t{f.largestUnpaidInterest},
                         int64_t{f.lastPayment}, IsoMonth(f.summary.lastDate)});
        if (credit) {
            AppendFormatted(csv, ",%d,%d", {f.summary.taxCredit.value_or(0), f.summary.netCost});
        }
        csv += "\r\n";
    }
    return csv;
}

std::string RiseYearlyCsv(const std::vector<RiseScenario>& scenarios)
{
    std::string csv = "scenario,year,payment,principal,interest,balance\r\n";
    for (const RiseScenario& scenario : scenarios) {
        const std::string heading = RiseHeading(scenario);
        for (const YearTotals& totals : YearlySummary(scenario.plan.rows)) {
            AppendFormatted(csv, "%s,%d,%d,%d,%d,%d\r\n",
                            {heading, int64_t{totals.year}, totals.payment, totals.principal,
                             totals.interest, int64_t{totals.balance}});
        }
    }
    return csv;
}

std::string RiseJson(const RiseRequest& request, const std::vector<RiseScenario>& scenarios,
                     bool yearly)
{
    std::string json;
    AppendFormatted(json, "{\n  \"method\": \"%s\",\n  \"rise_from\": \"%s\",\n  \"scenarios\": [",
                    {MethodName(scenarios.front().plan.method), IsoMonth(request.from)});
    const char* separator = "\n";
    for (const RiseScenario& scenario : scenarios) {
        const RiseFigures f = RiseFiguresOf(scenario);
        json += separator;
        separator = ",\n";
        if (scenario.staircase) {
            AppendFormatted(json,
                            "    {\"staircase\": {\"step\": %s, \"every\": %d, \"times\": %d, "
                            "\"applied\": %d}",
                            {PointsNumber(scenario.rise), int64_t{request.staircase->everyMonths},
                             int64_t{request.staircase->times}, int64_t{scenario.stepsApplied}});
        } else {
            AppendFormatted(json, "    {\"rise\": %s", {PointsNumber(scenario.rise)});
        }
        AppendFormatted(json,
                        ", \"first_payment\": %d, \"largest_payment\": %d, "
                        "\"largest_payment_date\": \"%s\", \"largest_unpaid_interest\": %d, "
                        "\"last_payment\": %d, \"summary\": {%s}",
                        {int64_t{f.firstPayment}, int64_t{f.largestPayment},
                         IsoMonth(f.largestPaymentDate), int64_t{f.largestUnpaidInterest},
                         int64_t{f.lastPayment}, SummaryJsonMembers(f.summary)});
        if (yearly) {
            json += ", " + YearlyJsonMember(YearlySummary(scenario.plan.rows));
        }
        json += "}";
    }
    json += "\n  ]\n}\n";
    return json;
}

std::string RiseExport(const RiseRequest& request, const std::vector<RiseScenario>& scenarios,
                       const LoanTerms& terms)
{
    const Plan& plan = scenarios.front().plan;
    std::string document = TermsSummary(plan.method, terms);
    std::vector<std::string> lines = PlanOptionLines(plan);
    lines.push_back(RiseLine(request));
    if (request.staircase) {
        std::string staircase;
        AppendFormatted(staircase, "段階的な上昇　：%sから%dか月ごとに%s％ずつ%d回",
                        {JapaneseMonth(request.from), int64_t{request.staircase->everyMonths},
                         SignedPoints(request.staircase->step), int64_t{request.staircase->times}});
        lines.push_back(staircase);
    }
    AppendLines(document, lines, "\r\n");
    document += "\r\n";
    document += RiseTable(scenarios, plan.options.review, "\r\n");
    return document;
}

std::string RiseYearlyTables(const std::vector<RiseScenario>& scenarios, std::string_view lineEnd)
{
    std::string tables;
    for (const RiseScenario& scenario : scenarios) {
        tables += lineEnd;
        tables += RiseHeading(scenario);
        tables += lineEnd;
        tables += YearlyTable(YearlySummary(scenario.plan.rows), lineEnd);
    }
    return tables;
}

std::string RiseChartSvg(const RiseRequest& request, const std::vector<RiseScenario>& scenarios)
{
    std::vector<std::pair<std::string, const Plan*>> plans;
    for (const RiseScenario& scenario : scenarios) {
        plans.push_back({RiseHeading(scenario), &scenario.plan});
    }
    const std::string title =
        PlanChartTitle(scenarios.front().plan) + "　" + JapaneseMonth(request.from) + "から金利上昇";
    return PaymentLinesChartSvg(plans, title);
}

std::vector<ScenarioRow> RiseRows(const std::vector<RiseScenario>& scenarios, Review review)
{
    const std::vector<RiseFigures> figures = FiguresOf(scenarios);
    const bool credit = HasCredit(figures);
    struct Amount {
        const char* label;
        int64_t (*of)(const RiseFigures&);
        bool shown;
    };
    const Amount amounts[] = {
        {"初回返済額", [](const RiseFigures& f) { return int64_t{f.firstPayment}; }, true},
        {"最大返済額", [](const RiseFigures& f) { return int64_t{f.largestPayment}; }, true},
        {"総返済額", [](const RiseFigures& f) { return f.summary.totalPayment; }, true},
        {"うち利息", [](const RiseFigures& f) { return f.summary.totalInterest; }, true},
        {"控除合計", [](const RiseFigures& f) { return f.summary.taxCredit.value_or(0); }, credit},
        {"実質負担", [](const RiseFigures& f) { return f.summary.netCost; }, credit},
        {"未払利息の最大", [](const RiseFigures& f) { return int64_t{f.largestUnpaidInterest}; },
         review == Review::FiveYear},
        {"最終返済額", [](const RiseFigures& f) { return int64_t{f.lastPayment}; }, true},
    };
    std::vector<ScenarioRow> rows;
    ScenarioRow headings{"", {}};
    ScenarioRow largestDate{"最大返済年月", {}};
    ScenarioRow last{"完済年月", {}};
    for (const RiseFigures& f : figures) {
        headings.cells.push_back({f.heading, ""});
        largestDate.cells.push_back({JapaneseMonth(f.largestPaymentDate), ""});
        const int64_t months = MonthsBetween(figures.front().summary.lastDate, f.summary.lastDate);
        last.cells.push_back({JapaneseMonth(f.summary.lastDate),
                              last.cells.empty() ? ""
                                                 : (months > 0 ? "+" : "") + std::to_string(months) + "か月"});
    }
    rows.push_back(std::move(headings));
    for (const Amount& amount : amounts) {
        if (!amount.shown) {
            continue;
        }
        ScenarioRow row{amount.label, {}};
        for (const RiseFigures& f : figures) {
            const int64_t yen = amount.of(f);
            row.cells.push_back(
                {ManYen(yen), row.cells.empty() ? "" : SignedManYen(yen - amount.of(figures.front()))});
        }
        rows.push_back(std::move(row));
        if (rows.size() == 3) {
            rows.push_back(largestDate);  // beside the largest payment
        }
    }
    rows.push_back(std::move(last));
    return rows;
}

WrittenRates WrittenOut(const RiseScenario& scenario)
{
    // A rate the field keeps has few characters; 64 is room for any.
    WrittenRates written{PlainText(scenario.rates.first.percent, 64).value_or(""), {}};
    for (const TimedRate& rate : scenario.rates.later) {
        if (!(scenario.plan.summary.lastDate < rate.date)) {
            written.changes.push_back(
                {DottedMonth(rate.date), PlainText(rate.rate.percent, 64).value_or("")});
        }
    }
    return written;
}
