// The page's one door into the core, and only glue: the page's fields are
// read into the core's field structures, each click makes one call into
// the core (calc/report/page_view.h), and the JSON text to show or the
// bytes of a download go back.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/report/page_view.h"
#include "platform/encoding.h"

using emscripten::val;

namespace {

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

// A download: its proposed name, its type and its bytes, copied out of the
// module's memory; null when its text has no Shift-JIS form.
val File(const std::optional<PageDownload>& download)
{
    if (!download) {
        return val::null();
    }
    const std::optional<std::string> bytes =
        download->shiftJis ? Utf8ToCp932(download->text) : download->text;
    if (!bytes) {
        return val::null();
    }
    val file = val::object();
    file.set("name", download->name);
    file.set("type", std::string(download->type));
    file.set("bytes", val::global("Uint8Array")
                          .new_(emscripten::typed_memory_view(
                              bytes->size(), reinterpret_cast<const unsigned char*>(bytes->data()))));
    return file;
}

CalculatorPageFields ReadCalculatorFields(const val& fields)
{
    return {MethodOf(fields),
            Text(fields, "amount"),
            Text(fields, "year"),
            Text(fields, "month"),
            Text(fields, "rate"),
            Text(fields, "count"),
            Text(fields, "period") == "yearly" ? PeriodMode::Yearly : PeriodMode::Monthly};
}

PlanPageFields ReadPlanFields(const val& fields)
{
    PlanPageFields plan;
    plan.method = MethodOf(fields);
    plan.amount = Text(fields, "amount");
    plan.year = Text(fields, "year");
    plan.month = Text(fields, "month");
    plan.rate = Text(fields, "rate");
    plan.count = Text(fields, "count");
    plan.countInYears = Text(fields, "countUnit") == "years";
    plan.bonus = Text(fields, "bonus");
    plan.bonusMonths = Text(fields, "bonusMonths");
    for (const val& row : Items(fields["prepayments"])) {
        plan.prepayments.push_back({Text(row, "date"), Text(row, "amount"),
                                    Text(row, "mode") == "reduce" ? "reduce" : "shorten",
                                    Text(row, "repeat"), Text(row, "to")});
    }
    for (const val& row : Items(fields["rateChanges"])) {
        PlanPageRow rate{Text(row, "date"), Text(row, "rate"), ""};
        rate.shift = Text(row, "kind") == "shift";
        plan.rateChanges.push_back(std::move(rate));
    }
    plan.rise = Text(fields, "rise");
    plan.riseFrom = Text(fields, "riseFrom");
    plan.riseStep = Text(fields, "riseStep");
    plan.riseEvery = Text(fields, "riseEvery");
    plan.riseTimes = Text(fields, "riseTimes");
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
    plan.finishBy = Text(fields, "finishBy");
    plan.prepayAt = Text(fields, "prepayAt");
    plan.prepayAtRepeat = Text(fields, "prepayAtRepeat");
    plan.prepayAtTo = Text(fields, "prepayAtTo");
    return plan;
}

std::string RunCalculator(const val& fields)
{
    return CalculatorView(ReadCalculatorFields(fields));
}

// Each method's save names are numbered from 1 since the page was loaded,
// as the Save As dialog numbers them.
int s_equalPaymentSaves = 0;
int s_equalPrincipalSaves = 0;

// The export document as the calculator saves it, or null for invalid terms.
val ExportCalculator(const val& page)
{
    const CalculatorPageFields fields = ReadCalculatorFields(page);
    int& saves = fields.method == RepaymentMethod::EqualPrincipal ? s_equalPrincipalSaves
                                                                  : s_equalPaymentSaves;
    val file = File(CalculatorDownload(fields, saves + 1));
    saves += file.isNull() ? 0 : 1;
    return file;
}

std::string ComputePlanForPage(const val& page)
{
    return PlanView(ReadPlanFields(page));
}

PlanDocument DocumentOf(const std::string& kind)
{
    return kind == "csv"    ? PlanDocument::Csv
           : kind == "json" ? PlanDocument::Json
           : kind == "svg"  ? PlanDocument::Chart
                            : PlanDocument::Export;
}

val DownloadPlan(const val& page, const std::string& kind)
{
    return File(PlanDownload(ReadPlanFields(page), DocumentOf(kind)));
}

// A plan's fields and the loans taken with it (moreLoans), each a plan's
// fields with its label and borrower, as loans together.
TogetherPageFields ReadTogetherFields(const val& plan)
{
    TogetherPageFields together;
    const auto add = [&](const val& loan) {
        together.loans.push_back({Text(loan, "label"), Text(loan, "borrower"), ReadPlanFields(loan)});
    };
    add(plan);
    for (const val& loan : Items(plan["moreLoans"])) {
        add(loan);
    }
    return together;
}

std::string ComputeTogetherForPage(const val& plan)
{
    return TogetherView(ReadTogetherFields(plan));
}

val DownloadTogether(const val& plan, const std::string& kind)
{
    return File(TogetherDownload(ReadTogetherFields(plan), DocumentOf(kind)));
}

std::string CompareScenarios(const val& page)
{
    std::vector<ScenarioPageFields> scenarios;
    for (const val& scenario : Items(page)) {
        const val fields = scenario["fields"];
        ScenarioPageFields offer{Text(scenario, "name"), ReadPlanFields(fields)};
        if (!Items(fields["moreLoans"]).empty()) {
            offer.together = ReadTogetherFields(fields);
        }
        scenarios.push_back(std::move(offer));
    }
    return ScenariosView(scenarios);
}

BorrowablePageFields ReadBorrowableFields(const val& fields)
{
    return {Text(fields, "by") == "income", Text(fields, "budget"), Text(fields, "income"),
            Text(fields, "ratio"),          Text(fields, "rate"),   Text(fields, "count"),
            Text(fields, "countUnit") == "years"};
}

std::string FindBorrowableForPage(const val& fields)
{
    return BorrowableView(ReadBorrowableFields(fields));
}

// The page's fields with the texts the core reads in place of those typed
// (ReadablePlanFields), everything else as it was.
val ReadablePlanForPage(val page)
{
    const PlanPageFields readable = ReadablePlanFields(ReadPlanFields(page));
    for (const auto& [name, text] :
         {std::pair<const char*, const std::string&>{"amount", readable.amount}, {"year", readable.year},
          {"month", readable.month}, {"rate", readable.rate}, {"count", readable.count},
          {"bonus", readable.bonus}, {"bonusMonths", readable.bonusMonths},
          {"fee", Text(page, "feeUnit") == "percent" ? readable.feeRate : readable.fee},
          {"moveIn", readable.moveIn}, {"debtShare", readable.debtShare},
          {"ownershipShare", readable.ownershipShare}, {"price", readable.price},
          {"residentialShare", readable.residentialShare}, {"incomeTax", readable.incomeTax},
          {"taxableIncome", readable.taxableIncome}, {"rise", readable.rise},
          {"riseFrom", readable.riseFrom}, {"riseStep", readable.riseStep},
          {"riseEvery", readable.riseEvery}, {"riseTimes", readable.riseTimes},
          {"finishBy", readable.finishBy}, {"prepayAt", readable.prepayAt},
          {"prepayAtTo", readable.prepayAtTo}}) {
        page.set(name, text);
    }
    // The rows the core keeps, made afresh in the page's form, their members
    // in the order the page reads them, so that the page's comparison of
    // two sets of fields holds.
    val prepayments = val::array();
    for (const PlanPageRow& row : readable.prepayments) {
        val item = val::object();
        item.set("date", row.date);
        item.set("amount", row.figure);
        item.set("mode", row.mode);
        item.set("repeat", row.repeat);
        item.set("to", row.to);
        prepayments.call<void>("push", item);
    }
    page.set("prepayments", prepayments);
    val rateChanges = val::array();
    for (const PlanPageRow& row : readable.rateChanges) {
        val item = val::object();
        item.set("date", row.date);
        item.set("kind", std::string(row.shift ? "shift" : "rate"));
        item.set("rate", row.figure);
        rateChanges.call<void>("push", item);
    }
    page.set("rateChanges", rateChanges);
    return page;
}

val ReadableBorrowableForPage(val page)
{
    const BorrowablePageFields readable = ReadableBorrowableFields(ReadBorrowableFields(page));
    for (const auto& [name, text] :
         {std::pair<const char*, const std::string&>{"budget", readable.budget},
          {"income", readable.income}, {"ratio", readable.ratio}, {"rate", readable.rate},
          {"count", readable.count}}) {
        page.set(name, text);
    }
    return page;
}

}  // namespace

EMSCRIPTEN_BINDINGS(pelmaro)
{
    emscripten::function("runCalculator", &RunCalculator);
    emscripten::function("exportCalculator", &ExportCalculator);
    emscripten::function("computePlan", &ComputePlanForPage);
    emscripten::function("planDownload", &DownloadPlan);
    emscripten::function("computeTogether", &ComputeTogetherForPage);
    emscripten::function("togetherDownload", &DownloadTogether);
    emscripten::function("compareScenarios", &CompareScenarios);
    emscripten::function("findBorrowable", &FindBorrowableForPage);
    emscripten::function("readablePlanFields", &ReadablePlanForPage);
    emscripten::function("readableBorrowableFields", &ReadableBorrowableForPage);
}
