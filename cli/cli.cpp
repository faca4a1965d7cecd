#include "cli/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <set>
#include <stdexcept>  // std::runtime_error
#include <utility>  // std::exchange

#include "calc/report/borrowable.h"
#include "calc/report/chart_svg.h"
#include "calc/report/compare.h"
#include "calc/engine/finish_by.h"
#include "calc/report/documents.h"
#include "calc/engine/input_error.h"
#include "calc/engine/loan_terms.h"
#include "calc/engine/plan.h"
#include "calc/engine/plan_options.h"
#include "calc/engine/rise_scenarios.h"
#include "calc/engine/together.h"
#include "calc/report/messages.h"
#include "calc/report/rise_table.h"  // RiseHeading
#include "calc/report/tax_credit_report.h"
#include "calc/report/text_format.h"
#include "calc/report/yearly_summary.h"
#include "cli/help_text.h"
#include "cli/message_line.h"
#include "cli/safe_file.h"
#include "platform/encoding.h"
#include "pelmaro_version.h"

namespace {

constexpr char kProgram[] = "pelmaro-cli";
constexpr char kVersion[] = "pelmaro-cli " PELMARO_VERSION;
constexpr char kDescription[] = "Lists a loan repayment schedule as the calculators do.";
constexpr char kProgramFooter[] =
    "Run 'pelmaro-cli COMMAND --help' for a command's options.\n"
    "Exit status: 0 done, 1 invalid terms or a failed write, 2 a usage error.";
// A help line fits a terminal of this many columns; options and commands
// are described from the column after.
constexpr std::size_t kHelpColumns = 80;
constexpr std::size_t kDescriptionColumn = 30;
constexpr char kScheduleFooter[] =
    "Each value is the text typed into the calculator's field and is read the same way; "
    "an option not given is an empty field.";

enum class OutputFormat { Text, Csv, Json };

// A choice of an option and the word that makes it.
template <class Choice>
struct Word {
    const char* word;
    Choice choice;
};

constexpr Word<OutputFormat> kFormats[] = {
    {"text", OutputFormat::Text}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}};
// One summary at a time: --summary given twice is a usage error.
enum class Summary { None, Yearly, TaxCredit };
constexpr Word<Summary> kSummaries[] = {{"yearly", Summary::Yearly}, {"tax-credit", Summary::TaxCredit}};
// Loans together show each borrower's credit in their summary.
constexpr Word<Summary> kTogetherSummaries[] = {{"yearly", Summary::Yearly}};
constexpr Word<Review> kReviews[] = {{"each", Review::Each}, {"five-year", Review::FiveYear}};
constexpr Word<InterestBasis> kInterests[] = {{"days", InterestBasis::Days},
                                              {"twelfths", InterestBasis::Twelfths}};

// What the command line asks for: the calculator's field texts, a plan's
// option texts and the choices of output.
struct Request {
    std::string amount, year, month, rate, count;
    bool yearly = false;
    std::string bonus, bonusMonths;
    std::vector<std::string> prepayments, recurringPrepayments, rateChanges, rateShifts;
    std::string finishBy, prepayAt;
    std::string rise, riseFrom, riseStep, riseEvery, riseTimes;
    Review review = Review::Each;
    InterestBasis interest = InterestBasis::Days;
    std::string fee, feeRate;
    std::string moveIn, home, standard;
    bool youngFamily = false, permitBy2023 = false;
    std::string debtShare, ownershipShare, price, residentialShare, incomeTax, taxableIncome;
    OutputFormat format = OutputFormat::Text;
    Summary summary = Summary::None;
    std::optional<std::string> exportPath;
    std::optional<std::string> chartPath;
    std::optional<std::string> budget, income, ratio;
    std::optional<std::string> label, borrower;  // a loan's of together
    // together's loans, each the words after its --.
    std::vector<std::vector<std::string_view>> loans;
};

// A usage error found while the words are read, in the program's words.
class UsageProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "each or five-year", "text, csv or json".
std::string Alternatives(const std::vector<std::string>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == values.size() ? " or " : ", ") + values[i];
    }
    return text;
}

// The check of an option that takes one of a few words, in the program's
// words: "--review 'sometimes': each or five-year". The help shows the words.
CLI::Validator OneOf(std::string option, std::vector<std::string> values)
{
    std::string listed;
    for (const std::string& value : values) {
        listed += (listed.empty() ? "{" : ",") + value;
    }
    return CLI::Validator(
        [option, values](std::string& given) -> std::string {
            if (std::find(values.begin(), values.end(), given) == values.end()) {
                throw UsageProblem(option + " '" + given + "': " + Alternatives(values));
            }
            return {};
        },
        listed + "}");
}

// The word that makes a choice of a table.
template <class Choice, std::size_t N>
const char* WordOf(const Word<Choice> (&words)[N], Choice choice)
{
    for (const Word<Choice>& word : words) {
        if (word.choice == choice) {
            return word.word;
        }
    }
    return "";
}

// Each option takes one word as its value and may be given once (the
// parser's scan of the words refuses a second). An option meant to repeat binds a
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
                       "also save the schedule as a Shift-JIS text file; with - print that "
                       "file instead of the listing")
        ->type_name("FILE");
}

// A flag given twice is a mistake too, and takes no "=value".
void AddFlag(CLI::App& command, const char* name, bool& flag, const char* help)
{
    command.add_flag(name, flag, help)->multi_option_policy(CLI::MultiOptionPolicy::Throw)->disable_flag_override();
}

// An option that takes one of the words of a table and sets its choice.
template <class Choice, std::size_t N>
CLI::Option* AddChoice(CLI::App& command, const char* name, Choice& choice,
                       const Word<Choice> (&words)[N], const char* help)
{
    std::vector<std::string> names;
    for (const Word<Choice>& word : words) {
        names.emplace_back(word.word);
    }
    const auto choose = [&choice, &words](const std::string& given) {
        for (const Word<Choice>& word : words) {
            choice = given == word.word ? word.choice : choice;
        }
    };
    return command.add_option_function<std::string>(name, choose, help)->check(OneOf(name, names));
}

void AddRepeatable(CLI::App& command, const char* name, std::vector<std::string>& values,
                   const char* typeName, const char* help)
{
    command.add_option(name, values, help)->allow_extra_args(false)->take_all()->type_name(typeName);
}

