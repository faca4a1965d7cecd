// The page's one door into the core. Every figure, text and document the
// page shows or downloads is made here by the core's own functions; the page
// hands over its field texts and receives JSON text to show, or the bytes of
// a download.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/loan_terms.h"
#include "calc/engine/plan.h"
#include "calc/engine/plan_options.h"
#include "calc/engine/schedule.h"
#include "calc/engine/typed_number.h"
#include "calc/engine/year_month.h"
#include "calc/report/borrowable.h"
#include "calc/report/calculator_listing.h"
#include "calc/report/chart_svg.h"
#include "calc/report/compare.h"
#include "calc/report/documents.h"
#include "calc/report/messages.h"
#include "calc/report/plan_csv.h"
#include "calc/report/plan_json.h"
#include "calc/report/plan_listing.h"
#include "calc/report/scenarios.h"
#include "calc/report/summary_lines.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"
#include "calc/report/yearly_summary.h"
#include "platform/encoding.h"

using emscripten::val;

namespace {

// A JSON text written member by member; commas are placed as it goes.
class Json {
public:
    Json& Begin(char bracket)
    {
        Separate();
        text_ += bracket;
        first_ = true;
        return *this;
    }
    Json& End(char bracket)
    {
        text_ += bracket;
        first_ = false;
        return *this;
    }
    Json& Key(std::string_view name)
    {
        Separate();
        String(name);
        text_ += ':';
        first_ = true;  // the value follows without a comma
        return *this;
    }
    Json& Value(std::string_view text)
    {
        Separate();
        String(text);
        return *this;
    }
    Json& Value(const char* text) { return Value(std::string_view(text)); }
    Json& Value(int64_t number)
    {
        Separate();
        text_ += std::to_string(number);
        return *this;
    }
    Json& Value(bool flag)
    {
        Separate();
        text_ += flag ? "true" : "false";
        return *this;
    }
    Json& Null()
    {
        Separate();
        text_ += "null";
        return *this;
    }
    const std::string& Text() const { return text_; }

private:
    void Separate()
    {
        if (!first_) {
            text_ += ',';
        }
        first_ = false;
    }
    void String(std::string_view text)
    {
        text_ += '"';
        for (const char c : text) {
            switch (c) {
            case '"':
                text_ += "\\\"";
                break;
            case '\\':
                text_ += "\\\\";
                break;
            case '\n':
                text_ += "\\n";
                break;
            case '\r':
                text_ += "\\r";
                break;
            case '\t':
                text_ += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    constexpr char kHex[] = "0123456789abcdef";
                    text_ += "\\u00";
                    text_ += kHex[(c >> 4) & 0xf];
                    text_ += kHex[c & 0xf];
                } else {
                    text_ += c;
                }
            }
        }
        text_ += '"';
    }

    std::string text_;
    bool first_ = true;
};

// A member of a page object as text; anything but a string is an empty field.
std::string Text(const val& object, const char* name)
{
    const val member = object[name];
    return member.isString() ? member.as<std::string>() : std::string();
}

RepaymentMethod MethodOf(const val& fields)
{
    return Text(fields, "method") == "equal-principal" ? RepaymentMethod::EqualPrincipal
                                                       : RepaymentMethod::EqualPayment;
}

// The bytes of a download, copied out of the module's memory.
val Bytes(std::string_view bytes)
{
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(),
                                            reinterpret_cast<const unsigned char*>(bytes.data())));
}

// The rate as read, for a text of which characters were cut or ignored;
// nothing when the whole text was read.
void RateRead(Json& json, RepaymentMethod method, std::string_view text)
{
    const std::size_t maxChars = RateBufferSize(method) - 1;
    if (ReadsWholeRate(text, maxChars)) {
        json.Null();
    } else {
        json.Value(FormatRatePercent(ReadRatePercent(text, maxChars)));
    }
}

// A file to download: its proposed name, its type and its bytes.
val File(const std::string& name, const char* type, std::string_view bytes)
{
    val file = val::object();
    file.set("name", name);
    file.set("type", std::string(type));
    file.set("bytes", Bytes(bytes));
    return file;
}

