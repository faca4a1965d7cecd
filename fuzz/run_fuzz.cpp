// A whole calculation run of either method from raw terms, checked against
// what must hold for every run. Input (little-endian, missing bytes are 0):
//   byte 0       bit 0 equal principal, bit 1 export, bit 2 yearly;
//                bits 3 to 6: amount, year, month, count taken raw when set,
//                folded into their accepted range when clear
//   bytes 1-16   amount (yen), year, month, count: 32 bits each
//   bytes 17-24  the bits of the annual rate, a double taken as it is
// Invalid terms must be rejected by the gate, and then no run starts, as in
// the calculators.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/engine/calendar.h"
#include "calc/engine/loan_terms.h"
#include "calc/report/calculator_listing.h"
#include "calc/report/messages.h"
#include "calc/report/summary_lines.h"
#include "calc/engine/plan.h"
#include "calc/engine/schedule.h"
#include "calc/report/text_format.h"
#include "fuzz/input.h"
#include "fuzz/require.h"
#include "platform/encoding.h"

namespace {

constexpr std::size_t kMaxListLine = 100;  // bytes in code page 932

// Bytes in code page 932 of a UTF-8 text whose non-ASCII characters are all
// full-width, as every character the program writes is.
std::size_t Cp932Width(std::string_view utf8)
{
    std::size_t width = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        width += byte < 0x80 ? 1 : (byte & 0xC0) != 0x80 ? 2 : 0;
    }
    return width;
}

int32_t Term(uint32_t bits, bool raw, uint32_t highest)
{
    int32_t value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return raw ? value : static_cast<int32_t>(1 + bits % highest);
}

// Records a run and checks the order of its operations as they come.
class CheckingOperations : public RunOperations {
public:
    std::vector<std::string> lines;
    std::optional<std::size_t> warnedAfterLines;
    std::optional<std::string> total;
    std::optional<std::string> saved;
    std::string savedName;

    void ClearList() override
    {
        Require(!cleared_ && lines.empty(), "the list is cleared once, before any line");
        cleared_ = true;
    }
    void AddLine(std::string_view text) override
    {
        Require(cleared_ && !total, "lines come after the clear and before the total");
        Require(Cp932Width(text) <= kMaxListLine, "a listed line fits in 100 bytes");
        lines.emplace_back(text);
    }
    void SetTotalText(std::string_view text) override
    {
        Require(!total && cleared_, "the total is set once, after the lines");
        total = text;
    }
    void ShowWarning(std::string_view text, std::string_view caption) override
    {
        Require(!warnedAfterLines && !total, "at most one warning, during the listing");
        Require(text == kUnsoundRowWarning && caption == kCautionCaption, "the warning's text");
        warnedAfterLines = lines.size();
    }
    void SaveExport(std::string_view text, std::string_view methodName) override
    {
        Require(!saved && total, "the document is saved once, after the total");
        saved = text;
        savedName = methodName;
    }

private:
    bool cleared_ = false;
};

std::vector<std::string_view> SplitCrLf(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = text.find("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 2);
    }
}

// The document: three summary lines, an empty line, the method line, the
// listed lines, an empty line and the total line without a line end.
void CheckDocument(const CheckingOperations& run, bool equalPrincipal)
{
    const std::string& document = *run.saved;
    Require(document.find('\0') == std::string::npos, "the document holds no NUL");
    Require(run.savedName == (equalPrincipal ? kEqualPrincipalSaveName : kEqualPaymentSaveName),
            "the method name given to the save");
    const std::vector<std::string_view> lines = SplitCrLf(document);
    Require(lines.size() == 5 + run.lines.size() + 2, "the document's line count");
    Require(lines[3].empty() && lines[4] == (equalPrincipal ? "(元金均等)" : "(元利均等)"),
            "the summary ends with the method line");
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        Require(lines[5 + i] == run.lines[i], "the document lists what the list shows");
    }
    Require(lines[lines.size() - 2].empty(), "an empty line before the total");
    Require(lines.back() == TotalLine(*run.total), "the document ends with the total line");

    // The width rule above agrees with the real conversion.
    const std::optional<std::string> bytes = Utf8ToCp932(document);
    Require(bytes.has_value(), "the document converts to code page 932");
    Require(bytes->size() == Cp932Width(document), "every non-ASCII character is full-width");
}

