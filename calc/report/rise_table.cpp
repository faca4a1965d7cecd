/*
 * Reduces each rise scenario's plan to a handful of figures and lays them out side by side as a
 * text table, CSV, JSON, an export document, a chart and the page's rows. RiseFiguresOf does the
 * reduction from the schedule rows and the plan's summary; FiguresOf applies it to the whole list
 * in the caller's order. The text table and the page draw on one list of items filtered by
 * ShownItems, so both have the same rows in the same order. The first scenario is the reference:
 * the page's differences are taken against it, and the JSON, export and chart read the method,
 * options or title from its plan, so these need at least one scenario.
 */
#include "calc/report/rise_table.h"

#include <algorithm>

#include "calc/report/summary_lines.h"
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
    // Padding is worked out from this count, not from text.size(): a kanji is three bytes in UTF-8
    // but two here.
    int bytes;
};

// Adds up lead bytes only; a continuation byte (10xxxxxx) counts nothing. "+0.25%×8回" is 6 + 2 + 1
// + 2 = 11.
Cell TextCell(const std::string& text)
{
    int bytes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the ASCII test
        // below without this cast.
        const auto byte = static_cast<unsigned char>(text[i]);
        // Each UTF-8 sequence's lead byte: ASCII is one byte, the rest two.
        bytes += byte < 0x80 ? 1 : (byte & 0xC0) == 0xC0 ? 2 : 0;
    }
    return {text, bytes};
}

// The unit is added before measuring, so its two bytes take part in the alignment.
Cell YenCell(const std::string& grouped) { return TextCell(grouped + "円"); }

struct TableRow {
    const char* label;  // seven full-width characters and "："
    std::vector<Cell> cells;
};

// Whether any scenario has the mortgage tax credit: its rows and columns
// then follow the total cost.
bool HasCredit(const std::vector<RiseFigures>& figures)
{
    // One scenario with a credit is enough; the getters below list 0 as the deduction of a
    // scenario without one.
    return std::any_of(figures.begin(), figures.end(),
                       [](const RiseFigures& f) { return f.summary.taxCredit.has_value(); });
}

// The rows of both tables, the text's and the page's, in their order: an
// amount (a total is blank when negative, as only nonsensical rows make it)
// or a date, and when each is shown.
enum class Form { Yen, Total, Date };
// WithCredit depends on all the scenarios together and UnderFiveYear on the review, neither on a
// single column, so no column lacks a row that another has.
enum class Shown { Always, WithCredit, UnderFiveYear };

// Exactly one of yen and date is set, and form tells which: Yen and Total go with yen, Date with
// date. The users test form and then call the pointer without a null check, so an entry whose form
// and getter disagree would call null.
struct Item {
    const char* label;      // the page's
    const char* textLabel;  // the text table's, padded to seven characters
    Form form;
    Shown shown;
    int64_t (*yen)(const RiseFigures&);
    YearMonth (*date)(const RiseFigures&);
    // On the page, beside the first scenario's: every amount and the end,
    // not the month of the largest payment, which is each scenario's own.
    bool difference = true;
};

// The order here is the order shown. An entry that leaves out the last member gets difference =
// true. The 32-bit figures are widened so that one function pointer type serves every amount.
constexpr Item kItems[] = {
    {"初回返済額", "初回返済額　　：", Form::Yen, Shown::Always,
     [](const RiseFigures& f) { return int64_t{f.firstPayment}; }, nullptr},
    {"最大返済額", "最大返済額　　：", Form::Yen, Shown::Always,
     [](const RiseFigures& f) { return int64_t{f.largestPayment}; }, nullptr},
    {"最大返済年月", "最大返済年月　：", Form::Date, Shown::Always, nullptr,
     [](const RiseFigures& f) { return f.largestPaymentDate; }, false},
    {"総返済額", "総返済額　　　：", Form::Total, Shown::Always,
     [](const RiseFigures& f) { return f.summary.totalPayment; }, nullptr},
    {"うち利息", "うち利息　　　：", Form::Yen, Shown::Always,
     [](const RiseFigures& f) { return f.summary.totalInterest; }, nullptr},
    {"控除合計", "控除合計　　　：", Form::Yen, Shown::WithCredit,
     [](const RiseFigures& f) { return f.summary.taxCredit.value_or(0); }, nullptr},
    {"実質負担", "実質負担　　　：", Form::Total, Shown::WithCredit,
     [](const RiseFigures& f) { return f.summary.netCost; }, nullptr},
    // Only the five-year review leaves interest unpaid.
    {"未払利息の最大", "未払利息の最大：", Form::Yen, Shown::UnderFiveYear,
     [](const RiseFigures& f) { return int64_t{f.largestUnpaidInterest}; }, nullptr},
    {"最終返済額", "最終返済額　　：", Form::Yen, Shown::Always,
     [](const RiseFigures& f) { return int64_t{f.lastPayment}; }, nullptr},
    {"完済年月", "完済年月　　　：", Form::Date, Shown::Always, nullptr,
     [](const RiseFigures& f) { return f.summary.lastDate; }},
};