// The calculators' warning, once, when any row makes no sense.
bool AllSound(const std::vector<ScheduleRow>& rows)
{
    for (const ScheduleRow& row : rows) {
        if (!row.sound) {
            return false;
        }
    }
    return true;
}

// ---- The calculators ---------------------------------------------------------

LoanTerms CalculatorTerms(const val& fields)
{
    const std::string amount = Text(fields, "amount"), year = Text(fields, "year"),
                      month = Text(fields, "month"), rate = Text(fields, "rate"),
                      count = Text(fields, "count");
    return TermsFromFields(MethodOf(fields),
                           {amount, year, month, rate, count,
                            Text(fields, "period") == "yearly" ? PeriodMode::Yearly
                                                               : PeriodMode::Monthly});
}

// What a calculator lists: its rows as table cells in the calculators' own
// figures, the total and the warning; or the line and message of invalid
// terms.
std::string RunCalculator(const val& fields)
{
    const RepaymentMethod method = MethodOf(fields);
    const LoanTerms terms = CalculatorTerms(fields);
    Json json;
    json.Begin('{');
    json.Key("rateRead");
    RateRead(json, method, Text(fields, "rate"));
    json.Key("caption").Value(kCautionCaption);
    if (!ValidateTerms(terms)) {
        json.Key("valid").Value(false);
        json.Key("line").Value(kInvalidInputHeading);
        json.Key("message").Value(kInvalidInputMessage);
        return json.End('}').Text();
    }
    json.Key("valid").Value(true);
    // A plan without options is the calculators' schedule; its listed
    // principal is the calculators' own (the share, in equal principal).
    const Plan plan = std::get<Plan>(ComputePlan(method, terms, {}));
    json.Key("rows").Begin('[');
    for (const ScheduleRow& row : plan.rows) {
        json.Begin('[')
            .Value(DottedMonth({row.year, row.month}))
            .Value(std::to_string(row.payment))
            .Value(std::to_string(row.listedPrincipal))
            .Value(std::to_string(row.interest))
            .Value(std::to_string(row.balance))
            .Value(row.sound)
            .End(']');
    }
    json.End(']');
    json.Key("total").Value(TotalText(plan.summary.totalPayment));
    json.Key("warning");
    if (AllSound(plan.rows)) {
        json.Null();
    } else {
        json.Value(kUnsoundRowWarning);
    }
    return json.End('}').Text();
}

// Each method's save names are numbered from 1 since the page was loaded,
// as the Save As dialog numbers them.
int s_equalPaymentSaves = 0;
int s_equalPrincipalSaves = 0;

// The export document as the calculator saves it, or null for invalid terms.
val ExportCalculator(const val& fields)
{
    const RepaymentMethod method = MethodOf(fields);
    // A plan without options is the calculators' schedule, and is saved as
    // their document.
    const auto plan = ComputePlan(method, CalculatorTerms(fields), {});
    if (!std::holds_alternative<Plan>(plan)) {
        return val::null();
    }
    const std::optional<std::string> bytes = Utf8ToCp932(ExportDocument(std::get<Plan>(plan)));
    if (!bytes) {
        return val::null();
    }
    const bool principal = method == RepaymentMethod::EqualPrincipal;
    int& saves = principal ? s_equalPrincipalSaves : s_equalPaymentSaves;
    const std::string name = principal ? kEqualPrincipalSaveName : kEqualPaymentSaveName;
    return File(name + std::to_string(++saves) + ".txt", "text/plain", *bytes);
}

// ---- The borrower's plan ---------------------------------------------------------

// The page's fields of a plan, held as texts for the core's readers.
struct PlanFields {
    // A prepayment's or a rate change's row: its date, its amount or rate,
    // and a prepayment's mode, as typed.
    struct Row {
        std::string date, figure, mode;
    };
    RepaymentMethod method = RepaymentMethod::EqualPayment;
    std::string amount, year, month, rate, count;
    std::string bonus, bonusMonths;
    std::vector<Row> prepaymentRows, rateChangeRows;
    std::vector<std::string> prepayments;  // "DATE:AMOUNT:MODE", as the core reads them
    std::vector<std::string> rateChanges;  // "DATE:RATE"
    Review review = Review::Each;
    InterestBasis interest = InterestBasis::Days;  // equal principal's
    std::string fee, feeRate;  // the one typed, by its unit
    // The mortgage tax credit's, as the command line's options spell them;
    // the two choices are "yes" or empty.
    std::string moveIn, home, standard, debtShare, ownershipShare, price, residentialShare,
        incomeTax, taxableIncome;
    bool youngFamily = false, permitBy2023 = false;
};