template <class Schedule>
void CheckAgainstSchedule(const CheckingOperations& run, Schedule schedule, int32_t count)
{
    std::optional<std::size_t> firstUnsound;
    for (std::size_t row = 0; !schedule.Done(); ++row) {
        if (!schedule.Next().sound && !firstUnsound) {
            firstUnsound = row;
        }
    }
    Require(run.lines.size() == 1 + static_cast<std::size_t>(count),
            "one heading and one line per payment");
    // The warning comes with the heading and the rows before the first
    // unsound one already listed.
    Require(run.warnedAfterLines == (firstUnsound ? std::optional(1 + *firstUnsound) : std::nullopt),
            "the warning comes exactly at the first unsound row");
    Require(run.total == TotalText(schedule.Total()), "the total is the schedule's");
}

// The writers that the command line calls give what the run streamed.
void CheckAgainstWriters(const CheckingOperations& run, RepaymentMethod method,
                         const LoanTerms& terms)
{
    const auto computed = ComputePlan(method, terms, {});
    Require(std::holds_alternative<Plan>(computed), "valid terms make a plan");
    const Plan& plan = std::get<Plan>(computed);
    std::string streamed;
    for (const std::string& line : run.lines) {
        streamed.append(line).append("\n");
    }
    Require(CalculatorListing(plan, "\n") == streamed, "the listing's writer lists the run's lines");
    Require(TotalText(plan.summary.totalPayment) == run.total, "the plan's total is the run's");
    Require(!run.saved || CalculatorExport(plan) == *run.saved,
            "the document's writer writes the run's document");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const auto flags = static_cast<uint8_t>(input.Take(1));
    const bool equalPrincipal = (flags & 1) != 0;
    const bool exportRequested = (flags & 2) != 0;

    LoanTerms terms;
    terms.amountYen = Term(static_cast<uint32_t>(input.Take(4)), flags & 8, 1'000'000'000);
    terms.startYear = Term(static_cast<uint32_t>(input.Take(4)), flags & 16, 9999);
    terms.startMonth = Term(static_cast<uint32_t>(input.Take(4)), flags & 32, 12);
    terms.paymentCount = Term(static_cast<uint32_t>(input.Take(4)), flags & 64, 1000);
    const uint64_t rateBits = input.Take(8);
    std::memcpy(&terms.annualRate, &rateBits, sizeof terms.annualRate);
    terms.periodMode = equalPrincipal && (flags & 4) != 0 ? PeriodMode::Yearly : PeriodMode::Monthly;

    const bool inRanges = terms.annualRate > 0.0 && terms.amountYen >= 1 &&
                          terms.amountYen <= 1'000'000'000 && terms.startYear >= 1 &&
                          terms.startYear <= 9999 && terms.startMonth >= 1 &&
                          terms.startMonth <= 12 && terms.paymentCount >= 1 &&
                          terms.paymentCount <= 1000;
    Require(ValidateTerms(terms) == inRanges, "validation accepts exactly the accepted ranges");
    if (!inRanges) {
        return 0;  // the calculator lists its message instead of a run
    }

    CheckingOperations run;
    bool pending = exportRequested;
    const RepaymentMethod method =
        equalPrincipal ? RepaymentMethod::EqualPrincipal : RepaymentMethod::EqualPayment;
    RunCalculation(method, terms, pending, run);
    CheckAgainstSchedule(run, Schedule(method, terms), terms.paymentCount);
    CheckAgainstWriters(run, method, terms);
    Require(!pending, "the run clears the export request");
    Require(run.saved.has_value() == exportRequested, "the document is saved only on request");
    if (exportRequested) {
        CheckDocument(run, equalPrincipal);
    }
    return 0;
}
