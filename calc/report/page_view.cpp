#include "calc/report/page_view.h"

#include <algorithm>
#include <string_view>

#include "calc/engine/borrowable.h"
#include "calc/engine/digits.h"
#include "calc/engine/finish_by.h"
#include "calc/engine/rate_timeline.h"
#include "calc/engine/together.h"
#include "calc/engine/typed_number.h"
#include "calc/report/calculator_listing.h"
#include "calc/report/chart_svg.h"
#include "calc/report/compare.h"
#include "calc/report/messages.h"
#include "calc/report/plan_listing.h"
#include "calc/report/rise_table.h"
#include "calc/report/scenarios.h"
#include "calc/report/summary_lines.h"
#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"
#include "calc/report/yearly_summary.h"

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
    void String(std::string_view text) { AppendJsonString(text_, text); }

    std::string text_;
    bool first_ = true;
};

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

// ---- The calculators ---------------------------------------------------------

LoanTerms CalculatorTerms(const CalculatorPageFields& fields)
{
    return TermsFromFields(fields.method, {fields.amount, fields.year, fields.month, fields.rate,
                                           fields.count, fields.period});
}

// ---- The borrower's plan ---------------------------------------------------------

// The months between a repeated row's prepayments, as the page's choice
// of 毎年 and 毎月 names them; empty for once.
std::string_view MonthsOfRepeat(const std::string& repeat)
{
    return repeat == "yearly" ? "12" : repeat == "monthly" ? "1" : "";
}

// A cell left empty: nothing but blanks, as a required field.
bool Blank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsBlank); }

// An optional field left blank: none, as a required one left blank is empty.
std::string_view BlankAsNone(const std::string& text) { return Blank(text) ? std::string_view() : text; }

// The options' texts as the method takes them, the page row of each row
// the core reads, by its kind in the order the core numbers them, and each
// cell that a row partly filled leaves empty.
struct OptionTexts {
    PlanTexts texts;
    std::vector<int32_t> onceRows, repeatedRows, changeRows, shiftRows;
    std::vector<InputError> emptyCells;
};

// Whether a row not left empty has every cell it needs: its date, its
// figure and, repeated, its last month. Each cell it leaves empty is an
// error at that cell, numbered by the page's row.
bool Filled(const PlanPageRow& row, std::size_t pageRow, InputField field, InputPart figurePart,
            bool repeated, std::vector<InputError>& emptyCells)
{
    const std::size_t before = emptyCells.size();
    const auto need = [&](InputPart part, const std::string& text) {
        if (Blank(text)) {
            emptyCells.push_back({field, InputReason::NotGiven, static_cast<int32_t>(pageRow) + 1, part});
        }
    };
    need(InputPart::Date, row.date);
    need(figurePart, row.figure);
    if (repeated) {
        need(InputPart::End, row.to);
    }
    return emptyCells.size() == before;
}

// The review is equal payment's, the interest basis equal principal's, as
// the command line has them; a row repeated 毎年 or 毎月 is a recurring
// prepayment. Rows left empty are ignored, and so are the bonus, its months
// and the fee left blank.
OptionTexts TextsOf(const PlanPageFields& fields, RepaymentMethod method)
{
    OptionTexts options;
    PlanTexts& texts = options.texts;
    texts.bonus = BlankAsNone(fields.bonus);
    texts.bonusMonths = BlankAsNone(fields.bonusMonths);
    for (std::size_t i = 0; i < fields.prepayments.size(); ++i) {
        const PlanPageRow& row = fields.prepayments[i];
        const std::string_view months = MonthsOfRepeat(row.repeat);
        const InputField field = months.empty() ? InputField::Prepayment : InputField::RecurringPrepayment;
        if (EmptyRow(row) ||
            !Filled(row, i, field, InputPart::Amount, !months.empty(), options.emptyCells)) {
            continue;
        }
        if (months.empty()) {
            texts.prepayments.push_back({row.date, row.figure, row.mode});
            options.onceRows.push_back(static_cast<int32_t>(i));
        } else {
            texts.recurringPrepayments.push_back({months, row.date, row.to, row.figure, row.mode});
            options.repeatedRows.push_back(static_cast<int32_t>(i));
        }
    }
    for (std::size_t i = 0; i < fields.rateChanges.size(); ++i) {
        const PlanPageRow& row = fields.rateChanges[i];
        const InputField field = row.shift ? InputField::RateShift : InputField::RateChange;
        if (EmptyRow(row) || !Filled(row, i, field, InputPart::Rate, false, options.emptyCells)) {
            continue;
        }
        if (row.shift) {
            texts.rateShifts.push_back({row.date, row.figure});
            options.shiftRows.push_back(static_cast<int32_t>(i));
        } else {
            texts.rateChanges.push_back({row.date, row.figure});
            options.changeRows.push_back(static_cast<int32_t>(i));
        }
    }
    texts.fee = BlankAsNone(fields.fee);
    texts.feeRate = BlankAsNone(fields.feeRate);
    texts.taxCredit = TaxCreditTextsOf(fields);
    if (method == RepaymentMethod::EqualPayment) {
        texts.review = fields.review;
    } else {
        texts.interest = fields.interest;
    }
    return options;
}