// The items of a page array; anything else has none.
std::vector<val> Items(const val& list)
{
    std::vector<val> items;
    if (list.isArray()) {
        const int length = list["length"].as<int>();
        for (int i = 0; i < length; ++i) {
            items.push_back(list[i]);
        }
    }
    return items;
}

PlanFields ReadPlanFields(const val& fields)
{
    PlanFields plan;
    plan.method = MethodOf(fields);
    plan.amount = Text(fields, "amount");
    plan.year = Text(fields, "year");
    plan.month = Text(fields, "month");
    plan.rate = Text(fields, "rate");
    plan.count = Text(fields, "countUnit") == "years" ? PaymentCountFromYears(Text(fields, "count"))
                                                      : Text(fields, "count");
    plan.bonus = Text(fields, "bonus");
    plan.bonusMonths = Text(fields, "bonusMonths");
    for (const val& row : Items(fields["prepayments"])) {
        plan.prepaymentRows.push_back({Text(row, "date"), Text(row, "amount"),
                                       Text(row, "mode") == "reduce" ? "reduce" : "shorten"});
        const PlanFields::Row& typed = plan.prepaymentRows.back();
        plan.prepayments.push_back(typed.date + ":" + typed.figure + ":" + typed.mode);
    }
    for (const val& row : Items(fields["rateChanges"])) {
        plan.rateChangeRows.push_back({Text(row, "date"), Text(row, "rate"), ""});
        const PlanFields::Row& typed = plan.rateChangeRows.back();
        plan.rateChanges.push_back(typed.date + ":" + typed.figure);
    }
    plan.review = Text(fields, "review") == "five-year" ? Review::FiveYear : Review::Each;
    plan.interest = Text(fields, "interest") == "twelfths" ? InterestBasis::Twelfths : InterestBasis::Days;
    (Text(fields, "feeUnit") == "percent" ? plan.feeRate : plan.fee) = Text(fields, "fee");
    plan.moveIn = Text(fields, "moveIn");
    plan.home = Text(fields, "home");
    plan.standard = Text(fields, "standard");
    plan.youngFamily = Text(fields, "youngFamily") == "yes";
    plan.permitBy2023 = Text(fields, "permit") == "yes";
    plan.debtShare = Text(fields, "debtShare");
    plan.ownershipShare = Text(fields, "ownershipShare");
    plan.price = Text(fields, "price");
    plan.residentialShare = Text(fields, "residentialShare");
    plan.incomeTax = Text(fields, "incomeTax");
    plan.taxableIncome = Text(fields, "taxableIncome");
    return plan;
}

// The options' texts as the method takes them: the review is equal
// payment's, the interest basis equal principal's, as the command line has
// them.
PlanTexts TextsOf(const PlanFields& fields, RepaymentMethod method)
{
    PlanTexts texts;
    texts.bonus = fields.bonus;
    texts.bonusMonths = fields.bonusMonths;
    texts.prepayments.assign(fields.prepayments.begin(), fields.prepayments.end());
    texts.rateChanges.assign(fields.rateChanges.begin(), fields.rateChanges.end());
    texts.fee = fields.fee;
    texts.feeRate = fields.feeRate;
    texts.taxCredit = {fields.moveIn,         fields.home,         fields.standard,
                       fields.youngFamily,    fields.permitBy2023, fields.debtShare,
                       fields.ownershipShare, fields.price,        fields.residentialShare,
                       fields.incomeTax,      fields.taxableIncome};
    if (method == RepaymentMethod::EqualPayment) {
        texts.review = fields.review;
    } else {
        texts.interest = fields.interest;
    }
    return texts;
}

