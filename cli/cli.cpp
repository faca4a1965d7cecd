#include "cli/cli.h"

#include "calc/loan_terms.h"
#include "calc/run.h"
#include "platform/encoding.h"

const char kCliUsage[] =
    "usage: pelmaro-cli equal-payment|equal-principal --amount TEXT --year TEXT --month TEXT\n"
    "                   --rate TEXT --count TEXT [--yearly] [--export FILE]\n"
    "\n"
    "Lists a loan repayment schedule as the calculators do. The values are the\n"
    "texts typed into the calculator's fields: the amount in units of 10,000 yen,\n"
    "the year and month of borrowing, the annual rate in percent and the number of\n"
    "payments. --yearly (equal-principal only) repays once a year. --export FILE\n"
    "also saves the schedule as a Shift-JIS text file; --export - prints that file\n"
    "instead of the listing.\n";

namespace {

struct Request {
    bool equalPrincipal = false;
    std::string_view amount, year, month, rate, count;
    bool yearly = false;
    std::optional<std::string> exportPath;
};

CliOutcome UsageError(const std::string& problem)
{
    CliOutcome outcome;
    outcome.exitCode = 2;
    outcome.err = "pelmaro-cli: " + problem + "\n" + kCliUsage;
    return outcome;
}

// Collects what a run hands to the calculator: the list lines, the total
// and the export document.
class CollectingOperations : public RunOperations {
public:
    std::vector<std::string> lines;
    std::string totalText;
    std::string warnings;
    std::optional<std::string> exportText;

    void ClearList() override { lines.clear(); }
    void AddLine(std::string_view text) override { lines.emplace_back(text); }
    void SetTotalText(std::string_view text) override { totalText = text; }
    void ShowWarning(std::string_view text, std::string_view caption) override
    {
        warnings.append(caption).append(": ").append(text).append("\n");
    }
    void SaveExport(std::string_view text, std::string_view) override { exportText = text; }
};

RepaymentMethod MethodOf(const Request& request)
{
    return request.equalPrincipal ? RepaymentMethod::EqualPrincipal : RepaymentMethod::EqualPayment;
}

LoanTerms ReadTerms(const Request& request)
{
    return TermsFromFields(MethodOf(request),
                           {request.amount, request.year, request.month, request.rate,
                            request.count,
                            request.yearly ? PeriodMode::Yearly : PeriodMode::Monthly});
}

}  // namespace

CliOutcome RunCli(const std::vector<std::string_view>& args)
{
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            CliOutcome outcome;
            outcome.out = kCliUsage;
            return outcome;
        }
    }
    if (args.empty()) {
        return UsageError("no method given");
    }

    Request request;
    if (args[0] == "equal-principal") {
        request.equalPrincipal = true;
    } else if (args[0] != "equal-payment") {
        return UsageError("unknown method '" + std::string(args[0]) + "'");
    }

    const struct {
        std::string_view name;
        std::string_view Request::*field;
    } kFields[] = {
        {"--amount", &Request::amount}, {"--year", &Request::year},
        {"--month", &Request::month},   {"--rate", &Request::rate},
        {"--count", &Request::count},
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (option == "--yearly") {
            if (!request.equalPrincipal) {
                return UsageError("--yearly is for equal-principal only");
            }
            request.yearly = true;
            continue;
        }
        bool known = false;
        for (const auto& field : kFields) {
            known = known || option == field.name;
        }
        known = known || option == "--export";
        if (!known) {
            return UsageError("unknown option '" + std::string(option) + "'");
        }
        if (i + 1 >= args.size()) {
            return UsageError(std::string(option) + " needs a value");
        }
        const std::string_view value = args[++i];
        if (option == "--export") {
            request.exportPath = std::string(value);
        }
        for (const auto& field : kFields) {
            if (option == field.name) {
                request.*field.field = value;
            }
        }
    }

    const LoanTerms terms = ReadTerms(request);
    CliOutcome outcome;
    if (!ValidateTerms(terms)) {
        outcome.exitCode = 1;
        outcome.err = std::string(kInvalidInputMessage) + "\n";
        return outcome;
    }

    CollectingOperations operations;
    bool exportRequested = request.exportPath.has_value();
    RunCalculation(MethodOf(request), terms, exportRequested, operations);
    outcome.err = operations.warnings;

    if (request.exportPath) {
        const std::optional<std::string> bytes = Utf8ToCp932(operations.exportText.value_or(""));
        if (!bytes) {
            outcome.exitCode = 1;
            outcome.err += "pelmaro-cli: the schedule cannot be written in Shift-JIS\n";
            return outcome;
        }
        outcome.exportPath = request.exportPath;
        outcome.exportBytes = *bytes;
        if (*request.exportPath == "-") {
            return outcome;
        }
    }
    for (const std::string& line : operations.lines) {
        outcome.out += line;
        outcome.out += "\n";
    }
    outcome.out += "\n";
    outcome.out += TotalLine(operations.totalText);
    outcome.out += "\n";
    return outcome;
}