void AddPlanOptions(CLI::App& command, Request& request)
{
    command.add_option("--bonus", request.bonus,
                       "repay this part of the amount (10,000 yen) from bonuses, at most half")
        ->type_name("AMOUNT");
    command.add_option("--bonus-months", request.bonusMonths,
                       "the bonus months: two six months apart, or one (default 6,12)")
        ->type_name("M1,M2");
    AddRepeatable(command, "--prepay", request.prepayments, "DATE:AMOUNT[:shorten|:reduce]",
                  "repay AMOUNT (10,000 yen) early right after the payment of DATE "
                  "(YYYY.M or YYYY-MM); shorten the term (default) or reduce the payment; "
                  "may be repeated");
    AddRepeatable(command, "--prepay-every", request.recurringPrepayments,
                  "MONTHS:FROM:TO:AMOUNT[:shorten|:reduce]",
                  "repay AMOUNT early after the payment of FROM and again every MONTHS "
                  "months (1 to 600) up to TO, as --prepay written for each; an occurrence "
                  "after the loan has ended is not made; may be repeated");
    AddRepeatable(command, "--rate-change", request.rateChanges, "DATE:RATE",
                  "charge RATE percent from the payment of DATE on; may be repeated");
    AddRepeatable(command, "--rate-shift", request.rateShifts, "DATE:POINTS",
                  "charge the rate before DATE plus POINTS (+1, -0.25) from the payment "
                  "of DATE on; may be repeated");
    AddChoice(command, "--review", request.review, kReviews,
              "when the instalment follows a new rate: at once (each), or every five "
              "years by at most 25 % (five-year; equal payment only)");
    command.add_option("--fee", request.fee, "fees paid at borrowing (事務手数料), in yen")
        ->type_name("YEN");
    command.add_option("--fee-rate", request.feeRate,
                       "fees as a percent of the amount, at most four decimals; "
                       "with --fee the two add up")
        ->type_name("PERCENT");
}

// The mortgage tax credit's inputs; the move-in year turns it on.
void AddTaxCreditOptions(CLI::App& command, Request& request)
{
    command.add_option("--move-in", request.moveIn,
                       "estimate the mortgage tax credit (住宅ローン控除) of moving in this year "
                       "(2022 to 2025) from the schedule's year-end balances")
        ->type_name("YEAR");
    command.add_option("--home", request.home, "new (the default, also resold renovated) or existing")
        ->check(OneOf("--home", {"new", "existing"}));
    command.add_option("--standard", request.standard,
                       "the home's standard, required with --move-in: certified (長期優良住宅・"
                       "低炭素住宅), zeh, energy-saving or other")
        ->check(OneOf("--standard", {"certified", "zeh", "energy-saving", "other"}));
    AddFlag(command, "--young-family", request.youngFamily,
            "a child under 19, or a couple with either under 40 (子育て世帯・若者夫婦世帯)");
    AddFlag(command, "--permit-by-2023", request.permitBy2023,
            "a new home of other standard whose permit was given by 2023-12-31 "
            "or that was built by 2024-06-30");
    command.add_option("--debt-share", request.debtShare,
                       "the borrower's share of a joint debt, percent (default 100)")
        ->type_name("PERCENT");
    command.add_option("--ownership-share", request.ownershipShare,
                       "the borrower's share of the home, percent (default 100)")
        ->type_name("PERCENT");
    command.add_option("--price", request.price,
                       "the purchase price after subsidies, in units of 10,000 yen")
        ->type_name("AMOUNT");
    command.add_option("--residential-share", request.residentialShare,
                       "the part of the home lived in, percent (default 100; 90 counts as 100)")
        ->type_name("PERCENT");
    command.add_option("--income-tax", request.incomeTax,
                       "the year's income tax before the credit, in yen (with --taxable-income)")
        ->type_name("YEN");
    command.add_option("--taxable-income", request.taxableIncome,
                       "the income tax's taxable income, in yen (with --income-tax)")
        ->type_name("YEN");
}

// Equal principal's interest only: the equal-payment method always charges a
// twelfth of the yearly interest.
void AddInterestOption(CLI::App& command, Request& request, const char* help)
{
    AddChoice(command, "--interest", request.interest, kInterests, help);
}

void AddFormatOption(CLI::App& command, Request& request)
{
    AddChoice(command, "--format", request.format, kFormats, "text (the listing), csv or json");
}

void AddChartOption(CLI::App& command, Request& request, const char* drawn)
{
    command.add_option("--chart", request.chartPath,
                       std::string("also draw ") + drawn +
                           " as an SVG file; with - print it instead of the listing")
        ->type_name("FILE.svg");
}

void AddOutputOptions(CLI::App& command, Request& request)
{
    AddFormatOption(command, request);
    AddChoice(command, "--summary", request.summary, kSummaries,
              "yearly: one line per calendar year; tax-credit: the tax credit's years");
    AddChartOption(command, request, "the balance and the yearly payments");
}

// What together takes before its first --, for all its loans.
constexpr const char* kTogetherOutputs[] = {"--format", "--summary", "--chart", "--export"};
constexpr const char* kRiseOptions[] = {"--rise", "--rise-from", "--rise-step", "--rise-every",
                                        "--rise-times"};
constexpr char kLoanGroup[] = "Each loan's own options, after its --";

void AddLoanOptions(CLI::App& command, Request& request)
{
    command.add_option("--label", request.label,
                       "the loan's name in the outputs: at most 10 characters, each one "
                       "Shift-JIS holds, and no other loan's (default ローン1 to ローン4 by "
                       "position)")
        ->type_name("TEXT")
        ->group(kLoanGroup);
    command.add_option("--borrower", request.borrower,
                       "whose loan it is: the loans of one borrower share that borrower's "
                       "tax credit (default 本人)")
        ->type_name("NAME")
        ->group(kLoanGroup);
}

// The question of the prepayment that finishes the loan by a month, which
// a method command answers with its plan.
void AddFinishByOptions(CLI::App& command, Request& request)
{
    command.add_option("--finish-by", request.finishBy,
                       "find the least prepayment (10,000 yen, shortening the term) with "
                       "which the last payment is dated no later than DATE")
        ->type_name("DATE");
    command.add_option("--prepay-at", request.prepayAt,
                       "that prepayment follows the payment of DATE, once, or again every "
                       "MONTHS months up to TO")
        ->type_name("DATE[:every:MONTHS:TO]");
}

// Rise scenarios, side by side: a method command's, not the comparison's.
void AddRiseOptions(CLI::App& command, Request& request)
{
    command.add_option("--rise", request.rise,
                       "compute the plan once for each rise of its rates, in points (0 to 10, "
                       "at most four), such as 0,0.5,1,2")
        ->type_name("P1,P2,...");
    command.add_option("--rise-from", request.riseFrom,
                       "the payment from which the rates rise (YYYY.M or YYYY-MM)")
        ->type_name("DATE");
    command.add_option("--rise-step", request.riseStep,
                       "a staircase beside the plan: the rate rises by these points at "
                       "--rise-from, then every --rise-every months, --rise-times times in all")
        ->type_name("POINTS");
    command.add_option("--rise-every", request.riseEvery, "months between the staircase's steps")
        ->type_name("MONTHS");
    command.add_option("--rise-times", request.riseTimes, "the staircase's steps in all")
        ->type_name("COUNT");
}

void AddEqualPaymentOptions(CLI::App& command, Request& request)
{
    AddTermOptions(command, request, "the annual rate in percent (its first 9 characters count)");
    AddPlanOptions(command, request);
    AddFinishByOptions(command, request);
    AddRiseOptions(command, request);
    AddTaxCreditOptions(command, request);
    AddOutputOptions(command, request);
    AddExportOption(command, request);
}

