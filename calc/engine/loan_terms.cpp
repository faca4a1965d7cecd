#include "calc/engine/loan_terms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "calc/engine/decimal_text.h"
#include "calc/engine/digits.h"
#include "calc/engine/yen.h"

namespace {

bool IsExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// Beyond these decimal magnitudes every double has overflowed or underflowed.
constexpr int64_t kOverflowMagnitude = 400;
constexpr int64_t kUnderflowMagnitude = -400;
// Exponent digits past this only push further out of range.
constexpr int64_t kExponentSaturation = 1'000'000'000;

// The decimal value of digits x 10^exponent as the nearest double.
double DecimalToDouble(const std::string& digits, int64_t exponent)
{
    // digits starts with a non-zero digit, so the value lies in
    // [10^(magnitude - 1), 10^magnitude).
    const int64_t magnitude = exponent + static_cast<int64_t>(digits.size());
    if (magnitude > kOverflowMagnitude) {
        return INFINITY;
    }
    if (magnitude < kUnderflowMagnitude) {
        return 0.0;
    }
    return NearestDouble(digits + "e" + std::to_string(exponent));
}

// A number read from the start of a text, and the bytes it took.
struct Decimal {
    double value = 0.0;
    std::size_t used = 0;
    std::optional<ExactDecimal> exact = ExactDecimal{};  // none past 18 significant digits
};

// Reads the number at the start of text as the C library's atof does, with
// d and D also accepted as exponent letters.
Decimal ReadDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    std::string digits;  // significant digits, leading zeros dropped
    int64_t exponent = 0;
    bool anyDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        anyDigit = true;
        if (!digits.empty() || text[i] != '0') {
            digits += text[i];
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            anyDigit = true;
            if (!digits.empty() || text[i] != '0') {
                digits += text[i];
            }
            exponent = std::max(exponent - 1, -kExponentSaturation);
        }
    }
    if (!anyDigit) {
        return {};
    }

    if (i < text.size() && IsExponentLetter(text[i])) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        int64_t written = 0;
        bool exponentDigit = false;
        for (; j < text.size() && IsDigit(text[j]); ++j) {
            exponentDigit = true;
            written = std::min(written * 10 + (text[j] - '0'), kExponentSaturation);
        }
        if (exponentDigit) {  // a letter without digits is not an exponent
            exponent += negativeExponent ? -written : written;
            i = j;
        }
    }

    const double magnitude = digits.empty() ? 0.0 : DecimalToDouble(digits, exponent);
    return {negative ? -magnitude : magnitude, i, DecimalOf(negative, digits, exponent)};
}

}  // namespace

std::string PaymentCountFromYears(std::string_view yearsText)
{
    if (yearsText.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos) {
        return {};
    }
    return std::to_string(uint64_t{ReadUnsignedField(yearsText)} * 12);
}

int32_t AmountYenFromField(uint32_t tenThousands)
{
    const uint64_t yen = uint64_t{tenThousands} * 10'000;
    return yen > INT32_MAX ? INT32_MAX : static_cast<int32_t>(yen);
}

int32_t SignedFromField(uint32_t reading) { return WrapToInt32(reading); }

RateReading ReadRate(std::string_view text, std::size_t maxChars)
{
    // The field buffer holds a C string: it ends at the first NUL.
    RateReading reading;
    reading.held = std::min({maxChars, text.find('\0'), text.size()});
    const Decimal percent = ReadDecimal(text.substr(0, reading.held));
    reading.annualRate = percent.value * 0.01;
    reading.used = percent.used;
    reading.percent = percent.exact;
    return reading;
}

double ReadRatePercent(std::string_view text, std::size_t maxChars)
{
    return ReadRate(text, maxChars).annualRate;
}

bool ReadsWholeRate(std::string_view text, std::size_t maxChars)
{
    // What the number did not take, cut off or ignored, is blanks at most.
    const std::string_view unread = text.substr(ReadRate(text, maxChars).used);
    return std::all_of(unread.begin(), unread.end(), IsBlank);
}

LoanTerms TermsFromFields(RepaymentMethod method, const FieldTexts& fields)
{
    LoanTerms terms;
    terms.amountYen = AmountYenFromField(ReadUnsignedField(fields.amount));
    terms.startYear = SignedFromField(ReadUnsignedField(fields.year));
    terms.startMonth = SignedFromField(ReadUnsignedField(fields.month));
    const RateReading rate = ReadRate(fields.rate, RateBufferSize(method) - 1);
    terms.annualRate = rate.annualRate;
    terms.ratePercent = rate.percent.value_or(ExactDecimal{});
    terms.paymentCount = SignedFromField(ReadUnsignedField(fields.count));
    terms.periodMode =
        method == RepaymentMethod::EqualPrincipal ? fields.periodMode : PeriodMode::Monthly;
    return terms;
}

std::vector<InputError> TermsErrors(const LoanTerms& terms)
{
    const auto outOfRange = [](InputField field, int64_t least, int64_t most) {
        InputError error{field, InputReason::OutOfRange};
        error.least = least;
        error.most = most;
        return error;
    };
    std::vector<InputError> errors;
    if (!(terms.annualRate > 0.0)) {
        errors.push_back({InputField::Rate, InputReason::RateNotPositive});
    }
    if (terms.amountYen > 1'000'000'000 || terms.amountYen <= 0) {
        errors.push_back(outOfRange(InputField::Amount, 1, 100'000));  // as typed, in 10,000 yen
    }
    if (terms.startYear > 9999 || terms.startYear <= 0) {
        errors.push_back(outOfRange(InputField::Year, 1, 9999));
    }
    if (terms.paymentCount > 1000 || terms.paymentCount <= 0) {
        errors.push_back(outOfRange(InputField::Count, 1, 1000));
    }
    if (terms.startMonth < 1 || terms.startMonth > 12) {
        errors.push_back(outOfRange(InputField::Month, 1, 12));
    }
    return errors;
}

std::optional<InputError> TermsError(const LoanTerms& terms)
{
    std::vector<InputError> errors = TermsErrors(terms);
    return errors.empty() ? std::nullopt : std::optional<InputError>(std::move(errors.front()));
}

bool ValidateTerms(const LoanTerms& terms) { return !TermsError(terms); }