// Where the page shows an input error: the key of its field, for a
// prepayment or a rate change its row (from 0) and the part of the row at
// fault, and the core's sentence naming the field by its label.
struct FieldError {
    std::size_t loan = 0;  // of loans taken together, from 0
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
    case InputField::CountYears: return "count";
    case InputField::Yearly: return "period";
    case InputField::Bonus: return "bonus";
    case InputField::BonusMonths: return "bonus-months";
    case InputField::Prepayment: return "prepay";
    case InputField::RecurringPrepayment: return "prepay";
    case InputField::RateChange: return "rate-change";
    case InputField::RateShift: return "rate-change";  // the same rows, by their 増減幅
    case InputField::Review: return "review";
    case InputField::Interest: return "interest";
    case InputField::Fee: return "fee";
    case InputField::FeeRate: return "fee";
    case InputField::FinishBy: return "finish-by";
    case InputField::PrepayAt: return "prepay-at";
    // The tax credit's fields, keyed as the command line names them.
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
    case InputField::Rise: return "rise";
    case InputField::RiseFrom: return "rise-from";
    case InputField::RiseStep: return "rise-step";
    case InputField::RiseEvery: return "rise-every";
    case InputField::RiseTimes: return "rise-times";
    case InputField::Loan: return "loan";
    case InputField::Label: return "label";
    case InputField::Borrower: return "borrower";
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
    case InputPart::Interval: return "repeat";
    case InputPart::End: return "to";
    }
    return "";
}

// A count typed in years is read as twelve payments a year; its error
// speaks of the years that give the payments allowed (1..1000: 1 to 83
// years for a plan; 2..1000: still from 1 year for the borrowable amount).
InputError InYears(InputError error)
{
    if (error.field == InputField::Count && error.reason == InputReason::OutOfRange) {
        error.field = InputField::CountYears;
        error.least = (error.least + 11) / 12;
        error.most = error.most / 12;
    }
    return error;
}

FieldError Placed(const InputError& error)
{
    return {0, FieldKey(error.field), error.occurrence - 1, PartKey(error.part), PageMessage(error)};
}

// A required field of one figure left empty (blanks only), or holding no
// number at all: text that does not begin as its figure does, digits for a
// whole number and a rate's sign, point or digit for a rate. None when the
// text is a number, which the engine then reads and checks.
std::optional<InputError> TypedError(InputField field, std::string_view text)
{
    const std::size_t begin = static_cast<std::size_t>(
        std::find_if_not(text.begin(), text.end(), IsBlank) - text.begin());
    if (begin == text.size()) {
        return InputError{field, InputReason::NotGiven};
    }
    const std::size_t end = static_cast<std::size_t>(
        text.rend() - std::find_if_not(text.rbegin(), text.rend(), IsBlank));
    const std::string_view typed = text.substr(begin, end - begin);
    const bool number = field == InputField::Rate
                            ? std::string_view("+-.0123456789").find(typed.front()) != std::string_view::npos
                            : IsDigits(typed, typed.size());
    if (number) {
        return std::nullopt;
    }
    InputError error{field, InputReason::Unreadable};
    error.text = std::string(text);
    return error;
}

// The rate as read on a borrower's form: nothing for a rate left empty or
// no number, which its message explains.
void BorrowersRateRead(Json& json, RepaymentMethod method, std::string_view text)
{
    if (TypedError(InputField::Rate, text)) {
        json.Null();
    } else {
        RateRead(json, method, text);
    }
}

// The loan's rate and its rate changes' rates as read.
void RatesRead(Json& json, const PlanPageFields& fields)
{
    json.Begin('{').Key("rate");
    BorrowersRateRead(json, fields.method, fields.rate);
    json.Key("rateChanges").Begin('[');
    for (const PlanPageRow& change : fields.rateChanges) {
        if (change.shift) {
            json.Null();  // points are read whole or not at all
        } else {
            RateRead(json, fields.method, change.figure);
        }
    }
    json.End(']').End('}');
}