void AddEqualPrincipalOptions(CLI::App& command, Request& request)
{
    AddTermOptions(command, request, "the annual rate in percent (its first 6 characters count)");
    AddFlag(command, "--yearly", request.yearly,
            "repay once a year instead of once a month (no plan options then)");
    AddPlanOptions(command, request);
    AddFinishByOptions(command, request);
    AddRiseOptions(command, request);
    AddTaxCreditOptions(command, request);
    AddInterestOption(command, request,
                      "how interest is charged: by the days of each month (days, the "
                      "calculator's way) or a twelfth of the yearly interest a month "
                      "(twelfths, as banks publish)");
    AddOutputOptions(command, request);
    AddExportOption(command, request);
}

void AddBorrowableOptions(CLI::App& command, Request& request)
{
    command.add_option("--budget", request.budget, "what can be repaid a month, in yen");
    command.add_option("--income", request.income, "the annual income, in units of 10,000 yen");
    command.add_option("--ratio", request.ratio,
                       "the part of the income that goes to repayment, in whole percent");
    command.add_option("--rate", request.rate,
                       "the annual rate in percent (its first 9 characters count)");
    command.add_option("--count", request.count, "the number of monthly payments, 2 to 1000");
    AddChoice(command, "--format", request.format, kFormats, "text, csv or json");
}

void AddCompareOptions(CLI::App& command, Request& request)
{
    AddTermOptions(command, request,
                   "the annual rate in percent (as each method's calculator reads it)");
    AddPlanOptions(command, request);
    AddTaxCreditOptions(command, request);
    AddInterestOption(command, request,
                      "the equal-principal side's interest: by the days of each month (days, "
                      "the calculator's way) or a twelfth of the yearly interest a month "
                      "(twelfths, as banks publish)");
    AddOutputOptions(command, request);
}

void AddTogetherOptions(CLI::App& command, Request& request)
{
    AddFormatOption(command, request);
    AddChoice(command, "--summary", request.summary, kTogetherSummaries,
              "yearly: one line per calendar year");
    AddChartOption(command, request, "the combined balance, each loan's share stacked,");
    AddExportOption(command, request);
    AddLoanOptions(command, request);
}

// A loan of together is written as its method command, with the loan's own
// options; together's outputs and the rise scenarios (several plans) are
// known there, to be refused by name, and not shown in its help.
void AddLoanOf(void (*addMethodOptions)(CLI::App&, Request&), CLI::App& command, Request& request)
{
    addMethodOptions(command, request);
    AddLoanOptions(command, request);
    for (const char* name : kTogetherOutputs) {
        command.get_option(name)->group("");
    }
    for (const char* name : kRiseOptions) {
        command.get_option(name)->group("");
    }
}

void AddEqualPaymentLoanOptions(CLI::App& command, Request& request)
{
    AddLoanOf(AddEqualPaymentOptions, command, request);
}

void AddEqualPrincipalLoanOptions(CLI::App& command, Request& request)
{
    AddLoanOf(AddEqualPrincipalOptions, command, request);
}

// How the command line spells the option of each field; the engine and the
// message table name fields only by their enumeration.
const char* FlagOf(InputField field)
{
    switch (field) {
    case InputField::Amount: return "--amount";
    case InputField::Year: return "--year";
    case InputField::Month: return "--month";
    case InputField::Rate: return "--rate";
    case InputField::Count:
    case InputField::CountYears: return "--count";
    case InputField::Yearly: return "--yearly";
    case InputField::Bonus: return "--bonus";
    case InputField::BonusMonths: return "--bonus-months";
    case InputField::Prepayment: return "--prepay";
    case InputField::RecurringPrepayment: return "--prepay-every";
    case InputField::RateChange: return "--rate-change";
    case InputField::RateShift: return "--rate-shift";
    case InputField::Review: return "--review";
    case InputField::Interest: return "--interest";
    case InputField::Fee: return "--fee";
    case InputField::FeeRate: return "--fee-rate";
    case InputField::FinishBy: return "--finish-by";
    case InputField::PrepayAt: return "--prepay-at";
    case InputField::MoveInYear: return "--move-in";
    case InputField::Home: return "--home";
    case InputField::Standard: return "--standard";
    case InputField::YoungFamily: return "--young-family";
    case InputField::Permit: return "--permit-by-2023";
    case InputField::DebtShare: return "--debt-share";
    case InputField::OwnershipShare: return "--ownership-share";
    case InputField::Price: return "--price";
    case InputField::ResidentialShare: return "--residential-share";
    case InputField::IncomeTax: return "--income-tax";
    case InputField::TaxableIncome: return "--taxable-income";
    case InputField::Budget: return "--budget";
    case InputField::Income: return "--income";
    case InputField::Ratio: return "--ratio";
    case InputField::Rise: return "--rise";
    case InputField::RiseFrom: return "--rise-from";
    case InputField::RiseStep: return "--rise-step";
    case InputField::RiseEvery: return "--rise-every";
    case InputField::RiseTimes: return "--rise-times";
    case InputField::Loan: return "--";
    case InputField::Label: return "--label";
    case InputField::Borrower: return "--borrower";
    }
    return "";
}

LoanTerms ReadTerms(RepaymentMethod method, const Request& request)
{
    return TermsFromFields(method, {request.amount, request.year, request.month, request.rate,
                                    request.count,
                                    request.yearly ? PeriodMode::Yearly : PeriodMode::Monthly});
}

