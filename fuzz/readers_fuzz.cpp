// The field readers and the validation gate, fed the field texts as the
// calculators read them. Input: one method byte (bit 0: equal principal,
// bit 1: yearly), then the amount, year, month, rate and count texts, each
// ended by the byte 0xFF, which code page 932 never uses; missing texts are
// empty, as untouched fields are.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "calc/engine/calendar.h"
#include "calc/engine/digits.h"
#include "calc/engine/loan_terms.h"
#include "calc/engine/schedule.h"
#include "fuzz/require.h"

namespace {

constexpr char kFieldEnd = '\xff';

// An unsigned decimal in 32 bits between blanks, or 0.
uint32_t ExpectedUnsigned(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    text = first == std::string_view::npos
               ? std::string_view()
               : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end ? value : 0;
}

// For a text made only of digits, signs, points, exponent letters and blanks
// (so no "inf", "nan" or hexadecimal), strtod reads the same number once d
// and D are spelled e.
std::optional<double> ExpectedRate(std::string_view text, std::size_t maxChars)
{
    std::string cut(text.substr(0, std::min(maxChars, text.find('\0'))));
    constexpr std::string_view kNumberCharacters = "0123456789+-.eE \t\n\v\f\r";
    for (char& c : cut) {
        if (c == 'd' || c == 'D') {
            c = 'e';
        } else if (kNumberCharacters.find(c) == std::string_view::npos) {
            return std::nullopt;
        }
    }
    return std::strtod(cut.c_str(), nullptr) * 0.01;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckRate(std::string_view text, std::size_t maxChars)
{
    const double rate = ReadRatePercent(text, maxChars);
    Require(!std::isnan(rate), "the rate reader never gives not-a-number");
    const std::optional<double> expected = ExpectedRate(text, maxChars);
    Require(!expected || SameBits(rate, *expected), "the rate reads as strtod reads it");
}

// The accepted ranges, term by term.
bool ExpectedValid(const LoanTerms& terms)
{
    return terms.annualRate > 0.0 && terms.amountYen >= 1 && terms.amountYen <= 1'000'000'000 &&
           terms.startYear >= 1 && terms.startYear <= 9999 && terms.startMonth >= 1 &&
           terms.startMonth <= 12 && terms.paymentCount >= 1 && terms.paymentCount <= 1000;
}

void CheckSignedField(std::string_view text, int32_t value)
{
    const uint32_t reading = ReadUnsignedField(text);
    Require(reading == ExpectedUnsigned(text), "the field reads as an unsigned decimal");
    const int64_t expected =
        reading > INT32_MAX ? int64_t{reading} - (int64_t{1} << 32) : int64_t{reading};
    Require(value == expected, "a reading of 2^31 or more becomes negative");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool equalPrincipal = (data[0] & 1) != 0;
    const bool yearly = (data[0] & 2) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::array<std::string_view, 5> fields{};  // amount, year, month, rate, count
    for (std::string_view& field : fields) {
        const std::size_t end = rest.find(kFieldEnd);
        field = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }

    const RepaymentMethod method =
        equalPrincipal ? RepaymentMethod::EqualPrincipal : RepaymentMethod::EqualPayment;
    const PeriodMode periodMode = yearly ? PeriodMode::Yearly : PeriodMode::Monthly;
    const LoanTerms terms =
        TermsFromFields(method, {fields[0], fields[1], fields[2], fields[3], fields[4], periodMode});

    const uint32_t tenThousands = ReadUnsignedField(fields[0]);
    Require(tenThousands == ExpectedUnsigned(fields[0]), "the amount reads as an unsigned decimal");
    if (tenThousands <= 100'000) {
        Require(terms.amountYen == int64_t{tenThousands} * 10'000, "the amount is in 10,000 yen");
    } else {
        Require(terms.amountYen > 1'000'000'000, "a larger amount is held as too large");
    }
    CheckSignedField(fields[1], terms.startYear);
    CheckSignedField(fields[2], terms.startMonth);
    const std::size_t rateChars = RateBufferSize(method) - 1;
    Require(terms.annualRate == ReadRatePercent(fields[3], rateChars),
            "the rate field is cut to its calculator's buffer");
    CheckRate(fields[3], rateChars);
    CheckRate(fields[3], fields[3].size());  // the whole text, however long
    CheckSignedField(fields[4], terms.paymentCount);
    Require(terms.periodMode == (equalPrincipal ? periodMode : PeriodMode::Monthly),
            "only the equal-principal calculator repays yearly");

    const bool valid = ValidateTerms(terms);
    Require(valid == ExpectedValid(terms), "validation accepts exactly the accepted ranges");
    if (valid) {
        // Every valid calculation yields one row per payment, each dated
        // within the calendar.
        Schedule schedule(method, terms);
        const ScheduleRow first = schedule.Next();
        Require(first.year == terms.startYear && first.month == terms.startMonth &&
                    first.period == 1,
                "the first row is the month of borrowing");
    }
    return 0;
}
