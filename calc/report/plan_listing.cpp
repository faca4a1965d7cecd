#include "calc/report/plan_listing.h"

#include <algorithm>
#include <vector>

#include "calc/report/line_writer.h"
#include "calc/report/output_names.h"
#include "calc/report/row_line.h"
#include "calc/report/summary_lines.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"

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
    return DecimalLength(row.year) + 1 + DecimalLength(row.month);
}

// Plan rows vary, so each column is as wide as its widest figure. Unsound
// rows are listed bare, as the calculators list them, and widen nothing.
struct ListingWidths {
    int date = kDateWidth;
    ColumnWidths numbers;
};

ListingWidths WidestFigures(const std::vector<ScheduleRow>& rows)
{
    ListingWidths widths;
    ColumnWidths& numbers = widths.numbers;
    for (const ScheduleRow& row : rows) {
        widths.date = std::max(widths.date, DateLength(row));
        if (row.sound) {
            numbers.payment = std::max(numbers.payment, DecimalLength(row.payment));
            numbers.principal = std::max(numbers.principal, DecimalLength(row.listedPrincipal));
            numbers.interest = std::max(numbers.interest, DecimalLength(row.interest));
            numbers.balance = std::max(numbers.balance, DecimalLength(row.balance));
        }
    }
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

// What happened at the row, its notes joined by "、".
std::string Notes(const ScheduleRow& row, const std::string& prepaymentNote)
{
    std::string notes;
    const auto add = [&notes](std::string_view note) {
        notes += notes.empty() ? "" : "、";
        notes += note;
    };
    if (row.kind == RowKind::Bonus) {
        add("ボーナス");
    }
    if (!prepaymentNote.empty()) {
        add(prepaymentNote);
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

// A plan has hundreds of rows, so each line is written in place, as the
// calculators write theirs.
void AppendRowLine(std::string& out, const ScheduleRow& row, const ListingWidths& widths,
                   std::string_view notes, std::string_view lineEnd)
{
    char line[kRowLineRoom];
    char* const end = WriteRowLine(line, row, widths.date - DateLength(row),
                                   row.sound ? widths.numbers : ColumnWidths{});
    out.append(line, end);
    if (!notes.empty()) {
        out += "　";
        out += notes;
    }
    out += lineEnd;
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

// One line per option the plan was given, in the order they were given.
std::vector<std::string> OptionLines(const Plan& plan)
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
    // The review decides only the equal-payment instalment, and only
    // differs from "each" once the rate changes.
    const bool reviewed = !options.rateChanges.empty() || options.review == Review::FiveYear;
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

}  // namespace

std::vector<std::string> PlanRowNotes(const Plan& plan)
{
    std::vector<std::string> notes;
    notes.reserve(plan.rows.size());
    for (const ScheduleRow& row : plan.rows) {
        const std::string prepaymentNote =
            row.kind == RowKind::Prepayment ? PrepaymentNote(row) : "";
        notes.push_back(Notes(row, prepaymentNote));
    }
    return notes;
}

std::string PlanListing(const Plan& plan, std::string_view lineEnd)
{
    const ListingWidths widths = WidestFigures(plan.rows);
    const std::vector<std::string> notes = PlanRowNotes(plan);
    std::string listing = Heading(widths);
    listing += lineEnd;
    // Most lines are 50 to 70 bytes; the notes are rare.
    listing.reserve(listing.size() + (80 + lineEnd.size()) * (plan.rows.size() + 8));
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        AppendRowLine(listing, plan.rows[i], widths, notes[i], lineEnd);
    }
    listing += lineEnd;
    AppendLines(listing, SummaryLines(plan), lineEnd);
    return listing;
}

std::string PlanExport(const Plan& plan)
{
    // The terms as the calculators' export summarises them.
    std::string document = TermsSummary(plan.method, plan.terms);
    const std::vector<std::string> options = OptionLines(plan);
    if (!options.empty()) {
        AppendLines(document, options, "\r\n");
        document += "\r\n";
    }
    document += PlanListing(plan, "\r\n");
    return document;
}
