#include "calc/run.h"

#include <algorithm>

#include "calc/schedule.h"
#include "calc/text_format.h"

const char kInvalidInputHeading[] = "年.月 | 返金 | 元金 | 利息 | 残金";
const char kInvalidInputMessage[] = "「不正な入力」または「入力されていない項目」があります！";
const char kCautionCaption[] = "注意";
const char kUnsoundRowWarning[] =
    "あなたが入力したデータではおかしい数字になるようです。\n→返済回数を減らしてみてください。";
const char kEqualPaymentSaveName[] = "元利均等返済";
const char kEqualPrincipalSaveName[] = "元金均等返済";

namespace {

// What differs between the two methods' listings. The blanks inside the row
// formats are full-width spaces.
struct Method {
    const char* summaryLine;
    const char* saveName;
    const char* headingFormat;
    const char* rowFormat;
    // Equal payment pads its principal column to the payment's width; the
    // equal-principal share is printed bare.
    bool principalPadded;
};

constexpr Method kEqualPayment{
    "(元利均等)",
    kEqualPaymentSaveName,
    "%s年.月%s%s%s|%s返金%s|%s%s元金%s|%s利息%s|%s残金%s|",
    "　%d.%d%s%s　|　%s%d　|　%s%d　|　%s%d　|　%s%d　|",
    true,
};

constexpr Method kEqualPrincipal{
    "(元金均等)",
    kEqualPrincipalSaveName,
    "%s年.月%s%s%s|%s返金%s|%s元金%s|%s利息%s|%s残金%s|",
    "　%d.%d%s%s　|　%s%d　|　%d　|　%s%d　|　%s%d　|",
    false,
};

// A row line with its line end never exceeds 100 bytes, in Shift-JIS or in
// UTF-8 (its ten full-width spaces take one byte more each).
constexpr std::size_t kRowLineReserve = 100;
constexpr std::size_t kSummaryReserve = 500;

std::string Summary(const Method& method, const LoanTerms& terms)
{
    std::string summary;
    AppendFormatted(summary, "借りたお金：%s円\r\n年利　　　：%s％\r\n返済回数　：%d回\r\n\r\n",
                    {GroupedYen(terms.amountYen), FormatRatePercent(terms.annualRate),
                     int64_t{terms.paymentCount}});
    summary += method.summaryLine;
    summary += "\r\n";
    return summary;
}

// Single-digit months are followed by one space and short years by up to
// three, so that the date column keeps its width.
std::string_view MonthPad(int32_t month) { return month < 10 ? " " : ""; }

std::string_view YearPad(int32_t year)
{
    return year < 10 ? "   " : year < 100 ? "  " : year < 1000 ? " " : "";
}

std::string Heading(const Method& method, const ScheduleRow& first)
{
    std::string fields;
    AppendFormatted(fields, "%d%d|%d|%d|%d|%d|",
                    {int64_t{first.year}, int64_t{first.month}, int64_t{first.payment},
                     int64_t{first.principal}, int64_t{first.interest}, int64_t{first.balance}});
    const HeadingPads pads = CentreHeadingPads(fields);
    const auto& p = pads.pad;
    const std::string_view monthPad = MonthPad(first.month);
    const std::string_view yearPad = YearPad(first.year);

    std::string heading;
    if (method.principalPadded) {
        // The principal column is as wide as the payment column, so its label
        // moves right by the difference.
        const SpaceRuns extra = MakeSpaceRuns(
            0, 0, 0, DecimalLength(first.payment) - DecimalLength(first.principal));
        AppendFormatted(heading, method.headingFormat,
                        {p[0], p[1], monthPad, yearPad, p[2], p[3], extra.slot[3], p[4], p[5],
                         p[6], p[7], p[8], p[9]});
    } else {
        AppendFormatted(heading, method.headingFormat,
                        {p[0], p[1], monthPad, yearPad, p[2], p[3], p[4], p[5], p[6], p[7],
                         p[8], p[9]});
    }
    return heading;
}

// Column widths taken from the first row; later numbers are right-aligned
// under them.
struct ColumnWidths {
    int payment = 0;
    int interest = 0;
    int balance = 0;
};

// The row's line, formatted in scratch; the runs right-align its numbers.
std::string_view RowLine(const Method& method, const RowFormat& rowFormat, const ScheduleRow& row,
                         const SpaceRuns& runs, std::string& scratch)
{
    const auto spaces = [](std::string_view run) { return static_cast<int64_t>(run.size()); };
    const int64_t monthPad = spaces(MonthPad(row.month));
    const int64_t yearPad = spaces(YearPad(row.year));
    const auto& r = runs.slot;
    if (method.principalPadded) {
        return rowFormat.Format(scratch, {row.year, row.month, monthPad, yearPad, spaces(r[0]),
                                          row.payment, spaces(r[3]), row.principal, spaces(r[1]),
                                          row.interest, spaces(r[2]), row.balance});
    }
    return rowFormat.Format(scratch, {row.year, row.month, monthPad, yearPad, spaces(r[0]),
                                      row.payment, row.principal, spaces(r[1]), row.interest,
                                      spaces(r[2]), row.balance});
}

// Lists each period as soon as it is computed, so that the warning for the
// first unsound row appears with the rows before it already listed.
template <class Schedule>
void RunSchedule(const Method& method, const LoanTerms& terms, Schedule& schedule,
                 bool& exportRequested, RunOperations& operations)
{
    const bool exporting = exportRequested;
    std::string exportText;
    if (exporting) {
        const auto rows = static_cast<std::size_t>(std::clamp(terms.paymentCount, 0, 1000));
        exportText.reserve(kRowLineReserve * rows + kSummaryReserve);
        exportText += Summary(method, terms);
    }

    const RowFormat rowFormat(method.rowFormat);
    std::string scratch;
    ColumnWidths widths;
    bool first = true;
    bool warned = false;
    while (!schedule.Done()) {
        const ScheduleRow row = schedule.Next();
        if (first) {
            first = false;
            const std::string heading = Heading(method, row);
            operations.ClearList();
            operations.AddLine(heading);
            if (exporting) {
                exportText += heading;
                exportText += "\r\n";
            }
            widths = {DecimalLength(row.payment), DecimalLength(row.interest),
                      DecimalLength(row.balance)};
        }

        SpaceRuns runs;  // an unsound row is listed without alignment
        if (row.sound) {
            const int principalRun =
                method.principalPadded ? widths.payment - DecimalLength(row.principal) : 0;
            runs = MakeSpaceRuns(widths.payment - DecimalLength(row.payment),
                                 widths.interest - DecimalLength(row.interest),
                                 widths.balance - DecimalLength(row.balance), principalRun);
        } else if (!warned) {
            warned = true;
            operations.ShowWarning(kUnsoundRowWarning, kCautionCaption);
        }

        const std::string_view line = RowLine(method, rowFormat, row, runs, scratch);
        operations.AddLine(line);
        if (exporting) {
            exportText += line;
            exportText += "\r\n";
        }
    }

    const std::string totalText = TotalText(schedule.Total());
    operations.SetTotalText(totalText);
    if (exporting) {
        exportText += "\r\n";
        exportText += TotalLine(totalText);
        operations.SaveExport(exportText, method.saveName);
        exportRequested = false;
    }
}

}  // namespace

std::string TotalLine(std::string_view totalText)
{
    std::string line;
    AppendFormatted(line, "支払合計　：%s円", {totalText});
    return line;
}

std::string TotalText(int64_t total) { return total < 0 ? " " : GroupedYen(total); }

void RunEqualPaymentSchedule(const LoanTerms& terms, bool& exportRequested,
                             RunOperations& operations)
{
    EqualPaymentSchedule schedule(terms);
    RunSchedule(kEqualPayment, terms, schedule, exportRequested, operations);
}

void RunEqualPrincipalSchedule(const LoanTerms& terms, int32_t share,
                               const RepaymentCalendar& calendar, bool& exportRequested,
                               RunOperations& operations)
{
    EqualPrincipalSchedule schedule(terms, share, calendar);
    RunSchedule(kEqualPrincipal, terms, schedule, exportRequested, operations);
}
