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

std::string Formatted(std::string_view format, std::initializer_list<FormatArg> args)
{
    std::string text;
    AppendFormatted(text, format, args);
    return text;
}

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

constexpr char kByTwelfthsLine[] = "利息の計算：月割り";

std::vector<std::string> SummaryLines(const Plan& plan)
{
    const PlanSummary& summary = plan.summary;
    std::vector<std::string> lines = TotalLines(plan);
    lines.push_back(Formatted("うち利息　：%s円", {GroupedYen(summary.totalInterest)}));
    lines.push_back(Formatted("返済回数　：%d回", {int64_t{summary.paymentCount}}));
    lines.push_back(Formatted("完済年月　：%s", {JapaneseMonth(summary.lastDate)}));
    // Without a true figure of the interest saved its line is left out.
    if (summary.interestSaved) {
        lines.push_back(Formatted("利息軽減額：%s円", {GroupedYen(*summary.interestSaved)}));
    }
    if (summary.prepaid && summary.unusedPrepayment > 0) {
        lines.push_back(
            Formatted("未使用の繰上げ返済額：%s円", {GroupedYen(summary.unusedPrepayment)}));
    }
    if (summary.skippedPrepayments > 0) {
        lines.push_back(
            Formatted("実行されなかった繰上げ返済：%d回", {int64_t{summary.skippedPrepayments}}));
    }
    if (plan.options.interest == InterestBasis::Twelfths) {
        lines.push_back(kByTwelfthsLine);
    }
    return lines;
}

std::string BonusMonths(const std::vector<int32_t>& months)
{
    std::string text;
    for (const int32_t month : months) {
        text += text.empty() ? "" : "・";
        text += Formatted("%d月", {int64_t{month}});
    }
    return text;
}

}  // namespace

std::vector<std::string> PlanOptionLines(const Plan& plan)
{
    const PlanOptions& options = plan.options;
    std::vector<std::string> lines;
    if (options.bonusYen > 0) {
        lines.push_back(Formatted("ボーナス返済分：%s円", {GroupedYen(options.bonusYen)}));
        lines.push_back("ボーナス月　　：" + BonusMonths(options.bonusMonths));
    }
    for (const Prepayment& prepayment : options.prepayments) {
        lines.push_back(Formatted(
            "繰上げ返済　　：%s %s円 %s",
            {JapaneseMonth(prepayment.date),
             GroupedYen(prepayment.amountYen),
             prepayment.mode == PrepaymentMode::Shorten ? "期間短縮型" : "返済額軽減型"}));
    }
    for (const RateChange& change : options.rateChanges) {
        lines.push_back(Formatted("金利変更　　　：%s %s％",
                                  {JapaneseMonth(change.date),
                                   FormatRatePercent(change.annualRate)}));
    }
    for (const RateShift& shift : options.rateShifts) {
        lines.push_back(Formatted("金利の増減　　：%s %s％",
                                  {JapaneseMonth(shift.date), SignedPoints(shift.points)}));
    }
    // The review decides only the equal-payment instalment, and only
    // differs from "each" once the rate changes.
    const bool reviewed = !options.rateChanges.empty() || !options.rateShifts.empty() ||
                          options.review == Review::FiveYear;
    if (plan.method == RepaymentMethod::EqualPayment && reviewed) {
        lines.push_back(options.review == Review::FiveYear ? "見直し　　　　：5年ごと（125%ルール）"
                                                           : "見直し　　　　：毎回");
    }
    if (options.interest == InterestBasis::Twelfths) {
        lines.push_back(kByTwelfthsLine);
    }
    if (options.taxCredit) {
        for (std::string& line : TaxCreditInputLines(*options.taxCredit)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void AppendLines(std::string& text, const std::vector<std::string>& lines, std::string_view lineEnd)
{
    for (const std::string& line : lines) {
        text += line;
        text += lineEnd;
    }
}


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
    AppendLines(summary, SummaryLines(plan), lineEnd);
    listing.Append(summary);
    return std::string(listing.Text());
}

std::string PlanExport(const Plan& plan)
{
    // The terms as the calculators' export summarises them.
    std::string document = TermsSummary(plan.method, plan.terms);
    const std::vector<std::string> options = PlanOptionLines(plan);
    if (!options.empty()) {
        AppendLines(document, options, "\r\n");
        document += "\r\n";
    }
    document += PlanListing(plan, "\r\n");
    return document;
}