// Picks the entries to show, in table order. The pointers stay valid for the whole run, as kItems
// has static storage.
std::vector<const Item*> ShownItems(const std::vector<RiseFigures>& figures, Review review)
{
    const bool credit = HasCredit(figures);
    std::vector<const Item*> items;
    for (const Item& item : kItems) {
        // Seven of the ten entries are Always; a credit adds two and the five-year review one.
        if (item.shown == Shown::Always || (item.shown == Shown::WithCredit && credit) ||
            (item.shown == Shown::UnderFiveYear && review == Review::FiveYear)) {
            items.push_back(&item);
        }
    }
    return items;
}

std::vector<TableRow> TableRows(const std::vector<RiseFigures>& figures, Review review)
{
    std::vector<TableRow> rows;
    for (const Item* item : ShownItems(figures, review)) {
        TableRow row{item->textLabel, {}};
        for (const RiseFigures& f : figures) {
            // The form is tested before a getter is called, since the other getter is null. Totals
            // go through TotalText, other amounts through GroupedYen.
            row.cells.push_back(item->form == Form::Date    ? TextCell(JapaneseMonth(item->date(f)))
                                : item->form == Form::Total ? YenCell(TotalText(item->yen(f)))
                                                            : YenCell(GroupedYen(item->yen(f))));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Entry i belongs to scenario i, which is what keeps the columns in order. Each call walks all the
// schedule rows again, so the callers keep the result.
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

// Joins the rises with "・": 0 and 0.5 from April 2030 end in "2030年4月から+0％・+0.5％". With no rises
// the line stops after "から".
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
    // For a staircase, rise holds a single step, and the count is of the steps that applied, not
    // the times requested.
    if (scenario.staircase) {
        AppendFormatted(heading, "×%d回", {int64_t{scenario.stepsApplied}});
    }
    return heading;
}

// Gets the figures in one pass over the rows: payments of 100, 120, 120 and 90 give first 100,
// largest 120 dated by the second row, and last 90. A plan without payment rows leaves these
// amounts at 0.
RiseFigures RiseFiguresOf(const RiseScenario& scenario)
{
    RiseFigures figures;
    figures.heading = RiseHeading(scenario);
    figures.summary = scenario.plan.summary;
    bool first = true;
    for (const ScheduleRow& row : scenario.plan.rows) {
        // Taken before prepayments are skipped, so the unpaid interest of a prepayment row counts
        // too.
        figures.largestUnpaidInterest = std::max(figures.largestUnpaidInterest, row.unpaidInterest);
        if (row.kind == RowKind::Prepayment) {
            continue;
        }
        // The first payment seeds the largest whatever its amount, so the date is set even if that
        // payment is 0. The strict comparison keeps the earliest month among equal payments.
        if (first || row.payment > figures.largestPayment) {
            figures.largestPayment = row.payment;
            figures.largestPaymentDate = {row.year, row.month};
        }
        // Must follow the test above, which still needs first to be true for the first payment.
        if (first) {
            figures.firstPayment = row.payment;
            first = false;
        }
        // Overwritten by each payment row, so the last one in the schedule remains.
        figures.lastPayment = row.payment;
    }
    return figures;
}

std::string RiseTable(const std::vector<RiseScenario>& scenarios, Review review,
                      std::string_view lineEnd)
{
    // Eight full-width characters, the label's seven and "：", at two bytes each. A text label of
    // another width in kItems would push its row out of line.
    constexpr int kLabelBytes = 16;
    constexpr int kGap = 2;
    const std::vector<RiseFigures> figures = FiguresOf(scenarios);
    const std::vector<TableRow> rows = TableRows(figures, review);
    std::vector<Cell> headings;
    int width = 0;  // every column alike, so that they read as a row of scenarios
    for (const RiseFigures& f : figures) {
        headings.push_back(TextCell(f.heading));
        // Headings count as well: "+0.25%×8回" takes 11 bytes, more than a short amount such as
        // "0円" with 3.
        width = std::max(width, headings.back().bytes);
    }
    for (const TableRow& row : rows) {
        for (const Cell& cell : row.cells) {
            width = std::max(width, cell.bytes);
        }
    }
    std::string table(SpaceRun(kLabelBytes));
    for (const Cell& heading : headings) {
        // Right-aligns the cell: with a width of 11, a cell of 3 bytes gets 2 + 11 - 3 = 10
        // spaces. As width is the maximum over all cells, the run is never shorter than the gap.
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

// The unpaid interest column is written under any review, unlike the table's row, so the columns
// vary only with the credit.
std::string RiseCsv(const std::vector<RiseScenario>& scenarios)
{
    const std::vector<RiseFigures> figures = FiguresOf(scenarios);
    const bool credit = HasCredit(figures);
    std::string csv =
        "scenario,first_payment,largest_payment,largest_payment_date,total_payment,"
        "total_interest,largest_unpaid_interest,last_payment,last_payment_date";
    // The same flag governs the header and each line below, which keeps their field counts equal.
    csv += credit ? ",tax_credit_total,net_cost\r\n" : "\r\n";
    for (const RiseFigures& f : figures) {
        // The values are matched by position to the header above; a new column has to be put at
        // the same place in the header, the format and this list.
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

// Every line repeats its scenario's heading, so the years of all scenarios can stand in one flat
// table.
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

// Needs at least one scenario, and request.staircase must be set whenever a scenario is a
// staircase, as it is dereferenced for one.
std::string RiseJson(const RiseRequest& request, const std::vector<RiseScenario>& scenarios,
                     bool yearly)
{
    std::string json;
    AppendFormatted(json, "{\n  \"method\": \"%s\",\n  \"rise_from\": \"%s\",\n  \"scenarios\": [",
                    {MethodName(scenarios.front().plan.method), IsoMonth(request.from)});
    // The first scenario is preceded by a bare line end and later ones by a comma too, so no comma
    // trails the last.
    const char* separator = "\n";
    for (const RiseScenario& scenario : scenarios) {
        const RiseFigures f = RiseFiguresOf(scenario);
        json += separator;
        separator = ",\n";
        if (scenario.staircase) {
            // Closes only the inner object; the scenario's own object stays open for the members
            // both branches share.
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
    // The first scenario's plan stands for them all: its method, options and review are used for
    // the whole document.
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

// The line end before each heading makes an empty line when the text so far ends in a complete
// line.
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
        // Stores the address of the caller's plan, so the loop must go by reference; a copy would
        // be gone before the chart is drawn.
        plans.push_back({RiseHeading(scenario), &scenario.plan});
    }
    const std::string title =
        PlanChartTitle(scenarios.front().plan) + "　" + JapaneseMonth(request.from) + "から金利上昇";
    return PaymentLinesChartSvg(plans, title);
}

std::vector<ScenarioRow> RiseRows(const std::vector<RiseScenario>& scenarios, Review review)
{
    const std::vector<RiseFigures> figures = FiguresOf(scenarios);
    std::vector<ScenarioRow> rows;
    // The first row carries the headings as values under an empty label, so the items start at the
    // second row.
    ScenarioRow headings{"", {}};
    for (const RiseFigures& f : figures) {
        headings.cells.push_back({f.heading, ""});
    }
    rows.push_back(std::move(headings));
    for (const Item* item : ShownItems(figures, review)) {
        ScenarioRow row{item->label, {}};
        for (const RiseFigures& f : figures) {
            // An empty cell list marks the first column, the reference, which shows no difference.
            const bool differs = item->difference && !row.cells.empty();
            if (item->form != Form::Date) {
                const int64_t yen = item->yen(f);
                row.cells.push_back({ManYen(yen), differs ? SignedManYen(yen - item->yen(figures.front())) : ""});
            } else {
                row.cells.push_back(
                    {JapaneseMonth(item->date(f)),
                     differs ? SignedMonths(MonthsBetween(item->date(figures.front()), item->date(f))) : ""});
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

WrittenRates WrittenOut(const RiseScenario& scenario)
{
    // A rate the field keeps has few characters; 64 is room for any.
    WrittenRates written{PlainText(scenario.rates.first.percent, 64).value_or(""), {}};
    for (const TimedRate& rate : scenario.rates.later) {
        // Keeps a change dated up to and including the month of the last payment: with a last
        // payment in March 2050, one of March 2050 stays and one of April 2050 is dropped.
        if (!(scenario.plan.summary.lastDate < rate.date)) {
            written.changes.push_back(
                {DottedMonth(rate.date), PlainText(rate.rate.percent, 64).value_or("")});
        }
    }
    return written;
}
