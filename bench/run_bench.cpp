// A 1000-payment run of each method with its listing and export text, beside
// the bare arithmetic of the same schedule, and what the text costs on top;
// the same listing and document written from a plan's rows;
// then a 420-row plan and a comparison of two, beside the plain run of the
// same terms; four such plans taken together beside one alone; then plans
// of 10,000 and 40,000 options, whose cost must grow with their number and
// no faster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calc/report/compare.h"
#include "calc/engine/loan_terms.h"
#include "calc/engine/finish_by.h"
#include "calc/engine/plan.h"
#include "calc/report/plan_listing.h"
#include "calc/report/rise_table.h"
#include "calc/engine/plan_options.h"
#include "calc/report/calculator_listing.h"
#include "calc/engine/schedule.h"
#include "calc/engine/together.h"

namespace {

// 1,000,000,000 yen at 10 % over 1000 monthly payments from 2004/1: every row
// sound, every number at its widest.
LoanTerms Terms()
{
    LoanTerms terms;
    terms.amountYen = 1'000'000'000;
    terms.startYear = 2004;
    terms.startMonth = 1;
    terms.annualRate = ReadRatePercent("10", kEqualPaymentRateBufferSize - 1);
    terms.paymentCount = 1000;
    return terms;
}

// Takes the texts as a calculator would, but only counts their bytes.
class CountingOperations : public RunOperations {
public:
    std::size_t bytes = 0;

