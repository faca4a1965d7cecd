/*
 * Turns computed loan plans into standalone SVG pictures, built up as one string. A public
 * function reduces its plans to yearly totals, payment points or shares of a balance; the axis is
 * then fitted to the largest value, and the helpers append elements from back to front. That order
 * matters, because SVG paints later elements over earlier ones: background, grid, shapes, then the
 * lines. The yearly chart and the combined chart share Frame for their geometry, while the payment
 * chart counts in months and scales itself. The plans must have rows, since first and last
 * elements are read without a check.
 */
#include "calc/report/chart_svg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/report/text_format.h"
#include "calc/report/yearly_summary.h"

namespace {

// Pixels and user units are the same, as SvgStart writes these two numbers both as the size and as
// the viewBox. The texts outside the plot use fixed offsets: the title sits at 34, the legend from
// 56 to 70, the axis names at 86, the year labels at 490 and the year caption at 514. A changed
// margin has to keep them apart.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr double kLeft = 90;     // the plot area
constexpr double kRight = 870;
constexpr double kTop = 100;
constexpr double kBottom = 470;
constexpr double kBarShare = 0.7;  // of a year's slot, the rest is the gap

// The family names are in single quotes because the list is written unescaped into a double-quoted
// attribute.
constexpr char kFonts[] =
    "'IPAGothic', 'IPAexGothic', 'Noto Sans CJK JP', 'Hiragino Sans', 'Yu Gothic', "
    "'Meiryo', 'MS Gothic', sans-serif";

// One loan's figures and look in the yearly chart. The years must be in ascending order and not
// empty: FrameOf takes the range from the first and last of them.
struct Series {
    // Like the colours, a borrowed pointer that must outlive the drawing.
    const char* name;  // in the legend, before 元金, 利息 and 残高; may be empty
    int64_t amountYen;  // the balance before the first row
    // A year that is absent here gets no bars and no point, so the balance line runs straight
    // across it.
    std::vector<YearTotals> years;
    const char* principalColour;
    const char* interestColour;
    const char* lineColour;
    const char* lineDash;  // empty for a solid line
};

std::string Escaped(std::string_view text)
{
    // The result suits element text and double-quoted attributes; a single quote passes through
    // unchanged. Going byte by byte is sound for UTF-8, whose multi-byte characters contain no
    // ASCII bytes.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// A coordinate to the hundredth of a pixel, without trailing zeros.
std::string Coordinate(double value)
{
    // Rounding to whole hundredths first leaves only integer digits to print, and a tiny negative
    // such as -0.001 becomes 0 rather than "-0".
    const long long hundredths = std::llround(value * 100.0);
    // Negated as unsigned, since the most negative long long has no positive counterpart.
    const unsigned long long magnitude =
        hundredths < 0 ? 0ull - static_cast<unsigned long long>(hundredths)
                       : static_cast<unsigned long long>(hundredths);
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100);
    const unsigned long long fraction = magnitude % 100;
    if (fraction != 0) {
        // 12.05 leaves fraction 5, written ".0" and "5"; 12.5 leaves 50, written "." and "5";
        // 12.34 keeps both digits.
        text += fraction < 10 ? ".0" : ".";
        text += std::to_string(fraction % 10 == 0 ? fraction / 10 : fraction);
    }
    return text;
}

// yen in units of 10,000, grouped by four digits: 150,000 -> "15",
// 5,000 -> "0.5".
std::string TenThousands(int64_t yen)
{
    // Expects zero or more, as the axis ticks are: a negative remainder would carry its own minus
    // sign behind the point.
    std::string text = GroupedYen(yen / 10'000);
    int64_t rest = yen % 10'000;
    if (rest != 0) {
        // Counts the decimals that remain once trailing zeros are dropped, which tells how many
        // leading zeros to restore. For 20,050 yen the rest 50 becomes 5 with three digits left,
        // so two zeros are put before it: "2.005". The loop ends because rest is not zero.
        int digits = 4;
        while (rest % 10 == 0) {
            rest /= 10;
            --digits;
        }
        const std::string fraction = std::to_string(rest);
        text += "." + std::string(static_cast<std::size_t>(digits) - fraction.size(), '0') + fraction;
    }
    return text;
}

// An axis from 0 to at least the largest value in at most five steps of
// 1, 2 or 5 times a power of ten yen.
struct Axis {
    // In yen. NiceAxis makes top a whole multiple of step, so a loop adding step from 0 lands
    // exactly on top; neither may be 0, as Scale divides by top and the tick loops advance by
    // step.
    int64_t step = 1;
    int64_t top = 1;

    // Pixels per yen.
    double Scale() const { return (kBottom - kTop) / static_cast<double>(top); }
    // SVG's y grows downwards, so values are subtracted from the bottom edge: 0 lies at 470 and
    // top at 100.
    double Y(int64_t value) const { return kBottom - static_cast<double>(value) * Scale(); }
};

// Tries steps in rising order and takes the first that needs five or fewer. For 36,000,000 yen a
// step of 5,000,000 would need 8, so 10,000,000 is chosen with 4 steps and the axis ends at
// 40,000,000.
Axis NiceAxis(int64_t largest)
{
    // A chart whose values are all zero still gets an axis of height 1, which keeps Scale finite.
    largest = std::max<int64_t>(largest, 1);
    for (int64_t power = 1;; power *= 10) {
        for (const int64_t factor : {1, 2, 5}) {
            const int64_t step = factor * power;
            // Division rounded up, so that the last step reaches the largest value.
            const int64_t steps = (largest + step - 1) / step;
            if (steps <= 5) {
                return {step, steps * step};
            }
        }
    }
}

// Drawn values: a wrapped, negative figure of an unsound schedule draws as 0.
int64_t Drawn(int64_t value) { return std::max<int64_t>(value, 0); }

// Year labels every 1, 2, 5, 10, 20, ... years, at most a dozen of them.
int32_t LabelStep(int32_t years)
{
    // A run of 12 * step consecutive years holds exactly twelve multiples of step, hence the
    // bound. 35 years exceed 12 and 24 but not 60, so the step is 5.
    for (int32_t power = 1;; power *= 10) {
        for (const int32_t factor : {1, 2, 5}) {
            if (years <= 12 * factor * power) {
                return factor * power;
            }
        }
    }
}

// Escapes the text itself, so callers pass it raw. The extra attributes go in as they are and must
// begin with a space, because the format leaves none before them.
void AppendText(std::string& svg, double x, double y, const char* anchor, std::string_view text,
                std::string_view extra = {})
{
    AppendFormatted(svg, "<text x=\"%s\" y=\"%s\" text-anchor=\"%s\"%s>%s</text>\n",
                    {Coordinate(x), Coordinate(y), anchor, extra, Escaped(text)});
}

// The nested title element is what browsers show when the pointer rests on the bar. Only the
// tooltip is escaped; class and fill are expected to be plain constants.
void AppendRect(std::string& svg, const char* className, double x, double y, double width,
                double height, const char* fill, std::string_view tooltip)
{
    AppendFormatted(svg,
                    "<rect class=\"%s\" x=\"%s\" y=\"%s\" width=\"%s\" height=\"%s\" fill=\"%s\">"
                    "<title>%s</title></rect>\n",
                    {className, Coordinate(x), Coordinate(y), Coordinate(width), Coordinate(height),
                     fill, Escaped(tooltip)});
}

// An empty series name also drops the space after it, so a single plan's tooltip has no double
// gap.
std::string Tooltip(int32_t year, std::string_view seriesName, const char* part, int64_t yen)
{
    std::string text;
    AppendFormatted(text, "%d年 %s%s%s %s円",
                    {int64_t{year}, seriesName, seriesName.empty() ? "" : " ", part,
                     GroupedYen(yen)});
    return text;
}

// Starts with a space because it follows another attribute directly; a solid line gets no
// attribute at all.
std::string DashAttribute(const Series& series)
{
    return *series.lineDash != '\0' ? " stroke-dasharray=\"" + std::string(series.lineDash) + "\""
                                     : std::string();
}

std::string LegendLabel(const Series& series, const char* part)
{
    return *series.name != '\0' ? std::string(series.name) + " " + part : std::string(part);
}

// Where the years and the two scales sit in the plot area.
struct Frame {
    int32_t firstYear = 0;
    int32_t yearCount = 1;
    // The plot's 780 pixels divided by yearCount, so 26 years get 30 pixels each.
    double slot = 0;  // a year's width
    Axis balance;
    Axis bars;

    // The left edge stands for the start of the year; adding slot gives its end, which is also the
    // start of the next year.
    double SlotLeft(int32_t year) const { return kLeft + (year - firstYear) * slot; }
};

// Fits one common year range and one pair of scales to every series, so that compared loans can be
// read against each other. Needs at least one series.
Frame FrameOf(const std::vector<Series>& series)
{
    int32_t firstYear = series.front().years.front().year;
    int32_t lastYear = series.front().years.back().year;
    int64_t largestBalance = 0;
    int64_t largestBar = 0;
    for (const Series& s : series) {
        firstYear = std::min(firstYear, s.years.front().year);
        lastYear = std::max(lastYear, s.years.back().year);
        // The line starts at the amount borrowed, which is usually above the first year-end
        // balance and would otherwise leave the plot.
        largestBalance = std::max<int64_t>(largestBalance, s.amountYen);
        for (const YearTotals& year : s.years) {
            largestBalance = std::max<int64_t>(largestBalance, year.balance);
            // Principal and interest are stacked, so their sum sets the height. Each is clamped on
            // its own, as in AppendBars, so a negative part cannot hide the height of the other.
            largestBar = std::max(largestBar, Drawn(year.principal) + Drawn(year.interest));
        }
    }
    Frame frame;
    frame.firstYear = firstYear;
    // Both end years count: 2024 to 2026 are 3 years.
    frame.yearCount = lastYear - firstYear + 1;
    frame.slot = (kRight - kLeft) / frame.yearCount;
    frame.balance = NiceAxis(largestBalance);
    frame.bars = NiceAxis(largestBar);
    return frame;
}

// The balance axis on the left with the grid, the yearly payments' on the
// right when the chart has bars, and the years below.
void AppendAxes(std::string& svg, const Frame& frame, bool withBars)
{
    for (int64_t tick = 0; tick <= frame.balance.top; tick += frame.balance.step) {
        const std::string y = Coordinate(frame.balance.Y(tick));
        AppendFormatted(svg, "<line x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\" stroke=\"#dddddd\"/>\n",
                        {Coordinate(kLeft), y, Coordinate(kRight), y});
        // y is the text's baseline; four pixels lower puts the digits roughly level with the grid
        // line.
        AppendText(svg, kLeft - 8, frame.balance.Y(tick) + 4, "end", TenThousands(tick));
    }
    // The flag in the condition skips the whole loop when there are no bars. The right scale gets
    // short marks instead of grid lines, since its steps need not fall at the same heights as the
    // balance steps.
    for (int64_t tick = 0; withBars && tick <= frame.bars.top; tick += frame.bars.step) {
        const std::string y = Coordinate(frame.bars.Y(tick));
        AppendFormatted(svg, "<line x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\" stroke=\"#555555\"/>\n",
                        {Coordinate(kRight), y, Coordinate(kRight + 5), y});
        AppendText(svg, kRight + 8, frame.bars.Y(tick) + 4, "start", TenThousands(tick));
    }
    // Down the left side, along the bottom and up the right side, drawn after the grid so that it
    // covers the line ends.
    AppendFormatted(svg, "<path d=\"M%s %sV%sH%sV%s\" fill=\"none\" stroke=\"#555555\"/>\n",
                    {Coordinate(kLeft), Coordinate(kTop), Coordinate(kBottom), Coordinate(kRight),
                     Coordinate(kTop)});
    AppendText(svg, kLeft, kTop - 14, "middle", "残高（万円）");
    if (withBars) {
        AppendText(svg, kRight, kTop - 14, "middle", "年間返済額（万円）");
    }
    const int32_t labelStep = LabelStep(frame.yearCount);
    for (int32_t i = 0; i < frame.yearCount; ++i) {
        const int32_t year = frame.firstYear + i;
        // Labels fall on calendar years divisible by the step, not on every n-th year from the
        // start: 2004 to 2038 with step 5 shows 2005, 2010 and so on up to 2035.
        if (year % labelStep == 0 || frame.yearCount == 1) {
            AppendText(svg, frame.SlotLeft(year) + frame.slot / 2, kBottom + 20, "middle",
                       std::to_string(year));
        }
    }
    AppendText(svg, (kLeft + kRight) / 2, kBottom + 44, "middle", "年");
}

// Each series' bars in a group of their own, side by side within a year.
void AppendBars(std::string& svg, const Frame& frame, const std::vector<Series>& series)
{
    // The series share the bar part of the slot. In a slot of 30 pixels that part is 21, so two
    // series get 10.5 each.
    const double barWidth = frame.slot * kBarShare / static_cast<double>(series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Series& s = series[i];
        svg += "<g class=\"bars\">\n";
        for (const YearTotals& year : s.years) {
            // Half of the gap goes on either side: 4.5 pixels in a slot of 30, then one bar width
            // for each earlier series.
            const double x =
                frame.SlotLeft(year.year) + frame.slot * (1 - kBarShare) / 2 + barWidth * i;
            const double principal = Drawn(year.principal) * frame.bars.Scale();
            const double interest = Drawn(year.interest) * frame.bars.Scale();
            // The height uses the clamped value but the tooltip the figure as computed, so an
            // unsound year has a flat bar and still shows its number.
            AppendRect(svg, "principal", x, kBottom - principal, barWidth, principal,
                       s.principalColour, Tooltip(year.year, s.name, "元金", year.principal));
            // Stacked on the principal, so its top edge is higher by both heights.
            AppendRect(svg, "interest", x, kBottom - principal - interest, barWidth, interest,
                       s.interestColour, Tooltip(year.year, s.name, "利息", year.interest));
        }
        svg += "</g>\n";
    }
}

// A line starts at the amount borrowed, at the start of the first year, and
// has a point at each year end.
void AppendBalanceLines(std::string& svg, const Frame& frame, const std::vector<Series>& series)
{
    for (const Series& s : series) {
        // Begins at the series' own first year, which may be later than the frame's.
        std::string points = Coordinate(frame.SlotLeft(s.years.front().year)) + "," +
                             Coordinate(frame.balance.Y(Drawn(s.amountYen)));
        for (const YearTotals& year : s.years) {
            // A year's balance belongs to its end, hence the right edge of the slot.
            points += " " + Coordinate(frame.SlotLeft(year.year) + frame.slot) + "," +
                      Coordinate(frame.balance.Y(Drawn(year.balance)));
        }
        AppendFormatted(svg,
                        "<polyline class=\"balance\" points=\"%s\" fill=\"none\" stroke=\"%s\" "
                        "stroke-width=\"2.5\" stroke-linejoin=\"round\"%s/>\n",
                        {points, s.lineColour, DashAttribute(s)});
    }
}

// One row above the plot: the bars' colours, then the lines.
void AppendLegend(std::string& svg, const std::vector<Series>& series)
{
    // Two series make four swatches and two lines, six items of 130 pixels, which fill the 780
    // pixels of the plot exactly.
    constexpr double kItemWidth = 130;  // "元利均等 残高" with its swatch and a gap
    double x = kLeft;
    for (const Series& s : series) {
        for (const auto& [part, colour] : {std::pair{"元金", s.principalColour},
                                           std::pair{"利息", s.interestColour}}) {
            AppendFormatted(svg, "<rect x=\"%s\" y=\"56\" width=\"14\" height=\"14\" fill=\"%s\"/>\n",
                            {Coordinate(x), colour});
            AppendText(svg, x + 20, 68, "start", LegendLabel(s, part));
            x += kItemWidth;
        }
    }
    // A second loop, with x carried on, so that the lines come after the swatches of every series.
    for (const Series& s : series) {
        AppendFormatted(svg,
                        "<line x1=\"%s\" y1=\"63\" x2=\"%s\" y2=\"63\" stroke=\"%s\" "
                        "stroke-width=\"2.5\"%s/>\n",
                        {Coordinate(x), Coordinate(x + 24), s.lineColour, DashAttribute(s)});
        AppendText(svg, x + 30, 68, "start", LegendLabel(s, "残高"));
        x += kItemWidth;
    }
}

// Leaves the svg element open: the caller appends the content and the closing tag. The title is
// written twice, as the document's title and as the visible heading.
std::string SvgStart(std::string_view title)
{
    std::string svg;
    AppendFormatted(svg,
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                    "viewBox=\"0 0 %d %d\" font-family=\"%s\" font-size=\"13\">\n"
                    "<title>%s</title>\n"
                    "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\"/>\n",
                    {int64_t{kWidth}, int64_t{kHeight}, int64_t{kWidth}, int64_t{kHeight}, kFonts,
                     Escaped(title), int64_t{kWidth}, int64_t{kHeight}});
    AppendText(svg, kWidth / 2.0, 34, "middle", title, " font-size=\"20\"");
    return svg;
}

std::string ChartSvg(const std::vector<Series>& series, std::string_view title)
{
    std::string svg = SvgStart(title);
    const Frame frame = FrameOf(series);
    // Bars go over the grid and the balance lines over the bars; another order would hide the
    // lines behind the bars.
    AppendAxes(svg, frame, true);
    AppendBars(svg, frame, series);
    AppendBalanceLines(svg, frame, series);
    AppendLegend(svg, series);
    svg += "</svg>\n";
    return svg;
}

// Each loan's share of the combined balance at the start of the first year
// (its amount when it is borrowed that year) and at each year end, years
// before the loan is borrowed owing nothing of it.
std::vector<int64_t> LoanShares(const Plan& plan, const Frame& frame)
{
    // One more point than there are years, because the start of the first year is a point too.
    std::vector<int64_t> shares(static_cast<std::size_t>(frame.yearCount) + 1, 0);
    if (plan.rows.front().year == frame.firstYear) {
        shares[0] = plan.terms.amountYen;
    }
    const std::vector<YearTotals> years = YearlySummary(plan.rows);
    // Walks the loan's years alongside the frame's. A year without an entry repeats the last
    // balance, which is 0 until the loan begins. In a frame from 2024 to 2026, a loan of 2025
    // gives 0, 0, its balance at the end of 2025 and that at the end of 2026.
    std::size_t next = 0;
    int64_t balance = 0;
    for (int32_t i = 0; i < frame.yearCount; ++i) {
        if (next < years.size() && years[next].year == frame.firstYear + i) {
            balance = years[next++].balance;
        }
        shares[static_cast<std::size_t>(i) + 1] = balance;
    }
    return shares;
}

// A point of the balance scale: at the start of the first year (0) or at the
// end of a year (1, 2, ...).
std::string BalancePoint(const Frame& frame, std::size_t point, int64_t yen)
{
    // Point 0 lies on the left edge of the plot and point yearCount on the right edge.
    return Coordinate(frame.SlotLeft(frame.firstYear) + frame.slot * static_cast<double>(point)) +
           "," + Coordinate(frame.balance.Y(Drawn(yen)));
}

// One line of payments per scenario over the months from the first
// payment to the last of any scenario.
struct PaymentLine {
    std::string label;
    std::vector<std::pair<int64_t, int32_t>> payments;  // months from the first row, payment
};

std::string PaymentLinesSvg(const std::vector<PaymentLine>& lines, YearMonth firstRow,
                            std::string_view title)
{
    // Colours and dashes are picked by the same index, so a fifth line looks like the first again.
    static constexpr const char* kColours[] = {"#4e79a7", "#f28e2b", "#e15759", "#59a14f"};
    static constexpr const char* kDashes[] = {"", "8 3", "3 3", "12 4 3 4"};
    // Starts at 1 so that the division for monthWidth holds even without payments.
    int64_t months = 1;
    int64_t largest = 0;
    for (const PaymentLine& line : lines) {
        for (const auto& [month, payment] : line.payments) {
            // Months count from 0, so the last index plus one is the number of columns.
            months = std::max(months, month + 1);
            largest = std::max(largest, Drawn(payment));
        }
    }
    const Axis axis = NiceAxis(largest);
    const double monthWidth = (kRight - kLeft) / static_cast<double>(months);
    std::string svg = SvgStart(title);
    for (int64_t tick = 0; tick <= axis.top; tick += axis.step) {
        const std::string y = Coordinate(axis.Y(tick));
        AppendFormatted(svg, "<line x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\" stroke=\"#dddddd\"/>\n",
                        {Coordinate(kLeft), y, Coordinate(kRight), y});
        AppendText(svg, kLeft - 8, axis.Y(tick) + 4, "end", TenThousands(tick));
    }
    AppendFormatted(svg, "<path d=\"M%s %sV%sH%s\" fill=\"none\" stroke=\"#555555\"/>\n",
                    {Coordinate(kLeft), Coordinate(kTop), Coordinate(kBottom), Coordinate(kRight)});
    AppendText(svg, kLeft, kTop - 14, "middle", "返済額（万円）");
    // A year's label under its first month.
    const int32_t years = static_cast<int32_t>((firstRow.month - 1 + months + 11) / 12);
    // The count above covers each calendar year touched: 12 months from April give (3 + 12 + 11) /
    // 12 = 2.
    const int32_t labelStep = LabelStep(years);
    for (int32_t i = 0; i < years; ++i) {
        const int32_t year = firstRow.year + i;
        // The column of that year's January. For a start in April it is -3 in the first year, left
        // of the plot and therefore not labelled, and 9 in the second.
        const int64_t month = int64_t{i} * 12 - (firstRow.month - 1);
        if (month >= 0 && month < months && (year % labelStep == 0 || years == 1)) {
            AppendText(svg, kLeft + static_cast<double>(month) * monthWidth, kBottom + 20, "middle",
                       std::to_string(year));
        }
    }
    AppendText(svg, (kLeft + kRight) / 2, kBottom + 44, "middle", "年");
    constexpr double kItemWidth = 150;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const char* colour = kColours[i % std::size(kColours)];
        const char* dash = kDashes[i % std::size(kDashes)];
        const std::string dashAttribute =
            *dash != '\0' ? " stroke-dasharray=\"" + std::string(dash) + "\"" : std::string();
        std::string points;
        for (const auto& [month, payment] : lines[i].payments) {
            // Half a month is added to put the point in the middle of its column.
            points += (points.empty() ? "" : " ") +
                      Coordinate(kLeft + (static_cast<double>(month) + 0.5) * monthWidth) + "," +
                      Coordinate(axis.Y(Drawn(payment)));
        }
        AppendFormatted(svg,
                        "<polyline class=\"payment\" points=\"%s\" fill=\"none\" stroke=\"%s\" "
                        "stroke-width=\"2\" stroke-linejoin=\"round\"%s><title>%s</title></polyline>\n",
                        {points, colour, dashAttribute, Escaped(lines[i].label)});
        const double x = kLeft + kItemWidth * static_cast<double>(i);
        AppendFormatted(svg,
                        "<line x1=\"%s\" y1=\"63\" x2=\"%s\" y2=\"63\" stroke=\"%s\" "
                        "stroke-width=\"2.5\"%s/>\n",
                        {Coordinate(x), Coordinate(x + 24), colour, dashAttribute});
        // Passed unescaped, unlike the label in the polyline's title above, because AppendText
        // does the escaping.
        AppendText(svg, x + 30, 68, "start", lines[i].label);
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace

// Needs at least one plan and valid pointers. The first plan's start is month zero for every line,
// so the order of the plans matters.
std::string PaymentLinesChartSvg(const std::vector<std::pair<std::string, const Plan*>>& plans,
                                 std::string_view title)
{
    std::vector<PaymentLine> lines;
    const Plan& first = *plans.front().second;
    const YearMonth firstRow{first.terms.startYear, first.terms.startMonth};
    for (const auto& [label, plan] : plans) {
        PaymentLine line{label, {}};
        for (const ScheduleRow& row : plan->rows) {
            // Prepayment rows are left out, so a lump sum neither shows as a spike in the regular
            // payments nor stretches the scale.
            if (row.kind != RowKind::Prepayment) {
                line.payments.push_back({MonthsBetween(firstRow, {row.year, row.month}), row.payment});
            }
        }
        lines.push_back(std::move(line));
    }
    return PaymentLinesSvg(lines, firstRow, title);
}

std::string PlanChartTitle(const Plan& plan)
{
    // The amount is cut to whole units of 10,000 yen: 12,345,678 yen counts as 1234.
    std::string title;
    AppendFormatted(title, "%s　%s万円　年利 %s％　%d回",
                    {JapaneseMethodName(plan.method), GroupedYen(plan.terms.amountYen / 10'000),
                     FormatRatePercent(plan.terms.annualRate), int64_t{plan.terms.paymentCount}});
    return title;
}

std::string CompareChartTitle(const Plan& plan)
{
    // Amount and number of payments come from the one plan given and stand for both methods.
    std::string title;
    AppendFormatted(title, "%sと%s　%s万円　%d回",
                    {JapaneseMethodName(RepaymentMethod::EqualPayment),
                     JapaneseMethodName(RepaymentMethod::EqualPrincipal), GroupedYen(plan.terms.amountYen / 10'000), int64_t{plan.terms.paymentCount}});
    return title;
}

std::string PlanChartSvg(const Plan& plan, std::string_view title)
{
    // The empty name keeps the legend and the tooltips to the bare words for principal, interest
    // and balance.
    return ChartSvg({{"", plan.terms.amountYen, YearlySummary(plan.rows), "#4e79a7", "#f28e2b",
                      "#c0392b", ""}},
                    title);
}

std::string CompareChartSvg(const Plan& equalPayment, const Plan& equalPrincipal,
                            std::string_view title)
{
    // Both loans go into one call, which gives them common axes. The second line is dashed as well
    // as coloured differently, so the two stay distinguishable where they run close together.
    return ChartSvg({{JapaneseMethodName(RepaymentMethod::EqualPayment), equalPayment.terms.amountYen, YearlySummary(equalPayment.rows),
                      "#4e79a7", "#a0cbe8", "#c0392b", ""},
                     {JapaneseMethodName(RepaymentMethod::EqualPrincipal), equalPrincipal.terms.amountYen,
                      YearlySummary(equalPrincipal.rows), "#59a14f", "#8cd17d", "#7b3294", "6 4"}},
                    title);
}

std::string TogetherChartTitle(const Together& together)
{
    // Sums every loan, including those borrowed after the first year, so the title can show more
    // than the height at which the chart starts.
    int64_t amountYen = 0;
    for (const LoanTogether& loan : together.loans) {
        amountYen += loan.plan.terms.amountYen;
    }
    std::string title;
    AppendFormatted(title, "ローン%d本の合計　%s万円",
                    {static_cast<int64_t>(together.loans.size()), GroupedYen(amountYen / 10'000)});
    return title;
}

std::string TogetherChartSvg(const Together& together, std::string_view title)
{
    static constexpr const char* kBandColours[] = {"#a0cbe8", "#ffbe7d", "#8cd17d", "#f1ce63"};
    // Counts only loans whose first row is in the first year, the same rule by which LoanShares
    // fills point 0; the scale therefore covers the stacked start.
    int64_t borrowedFirstYear = 0;
    const int32_t firstYear = together.rows.front().year;
    for (const LoanTogether& loan : together.loans) {
        borrowedFirstYear += loan.plan.rows.front().year == firstYear ? loan.plan.terms.amountYen : 0;
    }
    // This series only serves to fit the frame and is not drawn itself, hence its empty name and
    // colours.
    const Frame frame =
        FrameOf({{"", borrowedFirstYear, CombinedYearTotals(together.rows), "", "", "", ""}});
    std::string svg = SvgStart(title);
    AppendAxes(svg, frame, false);
    // The total of the bands drawn so far at each point: the lower edge of the next band and,
    // after the last loan, the combined balance.
    std::vector<int64_t> below(static_cast<std::size_t>(frame.yearCount) + 1, 0);
    constexpr double kItemWidth = 150;  // a label of ten characters with its swatch
    double legendX = kLeft;
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        const char* colour = kBandColours[i % std::size(kBandColours)];
        const std::vector<int64_t> shares = LoanShares(together.loans[i].plan, frame);
        std::string top, bottom;
        for (std::size_t point = 0; point < shares.size(); ++point) {
            // The upper edge runs left to right and the lower edge back from right to left, so the
            // outline does not cross itself: with three points, 0, 1, 2 and then 2, 1, 0.
            const std::size_t back = shares.size() - 1 - point;
            top += (point == 0 ? "" : " ") + BalancePoint(frame, point, below[point] + shares[point]);
            bottom += " " + BalancePoint(frame, back, below[back]);
        }
        // Raised only after both edges are built, as the lower edge needs the sum without this
        // loan.
        for (std::size_t point = 0; point < shares.size(); ++point) {
            below[point] += shares[point];
        }
        AppendFormatted(svg,
                        "<polygon class=\"share\" points=\"%s%s\" fill=\"%s\" stroke=\"none\">"
                        "<title>%s</title></polygon>\n",
                        {top, bottom, colour, Escaped(together.loans[i].label)});
        AppendFormatted(svg, "<rect x=\"%s\" y=\"56\" width=\"14\" height=\"14\" fill=\"%s\"/>\n",
                        {Coordinate(legendX), colour});
        AppendText(svg, legendX + 20, 68, "start", together.loans[i].label);
        legendX += kItemWidth;
    }
    // The total follows the top of the highest band and is drawn after the bands, so none of them
    // covers it.
    std::string line;
    for (std::size_t point = 0; point < below.size(); ++point) {
        line += (point == 0 ? "" : " ") + BalancePoint(frame, point, below[point]);
    }
    AppendFormatted(svg,
                    "<polyline class=\"balance\" points=\"%s\" fill=\"none\" stroke=\"#c0392b\" "
                    "stroke-width=\"2.5\" stroke-linejoin=\"round\"/>\n",
                    {line});
    AppendFormatted(svg,
                    "<line x1=\"%s\" y1=\"63\" x2=\"%s\" y2=\"63\" stroke=\"#c0392b\" "
                    "stroke-width=\"2.5\"/>\n",
                    {Coordinate(legendX), Coordinate(legendX + 24)});
    AppendText(svg, legendX + 30, 68, "start", "合計 残高");
    svg += "</svg>\n";
    return svg;
}