bool IsBlanks(std::string_view text)
{
    return text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

// What the command line says when a rate text is not read whole, quoting
// the part of it that was read:
// "--rate '1,5': read as 1 % (',5' ignored)". A note is empty when only
// blanks are left unread.
std::string RateNote(std::string_view option, std::string_view argument, std::string_view rateText,
                     RepaymentMethod method, std::string_view by)
{
    const RateReading reading = ReadRate(rateText, RateBufferSize(method) - 1);
    const std::string_view ignored = rateText.substr(reading.used, reading.held - reading.used);
    const std::string_view cut = rateText.substr(reading.held);
    std::string unread;
    if (!IsBlanks(ignored)) {
        unread = "'" + PrintableText(ignored) + "' ignored";
    }
    if (!IsBlanks(cut)) {
        unread += (unread.empty() ? "'" : ", '") + PrintableText(cut) + "' cut off after " +
                  std::to_string(reading.held) + " characters";
    }
    if (unread.empty()) {
        return {};
    }
    // The characters the reader kept, as typed, so that typing them back
    // gives the same figures.
    const std::size_t start = std::min(rateText.find_first_not_of(" \t\n\v\f\r"), reading.used);
    const std::string_view kept = rateText.substr(start, reading.used - start);
    return std::string(kProgram) + ": " + std::string(option) + " '" + PrintableText(argument) +
           "': read" + std::string(by) + " as " + (kept.empty() ? "0" : PrintableText(kept)) +
           " % (" + unread + ")\n";
}

// The notes on one rate text read by each of the methods given; when the
// two methods of a comparison read it differently, each note names its
// method.
std::string RateNotes(std::string_view option, std::string_view argument, std::string_view rateText,
                      const std::vector<RepaymentMethod>& methods)
{
    std::vector<std::string> notes;
    for (const RepaymentMethod method : methods) {
        notes.push_back(RateNote(option, argument, rateText, method, ""));
    }
    if (std::all_of(notes.begin(), notes.end(), [&](const std::string& n) { return n == notes[0]; })) {
        return notes[0];
    }
    std::string named;
    for (const RepaymentMethod method : methods) {
        named += RateNote(option, argument, rateText, method,
                          method == RepaymentMethod::EqualPayment ? " by equal payment"
                                                                  : " by equal principal");
    }
    return named;
}

// "DATE:AMOUNT[:MODE]" split at its colons: a colon after the amount calls
// for a mode, so that "2030.1:100:" names an empty one.
PrepaymentTexts SplitPrepayment(std::string_view word)
{
    PrepaymentTexts texts;
    const std::size_t dateEnd = std::min(word.find(':'), word.size());
    texts.date = word.substr(0, dateEnd);
    const std::string_view rest = word.substr(std::min(dateEnd + 1, word.size()));
    const std::size_t amountEnd = rest.find(':');
    texts.amount = rest.substr(0, amountEnd);
    if (amountEnd != std::string_view::npos) {
        texts.mode = rest.substr(amountEnd + 1);
    }
    return texts;
}

// "DATE:RATE" split at its first colon; without one there is no rate.
// "MONTHS:FROM:TO:AMOUNT[:MODE]" split at its colons, the amount and the
// mode as a prepayment's.
RecurringPrepaymentTexts SplitRecurringPrepayment(std::string_view word)
{
    RecurringPrepaymentTexts texts;
    std::string_view rest = word;
    for (std::string_view* part : {&texts.every, &texts.from, &texts.to}) {
        const std::size_t colon = std::min(rest.find(':'), rest.size());
        *part = rest.substr(0, colon);
        rest = rest.substr(std::min(colon + 1, rest.size()));
    }
    const std::size_t amountEnd = rest.find(':');
    texts.amount = rest.substr(0, amountEnd);
    if (amountEnd != std::string_view::npos) {
        texts.mode = rest.substr(amountEnd + 1);
    }
    return texts;
}

RateChangeTexts SplitRateChange(std::string_view word)
{
    const std::size_t colon = std::min(word.find(':'), word.size());
    return {word.substr(0, colon), word.substr(std::min(colon + 1, word.size()))};
}

// The notes on the request's rate and on the rate of each rate change.
std::string RateNotes(const Request& request, const std::vector<RepaymentMethod>& methods)
{
    std::string notes = RateNotes("--rate", request.rate, request.rate, methods);
    for (const std::string& change : request.rateChanges) {
        notes += RateNotes("--rate-change", change, SplitRateChange(change).rate, methods);
    }
    return notes;
}

// The text typed for a term.
const std::string& TypedTerm(const Request& request, InputField field)
{
    switch (field) {
    case InputField::Amount: return request.amount;
    case InputField::Year: return request.year;
    case InputField::Month: return request.month;
    case InputField::Rate: return request.rate;
    default: return request.count;
    }
}

// A line for each invalid term in the order of the options: amount, year,
// month, rate, count.
std::string TermLines(const Request& request, std::vector<InputError> errors)
{
    std::stable_sort(errors.begin(), errors.end(),
                     [](const InputError& a, const InputError& b) { return a.field < b.field; });
    std::string lines;
    for (const InputError& error : errors) {
        lines += MessageLine(TermMessage(error, FlagOf(error.field), TypedTerm(request, error.field)));
    }
    return lines;
}

// The calculator's own message, as it shows it for invalid terms, then
// which terms they are.
CliOutcome InvalidTerms(const Request& request, const std::vector<InputError>& errors)
{
    CliOutcome outcome;
    outcome.exitCode = 1;
    outcome.err = std::string(kInvalidInputMessage) + "\n" + TermLines(request, errors);
    return outcome;
}

CliOutcome Failed(int exitCode, const std::string& message)
{
    CliOutcome outcome;
    outcome.exitCode = exitCode;
    outcome.err = MessageLine(message);
    return outcome;
}

PlanTexts PlanTextsOf(const Request& request)
{
    PlanTexts texts;
    texts.bonus = request.bonus;
    texts.bonusMonths = request.bonusMonths;
    for (const std::string& word : request.prepayments) {
        texts.prepayments.push_back(SplitPrepayment(word));
    }
    for (const std::string& word : request.rateChanges) {
        texts.rateChanges.push_back(SplitRateChange(word));
    }
    for (const std::string& word : request.recurringPrepayments) {
        texts.recurringPrepayments.push_back(SplitRecurringPrepayment(word));
    }
    for (const std::string& word : request.rateShifts) {
        const RateChangeTexts split = SplitRateChange(word);
        texts.rateShifts.push_back({split.date, split.rate});
    }
    texts.review = request.review;
    texts.interest = request.interest;
    texts.fee = request.fee;
    texts.feeRate = request.feeRate;
    texts.taxCredit = TaxCreditTextsOf(request);
    return texts;
}

// An invalid input of a method command: the calculators' message for the
// terms, the option's sentence for the rest. Options that no schedule of the
// command takes are a usage error.
CliOutcome InvalidInput(const InputError& error, const Request& request)
{
    if (IsLoanTerm(error.field)) {
        return InvalidTerms(request, {error});
    }
    const bool usage = error.reason == InputReason::TakesNoPlanOptions ||
                       error.reason == InputReason::OnlyEqualPaymentReviewed ||
                       error.reason == InputReason::EqualPaymentChargesTwelfths ||
                       error.reason == InputReason::TaxesGoTogether ||
                       error.reason == InputReason::NeedsMoveInYear ||
                       error.reason == InputReason::CreditOnLaterLoan;
    return Failed(usage ? 2 : 1, PlanMessage(error, FlagOf(error.field)));
}

// Unreadable options: the first, named by the whole word of its option.
CliOutcome InvalidOptions(std::vector<InputError> errors, const Request& request)
{
    InputError& error = errors.front();
    const std::vector<std::string>* words =
        error.field == InputField::Prepayment            ? &request.prepayments
        : error.field == InputField::RecurringPrepayment ? &request.recurringPrepayments
        : error.field == InputField::RateChange          ? &request.rateChanges
        : error.field == InputField::RateShift           ? &request.rateShifts
                                                         : nullptr;
    if (words) {
        error.text = (*words)[static_cast<std::size_t>(error.occurrence - 1)];
    }
    return InvalidInput(error, request);
}

// The loan the request gives a method command: its terms, its options and
// the finish-by question when asked, read; or the outcome that says why
// they cannot be read.
std::variant<LoanGiven, CliOutcome> LoanOf(RepaymentMethod method, const Request& request,
                                           const PlanTexts& texts)
{
    LoanGiven loan;
    loan.method = method;
    loan.terms = ReadTerms(method, request);
    if (const std::vector<InputError> errors = TermsErrors(loan.terms); !errors.empty()) {
        return InvalidTerms(request, errors);
    }
    auto options = PlanOptionsFromTexts(method, texts);
    if (auto* errors = std::get_if<std::vector<InputError>>(&options)) {
        return InvalidOptions(std::move(*errors), request);
    }
    loan.options = std::get<PlanOptions>(std::move(options));
    if (request.finishBy.empty() && request.prepayAt.empty()) {
        return loan;
    }
    if (request.finishBy.empty() || request.prepayAt.empty()) {
        return Failed(2, "--finish-by and --prepay-at go together");
    }
    auto question = FinishByFromTexts(request.finishBy, request.prepayAt);
    if (const auto* error = std::get_if<InputError>(&question)) {
        return InvalidInput(*error, request);
    }
    loan.finishBy = std::get<FinishByQuestion>(question);
    return loan;
}

// The plan of the request's terms and options by one method, or the
// outcome that says why there is none.
std::variant<Plan, CliOutcome> PlanOf(RepaymentMethod method, const Request& request,
                                      const PlanTexts& texts)
{
    auto read = LoanOf(method, request, texts);
    if (auto* failed = std::get_if<CliOutcome>(&read)) {
        return std::move(*failed);
    }
    const LoanGiven& loan = std::get<LoanGiven>(read);
    auto plan = ComputeLoanPlan(method, loan.terms, loan.options, loan.finishBy);
    if (const auto* error = std::get_if<InputError>(&plan)) {
        return InvalidInput(*error, request);
    }
    return std::get<Plan>(std::move(plan));
}

// The calculators' warning, once, when any row makes no sense.
std::string Warnings(const Plan& plan)
{
    return plan.summary.allSound ? std::string()
                                 : std::string(kCautionCaption) + ": " + kUnsoundRowWarning + "\n";
}

// Why a plan with prepayments shows no interest saved; of is the method's
// name in a comparison, else empty.
std::string InterestSavedNote(const Plan& plan, const std::string& of = {})
{
    const PlanSummary& summary = plan.summary;
    if (!summary.prepaid || summary.interestSaved) {
        return {};
    }
    return std::string(kProgram) + ": no interest saved is shown" + of + ": a figure of the plan" +
           (summary.overflowed ? "" : " without its prepayments") + " left the 32-bit range\n";
}

// The tax credit's summary asks for the credit.
std::optional<CliOutcome> SummaryWithoutCredit(const Request& request)
{
    if (request.summary == Summary::TaxCredit && request.moveIn.empty()) {
        return Failed(2, "--summary tax-credit needs --move-in");
    }
    return std::nullopt;
}

// The document standard output shows: --format's, in --summary's detail.
PlanDocument FormOf(const Request& request)
{
    return request.format == OutputFormat::Csv    ? PlanDocument::Csv
           : request.format == OutputFormat::Json ? PlanDocument::Json
                                                  : PlanDocument::Listing;
}

PlanDetail DetailOf(const Request& request)
{
    return request.summary == Summary::Yearly      ? PlanDetail::Yearly
           : request.summary == Summary::TaxCredit ? PlanDetail::TaxCredit
                                                   : PlanDetail::Rows;
}

// Writes the export, in Shift-JIS, and the chart when the request asks for
// them, each as document gives it of what was computed; or says that the
// export cannot be written, naming what it holds ("the schedule").
template <typename Document>
std::optional<CliOutcome> AddFiles(CliOutcome& outcome, const Request& request,
                                   const Document& document, const char* what)
{
    if (request.exportPath) {
        std::optional<std::string> text = Utf8ToCp932(document(PlanDocument::Export));
        if (!text) {
            return Failed(1, std::string(what) + " cannot be written in Shift-JIS");
        }
        outcome.files.push_back({*request.exportPath, std::move(*text)});
    }
    if (request.chartPath) {
        outcome.files.push_back({*request.chartPath, document(PlanDocument::Chart)});
    }
    return std::nullopt;
}

RiseTexts RiseTextsOf(const Request& request)
{
    return {request.rise, request.riseFrom, request.riseStep, request.riseEvery, request.riseTimes};
}

// The plan once for each rise, side by side, in the format asked for.
CliOutcome ListRiseScenarios(RepaymentMethod method, const Request& request, std::string notes)
{
    const LoanTerms terms = ReadTerms(method, request);
    if (const std::vector<InputError> errors = TermsErrors(terms); !errors.empty()) {
        return InvalidTerms(request, errors);
    }
    auto options = PlanOptionsFromTexts(method, PlanTextsOf(request));
    if (auto* errors = std::get_if<std::vector<InputError>>(&options)) {
        return InvalidOptions(std::move(*errors), request);
    }
    auto rise = RiseRequestFromTexts(method, RiseTextsOf(request));
    if (const auto* error = std::get_if<InputError>(&rise)) {
        return InvalidInput(*error, request);
    }
    const RiseRequest& riseRequest = std::get<RiseRequest>(rise);
    auto computed = ComputeRiseScenarios(method, terms, std::get<PlanOptions>(options), riseRequest);
    if (const auto* error = std::get_if<InputError>(&computed)) {
        return InvalidInput(*error, request);
    }
    const auto& scenarios = std::get<std::vector<RiseScenario>>(computed);
    CliOutcome outcome;
    outcome.err = std::move(notes);
    // Each scenario's warning says whose it is.
    for (const RiseScenario& scenario : scenarios) {
        const std::string warning = Warnings(scenario.plan);
        outcome.err += warning.empty() ? "" : RiseHeading(scenario) + "　" + warning;
    }
    const auto document = [&](PlanDocument form) {
        return RiseDocumentText(riseRequest, scenarios, terms, form);
    };
    if (std::optional<CliOutcome> failed = AddFiles(outcome, request, document, "the scenarios")) {
        return std::move(*failed);
    }
    outcome.out = RiseDocumentText(riseRequest, scenarios, terms, FormOf(request), DetailOf(request));
    return outcome;
}

// Whether two outputs are one file; paths go to the system as it spells them.
bool SameOutput(const std::string& first, const std::string& second)
{
    return SameFile(Utf8ToSystemText(first), Utf8ToSystemText(second));
}

// What makes the outputs asked for impossible before anything is written:
// a file with no name, two outputs that are one file (standard output among
// them), or a format that standard output cannot show beside a file printed
// there.
std::optional<std::string> OutputsError(const Request& request)
{
    const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
        {"--export", &request.exportPath}, {"--chart", &request.chartPath}};
    for (const auto& [option, path] : outputs) {
        if (*path && (*path)->empty()) {
            return std::string(option) + " names no file";
        }
    }
    if (request.exportPath && request.chartPath && SameOutput(*request.exportPath, *request.chartPath)) {
        return "--export '" + *request.exportPath + "' and --chart '" + *request.chartPath +
               "' are one file";
    }
    for (const auto& [option, path] : outputs) {
        if (!*path) {
            continue;
        }
        if (**path == "-") {
            if (request.format != OutputFormat::Text) {
                return std::string(option) + " - and --format " + WordOf(kFormats, request.format) +
                       " both print to standard output";
            }
            if (request.summary != Summary::None) {
                return std::string(option) + " - and --summary " +
                       WordOf(kSummaries, request.summary) + " both print to standard output";
            }
        } else if (SameOutput(**path, "-")) {
            return std::string(option) + " '" + **path + "' is standard output";
        }
    }
    return std::nullopt;
}