    void ClearList() override {}
    void AddLine(std::string_view text) override { bytes += text.size(); }
    void SetTotalText(std::string_view text) override { bytes += text.size(); }
    void ShowWarning(std::string_view text, std::string_view caption) override
    {
        bytes += text.size() + caption.size();
    }
    void SaveExport(std::string_view text, std::string_view methodName) override
    {
        bytes += text.size() + methodName.size();
    }
};

void EqualPaymentText(benchmark::State& state)
{
    const LoanTerms terms = Terms();
    CountingOperations operations;
    for (auto _ : state) {
        bool exportRequested = true;
        RunCalculation(RepaymentMethod::EqualPayment, terms, exportRequested, operations);
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(operations.bytes),
                                                 benchmark::Counter::kAvgIterations);
}

void EqualPaymentArithmetic(benchmark::State& state)
{
    const LoanTerms terms = Terms();
    for (auto _ : state) {
        Schedule schedule(RepaymentMethod::EqualPayment, terms);
        while (!schedule.Done()) {
            benchmark::DoNotOptimize(schedule.Next());
        }
        benchmark::DoNotOptimize(schedule.Total());
    }
}

void EqualPrincipalText(benchmark::State& state)
{
    const LoanTerms terms = Terms();
    CountingOperations operations;
    for (auto _ : state) {
        bool exportRequested = true;
        RunCalculation(RepaymentMethod::EqualPrincipal, terms, exportRequested, operations);
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(operations.bytes),
                                                 benchmark::Counter::kAvgIterations);
}

void EqualPrincipalArithmetic(benchmark::State& state)
{
    const LoanTerms terms = Terms();
    for (auto _ : state) {
        Schedule schedule(RepaymentMethod::EqualPrincipal, terms);
        while (!schedule.Done()) {
            benchmark::DoNotOptimize(schedule.Next());
        }
        benchmark::DoNotOptimize(schedule.Total());
    }
}

// The command line's road for the same terms: the rows of a plan without
// options, then the calculators' export document, the listing within it,
// written from them.
void EqualPaymentWriters(benchmark::State& state)
{
    const LoanTerms terms = Terms();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Plan plan = std::get<Plan>(ComputePlan(RepaymentMethod::EqualPayment, terms, {}));
        bytes += CalculatorExport(plan).size();
    }
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

BENCHMARK(EqualPaymentText)->Unit(benchmark::kMicrosecond);
BENCHMARK(EqualPaymentWriters)->Unit(benchmark::kMicrosecond);
BENCHMARK(EqualPaymentArithmetic)->Unit(benchmark::kMicrosecond);
BENCHMARK(EqualPrincipalText)->Unit(benchmark::kMicrosecond);
BENCHMARK(EqualPrincipalArithmetic)->Unit(benchmark::kMicrosecond);

// 3,000万円 from 2025/1 at 1.5 % over 420 payments, as typed.
LoanTerms MortgageTerms(RepaymentMethod method)
{
    return TermsFromFields(method, {"3000", "2025", "1", "1.5", "420"});
}

// The same loan with a bonus part, three prepayments and two rate changes.
PlanOptions MortgagePlan(RepaymentMethod method)
{
    PlanTexts texts;
    texts.bonus = "300";
    texts.prepayments = {{"2030.1", "100", {}}, {"2035.1", "100", "reduce"}, {"2040.1", "200", {}}};
    texts.rateChanges = {{"2032.1", "2"}, {"2037.1", "2.5"}};
    return std::get<PlanOptions>(PlanOptionsFromTexts(method, texts));
}

Plan ComputedPlan(RepaymentMethod method, const LoanTerms& terms, const PlanOptions& options)
{
    return std::get<Plan>(ComputePlan(method, terms, options));
}

// What the calculator does for the plain terms: listing and export text.
void PlainMortgage(benchmark::State& state)
{
    const LoanTerms terms = MortgageTerms(RepaymentMethod::EqualPayment);
    CountingOperations operations;
    for (auto _ : state) {
        bool exportRequested = true;
        RunCalculation(RepaymentMethod::EqualPayment, terms, exportRequested, operations);
    }
}

// What the command line does for a plan: its rows, its summary (with the
// same plan computed again without prepayments) and its listing.
void ListPlan(benchmark::State& state, const PlanOptions& options)
{
    const LoanTerms terms = MortgageTerms(RepaymentMethod::EqualPayment);
    for (auto _ : state) {
        const Plan plan = ComputedPlan(RepaymentMethod::EqualPayment, terms, options);
        benchmark::DoNotOptimize(PlanListing(plan, "\n"));
    }
}

void PlannedMortgage(benchmark::State& state)
{
    ListPlan(state, MortgagePlan(RepaymentMethod::EqualPayment));
}

// The same terms through the same road without any option.
void PlainMortgagePlan(benchmark::State& state) { ListPlan(state, {}); }

// Both methods' plans of the same loan, side by side.
void ComparedMortgage(benchmark::State& state)
{
    const LoanTerms paymentTerms = MortgageTerms(RepaymentMethod::EqualPayment);
    const LoanTerms principalTerms = MortgageTerms(RepaymentMethod::EqualPrincipal);
    const PlanOptions paymentOptions = MortgagePlan(RepaymentMethod::EqualPayment);
    const PlanOptions principalOptions = MortgagePlan(RepaymentMethod::EqualPrincipal);
    for (auto _ : state) {
        const Comparison comparison =
            Compare(ComputedPlan(RepaymentMethod::EqualPayment, paymentTerms, paymentOptions),
                    ComputedPlan(RepaymentMethod::EqualPrincipal, principalTerms, principalOptions));
        benchmark::DoNotOptimize(ComparisonTable(comparison, "\n"));
    }
}

// The question of the prepayment that finishes the loan with two rate
// changes by March 2045, made once in January 2030: a binary search over
// the amounts up to the balance then (2,446万円), each an exact plan;
// beside one plan of the loan as given. Neither is listed.
PlanOptions RisingMortgage(RepaymentMethod method)
{
    PlanTexts texts;
    texts.rateChanges = {{"2032.1", "2"}, {"2037.1", "2.5"}};
    return std::get<PlanOptions>(PlanOptionsFromTexts(method, texts));
}

void RisingMortgagePlan(benchmark::State& state)
{
    const LoanTerms terms = MortgageTerms(RepaymentMethod::EqualPayment);
    const PlanOptions options = RisingMortgage(RepaymentMethod::EqualPayment);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputedPlan(RepaymentMethod::EqualPayment, terms, options));
    }
}

