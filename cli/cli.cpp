#include "cli/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <utility>  // std::exchange

#include "calc/loan_terms.h"
#include "calc/run.h"
#include "cli/printable_text.h"
#include "platform/encoding.h"

namespace {

constexpr char kProgram[] = "pelmaro-cli";
constexpr char kVersion[] = "pelmaro-cli " PELMARO_VERSION;
constexpr char kDescription[] = "Lists a loan repayment schedule as the calculators do.";
constexpr char kProgramFooter[] =
    "Run 'pelmaro-cli COMMAND --help' for a command's options.\n"
    "Exit status: 0 done, 1 invalid terms or a failed write, 2 a usage error.";
constexpr char kScheduleFooter[] =
    "Each value is the text typed into the calculator's field and is read the same way;\n"
    "an option not given is an empty field.";

// What the command line asks for: the calculator's field texts and the
// choices beside them.
struct Request {
    std::string amount, year, month, rate, count;
    bool yearly = false;
    std::optional<std::string> exportPath;
};

// Each option takes one word as its value and may be given once (CLI11's
// rule for a single value). An option meant to repeat binds a
// std::vector<std::string> with ->allow_extra_args(false)->take_all(), so
// that every occurrence takes one word.
void AddTermOptions(CLI::App& command, Request& request, const char* rateHelp)
{
    command.add_option("--amount", request.amount, "the amount borrowed, in units of 10,000 yen");
    command.add_option("--year", request.year, "the year of borrowing");
    command.add_option("--month", request.month, "the month of borrowing");
    command.add_option("--rate", request.rate, rateHelp);
    command.add_option("--count", request.count, "the number of payments, 1 to 1000");
}

void AddExportOption(CLI::App& command, Request& request)
{
    command.add_option("--export", request.exportPath,
                       "also save the schedule as a Shift-JIS text file;\n"
                       "- prints that file instead of the listing")
        ->type_name("FILE");
}

// A flag given twice is a mistake too, and takes no "=value".
void AddFlag(CLI::App& command, const char* name, bool& flag, const char* help)
{
    command.add_flag(name, flag, help)->multi_option_policy(CLI::MultiOptionPolicy::Throw)->disable_flag_override();
}

void AddEqualPaymentOptions(CLI::App& command, Request& request)
{
    AddTermOptions(command, request, "the annual rate in percent (its first 9 characters count)");
    AddExportOption(command, request);
}

void AddEqualPrincipalOptions(CLI::App& command, Request& request)
{
    AddTermOptions(command, request, "the annual rate in percent (its first 6 characters count)");
    AddFlag(command, "--yearly", request.yearly, "repay once a year instead of once a month");
    AddExportOption(command, request);
}

LoanTerms ReadTerms(RepaymentMethod method, const Request& request)
{
    return TermsFromFields(method, {request.amount, request.year, request.month, request.rate,
                                    request.count,
                                    request.yearly ? PeriodMode::Yearly : PeriodMode::Monthly});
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

CliOutcome ListSchedule(RepaymentMethod method, const Request& request)
{
    const LoanTerms terms = ReadTerms(method, request);
    CliOutcome outcome;
    if (!ValidateTerms(terms)) {
        outcome.exitCode = 1;
        outcome.err = std::string(kInvalidInputMessage) + "\n";
        return outcome;
    }

    CollectingOperations operations;
    bool exportRequested = request.exportPath.has_value();
    RunCalculation(method, terms, exportRequested, operations);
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
    outcome.listed = true;
    return outcome;
}

CliOutcome ListEqualPayment(const Request& request)
{
    return ListSchedule(RepaymentMethod::EqualPayment, request);
}

CliOutcome ListEqualPrincipal(const Request& request)
{
    return ListSchedule(RepaymentMethod::EqualPrincipal, request);
}

// A command is a subcommand with its own options, bound to the request, and
// what it does with them.
struct Command {
    const char* name;
    const char* description;
    void (*addOptions)(CLI::App& command, Request& request);
    CliOutcome (*run)(const Request& request);
};

const Command kCommands[] = {
    {"equal-payment", "Equal payment (元利均等): every instalment is the same; the last one settles the rest.",
     AddEqualPaymentOptions, ListEqualPayment},
    {"equal-principal", "Equal principal (元金均等): the same share of principal every period, plus interest.",
     AddEqualPrincipalOptions, ListEqualPrincipal},
};

// The parser, one subcommand per command. Parsing fills the request.
class Parser {
public:
    explicit Parser(Request& request) : app_(kDescription, kProgram)
    {
        app_.get_formatter()->label("SUBCOMMAND", "COMMAND");
        app_.allow_windows_style_options(false);  // "/x" is a value, on Windows too
        app_.allow_extras();                      // so that a stray word is named as it was typed
        app_.require_subcommand(1);
        app_.set_version_flag("--version", kVersion);
        app_.footer(kProgramFooter);
        for (const Command& command : kCommands) {
            CLI::App* subcommand = app_.add_subcommand(command.name, command.description);
            subcommand->group("Commands");
            subcommand->footer(kScheduleFooter);
            command.addOptions(*subcommand, request);
            commands_.push_back({subcommand, &command});
        }
    }

    // Throws CLI11's errors, including its calls for help and the version.
    void Parse(const std::vector<std::string_view>& args) { app_.parse(WordsForParser(args)); }

    // The command given, once parsed.
    const Command* Chosen() const
    {
        const Entry* given = Given();
        return given != nullptr ? given->command : nullptr;
    }

    // The help of the command given, or of the program.
    std::string Help() const
    {
        const Entry* given = Given();
        return given != nullptr ? given->subcommand->help(kProgram) : app_.help();
    }

    // What the parser left over, or an empty text when every word was used.
    std::string Leftover() const
    {
        const std::vector<std::string> words = app_.remaining(true);
        if (words.empty()) {
            return Chosen() == nullptr ? "no command given" : "";
        }
        const std::string& word = words.front();
        if (word.size() > 1 && word[0] == '-') {
            return "unknown option '" + word + "'";
        }
        return (Chosen() == nullptr ? "unknown command '" : "unexpected argument '") + word + "'";
    }

private:
    struct Entry {
        CLI::App* subcommand;
        const Command* command;
    };

    const Entry* Given() const
    {
        for (const Entry& entry : commands_) {
            if (entry.subcommand->parsed()) {
                return &entry;
            }
        }
        return nullptr;
    }

    // CLI11 reads "--name=" as "--name" followed by the next word, where
    // getopt, and so every script, means an empty value: that word is split
    // into "--name" and "". A word that is an option's value stays as it is.
    // CLI11 takes the words last first.
    std::vector<std::string> WordsForParser(const std::vector<std::string_view>& args) const
    {
        std::vector<std::string> words;
        const CLI::App* scope = &app_;
        bool isValue = false;
        for (const std::string_view arg : args) {
            const bool wasValue = std::exchange(isValue, false);
            if (!wasValue && arg.substr(0, 2) == "--") {
                const std::size_t equals = arg.find('=');
                const std::string name(arg.substr(0, equals));
                const CLI::Option* option = name.size() > 2 ? scope->get_option_no_throw(name) : nullptr;
                const bool takesValue = option != nullptr && option->get_items_expected_max() > 0;
                if (takesValue && equals == arg.size() - 1) {
                    words.push_back(name);
                    words.emplace_back();
                    continue;
                }
                isValue = takesValue && equals == std::string_view::npos;
            } else if (!wasValue && scope == &app_) {
                for (const Entry& entry : commands_) {
                    scope = arg == entry.command->name ? entry.subcommand : scope;
                }
            }
            words.emplace_back(arg);
        }
        std::reverse(words.begin(), words.end());
        return words;
    }

    CLI::App app_;
    std::vector<Entry> commands_;
};

CliOutcome Printed(std::string text)
{
    CliOutcome outcome;
    outcome.out = std::move(text);
    return outcome;
}

CliOutcome UsageError(const std::string& problem, const std::string& help)
{
    CliOutcome outcome;
    outcome.exitCode = 2;
    outcome.err = std::string(kProgram) + ": " + PrintableText(problem) + "\n" + help;
    return outcome;
}

}  // namespace

CliOutcome RunCli(const std::vector<std::string_view>& args)
{
    Request request;
    Parser parser(request);
    try {
        parser.Parse(args);
    } catch (const CLI::CallForHelp&) {
        return Printed(parser.Help());
    } catch (const CLI::CallForVersion& version) {
        return Printed(std::string(version.what()) + "\n");
    } catch (const CLI::ParseError& error) {
        // Without a command CLI11 only says that one is required.
        return UsageError(parser.Chosen() == nullptr ? parser.Leftover() : error.what(), parser.Help());
    }
    const std::string leftover = parser.Leftover();
    if (!leftover.empty()) {
        return UsageError(leftover, parser.Help());
    }
    return parser.Chosen()->run(request);
}
