// A 1000-payment run of each method with its listing and export text, beside
// the bare arithmetic of the same schedule, and what the text costs on top.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calendar.h"
#include "calc/loan_terms.h"
#include "calc/run.h"
#include "calc/schedule.h"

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

BENCHMARK(EqualPaymentText)->Unit(benchmark::kMicrosecond);
BENCHMARK(EqualPaymentArithmetic)->Unit(benchmark::kMicrosecond);
BENCHMARK(EqualPrincipalText)->Unit(benchmark::kMicrosecond);
BENCHMARK(EqualPrincipalArithmetic)->Unit(benchmark::kMicrosecond);

// The console report, then each method's text run beside its bare
// arithmetic. With repetitions the medians are compared, else the single
// results.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string& name = run.run_name.function_name;
            if (median || (run.run_type == Run::RT_Iteration && !medians_.count(name))) {
                (median ? medians_ : singles_)[name] = run.GetAdjustedRealTime();
            }
        }
    }

    void PrintRatios() const
    {
        const auto& times = medians_.empty() ? singles_ : medians_;
        std::printf("\n%-16s %14s %14s %8s\n", "method", "text run (us)", "arithmetic (us)",
                    "ratio");
        for (const char* method : {"EqualPayment", "EqualPrincipal"}) {
            const auto text = times.find(std::string(method) + "Text");
            const auto bare = times.find(std::string(method) + "Arithmetic");
            if (text != times.end() && bare != times.end()) {
                std::printf("%-16s %14.2f %14.2f %8.1f\n", method, text->second, bare->second,
                            text->second / bare->second);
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