// Where the page shows an input error: the key of its field, for a
// prepayment or a rate change its row (from 0) and the part of the row at
// fault, and the core's sentence naming the field by its label.
struct FieldError {
    std::string field;  // "amount", "year", "prepay", "budget", ...
    int row = -1;
    std::string part;   // "date", "amount", "mode", "rate"; empty for the whole
    std::string message;
};

const char* FieldKey(InputField field)
{
    switch (field) {
    case InputField::Amount: return "amount";
    case InputField::Year: return "year";
    case InputField::Month: return "month";
    case InputField::Rate: return "rate";
    case InputField::Count: return "count";
    case InputField::Yearly: return "period";
    case InputField::Bonus: return "bonus";
    case InputField::BonusMonths: return "bonus-months";
    case InputField::Prepayment: return "prepay";
    case InputField::RateChange: return "rate-change";
    case InputField::Review: return "review";
    case InputField::Interest: return "interest";
    case InputField::Fee: return "fee";
    case InputField::FeeRate: return "fee";
    case InputField::MoveInYear: return "move-in";
    case InputField::Home: return "home";
    case InputField::Standard: return "standard";
    case InputField::YoungFamily: return "young-family";
    case InputField::Permit: return "permit";
    case InputField::DebtShare: return "debt-share";
    case InputField::OwnershipShare: return "ownership-share";
    case InputField::Price: return "price";
    case InputField::ResidentialShare: return "residential-share";
    case InputField::IncomeTax: return "income-tax";
    case InputField::TaxableIncome: return "taxable-income";
    case InputField::Budget: return "budget";
    case InputField::Income: return "income";
    case InputField::Ratio: return "ratio";
    }
    return "";
}

const char* PartKey(InputPart part)
{
    switch (part) {
    case InputPart::Whole: return "";
    case InputPart::Date: return "date";
    case InputPart::Amount: return "amount";
    case InputPart::Mode: return "mode";
    case InputPart::Rate: return "rate";
    }
    return "";
}

FieldError Placed(const InputError& error)
{
    return {FieldKey(error.field), error.occurrence - 1, PartKey(error.part), PageMessage(error)};
}

// Every option the core cannot read: each is read on its own, so that all
// of them are marked at once, not only the first. A row's message quotes
// the part of it that was typed, not the option's text made of its parts.
std::vector<FieldError> UnreadableOptions(RepaymentMethod method, const PlanFields& fields)
{
    const PlanTexts texts = TextsOf(fields, method);
    std::vector<FieldError> errors;
    const auto read = [&](const PlanTexts& one, const PlanFields::Row* row, int occurrence) {
        auto options = PlanOptionsFromTexts(method, one);
        if (auto* error = std::get_if<InputError>(&options)) {
            if (row != nullptr) {
                error->occurrence = occurrence;
                error->text = error->part == InputPart::Date ? row->date
                              : error->part == InputPart::Mode ? row->mode
                                                               : row->figure;
            }
            errors.push_back(Placed(*error));
        }
    };
    PlanTexts bonus;
    bonus.bonus = texts.bonus;
    bonus.bonusMonths = texts.bonusMonths;
    read(bonus, nullptr, 0);
    for (std::size_t i = 0; i < texts.prepayments.size(); ++i) {
        PlanTexts one;
        one.prepayments = {texts.prepayments[i]};
        read(one, &fields.prepaymentRows[i], static_cast<int>(i) + 1);
    }
    for (std::size_t i = 0; i < texts.rateChanges.size(); ++i) {
        PlanTexts one;
        one.rateChanges = {texts.rateChanges[i]};
        read(one, &fields.rateChangeRows[i], static_cast<int>(i) + 1);
    }
    PlanTexts fees;
    fees.fee = texts.fee;
    fees.feeRate = texts.feeRate;
    read(fees, nullptr, 0);
    // The credit's inputs each with the move-in year, the two taxes as a
    // pair; without the year, the first input given is the one named.
    const TaxCreditTexts& credit = texts.taxCredit;
    if (credit.moveInYear.empty()) {
        PlanTexts one;
        one.taxCredit = credit;
        read(one, nullptr, 0);
        return errors;
    }
    PlanTexts year;
    year.taxCredit.moveInYear = credit.moveInYear;
    const std::size_t before = errors.size();
    read(year, nullptr, 0);
    if (errors.size() > before) {
        return errors;  // every other input would repeat the year's error
    }
    for (std::string_view TaxCreditTexts::*input :
         {&TaxCreditTexts::home, &TaxCreditTexts::standard, &TaxCreditTexts::debtShare,
          &TaxCreditTexts::ownershipShare, &TaxCreditTexts::price,
          &TaxCreditTexts::residentialShare}) {
        PlanTexts one = year;
        one.taxCredit.*input = credit.*input;
        read(one, nullptr, 0);
    }
    PlanTexts taxes = year;
    taxes.taxCredit.incomeTax = credit.incomeTax;
    taxes.taxCredit.taxableIncome = credit.taxableIncome;
    read(taxes, nullptr, 0);
    return errors;
}

