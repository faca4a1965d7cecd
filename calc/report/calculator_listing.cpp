#include "calc/report/calculator_listing.h"

#include <algorithm>
#include <cstring>

#include "calc/engine/schedule.h"
#include "calc/report/messages.h"
#include "calc/report/row_line.h"
#include "calc/report/summary_lines.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"
#include "calc/report/text_in_place.h"

const char kInvalidInputHeading[] = "年.月 | 返金 | 元金 | 利息 | 残金";
const char kEqualPaymentSaveName[] = "元利均等返済";
const char kEqualPrincipalSaveName[] = "元金均等返済";

namespace {

// What differs between the two methods' listings.
struct MethodListing {
    RepaymentMethod method;
    const char* saveName;
    const char* headingFormat;
    // Equal payment pads its principal column to the payment's width; the
    // equal-principal share is printed bare.
    bool principalPadded;
};

constexpr MethodListing kEqualPayment{
    RepaymentMethod::EqualPayment,
    kEqualPaymentSaveName,
    "%s年.月%s%s%s|%s返金%s|%s%s元金%s|%s利息%s|%s残金%s|",
    true,
};

constexpr MethodListing kEqualPrincipal{
    RepaymentMethod::EqualPrincipal,
    kEqualPrincipalSaveName,
    "%s年.月%s%s%s|%s返金%s|%s元金%s|%s利息%s|%s残金%s|",
    false,
};

// A row line with its line end never exceeds 100 bytes, in Shift-JIS or in
// UTF-8 (its ten full-width spaces take one byte more each).
constexpr std::size_t kRowLineReserve = 100;
constexpr std::size_t kSummaryReserve = 500;

const MethodListing& ListingOf(RepaymentMethod method)
{
    return method == RepaymentMethod::EqualPayment ? kEqualPayment : kEqualPrincipal;
}

// Single-digit months are followed by one space and short years by up to
// three, so that the date column keeps its width.
int MonthPad(int32_t month) { return month < 10 ? 1 : 0; }

int YearPad(int32_t year) { return year >= 1000 ? 0 : year >= 100 ? 1 : year >= 10 ? 2 : 3; }

std::string ListingHeading(const MethodListing& method, const ScheduleRow& first)
{
    std::string fields;
    AppendFormatted(fields, "%d%d|%d|%d|%d|%d|",
                    {int64_t{first.year}, int64_t{first.month}, int64_t{first.payment},
                     int64_t{first.listedPrincipal}, int64_t{first.interest},
                     int64_t{first.balance}});
    const HeadingPads pads = CentreHeadingPads(fields);
    const auto& p = pads.pad;
    const std::string monthPad(static_cast<std::size_t>(MonthPad(first.month)), ' ');
    const std::string yearPad(static_cast<std::size_t>(YearPad(first.year)), ' ');

    std::string heading;
    if (method.principalPadded) {
        // The principal column is as wide as the payment column, so its label
        // moves right by the difference.
        const std::string_view extra =
            SpaceRun(DecimalLength(first.payment) - DecimalLength(first.listedPrincipal));
        AppendFormatted(heading, method.headingFormat,
                        {p[0], p[1], monthPad, yearPad, p[2], p[3], extra, p[4], p[5],
                         p[6], p[7], p[8], p[9]});
    } else {
        AppendFormatted(heading, method.headingFormat,
                        {p[0], p[1], monthPad, yearPad, p[2], p[3], p[4], p[5], p[6], p[7],
                         p[8], p[9]});
    }
    return heading;
}

// The widths every sound row is aligned to: the first row's.
ColumnWidths FirstRowWidths(const MethodListing& method, const ScheduleRow& first)
{
    const int payment = DecimalLength(first.payment);
    return {payment, method.principalPadded ? payment : 0, DecimalLength(first.interest),
            DecimalLength(first.balance)};
}

// The calculators' date column: single-digit months are followed by one
// space and short years by up to three, so that it keeps its width.
int DatePad(const ScheduleRow& row) { return MonthPad(row.month) + YearPad(row.year); }

// Appends the heading and the rows' lines, each ended by lineEnd. Each line
// is written beside the text and appended whole: written in place, the text
// would need a buffer of its own and a copy of it all at the end.
void AppendListing(std::string& out, RepaymentMethod method, const std::vector<ScheduleRow>& rows,
                   std::string_view lineEnd)
{
    if (rows.empty()) {
        return;
    }
    const MethodListing& listing = ListingOf(method);
    RowLines lines(FirstRowWidths(listing, rows.front()));
    out.reserve(out.size() + kRowLineReserve * (rows.size() + 1));
    out += ListingHeading(listing, rows.front());
    out += lineEnd;
    char line[kRowLineRoom];
    for (const ScheduleRow& row : rows) {
        char* const end = lines.Write(line, row, DatePad(row));
        std::memcpy(end, lineEnd.data(), lineEnd.size());  // within the writers' slack
        out.append(line, static_cast<std::size_t>(end - line) + lineEnd.size());
    }
}

// Lists each period as soon as it is computed, so that the warning for the
// first unsound row appears with the rows before it already listed.
void RunSchedule(const MethodListing& method, const LoanTerms& terms, Schedule& schedule,
                 bool& exportRequested, RunOperations& operations)
{
    const bool exporting = exportRequested;
    const auto rows = static_cast<std::size_t>(std::clamp(terms.paymentCount, 0, 1000));
    TextInPlace document(exporting ? kRowLineReserve * rows + kSummaryReserve : 0);
    if (exporting) {
        document.Append(TermsSummary(method.method, terms));
    }

    char line[kRowLineRoom];  // a row's line when only listing
    RowLines lines{ColumnWidths{}};
    bool first = true;
    bool warned = false;
    while (!schedule.Done()) {
        const ScheduleRow row = schedule.Next();
        if (first) {
            first = false;
            const std::string heading = ListingHeading(method, row);
            operations.ClearList();
            operations.AddLine(heading);
            if (exporting) {
                document.Append(heading);
                document.Append("\r\n");
            }
            lines = RowLines(FirstRowWidths(method, row));
        }
        if (!row.sound && !warned) {
            warned = true;
            operations.ShowWarning(kUnsoundRowWarning, kCautionCaption);
        }
        char* const out = exporting ? document.Room(kRowLineRoom) : line;
        char* const end = lines.Write(out, row, DatePad(row));
        WriteText(end, "\r\n");
        const auto length = static_cast<std::size_t>(end - out);
        operations.AddLine(std::string_view(out, length));
        if (exporting) {
            document.Commit(length + 2);  // the line and its line end
        }
    }

    const std::string totalText = TotalText(schedule.Total());
    operations.SetTotalText(totalText);
    if (exporting) {
        document.Append("\r\n");
        document.Append(TotalLine(totalText));
        operations.SaveExport(document.Text(), method.saveName);
        exportRequested = false;
    }
}

}  // namespace

std::string CalculatorListing(const Plan& plan, std::string_view lineEnd)
{
    std::string listing;
    AppendListing(listing, plan.method, plan.rows, lineEnd);
    return listing;
}

std::string CalculatorExport(const Plan& plan)
{
    std::string document = TermsSummary(plan.method, plan.terms);
    AppendListing(document, plan.method, plan.rows, "\r\n");
    for (const std::string& line : TotalLines(plan)) {
        document += "\r\n";
        document += line;
    }
    // The credit's inputs follow its figures, after an empty line.
    if (plan.options.taxCredit) {
        document += "\r\n";
        for (const std::string& line : TaxCreditInputLines(*plan.options.taxCredit)) {
            document += "\r\n";
            document += line;
        }
    }
    return document;
}

void RunCalculation(RepaymentMethod method, const LoanTerms& terms, bool& exportRequested,
                    RunOperations& operations)
{
    Schedule schedule(method, terms);
    RunSchedule(ListingOf(method), terms, schedule, exportRequested, operations);
}
