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
#include "calc/engine/year_month.h"
#include "calc/report/borrowable.h"
#include "calc/report/calculator_listing.h"
#include "calc/report/chart_svg.h"
#include "calc/report/compare.h"
#include "calc/report/plan_csv.h"
#include "calc/report/plan_json.h"
#include "calc/report/plan_listing.h"
#include "calc/report/scenarios.h"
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
    // A JSON text made elsewhere, as the value.
    Json& Raw(std::string_view json)
    {
        Separate();
        text_ += json;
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
    json.Key("rows").Begin('[');
    Schedule schedule(method, terms);
    bool sound = true;
    while (!schedule.Done()) {
        const ScheduleRow row = schedule.Next();
        sound = sound && row.sound;
        json.Begin('[')
            .Value(DottedMonth({row.year, row.month}))
            .Value(std::to_string(row.payment))
            .Value(std::to_string(row.principal))
            .Value(std::to_string(row.interest))
            .Value(std::to_string(row.balance))
            .Value(row.sound)
            .End(']');
    }
    json.End(']');
    json.Key("total").Value(TotalText(schedule.Total()));
    json.Key("warning");
    if (sound) {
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
    const LoanTerms terms = CalculatorTerms(fields);
    if (!ValidateTerms(terms)) {
        return val::null();
    }
    struct Saving : RunOperations {
        std::string document;
        std::string name;
        void ClearList() override {}
        void AddLine(std::string_view) override {}
        void SetTotalText(std::string_view) override {}
        void ShowWarning(std::string_view, std::string_view) override {}
        void SaveExport(std::string_view text, std::string_view methodName) override
        {
            document = text;
            name = methodName;
        }
    } saving;
    bool exportRequested = true;
    RunCalculation(method, terms, exportRequested, saving);
    const std::optional<std::string> bytes = Utf8ToCp932(saving.document);
    if (!bytes) {
        return val::null();
    }
    int& saves = method == RepaymentMethod::EqualPrincipal ? s_equalPrincipalSaves : s_equalPaymentSaves;
    return File(saving.name + std::to_string(++saves) + ".txt", "text/plain", *bytes);
}

// ---- The borrower's plan ---------------------------------------------------------

// The page's fields of a plan, held as texts for the core's readers.
struct PlanFields {
    RepaymentMethod method = RepaymentMethod::EqualPayment;
    std::string amount, year, month, rate, count;
    std::string bonus, bonusMonths;
    std::vector<std::string> prepayments;  // "DATE:AMOUNT:MODE"
    std::vector<std::string> rateTexts;    // each change's rate as typed
    std::vector<std::string> rateChanges;  // "DATE:RATE"
    Review review = Review::Each;
    InterestBasis interest = InterestBasis::Days;  // equal principal's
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
        plan.prepayments.push_back(Text(row, "date") + ":" + Text(row, "amount") + ":" +
                                   (Text(row, "mode") == "reduce" ? "reduce" : "shorten"));
    }
    for (const val& row : Items(fields["rateChanges"])) {
        plan.rateTexts.push_back(Text(row, "rate"));
        plan.rateChanges.push_back(Text(row, "date") + ":" + Text(row, "rate"));
    }
    plan.review = Text(fields, "review") == "five-year" ? Review::FiveYear : Review::Each;
    plan.interest = Text(fields, "interest") == "twelfths" ? InterestBasis::Twelfths : InterestBasis::Days;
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
    if (method == RepaymentMethod::EqualPayment) {
        texts.review = fields.review;
    } else {
        texts.interest = fields.interest;
    }
    return texts;
}

// An input the plan cannot take: the field it belongs to (and its row, for
// the prepayments and rate changes) and the core's message.
struct FieldError {
    std::string field;  // "amount", "bonus", "prepay", "form", ...
    int row = -1;
    std::string message;
};

FieldError ErrorOf(const PlanError& error)
{
    struct Option {
        const char* option;
        const char* field;
    };
    static const Option kFields[] = {
        {"--bonus", "bonus"},
        {"--bonus-months", "bonus-months"},
    };
    for (const Option& option : kFields) {
        if (error.option == option.option) {
            return {option.field, -1, error.message};
        }
    }
    return {"form", -1, error.message};
}