CliOutcome ListMethod(RepaymentMethod method, const Request& request)
{
    if (const std::optional<std::string> error = OutputsError(request)) {
        return Failed(2, *error);
    }
    if (std::optional<CliOutcome> failed = SummaryWithoutCredit(request)) {
        return std::move(*failed);
    }
    const PlanTexts texts = PlanTextsOf(request);

    const std::string notes = RateNotes(request, {method});
    if (RiseTextsOf(request).Given()) {
        // The finish-by question is asked of one plan; a rise makes several.
        if (!request.finishBy.empty() || !request.prepayAt.empty()) {
            return Failed(2, "--finish-by and --prepay-at ask of one plan, not of rise scenarios");
        }
        auto outcome = ListRiseScenarios(method, request, notes);
        if (outcome.exitCode != 0) {
            outcome.err.insert(0, notes);
        }
        return outcome;
    }
    auto computed = PlanOf(method, request, texts);
    if (auto* failed = std::get_if<CliOutcome>(&computed)) {
        failed->err.insert(0, notes);
        return std::move(*failed);
    }
    const Plan& plan = std::get<Plan>(computed);
    const bool planned = MakesPlan(plan.options) || plan.finishBy;
    CliOutcome outcome;
    outcome.err = notes + Warnings(plan) + InterestSavedNote(plan);
    const auto document = [&](PlanDocument form) { return PlanDocumentText(plan, form); };
    if (std::optional<CliOutcome> failed = AddFiles(outcome, request, document, "the schedule")) {
        return std::move(*failed);
    }
    // The calculators' own listing gives way to their export on standard
    // output; a plan's listing, or another form, is printed in any case.
    const PlanDocument form = FormOf(request);
    const PlanDetail detail = DetailOf(request);
    if (planned || form != PlanDocument::Listing || detail != PlanDetail::Rows ||
        request.exportPath != "-") {
        outcome.out = PlanDocumentText(plan, form, detail);
    }
    return outcome;
}

