#include "calc/engine/plan_options.h"

#include <string>

namespace {

// Whether the text is the number 0 between blanks, rather than no number.
bool IsZero(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return false;
    }
    const std::string_view number = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    return number.find_first_not_of('0') == std::string_view::npos;
}

// Splits at the first separator; the rest is empty without one.
std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return {text, {}};
    }
    return {text.substr(0, at), text.substr(at + 1)};
}

PlanError Unreadable(const char* option, std::string_view text, const char* expected)
{
    return {option, std::string(option) + " " + std::string(text) + ": expected " + expected};
}

// A positive amount in 10,000 yen, read as the amount field reads it.
std::optional<int64_t> ReadAmountYen(std::string_view text)
{
    const uint32_t tenThousands = ReadUnsignedField(text);
    if (tenThousands == 0) {
        return std::nullopt;
    }
    return int64_t{tenThousands} * 10'000;
}

std::variant<Prepayment, PlanError> ReadPrepayment(std::string_view text)
{
    constexpr char kOption[] = "--prepay";
    constexpr char kForm[] = "DATE:AMOUNT[:shorten|:reduce] (AMOUNT in 10,000 yen, at least 1)";
    const auto [dateText, rest] = SplitAt(text, ':');
    const auto [amountText, modeText] = SplitAt(rest, ':');
    Prepayment prepayment;
    const std::optional<YearMonth> date = ReadYearMonth(dateText);
    const std::optional<int64_t> amount = ReadAmountYen(amountText);
    if (!date || !amount) {
        return Unreadable(kOption, text, kForm);
    }
    prepayment.date = *date;
    prepayment.amountYen = *amount;
    if (modeText == "reduce") {
        prepayment.mode = PrepaymentMode::Reduce;
    } else if (!modeText.empty() && modeText != "shorten") {
        return Unreadable(kOption, text, kForm);
    }
    return prepayment;
}

std::variant<RateChange, PlanError> ReadRateChange(RepaymentMethod method, std::string_view text)
{
    const auto [dateText, rateText] = SplitAt(text, ':');
    const std::optional<YearMonth> date = ReadYearMonth(dateText);
    const double rate = ReadRatePercent(rateText, RateBufferSize(method) - 1);
    if (!date || !(rate > 0.0)) {
        return Unreadable("--rate-change", text, "DATE:RATE (RATE in percent, above 0)");
    }
    return RateChange{*date, rate};
}

}  // namespace

bool MakesPlan(const PlanOptions& options)
{
    return options.bonusYen > 0 || !options.prepayments.empty() || !options.rateChanges.empty() ||
           options.interest == InterestBasis::Twelfths;
}

std::variant<PlanOptions, PlanError> PlanOptionsFromTexts(RepaymentMethod method,
                                                          const PlanTexts& texts)
{
    PlanOptions options;
    options.review = texts.review;
    options.interest = texts.interest;
    // A bonus part of 0 is none, as a lender's table starts with it.
    if (!texts.bonus.empty() && !IsZero(texts.bonus)) {
        const std::optional<int64_t> bonus = ReadAmountYen(texts.bonus);
        if (!bonus || *bonus > 1'000'000'000) {
            return Unreadable("--bonus", texts.bonus, "an amount in 10,000 yen (0 to 100000)");
        }
        options.bonusYen = static_cast<int32_t>(*bonus);
    }
    if (!texts.bonusMonths.empty()) {
        options.bonusMonths.clear();
        std::string_view rest = texts.bonusMonths;
        while (true) {
            const auto [month, after] = SplitAt(rest, ',');
            const uint32_t value = ReadUnsignedField(month);
            if (!IsDigits(month, 2) || value < 1 || value > 12 || options.bonusMonths.size() == 2) {
                return Unreadable("--bonus-months", texts.bonusMonths,
                                  "one or two months (1 to 12) separated by a comma");
            }
            options.bonusMonths.push_back(static_cast<int32_t>(value));
            if (rest.find(',') == std::string_view::npos) {
                break;
            }
            rest = after;
        }
    }
    for (const std::string_view text : texts.prepayments) {
        auto read = ReadPrepayment(text);
        if (auto* error = std::get_if<PlanError>(&read)) {
            return *error;
        }
        options.prepayments.push_back(std::get<Prepayment>(read));
    }
    for (const std::string_view text : texts.rateChanges) {
        auto read = ReadRateChange(method, text);
        if (auto* error = std::get_if<PlanError>(&read)) {
            return *error;
        }
        options.rateChanges.push_back(std::get<RateChange>(read));
    }
    return options;
}
