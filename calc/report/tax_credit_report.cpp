/*
 * Renders an already computed mortgage tax credit as text lines, an aligned table, CSV and JSON;
 * apart from splitting shares into digits it calculates nothing. The notes are layered:
 * TaxCreditRuleNotes is extended by TaxCreditNotes, which TaxCreditLines puts after the figures
 * and TaxCreditTable prints below its rows. The reason for an early end is worded once for lines
 * and once for JSON, and both serve the whole credit as well as a single loan, because OwnEnd
 * gives the credit's end the shape of a loan's. Whether the borrower's taxes were given decides in
 * each format if the split between income tax and resident tax is filled in.
 */
#include "calc/report/tax_credit_report.h"

#include "calc/report/output_names.h"
#include "calc/report/text_format.h"

namespace {

// A share in hundredths of a percent as typed: 5000 -> "50", 3333 -> "33.33",
// 1250 -> "12.5".
std::string ShareText(int32_t share)
{
    // Integer division keeps the text exact, with no floating point involved. 1250 gives 12 and
    // 50, and as 50 ends in 0 only ".5" is added; 5 gives 0 and 5, where both digits are written
    // so that it reads "0.05" and not "0.5".
    std::string text = std::to_string(share / 100);
    const int32_t hundredths = share % 100;
    if (hundredths != 0) {
        text += hundredths % 10 == 0
                    ? Formatted(".%d", {int64_t{hundredths / 10}})
                    : Formatted(".%d%d", {int64_t{hundredths / 10}, int64_t{hundredths % 10}});
    }
    return text;
}

// Both pointers refer to string literals, so a copy of this struct stays valid for the whole run.
// The Japanese name goes into the input lines, the option name into the JSON.
struct StandardNames {
    const char* japanese;
    const char* option;  // the command line's and the JSON's
};

StandardNames NamesOf(HomeStandard standard)
{
    switch (standard) {
    case HomeStandard::Certified: return {"認定住宅（長期優良住宅・低炭素住宅）", "certified"};
    case HomeStandard::Zeh: return {"ZEH水準省エネ住宅", "zeh"};
    case HomeStandard::EnergySaving: return {"省エネ基準適合住宅", "energy-saving"};
    case HomeStandard::Other: return {"その他の住宅", "other"};
    }
    // Reached only by a value outside the enumerators. Empty strings, not null pointers, are
    // returned because callers pass the names on to Formatted, whose string_view cannot be built
    // from null.
    return {"", ""};
}

// Shared by the input lines and the reason for refusing a home, so that both describe the
// condition in the same words.
constexpr char kPermitWords[] = "建築確認が2023年12月31日まで、または登記が2024年6月30日まで";

// These names are the "reason" values of the JSON, so readers of that output depend on their
// spelling. EndJson returns null for None before it gets here.
const char* EndName(TaxCreditEnd end)
{
    switch (end) {
    case TaxCreditEnd::None: return "";
    case TaxCreditEnd::NotForThisHome: return "not-for-this-home";
    case TaxCreditEnd::TermUnderTenYears: return "term-under-ten-years";
    case TaxCreditEnd::ShortenedUnderTenYears: return "shortened-under-ten-years";
    case TaxCreditEnd::MoveInAfterLastPayment: return "move-in-after-last-payment";
    }
    return "";
}

// Why the credit, or one loan of it, ends early or gives none, in one line;
// empty when it runs its years.
std::string EndLine(const TaxCredit& credit, const TaxCreditLoanEnd& end)
{
    // Built ahead of the switch because both reasons about a term under ten years quote the first
    // and last payment.
    const std::string payments =
        Formatted("初回返済%s、最終返済%s",
                  {JapaneseMonth(end.firstPayment), JapaneseMonth(end.lastPayment)});
    switch (end.end) {
    case TaxCreditEnd::None: return {};
    case TaxCreditEnd::NotForThisHome:
        return Formatted("控除なし：この入居年の新築のその他の住宅は、%sのものだけが対象です",
                         {kPermitWords});
    case TaxCreditEnd::TermUnderTenYears:
        return "控除なし：返済期間が10年未満です（" + payments + "）";
    case TaxCreditEnd::ShortenedUnderTenYears:
        return Formatted("%d年から控除なし：%sの繰上げ返済で返済期間が10年未満になります（%s）",
                         {int64_t{end.endYear}, JapaneseMonth(end.prepaymentDate), payments});
    case TaxCreditEnd::MoveInAfterLastPayment:
        // The move-in year is a term of the credit and not part of the end, which is why this
        // function takes the credit too.
        return Formatted("控除なし：入居年%d年の年末に残る借入金がありません（最終返済%s）",
                         {int64_t{credit.terms.moveInYear}, JapaneseMonth(end.lastPayment)});
    }
    return {};
}

// The credit's own end, as a loan's end is stated.
TaxCreditLoanEnd OwnEnd(const TaxCredit& credit)
{
    // The values are matched by position, so they must follow the order in which TaxCreditLoanEnd
    // declares its fields. Exchanging two dates here could still compile and would show the wrong
    // month.
    return {credit.end, credit.endYear, credit.firstPayment, credit.lastPayment,
            credit.prepaymentDate};
}

std::string EndLine(const TaxCredit& credit) { return EndLine(credit, OwnEnd(credit)); }

// Why the credit, or one loan of it, ends early as JSON: null when it runs
// its years, else {"reason": ..., "from_year": ...} with the prepayment's
// date or the last payment's that say so.
std::string EndJson(const TaxCreditLoanEnd& end)
{
    // A credit that runs its full years is the bare word null, not an object with an empty reason,
    // so a reader can test the member itself.
    if (end.end == TaxCreditEnd::None) {
        return "null";
    }
    std::string json;
    AppendFormatted(json, "{\"reason\": \"%s\", \"from_year\": %d",
                    {EndName(end.end), int64_t{end.endYear}});
    // The prepayment date is written only for the reason it explains; for other reasons the key is
    // absent, not null.
    if (end.end == TaxCreditEnd::ShortenedUnderTenYears) {
        AppendFormatted(json, ", \"prepayment\": \"%s\"", {IsoMonth(end.prepaymentDate)});
    }
    // A home that does not qualify is refused whatever the payments are, so the last payment is
    // left out for that reason alone.
    if (end.end != TaxCreditEnd::NotForThisHome) {
        AppendFormatted(json, ", \"last_payment\": \"%s\"", {IsoMonth(end.lastPayment)});
    }
    return json + "}";
}


// Makes one table row, with the caller's first cell leading it. A year of 0 blanks the balance and
// the base, since balances of different years do not add up to a meaningful sum; the credit and
// the tax parts are still shown.
std::vector<TableCell> YearCells(const TaxCreditYear& year, TableCell first, bool taxes)
{
    std::vector<TableCell> cells{
        std::move(first), AsciiCell(year.year == 0 ? "" : GroupedYen(year.yearEndBalance)),
        AsciiCell(year.year == 0 ? "" : GroupedYen(year.base)), AsciiCell(GroupedYen(year.credit))};
    if (taxes) {
        // The order must match the three labels that TaxCreditTable adds under the same flag.
        for (const int64_t yen : {year.fromIncomeTax, year.fromResidentTax, year.unused}) {
            cells.push_back(AsciiCell(GroupedYen(yen)));
        }
    }
    return cells;
}

void AppendCsvLine(std::string& csv, const TaxCreditYear& year, bool taxes)
{
    // Amounts are written as plain digits: the commas of GroupedYen would split a CSV field.
    AppendFormatted(csv, "%d,%d,%d,%d",
                    {int64_t{year.year}, int64_t{year.yearEndBalance}, year.base, year.credit});
    if (taxes) {
        AppendFormatted(csv, ",%d,%d,%d\r\n",
                        {year.fromIncomeTax, year.fromResidentTax, year.unused});
    } else {
        // Three commas after the fourth value leave three empty fields, so each row has the
        // header's seven columns with or without the taxes. Empty also differs from a computed 0.
        csv += ",,,\r\n";
    }
}

// Column names in the order AppendCsvLine writes its values; a change to one needs the same change
// to the other. ComparisonTaxCreditCsv puts "method," in front.
constexpr char kCsvHeader[] =
    "year,year_end_balance,base,credit,from_income_tax,from_resident_tax,unused\r\n";

// A JSON number, or null when there is none.
std::string JsonNumber(const std::optional<int64_t>& n) { return n ? std::to_string(*n) : "null"; }

}  // namespace