CliOutcome ListEqualPayment(const Request& request)
{
    return ListMethod(RepaymentMethod::EqualPayment, request);
}

CliOutcome ListEqualPrincipal(const Request& request)
{
    return ListMethod(RepaymentMethod::EqualPrincipal, request);
}

CliOutcome CompareMethods(const Request& request)
{
    if (const std::optional<std::string> error = OutputsError(request)) {
        return Failed(2, *error);
    }
    if (std::optional<CliOutcome> failed = SummaryWithoutCredit(request)) {
        return std::move(*failed);
    }
    PlanTexts texts = PlanTextsOf(request);
    const std::string notes =
        RateNotes(request, {RepaymentMethod::EqualPayment, RepaymentMethod::EqualPrincipal});
    // A share never changes, so the equal-principal side has nothing to
    // review; the equal-payment side always charges interest by twelfths.
    const InterestBasis interest = std::exchange(texts.interest, InterestBasis::Days);
    auto equalPayment = PlanOf(RepaymentMethod::EqualPayment, request, texts);
    texts.review = Review::Each;
    texts.interest = interest;
    auto equalPrincipal = PlanOf(RepaymentMethod::EqualPrincipal, request, texts);
    for (auto* computed : {&equalPayment, &equalPrincipal}) {
        if (auto* failed = std::get_if<CliOutcome>(computed)) {
            failed->err.insert(0, notes);
            return std::move(*failed);
        }
    }
    const Plan& payment = std::get<Plan>(equalPayment);
    const Plan& principal = std::get<Plan>(equalPrincipal);
    const Comparison comparison = Compare(payment, principal);
    const bool yearly = request.summary == Summary::Yearly;
    const bool taxCredit = request.summary == Summary::TaxCredit;

    CliOutcome outcome;
    outcome.err = notes;
    // Each method's warning says whose it is.
    for (const Plan* plan : {&payment, &principal}) {
        const std::string warning = Warnings(*plan);
        outcome.err += warning.empty() ? "" : JapaneseMethodName(plan->method) + ("　" + warning);
        outcome.err += InterestSavedNote(*plan, std::string(" for ") + JapaneseMethodName(plan->method));
    }
    if (request.format == OutputFormat::Csv) {
        outcome.out = yearly      ? ComparisonYearlyCsv(YearlySummary(payment.rows),
                                                        YearlySummary(principal.rows))
                      : taxCredit ? ComparisonTaxCreditCsv(*payment.taxCredit, *principal.taxCredit)
                                  : ComparisonCsv(comparison);
    } else if (request.format == OutputFormat::Json) {
        outcome.out = yearly ? ComparisonJson(comparison, YearlyJsonMember(YearlySummary(payment.rows)),
                                              YearlyJsonMember(YearlySummary(principal.rows)))
                             : ComparisonJson(comparison);
    } else {
        outcome.out = ComparisonTable(comparison, "\n");
        if (yearly) {
            for (const Plan* plan : {&payment, &principal}) {
                outcome.out += std::string("\n") + JapaneseMethodName(plan->method) + "\n" +
                               YearlyTable(YearlySummary(plan->rows), "\n");
            }
        } else if (taxCredit) {
            for (const Plan* plan : {&payment, &principal}) {
                outcome.out += std::string("\n") + JapaneseMethodName(plan->method) + "\n" +
                               TaxCreditTable(*plan, "\n");
            }
        }
    }
    if (request.chartPath) {
        outcome.files.push_back(
            {*request.chartPath, CompareChartSvg(payment, principal, CompareChartTitle(payment))});
    }
    return outcome;
}

CliOutcome FindAmount(const Request& request)
{
    if (request.budget.has_value() == request.income.has_value()) {
        return Failed(2, "give either --budget, or --income with --ratio");
    }
    if (request.income.has_value() != request.ratio.has_value()) {
        return Failed(2, "--income and --ratio go together");
    }
    const auto budget = request.budget ? BudgetFromField(*request.budget)
                                       : BudgetFromIncome(*request.income, *request.ratio);
    if (const auto* error = std::get_if<InputError>(&budget)) {
        return Failed(1, BorrowableMessage(*error, FlagOf(error->field)));
    }
    // The rate is read as the equal-payment calculator reads it.
    const std::string notes = RateNotes(request, {RepaymentMethod::EqualPayment});
    const auto found = FindBorrowable(std::get<int64_t>(budget), request.rate, request.count);
    if (const auto* error = std::get_if<InputError>(&found)) {
        CliOutcome failed = Failed(1, BorrowableMessage(*error, FlagOf(error->field)));
        if (IsLoanTerm(error->field)) {
            failed.err += TermLines(request, BorrowableTermsErrors(request.rate, request.count));
        }
        failed.err.insert(0, notes);
        return failed;
    }
    const Borrowable& result = std::get<Borrowable>(found);
    CliOutcome outcome;
    outcome.err = notes;
    outcome.out = request.format == OutputFormat::Csv    ? BorrowableCsv(result)
                  : request.format == OutputFormat::Json ? BorrowableJson(result)
                                                         : BorrowableText(result, "\n");
    return outcome;
}

// A command is a subcommand with its own options, bound to the request, and
// what it does with them.
struct Command {
    const char* name;
    const char* description;
    void (*addOptions)(CLI::App& command, Request& request);
    CliOutcome (*run)(const Request& request);
};

constexpr char kEqualPaymentDescription[] =
    "Equal payment (元利均等): every instalment is the same; the last one settles the rest.";
