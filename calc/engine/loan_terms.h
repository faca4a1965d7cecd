// Loan terms held by a calculator, the readers that turn field texts into
// terms, and the validation every calculation passes first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/exact_decimal.h"
#include "calc/engine/input_error.h"

enum class PeriodMode : int32_t { Monthly = 0, Yearly = 1 };

// The two repayment methods, one calculator each.
enum class RepaymentMethod { EqualPayment, EqualPrincipal };

struct LoanTerms {
    int32_t amountYen = 0;
    int32_t startYear = 0;
    int32_t startMonth = 0;
    double annualRate = 0.0;  // a fraction: 0.03 for 3 %
    int32_t paymentCount = 0;
    PeriodMode periodMode = PeriodMode::Monthly;
    // The rate in percent exactly as its reader keeps it, which a shift by
    // so many points adds to; TermsFromFields sets it.
    ExactDecimal ratePercent{};
};

// The rate field is fetched into a buffer of this many bytes, terminator
// included, so only the first (size - 1) characters are read.
constexpr std::size_t kEqualPaymentRateBufferSize = 10;
constexpr std::size_t kEqualPrincipalRateBufferSize = 7;

constexpr std::size_t RateBufferSize(RepaymentMethod method)
{
    return method == RepaymentMethod::EqualPrincipal ? kEqualPrincipalRateBufferSize
                                            : kEqualPaymentRateBufferSize;
}

// The texts of a calculator's fields as typed, and its choice of period.
struct FieldTexts {
    std::string_view amount;
    std::string_view year;
    std::string_view month;
    std::string_view rate;
    std::string_view count;
    PeriodMode periodMode = PeriodMode::Monthly;
};

// Every front end turns its fields into terms here, so that a text means
// the same loan wherever it is typed.
LoanTerms TermsFromFields(RepaymentMethod method, const FieldTexts& fields);

// The payment-count text of a term typed in years, as lenders ask for it:
// "35" -> "420", read as the count field reads it. An empty text stays empty
// and one that is no number gives "0", so that either fails validation as
// that count would.
std::string PaymentCountFromYears(std::string_view yearsText);

// The amount field is in units of 10,000 yen. A product that does not fit is
// held as a value above 1,000,000,000 so that validation rejects it.
int32_t AmountYenFromField(uint32_t tenThousands);

// Year, month and payment count are stored in signed fields: a reading of
// 2^31 or more becomes negative and fails validation.
int32_t SignedFromField(uint32_t reading);

// A rate text as the rate field reads it: the text up to held is what the
// field holds, the number in it ends at used, and the rest is not read.
struct RateReading {
    double annualRate = 0.0;  // a fraction: 0.03 for "3"
    std::size_t used = 0;     // bytes that made the number, leading blanks included; 0 for none
    std::size_t held = 0;     // the first maxChars bytes, or fewer up to a NUL or the end
    // The number in percent, exactly; none past 18 significant digits,
    // which only a text longer than any rate field holds can have.
    std::optional<ExactDecimal> percent = ExactDecimal{};
};

// Reads a rate typed in percent. Only the first maxChars bytes of the text
// count (the rest is cut off as the field buffer would). Accepts leading
// blanks, a sign, digits with an optional ".", and an exponent introduced by
// e, E, d or D; a malformed exponent is ignored and so is anything after the
// number. No digits gives 0; overflow gives infinity.
RateReading ReadRate(std::string_view text, std::size_t maxChars);

// ReadRate's rate alone, as a fraction.
double ReadRatePercent(std::string_view text, std::size_t maxChars);

// Whether ReadRatePercent reads all of text: nothing is cut off and nothing
// but blanks follows the number. Otherwise the user is shown the rate read
// ("1.5" of "1.5%", "1.23456" of "1.23456789" in the six-character field).
bool ReadsWholeRate(std::string_view text, std::size_t maxChars);

// Every term outside its range, in the order rate, amount, year, count,
// month, so that a form can mark each field at once; none for valid terms.
// The period mode is not checked.
std::vector<InputError> TermsErrors(const LoanTerms& terms);

// The first of TermsErrors, as the calculators and the command line report it.
std::optional<InputError> TermsError(const LoanTerms& terms);

// The same gate for both calculators: whether there is no TermsError.
bool ValidateTerms(const LoanTerms& terms);