// The errors of the required fields of one figure, given as each field and
// its text, in the order of the page: the page's own where a field is
// empty or no number, else the engine's, of which one only per field.
std::vector<FieldError> RequiredErrors(
    std::initializer_list<std::pair<InputField, std::string_view>> typed,
    const std::vector<InputError>& engines)
{
    std::vector<FieldError> errors;
    for (const auto& [field, text] : typed) {
        if (const auto error = TypedError(field, text)) {
            errors.push_back(Placed(*error));
            continue;
        }
        const auto engine = std::find_if(engines.begin(), engines.end(), [field = field](const InputError& e) {
            return e.field == field || (field == InputField::CountYears && e.field == InputField::Count);
        });
        if (engine != engines.end()) {
            errors.push_back(Placed(field == InputField::CountYears ? InYears(*engine) : *engine));
        }
    }
    return errors;
}

// A plan's error on the page row it names: a row of the core's, numbered
// among those of its kind, is numbered by its row on the page, where rows
// made once and repeated, rates and shifts, are mixed and rows left empty
// are ignored.
FieldError PlacedInPlan(InputError error, const OptionTexts& texts)
{
    const std::vector<int32_t>* rows = error.field == InputField::Prepayment ? &texts.onceRows
                                       : error.field == InputField::RecurringPrepayment
                                           ? &texts.repeatedRows
                                       : error.field == InputField::RateChange ? &texts.changeRows
                                       : error.field == InputField::RateShift  ? &texts.shiftRows
                                                                               : nullptr;
    if (rows != nullptr && error.occurrence >= 1 &&
        static_cast<std::size_t>(error.occurrence) <= rows->size()) {
        error.occurrence = (*rows)[error.occurrence - 1] + 1;
    }
    return Placed(error);
}

// The question of the prepayment that finishes the loan by a month, as the
// core reads its two texts, an unreadable month quoted as typed in its
// field; none when it is not asked.
std::optional<std::variant<FinishByQuestion, InputError>> QuestionOf(const PlanPageFields& fields)
{
    if (fields.finishBy.empty() && fields.prepayAt.empty()) {
        return std::nullopt;
    }
    const std::string_view months = MonthsOfRepeat(fields.prepayAtRepeat);
    const std::string at = months.empty() || fields.prepayAt.empty()
                               ? fields.prepayAt
                               : fields.prepayAt + ":every:" + std::string(months) + ":" +
                                     fields.prepayAtTo;
    auto question = FinishByFromTexts(fields.finishBy, at);
    if (auto* error = std::get_if<InputError>(&question)) {
        if (error->field == InputField::PrepayAt && error->reason == InputReason::Unreadable) {
            error->text = error->part == InputPart::End ? fields.prepayAtTo : fields.prepayAt;
        }
    }
    return question;
}

// A loan of the fields as the given method takes it: its terms, its
// options and, when asked, the question of the prepayment that finishes it
// by a month.
struct LoanRead {
    LoanTerms terms;
    PlanOptions options;
    std::optional<FinishByQuestion> question;
};

// The loan of the fields, or every term it cannot take and every option it
// cannot read.
std::variant<LoanRead, std::vector<FieldError>> LoanOf(RepaymentMethod method,
                                                       const PlanPageFields& fields,
                                                       const OptionTexts& texts, bool answered)
{
    const std::string count = fields.countInYears ? PaymentCountFromYears(fields.count) : fields.count;
    const LoanTerms terms =
        TermsFromFields(method, {fields.amount, fields.year, fields.month, fields.rate, count});
    std::vector<FieldError> errors = RequiredErrors(
        {{InputField::Amount, fields.amount},
         {InputField::Year, fields.year},
         {InputField::Month, fields.month},
         {InputField::Rate, fields.rate},
         {fields.countInYears ? InputField::CountYears : InputField::Count, fields.count}},
        TermsErrors(terms));
    auto options = PlanOptionsFromTexts(method, texts.texts);
    if (const auto* unreadable = std::get_if<std::vector<InputError>>(&options)) {
        for (const InputError& error : *unreadable) {
            errors.push_back(PlacedInPlan(error, texts));
        }
    }
    for (const InputError& error : texts.emptyCells) {
        errors.push_back(Placed(error));
    }
    const auto question = answered ? QuestionOf(fields) : std::nullopt;
    if (question) {
        if (const auto* error = std::get_if<InputError>(&*question)) {
            errors.push_back(Placed(*error));
        }
    }
    if (!errors.empty()) {
        return errors;
    }
    LoanRead read{terms, std::get<PlanOptions>(std::move(options)), std::nullopt};
    if (question) {
        read.question = std::get<FinishByQuestion>(*question);
    }
    return read;
}