constexpr char kEqualPrincipalDescription[] =
    "Equal principal (元金均等): the same share of principal every period, plus interest.";
constexpr char kTogether[] = "together";

CliOutcome ListTogether(const Request& request);

const Command kCommands[] = {
    {"equal-payment", kEqualPaymentDescription, AddEqualPaymentOptions, ListEqualPayment},
    {"equal-principal", kEqualPrincipalDescription, AddEqualPrincipalOptions, ListEqualPrincipal},
    {"compare", "The same loan repaid both ways, side by side, and the difference in interest.",
     AddCompareOptions, CompareMethods},
    {"borrowable", "How much can be borrowed on a monthly budget, or on an income and a ratio.",
     AddBorrowableOptions, FindAmount},
    {kTogether,
     "Loans taken together, a mix or a pair loan, summed month by month. Here -- separates "
     "loans: each of one to four loans follows a --, written as its own equal-payment or "
     "equal-principal command with --label and --borrower besides; the output options come "
     "before the first --.",
     AddTogetherOptions, ListTogether},
};

constexpr char kLoanDescription[] =
    "A loan of together, after its --: its own equal-payment or equal-principal command.";
// The commands a loan of together is written as; together runs the loan.
const Command kLoanCommands[] = {
    {"equal-payment", kEqualPaymentDescription, AddEqualPaymentLoanOptions, ListEqualPayment},
    {"equal-principal", kEqualPrincipalDescription, AddEqualPrincipalLoanOptions, ListEqualPrincipal},
};

RepaymentMethod MethodOf(const Command& loanCommand)
{
    return &loanCommand == &kLoanCommands[0] ? RepaymentMethod::EqualPayment
                                             : RepaymentMethod::EqualPrincipal;
}

// The parser, one subcommand per command. Parsing fills the request. A
// help's usage line starts with the words before the command.
class Parser {
public:
    template <std::size_t N>
    Parser(Request& request, const Command (&commands)[N], const char* description = kDescription,
           std::string program = kProgram)
        : app_(description, program), program_(std::move(program))
    {
        app_.get_formatter()->label("SUBCOMMAND", "COMMAND");
        app_.get_formatter()->column_width(kDescriptionColumn);
        app_.allow_windows_style_options(false);  // "/x" is a value, on Windows too
        app_.allow_extras();                      // so that a stray word is named as it was typed
        app_.require_subcommand(1);
        // The help and the version are flags: "--help=1" is a usage error.
        // The commands take the help flag as it is set here.
        app_.set_help_flag("-h,--help", "print this help and exit");
        app_.set_version_flag("--version", kVersion, "print the version and exit");
        app_.footer(kProgramFooter);
        for (const Command& command : commands) {
            CLI::App* subcommand = app_.add_subcommand(command.name, command.description);
            subcommand->group("Commands");
            subcommand->footer(kScheduleFooter);
            command.addOptions(*subcommand, request);
            commands_.push_back({subcommand, &command});
        }
    }

    // Throws UsageProblem for a word that cannot be taken, and CLI11's
    // calls for help and the version.
    void Parse(const std::vector<std::string_view>& args)
    {
        std::vector<std::string> words = WordsForParser(args);
        if (!problem_.empty()) {
            throw UsageProblem(problem_);
        }
        app_.parse(std::move(words));
    }

    // The command given, once parsed.
    const Command* Chosen() const
    {
        const Entry* given = Given();
        return given != nullptr ? given->command : nullptr;
    }

    // The help of the command given, or of the program.
    std::string Help() const
    {
        const Entry* given = Given() != nullptr ? Given() : named_;
        return FitHelp(given != nullptr ? given->subcommand->help(program_) : app_.help(),
                       kHelpColumns, kDescriptionColumn);
    }

    // Whether the command given was given the option.
    bool Gives(const std::string& option) const
    {
        const Entry* given = Given();
        return given != nullptr && given->subcommand->count(option) > 0;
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
    // The first word that cannot be taken (an option given twice, a flag
    // given a value, an option without its value) is the problem, in the
    // program's words. CLI11 takes the words last first.
    std::vector<std::string> WordsForParser(const std::vector<std::string_view>& args)
    {
        std::vector<std::string> words;
        const CLI::App* scope = &app_;
        std::set<const CLI::Option*> given;
        bool awaitsValue = false;  // the next word is an option's value
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string_view arg = args[i];
            if (std::exchange(awaitsValue, false)) {
                words.emplace_back(arg);
                continue;
            }
            const bool isLong = arg.substr(0, 2) == "--" && arg.size() > 2;
            const bool isShort = !isLong && arg.size() >= 2 && arg[0] == '-' && arg[1] != '-';
            const std::size_t equals = arg.find('=');
            const std::string name(arg.substr(0, isShort ? 2 : equals));
            const CLI::Option* option = isLong || isShort ? scope->get_option_no_throw(name) : nullptr;
            if (option == nullptr || (isShort && arg.size() > 2 && arg[2] != '=')) {
                // CLI11 reads "-hx" as -h and -x, and names an unknown word.
                if (scope == &app_) {
                    for (const Entry& entry : commands_) {
                        if (arg == entry.command->name) {
                            scope = entry.subcommand;
                            named_ = &entry;
                        }
                    }
                }
                words.emplace_back(arg);
                continue;
            }
            const bool takesValue = option->get_items_expected_max() > 0;
            const bool hasValue = equals != std::string_view::npos;
            // The help and the version may be asked for twice; a repeatable
            // option takes every occurrence.
            const bool repeats = option->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll ||
                                 option == scope->get_help_ptr() || option == app_.get_version_ptr();
            if (!given.insert(option).second && !repeats) {
                Problem(name + " given twice");
            } else if (!takesValue && hasValue) {
                Problem(name + " takes no value");
            } else if (takesValue && !hasValue && i + 1 == args.size()) {
                Problem(name + " needs a value");
            }
            awaitsValue = takesValue && !hasValue;
            if (takesValue && equals == arg.size() - 1) {
                words.push_back(name);
                words.emplace_back();
                continue;
            }
            words.emplace_back(arg);
        }
        std::reverse(words.begin(), words.end());
        return words;
    }

    void Problem(std::string problem)
    {
        if (problem_.empty()) {
            problem_ = std::move(problem);
        }
    }

    CLI::App app_;
    std::string program_;
    std::vector<Entry> commands_;
    const Entry* named_ = nullptr;  // the command the words name, parsed or not
    std::string problem_;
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
    outcome.err = MessageLine(problem) + help;
    return outcome;
}

// The outcome when parsing the words is all there is to do: the help, the
// version, or a usage error, its problem said of what the words are.
std::optional<CliOutcome> ParsingOutcome(Parser& parser, const std::vector<std::string_view>& args,
                                         const std::string& of)
{
    try {
        parser.Parse(args);
    } catch (const UsageProblem& problem) {
        return UsageError(of + problem.what(), parser.Help());
    } catch (const CLI::CallForHelp&) {
        return Printed(parser.Help());
    } catch (const CLI::CallForVersion& version) {
        return Printed(std::string(version.what()) + "\n");
    } catch (const CLI::RequiredError&) {
        // Without a command CLI11 only says that one is required.
        return UsageError(of + parser.Leftover(), parser.Help());
    } catch (const CLI::ParseError& error) {
        return UsageError(of + error.what(), parser.Help());
    }
    const std::string leftover = parser.Leftover();
    if (!leftover.empty()) {
        return UsageError(of + leftover, parser.Help());
    }
    return std::nullopt;
}

