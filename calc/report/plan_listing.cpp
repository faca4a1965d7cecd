#include "calc/report/plan_listing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "calc/report/line_writer.h"
#include "calc/report/output_names.h"
#include "calc/report/row_line.h"
#include "calc/report/summary_lines.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"
#include "calc/report/text_in_place.h"

namespace {

// "2004.4 " and "2004.12": the calculators' date column, a date and its pads.
constexpr int kDateWidth = 7;

int DateLength(const ScheduleRow& row)
{
    if (row.year >= 1000 && row.year <= 9999) {
        return row.month < 10 ? 6 : 7;
    }
    return DecimalLength(row.year) + 1 + DecimalLength(row.month);
}

// Plan rows vary, so each column is as wide as its widest figure. Unsound
// rows are listed bare, as the calculators list them, and widen nothing.
struct ListingWidths {
    int date = kDateWidth;
    ColumnWidths numbers;
};

// A figure is as wide as its digits and sign, so the widest of a column is
// its largest or its smallest.
struct FigureRange {
    int32_t least = INT32_MAX;
    int32_t most = INT32_MIN;

    void Take(int32_t figure)
    {
        least = std::min(least, figure);
        most = std::max(most, figure);
    }

    int Width() const
    {
        return least > most ? 0 : std::max(DecimalLength(least), DecimalLength(most));
    }
};

ListingWidths WidestFigures(const std::vector<ScheduleRow>& rows)
{
    ListingWidths widths;
    FigureRange payment, principal, interest, balance;
    for (const ScheduleRow& row : rows) {
        widths.date = std::max(widths.date, DateLength(row));
        if (row.sound) {
            payment.Take(row.payment);
            principal.Take(row.listedPrincipal);
            interest.Take(row.interest);
            balance.Take(row.balance);
        }
    }
    widths.numbers = {payment.Width(), principal.Width(), interest.Width(), balance.Width()};
    return widths;
}

std::string Heading(const ListingWidths& widths)
{
    // The heading pads centre a four-byte label over a field of k bytes;
    // "年.月" is one byte wider, so its field counts one byte less.
    const ColumnWidths& numbers = widths.numbers;
    std::string fields;
    for (const int width : {widths.date - 1, numbers.payment, numbers.principal, numbers.interest,
                            numbers.balance}) {
        fields.append(static_cast<std::size_t>(std::max(width, 0)), '0');
        fields += '|';
    }
    const HeadingPads pads = CentreHeadingPads(fields);
    const auto& p = pads.pad;
    std::string heading;
    AppendFormatted(heading, "%s年.月%s|%s返金%s|%s元金%s|%s利息%s|%s残金%s|　備考",
                    {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]});
    return heading;
}

std::string PrepaymentNote(const ScheduleRow& row)
{
    std::string note;
    if (row.note.prepaymentMode == PrepaymentMode::Shorten) {
        note = "繰上げ返済 期間短縮";
        if (row.note.shortenedBy > 0) {
            AppendFormatted(note, " %d回", {int64_t{row.note.shortenedBy}});
        }
    } else {
        note = "繰上げ返済 返済額軽減";
        if (row.note.newInstalment > 0) {
            AppendFormatted(note, " %d円", {int64_t{row.note.newInstalment}});
        }
    }
    return note;
}

// Whether anything happened at the row for its note column to say: most
// rows have nothing, and get no note at all.
bool HasNotes(const ScheduleRow& row)
{
    return row.kind != RowKind::Monthly || row.note.rateChanged || row.note.newInstalment > 0 ||
           row.note.newBonusInstalment > 0 || row.unpaidInterest > 0;
}

// What happened at the row, its notes joined by "、".
std::string Notes(const ScheduleRow& row)
{
    std::string notes;
    const auto add = [&notes](std::string_view note) {
        notes += notes.empty() ? "" : "、";
        notes += note;
    };
    if (row.kind == RowKind::Bonus) {
        add("ボーナス");
    }
    if (row.kind == RowKind::Prepayment) {
        add(PrepaymentNote(row));
    }
    if (row.note.rateChanged) {
        add("金利変更 " + FormatRatePercent(row.note.annualRate) + "％");
    }
    if (row.kind != RowKind::Prepayment && row.note.newInstalment > 0) {
        add(Formatted("返済額変更 %d円", {int64_t{row.note.newInstalment}}));
    }
    if (row.note.newBonusInstalment > 0) {
        add(Formatted("ボーナス返済額変更 %d円", {int64_t{row.note.newBonusInstalment}}));
    }
    if (row.unpaidInterest > 0) {
        add(Formatted("未払利息 %d円", {int64_t{row.unpaidInterest}}));
    }
    return notes;
}

// Writes the row's line straight into the text, its notes after it when it
// has any.
void AppendRowLine(TextInPlace& text, RowLines& lines, const ScheduleRow& row, int dateWidth,
                   std::string_view lineEnd)
{
    char* const out = text.Room(kRowLineRoom);
    char* const end = lines.Write(out, row, dateWidth - DateLength(row));
    if (!HasNotes(row)) {
        std::memcpy(end, lineEnd.data(), lineEnd.size());  // within the writers' slack
        text.Commit(static_cast<std::size_t>(end - out) + lineEnd.size());
        return;
    }
    text.Commit(static_cast<std::size_t>(end - out));
    text.Append("　");
    text.Append(Notes(row));
    text.Append(lineEnd);
}

}  // namespace

std::vector<std::string> PlanRowNotes(const Plan& plan)
{
    std::vector<std::string> notes(plan.rows.size());
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        if (HasNotes(plan.rows[i])) {
            notes[i] = Notes(plan.rows[i]);
        }
    }
    return notes;
}

std::string PlanListing(const Plan& plan, std::string_view lineEnd)
{
    const ListingWidths widths = WidestFigures(plan.rows);
    // Most lines are 50 to 70 bytes; the notes are rare.
    TextInPlace listing((80 + lineEnd.size()) * (plan.rows.size() + 10));
    listing.Append(Heading(widths));
    listing.Append(lineEnd);
    RowLines lines(widths.numbers);
    for (const ScheduleRow& row : plan.rows) {
        AppendRowLine(listing, lines, row, widths.date, lineEnd);
    }
    std::string summary(lineEnd);
    AppendLines(summary, PlanSummaryLines(plan), lineEnd);
    listing.Append(summary);
    return std::string(listing.Text());
}

std::string PlanExport(const Plan& plan)
{
    return PlanTermsText(plan) + PlanListing(plan, "\r\n");
}