void FinishByMortgage(benchmark::State& state)
{
    const LoanTerms terms = MortgageTerms(RepaymentMethod::EqualPayment);
    const PlanOptions options = RisingMortgage(RepaymentMethod::EqualPayment);
    const FinishByQuestion question{{2045, 3}, {2030, 1}, 0, {}};
    int32_t plans = 0;
    for (auto _ : state) {
        const auto answer = FinishBy(RepaymentMethod::EqualPayment, terms, options, question);
        plans = std::get<FinishByAnswer>(answer).plansComputed;
        benchmark::DoNotOptimize(answer);
    }
    state.counters["plans"] = plans;
}

// The plan with its rates risen from 2030.4 on by each of the rises, side
// by side in the table: four scenarios cost about four plans.
void RiseScenariosOf(benchmark::State& state, const char* rises)
{
    const LoanTerms terms = MortgageTerms(RepaymentMethod::EqualPayment);
    const PlanOptions options = MortgagePlan(RepaymentMethod::EqualPayment);
    RiseTexts texts;
    texts.rises = rises;
    texts.from = "2030.4";
    const RiseRequest request =
        std::get<RiseRequest>(RiseRequestFromTexts(RepaymentMethod::EqualPayment, texts));
    for (auto _ : state) {
        const auto scenarios = std::get<std::vector<RiseScenario>>(
            ComputeRiseScenarios(RepaymentMethod::EqualPayment, terms, options, request));
        benchmark::DoNotOptimize(RiseTable(scenarios, options.review, "\n"));
    }
}

void OneRiseScenario(benchmark::State& state) { RiseScenariosOf(state, "1"); }
void FourRiseScenarios(benchmark::State& state) { RiseScenariosOf(state, "0,0.5,1,2"); }
// 3,000万円 from 2025/1 at 1.5 % over 1000 payments, computed and listed,
// with the mortgage tax credit of a new ZEH home moved into in 2025 and its
// taxes, or without it: the credit's cost beside the plan's.
void ThousandPaymentsCredit(benchmark::State& state, bool withCredit)
{
    const LoanTerms terms =
        TermsFromFields(RepaymentMethod::EqualPayment, {"3000", "2025", "1", "1.5", "1000"});
    PlanTexts texts;
    if (withCredit) {
        texts.taxCredit.moveInYear = "2025";
        texts.taxCredit.standard = "zeh";
        texts.taxCredit.incomeTax = "150000";
        texts.taxCredit.taxableIncome = "2000000";
    }
    const PlanOptions options = std::get<PlanOptions>(PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts));
    for (auto _ : state) {
        const Plan plan = ComputedPlan(RepaymentMethod::EqualPayment, terms, options);
        benchmark::DoNotOptimize(PlanListing(plan, "\n"));
    }
}

void ThousandPaymentsWithCredit(benchmark::State& state) { ThousandPaymentsCredit(state, true); }
void ThousandPaymentsWithoutCredit(benchmark::State& state) { ThousandPaymentsCredit(state, false); }

// Four loans of the planned mortgage, two of each method, taken together:
// each loan's plan, the combined rows and summary; beside one of its plans.
std::vector<LoanGiven> FourMortgages()
{
    std::vector<LoanGiven> loans;
    for (const RepaymentMethod method :
         {RepaymentMethod::EqualPayment, RepaymentMethod::EqualPrincipal,
          RepaymentMethod::EqualPayment, RepaymentMethod::EqualPrincipal}) {
        loans.push_back({"", "", method, MortgageTerms(method), MortgagePlan(method), {}});
    }
    return loans;
}

void FourLoansTogether(benchmark::State& state)
{
    const std::vector<LoanGiven> loans = FourMortgages();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeTogether(loans));
    }
}

void OneLoanOfFour(benchmark::State& state)
{
    const LoanGiven loan = FourMortgages().front();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputedPlan(loan.method, loan.terms, loan.options));
    }
}

BENCHMARK(PlainMortgage)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainMortgagePlan)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlannedMortgage)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComparedMortgage)->Unit(benchmark::kMicrosecond);
BENCHMARK(RisingMortgagePlan)->Unit(benchmark::kMicrosecond);
BENCHMARK(FinishByMortgage)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneRiseScenario)->Unit(benchmark::kMicrosecond);
BENCHMARK(FourRiseScenarios)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThousandPaymentsWithoutCredit)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThousandPaymentsWithCredit)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneLoanOfFour)->Unit(benchmark::kMicrosecond);
BENCHMARK(FourLoansTogether)->Unit(benchmark::kMicrosecond);