// The plan of the fields by the given method, or every term it cannot take
// and the first option it cannot read; the options' further errors show
// once the terms are right.
std::variant<Plan, std::vector<FieldError>> PlanOf(RepaymentMethod method, const PlanFields& fields)
{
    const LoanTerms terms =
        TermsFromFields(method, {fields.amount, fields.year, fields.month, fields.rate, fields.count});
    std::vector<FieldError> errors;
    for (const InputError& error : TermsErrors(terms)) {
        errors.push_back(Placed(error));
    }
    const PlanTexts texts = TextsOf(fields, method);
    auto options = PlanOptionsFromTexts(method, texts);
    if (std::holds_alternative<InputError>(options)) {
        for (const FieldError& error : UnreadableOptions(method, fields)) {
            errors.push_back(error);
        }
    }
    if (!errors.empty()) {
        return errors;
    }
    auto plan = ComputePlan(method, terms, std::get<PlanOptions>(options));
    if (const auto* error = std::get_if<InputError>(&plan)) {
        return std::vector<FieldError>{Placed(*error)};
    }
    return std::get<Plan>(std::move(plan));
}

std::variant<Plan, std::vector<FieldError>> PlanOf(const PlanFields& fields)
{
    return PlanOf(fields.method, fields);
}

void Card(Json& json, std::string_view label, const std::string& value)
{
    json.Begin('[').Value(label).Value(value).End(']');
}

void SummaryCards(Json& json, const Plan& plan)
{
    const MethodFigures figures = FiguresOf(plan);
    const PlanSummary& summary = plan.summary;
    json.Begin('[');
    Card(json, "初回返済額", ManYen(figures.firstPayment));
    Card(json, "総返済額", ManYen(summary.totalPayment));
    Card(json, "うち利息", ManYen(summary.totalInterest));
    Card(json, "返済回数", std::to_string(summary.paymentCount) + "回");
    Card(json, "完済年月", JapaneseMonth(summary.lastDate));
    if (summary.interestSaved) {
        Card(json, "利息軽減額", ManYen(*summary.interestSaved));
    }
    if (summary.unusedPrepayment > 0) {
        json.Begin('[')
            .Value("未使用の繰上げ返済額")
            .Value(ManYen(summary.unusedPrepayment))
            .Value(kUnusedPrepaymentNote)
            .End(']');
    }
    if (summary.fees) {
        Card(json, "事務手数料", ManYen(*summary.fees));
        Card(json, "総負担額", ManYen(summary.totalCost));
    }
    if (summary.taxCredit) {
        Card(json, "控除合計", ManYen(*summary.taxCredit));
        Card(json, "実質負担", ManYen(summary.netCost));
    }
    json.End(']');
}