const char kTaxCreditUncheckedNote[] =
    "合計所得金額（2,000万円以下、床面積40～50㎡は1,000万円以下）と床面積は確かめていません";

std::string TaxCreditEstimateLine(const TaxCredit& credit)
{
    return credit.terms.taxes ? "（税額の範囲で差し引いた概算）" : "（控除額の全額を差し引いた概算）";
}

std::vector<std::string> TaxCreditLines(const Plan& plan)
{
    if (!plan.taxCredit) {
        return {};
    }
    const TaxCredit& credit = *plan.taxCredit;
    // The net cost comes from the plan's summary and not from the credit, which is why this
    // function takes the whole plan while the notes need only the credit.
    std::vector<std::string> lines{
        Formatted("控除合計　：%s円", {GroupedYen(credit.deducted)}),
        Formatted("実質負担　：%s円", {TotalText(plan.summary.netCost)}),
        TaxCreditEstimateLine(credit),
    };
    for (std::string& line : TaxCreditNotes(credit)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> TaxCreditNotes(const TaxCredit& credit)
{
    std::vector<std::string> lines = TaxCreditRuleNotes(credit);
    lines.push_back(kTaxCreditUncheckedNote);
    return lines;
}

std::vector<std::string> TaxCreditRuleNotes(const TaxCredit& credit)
{
    std::vector<std::string> lines;
    // With no years of credit there is no cap or period to state, and only the reason below
    // remains. The second number of the period is a count, not a final year: 2024 and 13 give
    // "2024年から13年".
    if (credit.rule.years > 0) {
        lines.push_back("借入限度額：" + ManYen(credit.capYen) +
                        (credit.youngFamilyCap ? "（子育て世帯・若者夫婦世帯）" : ""));
        lines.push_back(Formatted("控除期間　：%d年から%d年",
                                  {int64_t{credit.terms.moveInYear}, int64_t{credit.rule.years}}));
    }
    if (credit.end != TaxCreditEnd::None) {
        lines.push_back(EndLine(credit));
    }
    return lines;
}

// The index goes straight into loanEnds, so it must be below the number of loans there. It counts
// within this credit's loans, as a position in the result of BorrowersLoans does, not among all
// loans taken together.
std::string TaxCreditLoanEndLine(const TaxCredit& credit, std::size_t loan)
{
    return EndLine(credit, credit.loanEnds[loan]);
}

std::string TaxCreditLoanEndJson(const TaxCredit& credit, std::size_t loan)
{
    return EndJson(credit.loanEnds[loan]);
}

std::vector<std::string> TaxCreditInputLines(const TaxCreditTerms& credit)
{
    std::vector<std::string> lines{
        Formatted("入居年　　　　：%d年", {int64_t{credit.moveInYear}}),
        Formatted("住宅　　　　　：%s、%s",
                  {credit.home == HomeKind::New ? "新築" : "中古",
                   credit.standard ? NamesOf(*credit.standard).japanese : ""}),
    };
    if (credit.youngFamily) {
        lines.push_back("子育て世帯・若者夫婦世帯");
    }
    if (credit.permitBy2023) {
        // The conversion to std::string is needed because two character arrays cannot be joined
        // with "+".
        lines.push_back(std::string(kPermitWords) + "の住宅");
    }
    lines.push_back("負担割合　　　：" + ShareText(credit.debtShare) + "％");
    lines.push_back("持分　　　　　：" + ShareText(credit.ownershipShare) + "％");
    if (credit.priceYen) {
        lines.push_back("取得対価　　　：" + ManYen(*credit.priceYen));
    }
    lines.push_back("居住用割合　　：" + ShareText(credit.residentialShare) + "％");
    // Income tax and taxable income are held together in one optional, so their two lines appear
    // or are missing as a pair.
    if (credit.taxes) {
        lines.push_back(Formatted("所得税額　　　：%s円", {GroupedYen(credit.taxes->incomeTax)}));
        lines.push_back(
            Formatted("課税総所得金額等：%s円", {GroupedYen(credit.taxes->taxableIncome)}));
    }
    return lines;
}

std::string TaxCreditTable(const Plan& plan, std::string_view lineEnd)
{
    if (!plan.taxCredit) {
        return {};
    }
    const TaxCredit& credit = *plan.taxCredit;
    const bool taxes = credit.terms.taxes.has_value();
    // The numbers are widths in code page 932, two bytes for each full-width character: "控除対象額"
    // has five and so 10. A wrong number here shifts the column's heading.
    std::vector<TableCell> labels{{"年", 2}, {"年末残高", 8}, {"控除対象額", 10}, {"控除額", 6}};
    if (taxes) {
        labels.insert(labels.end(),
                      {{"所得税から", 10}, {"住民税から", 10}, {"控除しきれない額", 16}});
    }
    std::vector<std::vector<TableCell>> rows;
    for (const TaxCreditYear& year : credit.years) {
        rows.push_back(YearCells(year, AsciiCell(std::to_string(year.year)), taxes));
    }
    // The sums use the same cell builder as the years, with "合計" in place of the year.
    rows.push_back(YearCells(credit.total, {"合計", 4}, taxes));
    std::string table = AlignedTable(labels, rows, lineEnd);
    // AlignedTable has already ended its last row, so this second line end makes the empty line
    // before the notes.
    table += lineEnd;
    for (const std::string& line : TaxCreditLines(plan)) {
        table += line;
        table += lineEnd;
    }
    return table;
}

std::string TaxCreditCsv(const TaxCredit& credit)
{
    std::string csv = kCsvHeader;
    for (const TaxCreditYear& year : credit.years) {
        AppendCsvLine(csv, year, credit.terms.taxes.has_value());
    }
    return csv;
}

std::string ComparisonTaxCreditCsv(const TaxCredit& equalPayment, const TaxCredit& equalPrincipal)
{
    std::string csv = std::string("method,") + kCsvHeader;
    // The pairs hold pointers, so neither credit is copied. All equal-payment years come first,
    // then the equal-principal ones, and each row's tax fields depend on its own credit.
    for (const auto& [method, credit] :
         {std::pair{RepaymentMethod::EqualPayment, &equalPayment},
          std::pair{RepaymentMethod::EqualPrincipal, &equalPrincipal}}) {
        for (const TaxCreditYear& year : credit->years) {
            csv += MethodName(method);
            csv += ',';
            AppendCsvLine(csv, year, credit->terms.taxes.has_value());
        }
    }
    return csv;
}

std::string TaxCreditJsonMember(const TaxCredit& credit)
{
    const TaxCreditTerms& terms = credit.terms;
    // Guards each use of terms.taxes below: the optional is dereferenced only on the branch where
    // this is true.
    const bool taxes = terms.taxes.has_value();
    std::string json;
    // Shares and optional amounts are passed as text but stand outside quotes in the format, so
    // they become JSON numbers or null. The quoted values are fixed ASCII words and need no
    // escaping.
    AppendFormatted(
        json,
        "\"tax_credit\": {\"move_in_year\": %d, \"home\": \"%s\", \"standard\": \"%s\", "
        "\"young_family\": %s, \"permit_by_2023\": %s, \"debt_share\": %s, "
        "\"ownership_share\": %s, \"price\": %s, \"residential_share\": %s, "
        "\"income_tax\": %s, \"taxable_income\": %s, \"cap\": %d, \"young_family_cap\": %s, "
        "\"credit_years\": %d, ",
        {int64_t{terms.moveInYear}, terms.home == HomeKind::New ? "new" : "existing",
         terms.standard ? NamesOf(*terms.standard).option : "",
         terms.youngFamily ? "true" : "false", terms.permitBy2023 ? "true" : "false",
         ShareText(terms.debtShare), ShareText(terms.ownershipShare), JsonNumber(terms.priceYen),
         ShareText(terms.residentialShare),
         JsonNumber(taxes ? std::optional(terms.taxes->incomeTax) : std::nullopt),
         JsonNumber(taxes ? std::optional(terms.taxes->taxableIncome) : std::nullopt),
         credit.capYen, credit.youngFamilyCap ? "true" : "false", int64_t{credit.rule.years}});
    json += "\"ends\": " + EndJson(OwnEnd(credit)) + ", ";
    json += "\"years\": [";
    // Written ahead of each entry and changed to ",\n" after the first, so no comma follows the
    // last one.
    const char* separator = "\n";
    // Without the taxes the split is unknown, and null says so where 0 would read as a computed
    // amount.
    const auto taxPart = [taxes](int64_t yen) { return taxes ? std::to_string(yen) : "null"; };
    for (const TaxCreditYear& year : credit.years) {
        json += separator;
        separator = ",\n";
        AppendFormatted(
            json,
            "    {\"year\": %d, \"year_end_balance\": %d, \"base\": %d, \"credit\": %d, "
            "\"from_income_tax\": %s, \"from_resident_tax\": %s, \"unused\": %s}",
            {int64_t{year.year}, int64_t{year.yearEndBalance}, year.base, year.credit,
             taxPart(year.fromIncomeTax), taxPart(year.fromResidentTax), taxPart(year.unused)});
    }
    const TaxCreditYear& total = credit.total;
    // With no years the array closes at once as "[]"; otherwise the bracket goes on a line of its
    // own. The member ends without a comma, so the caller has to add one if another member
    // follows.
    AppendFormatted(json,
                    "%s], \"total_credit\": %d, \"total_from_income_tax\": %s, "
                    "\"total_from_resident_tax\": %s, \"total_unused\": %s, \"deducted\": %d}",
                    {credit.years.empty() ? "" : "\n  ", total.credit, taxPart(total.fromIncomeTax),
                     taxPart(total.fromResidentTax), taxPart(total.unused), credit.deducted});
    return json;
}