// The plan of the fields by the given method, or what is wrong with them.
std::variant<Plan, FieldError> PlanOf(RepaymentMethod method, const PlanFields& fields)
{
    const PlanTexts texts = TextsOf(fields, method);
    const LoanTerms terms =
        TermsFromFields(method, {fields.amount, fields.year, fields.month, fields.rate, fields.count});
    if (!ValidateTerms(terms)) {
        return FieldError{"form", -1, kInvalidInputMessage};
    }
    auto options = PlanOptionsFromTexts(method, texts);
    if (const auto* error = std::get_if<PlanError>(&options)) {
        return ErrorOf(*error);
    }
    auto plan = ComputePlan(method, terms, std::get<PlanOptions>(options));
    if (const auto* error = std::get_if<PlanError>(&plan)) {
        return ErrorOf(*error);
    }
    return std::get<Plan>(std::move(plan));
}

std::variant<Plan, FieldError> PlanOf(const PlanFields& fields)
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
        Card(json, "未使用の繰上げ返済額", ManYen(summary.unusedPrepayment));
    }
    json.End(']');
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

const char* MethodWord(RepaymentMethod method)
{
    return method == RepaymentMethod::EqualPayment ? "元利均等" : "元金均等";
}

// The same loan repaid both ways, as the command line's compare takes it.
void MethodComparison(Json& json, const PlanFields& fields)
{
    auto equalPayment = PlanOf(RepaymentMethod::EqualPayment, fields);
    auto equalPrincipal = PlanOf(RepaymentMethod::EqualPrincipal, fields);
    json.Begin('{');
    std::string warning;
    for (auto* computed : {&equalPayment, &equalPrincipal}) {
        if (const auto* error = std::get_if<FieldError>(computed)) {
            json.Key("error").Value(error->message);
            json.End('}');
            return;
        }
        const Plan& plan = std::get<Plan>(*computed);
        if (!AllSound(plan.rows)) {
            warning += std::string(MethodWord(plan.method)) + "　" + kCautionCaption + "：" +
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
    for (const std::string& rate : fields.rateTexts) {
        RateRead(json, fields.method, rate);
    }
    json.End(']').End('}');

    auto computed = PlanOf(fields);
    if (const auto* error = std::get_if<FieldError>(&computed)) {
        Errors(json, {*error});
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
    if (std::holds_alternative<FieldError>(computed)) {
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
    // Without options that make a plan the document is the calculators' own.
    std::string document;
    if (MakesPlan(plan.options)) {
        document = PlanExport(plan);
    } else {
        struct Saving : RunOperations {
            std::string document;
            void ClearList() override {}
            void AddLine(std::string_view) override {}
            void SetTotalText(std::string_view) override {}
            void ShowWarning(std::string_view, std::string_view) override {}
            void SaveExport(std::string_view text, std::string_view) override { document = text; }
        } saving;
        bool exportRequested = true;
        RunCalculation(plan.method, plan.terms, exportRequested, saving);
        document = saving.document;
    }
    const std::optional<std::string> bytes = Utf8ToCp932(document);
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
        if (const auto* error = std::get_if<FieldError>(&computed)) {
            errors.push_back(name + "：" + error->message);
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
    const std::variant<int64_t, BorrowableError> budget =
        Text(fields, "by") == "income"
            ? BudgetFromIncome(Text(fields, "income"), Text(fields, "ratio"))
            : std::variant<int64_t, BorrowableError>(BudgetFromField(Text(fields, "budget")));
    if (const auto* error = std::get_if<BorrowableError>(&budget)) {
        json.Key("error").Value(error->message);
        return json.End('}').Text();
    }
    const auto found = FindBorrowable(std::get<int64_t>(budget), Text(fields, "rate"), Text(fields, "count"));
    if (const auto* error = std::get_if<BorrowableError>(&found)) {
        json.Key("error").Value(error->message);
        return json.End('}').Text();
    }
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

}  // namespace

EMSCRIPTEN_BINDINGS(pelmaro)
{
    emscripten::function("runCalculator", &RunCalculator);
    emscripten::function("exportCalculator", &ExportCalculator);
    emscripten::function("computePlan", &ComputePlanForPage);
    emscripten::function("planDownload", &PlanDownload);
    emscripten::function("compareScenarios", &CompareScenarios);
    emscripten::function("findBorrowable", &FindBorrowableForPage);
}