// The mortgage tax credit's years and their sums, with the taxes their
// three columns more, and its notes; null without the credit.
void TaxCreditView(Json& json, const Plan& plan)
{
    if (!plan.taxCredit) {
        json.Null();
        return;
    }
    const TaxCredit& credit = *plan.taxCredit;
    const bool taxes = credit.terms.taxes.has_value();
    json.Begin('{').Key("columns").Begin('[');
    for (const char* label : {"年", "年末残高", "控除対象額", "控除額"}) {
        json.Value(label);
    }
    if (taxes) {
        for (const char* label : {"所得税から", "住民税から", "控除しきれない額"}) {
            json.Value(label);
        }
    }
    json.End(']').Key("rows").Begin('[');
    const auto row = [&](const std::string& heading, const TaxCreditYear& year, bool total) {
        json.Begin('[').Value(heading);
        json.Value(total ? "" : ManYen(year.yearEndBalance)).Value(total ? "" : ManYen(year.base));
        json.Value(ManYen(year.credit));
        if (taxes) {
            json.Value(ManYen(year.fromIncomeTax)).Value(ManYen(year.fromResidentTax)).Value(ManYen(year.unused));
        }
        json.End(']');
    };
    for (const TaxCreditYear& year : credit.years) {
        row(std::to_string(year.year) + "年", year, false);
    }
    row("合計", credit.total, true);
    json.End(']').Key("notes").Begin('[');
    for (const std::string& line : TaxCreditNotes(credit)) {
        json.Value(line);
    }
    json.End(']').End('}');
}

const char* KindClass(RowKind kind)
{
    return kind == RowKind::Bonus ? "bonus" : kind == RowKind::Prepayment ? "prepayment" : "";
}

void ScheduleRows(Json& json, const Plan& plan)
{
    const std::vector<std::string> notes = PlanRowNotes(plan);
    json.Begin('[');
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const ScheduleRow& row = plan.rows[i];
        json.Begin('[')
            .Value(JapaneseMonth({row.year, row.month}))
            .Value(ManYen(row.payment))
            .Value(ManYen(row.principal))
            .Value(ManYen(row.interest))
            .Value(ManYen(row.balance))
            .Value(notes[i])
            .Value(KindClass(row.kind))
            .End(']');
    }
    json.End(']');
}

void YearlyRows(Json& json, const Plan& plan)
{
    json.Begin('[');
    for (const YearTotals& year : YearlySummary(plan.rows)) {
        json.Begin('[')
            .Value(std::to_string(year.year) + "年")
            .Value(ManYen(year.payment))
            .Value(ManYen(year.principal))
            .Value(ManYen(year.interest))
            .Value(ManYen(year.balance))
            .End(']');
    }
    json.End(']');
}

// Columns of plans side by side, each figure with its difference to the
// first column's.
void ScenarioRows(Json& json, const std::vector<Plan>& plans)
{
    json.Begin('[');
    for (const ScenarioRow& row : ScenarioTable(plans)) {
        json.Begin('{').Key("label").Value(row.label).Key("cells").Begin('[');
        for (const ScenarioCell& cell : row.cells) {
            json.Begin('{').Key("value").Value(cell.value).Key("difference").Value(cell.difference).End('}');
        }
        json.End(']').End('}');
    }
    json.End(']');
}

// The same loan repaid both ways, as the command line's compare takes it.
void MethodComparison(Json& json, const PlanFields& fields)
{
    auto equalPayment = PlanOf(RepaymentMethod::EqualPayment, fields);
    auto equalPrincipal = PlanOf(RepaymentMethod::EqualPrincipal, fields);
    json.Begin('{');
    std::string warning;
    for (auto* computed : {&equalPayment, &equalPrincipal}) {
        if (const auto* errors = std::get_if<std::vector<FieldError>>(computed)) {
            json.Key("error").Value(errors->front().message);
            json.End('}');
            return;
        }
        const Plan& plan = std::get<Plan>(*computed);
        if (!AllSound(plan.rows)) {
            warning += std::string(JapaneseMethodName(plan.method)) + "　" + kCautionCaption + "：" +
                       kUnsoundRowWarning + "\n";
        }
    }
    json.Key("rows");
    ScenarioRows(json, {std::get<Plan>(equalPayment), std::get<Plan>(equalPrincipal)});
    json.Key("warning");
    if (warning.empty()) {
        json.Null();
    } else {
        json.Value(warning);
    }
    json.End('}');
}