// How a loan of together is named in a message: "loan 2 (固定)", or
// "loan 2" when it is given no label.
std::string LoanName(std::size_t index, const Request& loan)
{
    const bool labelled = loan.label && !loan.label->empty();
    return "loan " + std::to_string(index + 1) +
           (labelled ? " (" + PrintableText(*loan.label) + ")" : "");
}

// A loan's messages, each of the program's lines naming the loan.
std::string OfLoan(std::string_view messages, const std::string& name)
{
    const std::string program = std::string(kProgram) + ": ";
    std::string named;
    while (!messages.empty()) {
        const std::size_t end = std::min(messages.find('\n'), messages.size() - 1);
        const std::string_view line = messages.substr(0, end + 1);
        named += line.substr(0, program.size()) == program
                     ? program + name + ": " + std::string(line.substr(program.size()))
                     : std::string(line);
        messages.remove_prefix(end + 1);
    }
    return named;
}

// A loan of together as its words ask: its method command's.
struct LoanRequest {
    RepaymentMethod method = RepaymentMethod::EqualPayment;
    Request request;
};

// The loans' requests, each parsed by its method command and the loan's
// own options; or the outcome of a loan that parsing ends.
std::variant<std::vector<LoanRequest>, CliOutcome> LoanRequests(
    const std::vector<std::vector<std::string_view>>& words)
{
    std::vector<LoanRequest> loans(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        Parser parser(loans[i].request, kLoanCommands, kLoanDescription,
                      std::string(kProgram) + " " + kTogether + " --");
        const std::string of = "loan " + std::to_string(i + 1) + ": ";
        if (std::optional<CliOutcome> parsed = ParsingOutcome(parser, words[i], of)) {
            return std::move(*parsed);
        }
        for (const char* option : kTogetherOutputs) {
            if (parser.Gives(option)) {
                return Failed(2, of + option + " is for all the loans: give it before the first --");
            }
        }
        for (const char* option : kRiseOptions) {
            if (parser.Gives(option)) {
                return Failed(2, of + option + " makes several plans of one loan: together takes none");
            }
        }
        loans[i].method = MethodOf(*parser.Chosen());
    }
    return loans;
}

// The loans as given to their method commands, with their labels and
// borrowers; or the outcome of the first loan that cannot be read, after
// the notes on the rates of the loans read so far.
std::variant<std::vector<LoanGiven>, CliOutcome> LoansGiven(const std::vector<LoanRequest>& loans,
                                                            std::string& notes)
{
    std::vector<LoanGiven> given;
    for (std::size_t i = 0; i < loans.size(); ++i) {
        const auto& [method, loan] = loans[i];
        const std::string name = LoanName(i, loan);
        notes += OfLoan(RateNotes(loan, {method}), name);
        if (loan.label && !Utf8ToCp932(*loan.label)) {
            CliOutcome failed =
                Failed(1, name + ": --label '" + PrintableText(*loan.label) +
                           "': Shift-JIS lacks a character of it");
            failed.err.insert(0, notes);
            return failed;
        }
        auto read = LoanOf(method, loan, PlanTextsOf(loan));
        if (auto* failed = std::get_if<CliOutcome>(&read)) {
            failed->err = notes + OfLoan(failed->err, name);
            return std::move(*failed);
        }
        given.push_back(std::get<LoanGiven>(std::move(read)));
        given.back().label = loan.label.value_or("");
        given.back().borrower = loan.borrower.value_or("");
    }
    return given;
}

CliOutcome ListTogether(const Request& request)
{
    if (request.label || request.borrower) {
        return Failed(2, std::string(request.label ? "--label" : "--borrower") +
                             " is a loan's own: give it after that loan's --");
    }
    if (const std::optional<std::string> error = OutputsError(request)) {
        return Failed(2, *error);
    }
    if (request.loans.empty()) {
        return Failed(2, "no loan given: each loan follows --");
    }
    if (request.loans.size() > kMostLoansTogether) {
        return Failed(2, std::to_string(request.loans.size()) + " loans given: at most " +
                             std::to_string(kMostLoansTogether) + " go together");
    }
    auto parsed = LoanRequests(request.loans);
    if (auto* failed = std::get_if<CliOutcome>(&parsed)) {
        return std::move(*failed);
    }
    const auto& loans = std::get<std::vector<LoanRequest>>(parsed);
    std::string notes;
    auto given = LoansGiven(loans, notes);
    if (auto* failed = std::get_if<CliOutcome>(&given)) {
        return std::move(*failed);
    }
    const auto computed = ComputeTogether(std::get<std::vector<LoanGiven>>(given));
    if (const auto* error = std::get_if<TogetherError>(&computed)) {
        const Request& loan = loans[error->loan].request;
        CliOutcome failed = InvalidInput(error->error, loan);
        failed.err = notes + OfLoan(failed.err, LoanName(error->loan, loan));
        return failed;
    }
    const Together& together = std::get<Together>(computed);
    CliOutcome outcome;
    outcome.err = notes;
    // Each loan's warning says whose it is.
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        const Plan& plan = together.loans[i].plan;
        const std::string warning = Warnings(plan);
        outcome.err += warning.empty() ? "" : PrintableText(together.loans[i].label) + "　" + warning;
        outcome.err += InterestSavedNote(plan, " for " + LoanName(i, loans[i].request));
    }
    const auto document = [&](PlanDocument form) { return TogetherDocumentText(together, form); };
    if (std::optional<CliOutcome> failed = AddFiles(outcome, request, document, "the loans")) {
        return std::move(*failed);
    }
    outcome.out = TogetherDocumentText(together, FormOf(request), DetailOf(request));
    return outcome;
}

// The command line's words, and together's loans apart: the words before
// its first -- are the command line's, each loan the words after a --.
std::vector<std::string_view> SplitLoans(const std::vector<std::string_view>& args, Request& request)
{
    const auto command = std::find_if(args.begin(), args.end(),
                                      [](std::string_view arg) { return arg.substr(0, 1) != "-"; });
    if (command == args.end() || *command != kTogether) {
        return args;
    }
    auto separator = std::find(command, args.end(), "--");
    const std::vector<std::string_view> words(args.begin(), separator);
    while (separator != args.end()) {
        const auto next = std::find(separator + 1, args.end(), "--");
        request.loans.emplace_back(separator + 1, next);
        separator = next;
    }
    return words;
}

}  // namespace

CliOutcome RunCli(const std::vector<std::string_view>& args)
{
    Request request;
    const std::vector<std::string_view> words = SplitLoans(args, request);
    Parser parser(request, kCommands);
    if (std::optional<CliOutcome> parsed = ParsingOutcome(parser, words, "")) {
        return std::move(*parsed);
    }
    return parser.Chosen()->run(request);
}