// The plan of the fields by the given method, with the answer to their
// question when asked and answered, or every term it cannot take and every
// option it cannot read; what makes the plan impossible shows once they are
// right.
std::variant<Plan, std::vector<FieldError>> PlanOf(RepaymentMethod method,
                                                   const PlanPageFields& fields,
                                                   PlanComputer compute = ComputePlan,
                                                   bool answered = true)
{
    const OptionTexts texts = TextsOf(fields, method);
    auto loan = LoanOf(method, fields, texts, answered);
    if (auto* errors = std::get_if<std::vector<FieldError>>(&loan)) {
        return std::move(*errors);
    }
    const LoanRead& read = std::get<LoanRead>(loan);
    auto plan = ComputeLoanPlan(method, read.terms, read.options, read.question, compute);
    if (const auto* error = std::get_if<InputError>(&plan)) {
        return std::vector<FieldError>{PlacedInPlan(*error, texts)};
    }
    return std::get<Plan>(std::move(plan));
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
    if (plan.finishBy) {
        Card(json, "必要な繰上げ返済額", ManYen(plan.finishBy->amountTenThousands * 10'000));
    }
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
    if (summary.skippedPrepayments > 0) {
        Card(json, "実行されなかった繰上げ返済", std::to_string(summary.skippedPrepayments) + "回");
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

// Columns side by side, each figure with its difference to the first
// column's.
void ScenarioRowsJson(Json& json, const std::vector<ScenarioRow>& rows)
{
    json.Begin('[');
    for (const ScenarioRow& row : rows) {
        json.Begin('{').Key("label").Value(row.label).Key("cells").Begin('[');
        for (const ScenarioCell& cell : row.cells) {
            json.Begin('{').Key("value").Value(cell.value).Key("difference").Value(cell.difference).End('}');
        }
        json.End(']').End('}');
    }
    json.End(']');
}

// A fee rate of millionths of the amount as a percent: 22,000 -> "2.2".
std::string FeePercent(uint32_t millionths)
{
    std::string text = std::to_string(millionths / 10'000);
    std::string decimals = std::to_string(10'000 + millionths % 10'000).substr(1);
    while (!decimals.empty() && decimals.back() == '0') {
        decimals.pop_back();
    }
    return decimals.empty() ? text : text + "." + decimals;
}

// Each offer's own terms, one row a term above its figures, so that the
// offers can be told apart; an offer of loans taken together gives each
// loan's in turn.
void OfferTermRows(Json& json, const std::vector<std::vector<Plan>>& offers)
{
    const auto row = [&](const char* label, std::string (*cell)(const Plan&)) {
        json.Begin('{').Key("label").Value(label).Key("cells").Begin('[');
        for (const std::vector<Plan>& loans : offers) {
            std::string value;
            for (const Plan& plan : loans) {
                value += (value.empty() ? "" : "／") + cell(plan);
            }
            json.Begin('{').Key("value").Value(value).Key("difference").Value("").End('}');
        }
        json.End(']').End('}');
    };
    json.Begin('[');
    row("借入額", [](const Plan& plan) { return ManYen(plan.terms.amountYen); });
    row("金利", [](const Plan& plan) {
        std::string rate = FormatRatePercent(plan.terms.annualRate) + "%";
        // The rates charged, a shift's as the rate it makes.
        const auto rates = PlanRates(plan.method, plan.terms, plan.options);
        std::string changes;
        if (const auto* timeline = std::get_if<RateTimeline>(&rates)) {  // a computed plan's are
            for (const TimedRate& change : timeline->later) {
                changes += (changes.empty() ? "" : "、") + JapaneseMonth(change.date) + "から" +
                           FormatRatePercent(change.rate.annualRate) + "%";
            }
        }
        return changes.empty() ? rate : rate + "（" + changes + "）";
    });
    row("返済期間", [](const Plan& plan) {
        const int32_t count = plan.terms.paymentCount;
        const std::string years = count >= 12 ? std::to_string(count / 12) + "年" : "";
        const std::string months = count % 12 != 0 ? std::to_string(count % 12) + "か月" : "";
        return years + months + "（" + std::to_string(count) + "回）";
    });
    row("返済方法", [](const Plan& plan) { return std::string(JapaneseMethodName(plan.method)); });
    row("ボーナス払い", [](const Plan& plan) {
        if (plan.options.bonusYen == 0) {
            return std::string("なし");
        }
        std::string months;
        for (const int32_t month : plan.options.bonusMonths) {
            months += (months.empty() ? "" : "・") + std::to_string(month);
        }
        return ManYen(plan.options.bonusYen) + "（" + months + "月）";
    });
    row("繰上げ返済", [](const Plan& plan) {
        int64_t sum = 0;  // as the offer asks, whatever a shortening one could take
        for (const Prepayment& prepayment : plan.options.prepayments) {
            sum += prepayment.amountYen;
        }
        const std::size_t count = plan.options.prepayments.size();
        return count == 0 ? std::string("なし") : std::to_string(count) + "回・計" + ManYen(sum);
    });
    row("事務手数料", [](const Plan& plan) {
        if (!plan.options.fees) {
            return std::string("なし");
        }
        const Fees& fees = *plan.options.fees;
        return fees.millionths > 0 ? "借入額の" + FeePercent(fees.millionths) + "%" : ManYen(int64_t(fees.yen));
    });
    json.End(']');
}

void ScenarioRows(Json& json, const std::vector<Plan>& plans)
{
    ScenarioRowsJson(json, ScenarioTable(plans));
}

// The same loan repaid both ways, as the command line's compare takes it:
// the plan shown and the other method's plan, each given once.
void MethodComparison(Json& json, const Plan& shown,
                      const std::variant<Plan, std::vector<FieldError>>& other)
{
    const bool paymentShown = shown.method == RepaymentMethod::EqualPayment;
    const auto* otherPlan = std::get_if<Plan>(&other);
    json.Begin('{');
    // Equal payment first, as the command line compares them.
    std::string warning;
    for (const Plan* plan : paymentShown ? std::vector<const Plan*>{&shown, otherPlan}
                                         : std::vector<const Plan*>{otherPlan, &shown}) {
        if (plan == nullptr) {
            json.Key("error").Value(std::get<std::vector<FieldError>>(other).front().message);
            json.End('}');
            return;
        }
        if (!plan->summary.allSound) {
            warning += std::string(JapaneseMethodName(plan->method)) + "　" + kCautionCaption + "：" +
                       kUnsoundRowWarning + "\n";
        }
    }
    json.Key("rows");
    ScenarioRows(json, paymentShown ? std::vector<Plan>{shown, *otherPlan}
                                    : std::vector<Plan>{*otherPlan, shown});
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
            .Key("loan").Value(static_cast<int64_t>(error.loan))
            .Key("field").Value(error.field)
            .Key("row").Value(int64_t{error.row})
            .Key("part").Value(error.part)
            .Key("message").Value(error.message)
            .End('}');
    }
    json.End(']');
}

// The plan with its rates risen, side by side: the table, the chart and
// each scenario as an offer (its rates written out as the loan's rate and
// rate changes); null when no rise is asked for.
void RiseScenarios(Json& json, const PlanPageFields& fields, const Plan& plan)
{
    const RiseTexts texts{fields.rise, fields.riseFrom, fields.riseStep, fields.riseEvery,
                          fields.riseTimes};
    if (!texts.Given()) {
        json.Null();
        return;
    }
    json.Begin('{');
    auto request = RiseRequestFromTexts(fields.method, texts);
    std::variant<std::vector<RiseScenario>, InputError> computed =
        std::holds_alternative<InputError>(request)
            ? std::get<InputError>(request)
            : ComputeRiseScenarios(fields.method, plan.terms, plan.options,
                                   std::get<RiseRequest>(request));
    if (const auto* error = std::get_if<InputError>(&computed)) {
        Errors(json, {PlacedInPlan(*error, TextsOf(fields, fields.method))});
        json.End('}');
        return;
    }
    Errors(json, {});
    const auto& scenarios = std::get<std::vector<RiseScenario>>(computed);
    json.Key("rows");
    ScenarioRowsJson(json, RiseRows(scenarios, plan.options.review));
    json.Key("chart").Value(
        RiseDocumentText(std::get<RiseRequest>(request), scenarios, plan.terms, PlanDocument::Chart));
    json.Key("offers").Begin('[');
    for (const RiseScenario& scenario : scenarios) {
        const WrittenRates written = WrittenOut(scenario);
        json.Begin('{').Key("name").Value(RiseHeading(scenario)).Key("rate").Value(written.rate);
        json.Key("rateChanges").Begin('[');
        for (const auto& [date, rate] : written.changes) {
            json.Begin('{').Key("date").Value(date).Key("kind").Value("rate").Key("rate").Value(rate).End('}');
        }
        json.End(']').End('}');
    }
    json.End(']');
    InputError tooMany{InputField::Rise, InputReason::TooManyScenarios};
    tooMany.most = 4;
    json.Key("tooMany").Value(PageMessage(tooMany));
    json.End('}');
}

// ---- Loans taken together ------------------------------------------------------

// The loans of the fields as the core takes them together, or every input
// that one of them cannot take, placed at its loan.
std::variant<std::vector<LoanGiven>, std::vector<FieldError>> LoansOf(const TogetherPageFields& fields)
{
    std::vector<LoanGiven> loans;
    std::vector<FieldError> errors;
    for (std::size_t i = 0; i < fields.loans.size(); ++i) {
        const TogetherLoanPageFields& loan = fields.loans[i];
        const RepaymentMethod method = loan.fields.method;
        auto read = LoanOf(method, loan.fields, TextsOf(loan.fields, method), true);
        if (auto* failed = std::get_if<std::vector<FieldError>>(&read)) {
            for (FieldError& error : *failed) {
                error.loan = i;
                errors.push_back(std::move(error));
            }
            continue;
        }
        LoanRead& terms = std::get<LoanRead>(read);
        loans.push_back({loan.label, loan.borrower, method, terms.terms, std::move(terms.options),
                         terms.question});
    }
    if (!errors.empty()) {
        return errors;
    }
    return loans;
}

// The loans together, or each error placed at its loan and field.
std::variant<Together, std::vector<FieldError>> TogetherOf(const TogetherPageFields& fields)
{
    auto loans = LoansOf(fields);
    if (auto* errors = std::get_if<std::vector<FieldError>>(&loans)) {
        return std::move(*errors);
    }
    auto together = ComputeTogether(std::get<std::vector<LoanGiven>>(loans));
    if (const auto* failed = std::get_if<TogetherError>(&together)) {
        if (failed->loan >= fields.loans.size()) {
            return std::vector<FieldError>{Placed(failed->error)};
        }
        const PlanPageFields& loan = fields.loans[failed->loan].fields;
        FieldError error = PlacedInPlan(failed->error, TextsOf(loan, loan.method));
        error.loan = failed->loan;
        return std::vector<FieldError>{error};
    }
    return std::get<Together>(std::move(together));
}

// The combined summary: the household's figures and each borrower's credit.
void CombinedCards(Json& json, const CombinedSummary& summary)
{
    json.Begin('[');
    Card(json, "初回返済額", ManYen(summary.firstPayment));
    Card(json, "最大返済額", ManYen(summary.largestPayment));
    Card(json, "総返済額", ManYen(summary.totalPayment));
    Card(json, "うち利息", ManYen(summary.totalInterest));
    if (summary.fees) {
        Card(json, "諸費用", ManYen(*summary.fees));
        Card(json, "総負担額", ManYen(summary.totalCost));
    }
    for (const BorrowerCredit& borrower : summary.credits) {
        Card(json, "控除合計（" + borrower.borrower + "）", ManYen(borrower.credit.deducted));
    }
    if (summary.netCost) {
        Card(json, "実質負担", ManYen(*summary.netCost));
    }
    Card(json, "完済年月", JapaneseMonth(summary.lastDate));
    json.End(']');
}

// The combined rows: each loan's payment of the month, then the sums.
void CombinedRows(Json& json, const Together& together)
{
    json.Begin('[');
    for (const CombinedRow& row : together.rows) {
        json.Begin('[').Value(JapaneseMonth({row.year, row.month}));
        for (std::size_t i = 0; i < together.loans.size(); ++i) {
            json.Value(ManYen(row.loanPayments[i]));
        }
        json.Value(ManYen(row.payment))
            .Value(ManYen(row.principal))
            .Value(ManYen(row.interest))
            .Value(ManYen(row.balance))
            .End(']');
    }
    json.End(']');
}

// A document as the page proposes to save it.
std::optional<PageDownload> DownloadOf(PlanDocument document, std::string text)
{
    switch (document) {
    case PlanDocument::Csv: return PageDownload{"返済予定表.csv", "text/csv", std::move(text)};
    case PlanDocument::Json: return PageDownload{"返済予定表.json", "application/json", std::move(text)};
    case PlanDocument::Chart: return PageDownload{"返済グラフ.svg", "image/svg+xml", std::move(text)};
    case PlanDocument::Export: return PageDownload{"返済予定表.txt", "text/plain", std::move(text), true};
    case PlanDocument::Listing: break;  // the page shows it, and downloads the export
    }
    return std::nullopt;
}

constexpr const char* kChangedNote = "入力が変わりました。計算を押すと更新されます";

}  // namespace

std::string CalculatorView(const CalculatorPageFields& fields)
{
    const LoanTerms terms = CalculatorTerms(fields);
    Json json;
    json.Begin('{');
    json.Key("rateRead");
    RateRead(json, fields.method, fields.rate);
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
    const Plan plan = std::get<Plan>(ComputePlan(fields.method, terms, {}));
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
    if (plan.summary.allSound) {
        json.Null();
    } else {
        json.Value(kUnsoundRowWarning);
    }
    return json.End('}').Text();
}

std::string PlanView(const PlanPageFields& fields, PlanComputer compute)
{
    Json json;
    json.Begin('{');
    json.Key("rateRead");
    RatesRead(json, fields);

    auto computed = PlanOf(fields.method, fields, compute);
    if (const auto* errors = std::get_if<std::vector<FieldError>>(&computed)) {
        Errors(json, *errors);
        return json.End('}').Text();
    }
    const Plan& plan = std::get<Plan>(computed);
    Errors(json, {});
    json.Key("warning");
    if (plan.summary.allSound) {
        json.Null();
    } else {
        json.Value(std::string(kCautionCaption) + "：" + kUnsoundRowWarning);
    }
    json.Key("summary");
    SummaryCards(json, plan);
    json.Key("announcement")
        .Value("総返済額 " + ManYen(plan.summary.totalPayment) + "、完済 " + JapaneseMonth(plan.summary.lastDate));
    json.Key("changed").Value(kChangedNote);
    json.Key("rows");
    ScheduleRows(json, plan);
    json.Key("yearly");
    YearlyRows(json, plan);
    json.Key("taxCredit");
    TaxCreditView(json, plan);
    json.Key("chart").Value(PlanDocumentText(plan, PlanDocument::Chart));
    json.Key("compare");
    const RepaymentMethod other = fields.method == RepaymentMethod::EqualPayment
                                      ? RepaymentMethod::EqualPrincipal
                                      : RepaymentMethod::EqualPayment;
    // The same loan repaid the other way, without the question's answer.
    MethodComparison(json, plan, PlanOf(other, fields, compute, false));
    json.Key("rise");
    RiseScenarios(json, fields, plan);
    return json.End('}').Text();
}

std::string ScenariosView(const std::vector<ScenarioPageFields>& scenarios)
{
    std::vector<std::vector<Plan>> offers;  // each offer's loans' plans
    std::vector<OfferFigures> figures;
    std::vector<std::string> names;
    std::vector<int64_t> indices;  // of the scenarios in the table
    std::vector<std::string> errors;
    int number = 0;
    for (const ScenarioPageFields& scenario : scenarios) {
        ++number;
        const std::string name =
            scenario.name.empty() ? "シナリオ" + std::to_string(number) : scenario.name;
        if (scenario.together.loans.size() > 1) {
            auto computed = TogetherOf(scenario.together);
            if (const auto* failed = std::get_if<std::vector<FieldError>>(&computed)) {
                const FieldError& error = failed->front();
                errors.push_back(name + "：ローン" + std::to_string(error.loan + 1) + "：" + error.message);
                continue;
            }
            Together& together = std::get<Together>(computed);
            figures.push_back(OfferOf(together));
            offers.emplace_back();
            for (LoanTogether& loan : together.loans) {
                offers.back().push_back(std::move(loan.plan));
            }
        } else {
            auto computed = PlanOf(scenario.fields.method, scenario.fields);
            if (const auto* failed = std::get_if<std::vector<FieldError>>(&computed)) {
                errors.push_back(name + "：" + failed->front().message);
                continue;
            }
            figures.push_back(OfferOf(std::get<Plan>(computed)));
            offers.push_back({std::get<Plan>(std::move(computed))});
        }
        names.push_back(name);
        indices.push_back(number - 1);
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
    json.Key("terms");
    OfferTermRows(json, offers);
    json.Key("rows");
    ScenarioRowsJson(json, ScenarioTable(figures));
    return json.End('}').Text();
}

std::string BorrowableView(const BorrowablePageFields& fields)
{
    Json json;
    json.Begin('{');
    json.Key("rateRead");
    BorrowersRateRead(json, RepaymentMethod::EqualPayment, fields.rate);
    const std::variant<int64_t, InputError> budget =
        fields.byIncome ? BudgetFromIncome(fields.income, fields.ratio) : BudgetFromField(fields.budget);
    const std::string count = fields.countInYears ? PaymentCountFromYears(fields.count) : fields.count;
    std::vector<InputError> engines = BorrowableTermsErrors(fields.rate, count);
    if (const auto* error = std::get_if<InputError>(&budget)) {
        engines.push_back(*error);
        // Digits too many for the field are a number out of its range on the page.
        if (IsDigits(error->text, error->text.size())) {
            engines.back().reason = InputReason::OutOfRange;
        }
    }
    const std::pair<InputField, std::string_view> counted{
        fields.countInYears ? InputField::CountYears : InputField::Count, fields.count};
    const std::vector<FieldError> errors =
        fields.byIncome ? RequiredErrors({{InputField::Income, fields.income},
                                          {InputField::Ratio, fields.ratio},
                                          {InputField::Rate, fields.rate},
                                          counted},
                                         engines)
                        : RequiredErrors(
                              {{InputField::Budget, fields.budget}, {InputField::Rate, fields.rate}, counted},
                              engines);
    if (!errors.empty()) {
        Errors(json, errors);
        return json.End('}').Text();
    }
    std::variant<Borrowable, InputError> found = FindBorrowable(std::get<int64_t>(budget), fields.rate, count);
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

std::optional<PageDownload> CalculatorDownload(const CalculatorPageFields& fields, int saveNumber)
{
    // A plan without options is the calculators' schedule, and is saved as
    // their document.
    const auto plan = ComputePlan(fields.method, CalculatorTerms(fields), {});
    if (!std::holds_alternative<Plan>(plan)) {
        return std::nullopt;
    }
    const std::string name = fields.method == RepaymentMethod::EqualPrincipal
                                 ? kEqualPrincipalSaveName
                                 : kEqualPaymentSaveName;
    return PageDownload{name + std::to_string(saveNumber) + ".txt", "text/plain",
                        PlanDocumentText(std::get<Plan>(plan), PlanDocument::Export), true};
}

std::optional<PageDownload> PlanDownload(const PlanPageFields& fields, PlanDocument document)
{
    auto computed = PlanOf(fields.method, fields);
    if (!std::holds_alternative<Plan>(computed) || document == PlanDocument::Listing) {
        return std::nullopt;
    }
    return DownloadOf(document, PlanDocumentText(std::get<Plan>(computed), document));
}

std::string TogetherView(const TogetherPageFields& fields)
{
    Json json;
    json.Begin('{');
    json.Key("rateRead").Begin('[');
    for (const TogetherLoanPageFields& loan : fields.loans) {
        RatesRead(json, loan.fields);
    }
    json.End(']');
    auto computed = TogetherOf(fields);
    if (const auto* errors = std::get_if<std::vector<FieldError>>(&computed)) {
        Errors(json, *errors);
        return json.End('}').Text();
    }
    const Together& together = std::get<Together>(computed);
    const CombinedSummary& summary = together.summary;
    Errors(json, {});
    json.Key("warning");
    if (summary.allSound) {
        json.Null();
    } else {
        json.Value(std::string(kCautionCaption) + "：" + kUnsoundRowWarning);
    }
    json.Key("summary");
    CombinedCards(json, summary);
    json.Key("announcement")
        .Value("総返済額 " + ManYen(summary.totalPayment) + "、完済 " + JapaneseMonth(summary.lastDate));
    json.Key("changed").Value(kChangedNote);
    json.Key("loans").Begin('[');
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        const LoanTogether& loan = together.loans[i];
        json.Begin('{')
            .Key("heading")
            .Value("ローン" + std::to_string(i + 1) + "：" + loan.label + "（" + loan.borrower + "）")
            .Key("summary");
        SummaryCards(json, loan.plan);
        json.End('}');
    }
    json.End(']');
    json.Key("columns").Begin('[').Value("年月");
    for (const LoanTogether& loan : together.loans) {
        json.Value(loan.label);
    }
    for (const char* column : {"返済額", "元金", "利息", "残高"}) {
        json.Value(column);
    }
    json.End(']');
    json.Key("rows");
    CombinedRows(json, together);
    json.Key("chart").Value(TogetherDocumentText(together, PlanDocument::Chart));
    return json.End('}').Text();
}

std::optional<PageDownload> TogetherDownload(const TogetherPageFields& fields, PlanDocument document)
{
    auto computed = TogetherOf(fields);
    if (!std::holds_alternative<Together>(computed) || document == PlanDocument::Listing) {
        return std::nullopt;
    }
    return DownloadOf(document, TogetherDocumentText(std::get<Together>(computed), document));
}

bool EmptyRow(const PlanPageRow& row) { return Blank(row.date) && Blank(row.figure) && Blank(row.to); }

PlanPageFields ReadablePlanFields(PlanPageFields fields)
{
    for (std::string* amount : {&fields.amount, &fields.bonus, &fields.fee}) {
        *amount = AsciiNumberText(*amount, Grouping::Thousands);
    }
    for (std::string* number :
         {&fields.year, &fields.month, &fields.rate, &fields.count, &fields.bonusMonths, &fields.feeRate,
          &fields.moveIn, &fields.debtShare, &fields.ownershipShare, &fields.price,
          &fields.residentialShare, &fields.incomeTax, &fields.taxableIncome}) {
        *number = AsciiNumberText(*number, Grouping::None);
    }
    for (std::string* number :
         {&fields.rise, &fields.riseStep, &fields.riseEvery, &fields.riseTimes}) {
        *number = AsciiNumberText(*number, Grouping::None);
    }
    for (std::string* month : {&fields.riseFrom, &fields.finishBy, &fields.prepayAt, &fields.prepayAtTo}) {
        *month = AsciiMonthText(*month);
    }
    for (PlanPageRow& row : fields.prepayments) {
        row.date = AsciiMonthText(row.date);
        row.to = AsciiMonthText(row.to);
        row.figure = AsciiNumberText(row.figure, Grouping::Thousands);
    }
    for (PlanPageRow& row : fields.rateChanges) {
        row.date = AsciiMonthText(row.date);
        row.figure = AsciiNumberText(row.figure, Grouping::None);
    }
    return fields;
}

BorrowablePageFields ReadableBorrowableFields(BorrowablePageFields fields)
{
    for (std::string* amount : {&fields.budget, &fields.income}) {
        *amount = AsciiNumberText(*amount, Grouping::Thousands);
    }
    for (std::string* number : {&fields.ratio, &fields.rate, &fields.count}) {
        *number = AsciiNumberText(*number, Grouping::None);
    }
    return fields;
}