void Errors(Json& json, const std::vector<FieldError>& errors)
{
    json.Key("errors").Begin('[');
    for (const FieldError& error : errors) {
        json.Begin('{')
            .Key("field").Value(error.field)
            .Key("row").Value(int64_t{error.row})
            .Key("part").Value(error.part)
            .Key("message").Value(error.message)
            .End('}');
    }
    json.End(']');
}

// Everything the page shows of a plan: its summary, schedule, years, chart
// and the two methods compared; or each input it cannot take.
std::string ComputePlanForPage(const val& page)
{
    const PlanFields fields = ReadPlanFields(page);
    Json json;
    json.Begin('{');
    json.Key("rateRead").Begin('{').Key("rate");
    RateRead(json, fields.method, fields.rate);
    json.Key("rateChanges").Begin('[');
    for (const PlanFields::Row& change : fields.rateChangeRows) {
        RateRead(json, fields.method, change.figure);
    }
    json.End(']').End('}');

    auto computed = PlanOf(fields);
    if (const auto* errors = std::get_if<std::vector<FieldError>>(&computed)) {
        Errors(json, *errors);
        return json.End('}').Text();
    }
    const Plan& plan = std::get<Plan>(computed);
    Errors(json, {});
    json.Key("warning");
    if (AllSound(plan.rows)) {
        json.Null();
    } else {
        json.Value(std::string(kCautionCaption) + "：" + kUnsoundRowWarning);
    }
    json.Key("summary");
    SummaryCards(json, plan);
    json.Key("rows");
    ScheduleRows(json, plan);
    json.Key("yearly");
    YearlyRows(json, plan);
    json.Key("taxCredit");
    TaxCreditView(json, plan);
    json.Key("chart").Value(PlanChartSvg(plan, PlanChartTitle(plan)));
    json.Key("compare");
    MethodComparison(json, fields);
    return json.End('}').Text();
}

// A plan's download, byte for byte what the command line writes for the
// same inputs; null when the plan cannot be.
val PlanDownload(const val& page, const std::string& kind)
{
    const PlanFields fields = ReadPlanFields(page);
    auto computed = PlanOf(fields);
    if (!std::holds_alternative<Plan>(computed)) {
        return val::null();
    }
    const Plan& plan = std::get<Plan>(computed);
    if (kind == "csv") {
        return File("返済予定表.csv", "text/csv", PlanCsv(plan));
    }
    if (kind == "json") {
        return File("返済予定表.json", "application/json", PlanJson(plan));
    }
    if (kind == "svg") {
        return File("返済グラフ.svg", "image/svg+xml", PlanChartSvg(plan, PlanChartTitle(plan)));
    }
    const std::optional<std::string> bytes = Utf8ToCp932(ExportDocument(plan));
    return bytes ? File("返済予定表.txt", "text/plain", *bytes) : val::null();
}

// ---- Offers side by side -------------------------------------------------------------

std::string CompareScenarios(const val& scenarios)
{
    std::vector<Plan> plans;
    std::vector<std::string> names;
    std::vector<int64_t> indices;  // of the scenarios in the table
    std::vector<std::string> errors;
    int number = 0;
    for (const val& scenario : Items(scenarios)) {
        ++number;
        std::string name = Text(scenario, "name");
        if (name.empty()) {
            name = "シナリオ" + std::to_string(number);
        }
        auto computed = PlanOf(ReadPlanFields(scenario["fields"]));
        if (const auto* failed = std::get_if<std::vector<FieldError>>(&computed)) {
            errors.push_back(name + "：" + failed->front().message);
            continue;
        }
        names.push_back(name);
        indices.push_back(number - 1);
        plans.push_back(std::get<Plan>(std::move(computed)));
    }
    Json json;
    json.Begin('{');
    json.Key("names").Begin('[');
    for (const std::string& name : names) {
        json.Value(name);
    }
    json.End(']');
    json.Key("indices").Begin('[');
    for (const int64_t index : indices) {
        json.Value(index);
    }
    json.End(']');
    json.Key("errors").Begin('[');
    for (const std::string& error : errors) {
        json.Value(error);
    }
    json.End(']');
    json.Key("rows");
    ScenarioRows(json, plans);
    return json.End('}').Text();
}