// The many-option plans' terms: 1,000,000,000 yen by equal principal over
// 1000 monthly payments from 2004/1.
LoanTerms LongTerms()
{
    LoanTerms terms = Terms();
    terms.annualRate = ReadRatePercent("1", kEqualPrincipalRateBufferSize - 1);
    return terms;
}

// The month so many months after the first payment's.
YearMonth MonthsAfterStart(int64_t months)
{
    return {static_cast<int32_t>(2004 + months / 12), static_cast<int32_t>(months % 12 + 1)};
}

// Reducing prepayments of 10,000 yen after each of the first 500 payments,
// computed and listed: each prepayment row's note is matched to its option.
void ManyPrepayments(benchmark::State& state)
{
    PlanOptions options;
    for (int64_t i = 0; i < state.range(0); ++i) {
        options.prepayments.push_back(
            {MonthsAfterStart(i * 500 / state.range(0)), 10'000, PrepaymentMode::Reduce});
    }
    const LoanTerms terms = LongTerms();
    for (auto _ : state) {
        const Plan plan = ComputedPlan(RepaymentMethod::EqualPrincipal, terms, options);
        benchmark::DoNotOptimize(PlanListing(plan, "\n"));
    }
}

// Rate changes between 1 % and 2 % in as many months, each checked for a
// date given twice before the rows: those past the 1000th payment make the
// plan impossible once its rows reach its end.
void ManyRateChanges(benchmark::State& state)
{
    PlanOptions options;
    for (int64_t i = 0; i < state.range(0); ++i) {
        options.rateChanges.push_back({MonthsAfterStart(i + 1), i % 2 == 0 ? 0.02 : 0.01});
    }
    const LoanTerms terms = LongTerms();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputePlan(RepaymentMethod::EqualPrincipal, terms, options));
    }
}

BENCHMARK(ManyPrepayments)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyRateChanges)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

// The console report, then each measured run beside the one it is weighed
// against. With repetitions the medians are compared, else the single
// results.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.function_name +
                                     (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (median || (run.run_type == Run::RT_Iteration && !medians_.count(name))) {
                (median ? medians_ : singles_)[name] = run.GetAdjustedRealTime();
            }
        }
    }

    void PrintRatios() const
    {
        const auto& times = medians_.empty() ? singles_ : medians_;
        const struct {
            const char* measured;
            const char* against;
        } pairs[] = {
            {"EqualPaymentText", "EqualPaymentArithmetic"},
            // The writers cost what the dialogs' run costs.
            {"EqualPaymentWriters", "EqualPaymentText"},
            {"EqualPrincipalText", "EqualPrincipalArithmetic"},
            // A plan must cost at most twice the plain run of its terms.
            {"PlannedMortgage", "PlainMortgagePlan"},
            {"PlannedMortgage", "PlainMortgage"},
            {"ComparedMortgage", "PlainMortgage"},
            // The mortgage tax credit must cost under a tenth more.
            {"ThousandPaymentsWithCredit", "ThousandPaymentsWithoutCredit"},
            // Four loans together must cost about four plans.
            {"FourLoansTogether", "OneLoanOfFour"},
            // Four times the options must cost about four times as much.
            {"ManyPrepayments/40000", "ManyPrepayments/10000"},
            {"ManyRateChanges/40000", "ManyRateChanges/10000"},
        };
        std::printf("\n%-30s %12s %-30s %12s %7s\n", "measured", "(us)", "against", "(us)",
                    "ratio");
        for (const auto& pair : pairs) {
            const auto measured = times.find(pair.measured);
            const auto against = times.find(pair.against);
            if (measured != times.end() && against != times.end()) {
                std::printf("%-30s %12.2f %-30s %12.2f %7.2f\n", pair.measured, measured->second,
                            pair.against, against->second, measured->second / against->second);
            }
        }
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> singles_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