// ---- How much can be borrowed ----------------------------------------------------------

std::string FindBorrowableForPage(const val& fields)
{
    Json json;
    json.Begin('{');
    json.Key("rateRead");
    RateRead(json, RepaymentMethod::EqualPayment, Text(fields, "rate"));
    const std::variant<int64_t, InputError> budget =
        Text(fields, "by") == "income" ? BudgetFromIncome(Text(fields, "income"), Text(fields, "ratio"))
                                       : BudgetFromField(Text(fields, "budget"));
    std::variant<Borrowable, InputError> found =
        std::holds_alternative<InputError>(budget)
            ? std::get<InputError>(budget)
            : FindBorrowable(std::get<int64_t>(budget), Text(fields, "rate"), Text(fields, "count"));
    if (const auto* error = std::get_if<InputError>(&found)) {
        Errors(json, {Placed(*error)});
        return json.End('}').Text();
    }
    Errors(json, {});
    const Borrowable& result = std::get<Borrowable>(found);
    json.Key("cards").Begin('[');
    Card(json, "月々の予算", ManYen(result.budgetYen));
    Card(json, "借入可能額", ManYen(int64_t{result.amountTenThousands} * 10'000));
    Card(json, "毎月の返済額", ManYen(result.instalment));
    if (result.nextInstalment) {
        const int64_t next = (int64_t{result.amountTenThousands} + 1) * 10'000;
        Card(json, "次の金額（" + ManYen(next) + "）の返済額", ManYen(*result.nextInstalment));
    }
    Card(json, "総返済額", ManYen(result.total));
    json.End(']');
    return json.End('}').Text();
}

// ---- What a borrower types -----------------------------------------------------------

// A borrower's fields with their numbers and months as the readers take
// them (AsciiNumberText, AsciiMonthText), for the page to show and keep in
// the address.
void MakeReadable(val& object, const char* name, Grouping grouping)
{
    if (object[name].isString()) {
        object.set(name, AsciiNumberText(object[name].as<std::string>(), grouping));
    }
}

val ReadablePlanFields(val fields)
{
    for (const char* name : {"amount", "bonus"}) {
        MakeReadable(fields, name, Grouping::Thousands);
    }
    MakeReadable(fields, "fee", Text(fields, "feeUnit") == "percent" ? Grouping::None : Grouping::Thousands);
    for (const char* name : {"year", "month", "rate", "count", "bonusMonths", "moveIn", "debtShare",
                             "ownershipShare", "price", "residentialShare", "incomeTax", "taxableIncome"}) {
        MakeReadable(fields, name, Grouping::None);
    }
    const auto readableMonth = [](val& row) {
        if (row["date"].isString()) {
            row.set("date", AsciiMonthText(row["date"].as<std::string>()));
        }
    };
    for (val row : Items(fields["prepayments"])) {
        readableMonth(row);
        MakeReadable(row, "amount", Grouping::Thousands);
    }
    for (val row : Items(fields["rateChanges"])) {
        readableMonth(row);
        MakeReadable(row, "rate", Grouping::None);
    }
    return fields;
}

val ReadableBorrowableFields(val fields)
{
    for (const char* name : {"budget", "income"}) {
        MakeReadable(fields, name, Grouping::Thousands);
    }
    for (const char* name : {"ratio", "rate", "count"}) {
        MakeReadable(fields, name, Grouping::None);
    }
    return fields;
}

}  // namespace

EMSCRIPTEN_BINDINGS(pelmaro)
{
    emscripten::function("runCalculator", &RunCalculator);
    emscripten::function("exportCalculator", &ExportCalculator);
    emscripten::function("computePlan", &ComputePlanForPage);
    emscripten::function("planDownload", &PlanDownload);
    emscripten::function("compareScenarios", &CompareScenarios);
    emscripten::function("findBorrowable", &FindBorrowableForPage);
    emscripten::function("readablePlanFields", &ReadablePlanFields);
    emscripten::function("readableBorrowableFields", &ReadableBorrowableFields);
}
