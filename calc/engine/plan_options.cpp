/*
 * Reads the options of a plan from typed texts, and checks options against the loan's terms. The
 * two steps report differently: PlanOptionsFromTexts goes through every text and gathers all that
 * cannot be read, while PlanOptionsError stops at the first impossible option, taking the method's
 * limits, the bonus part, the rate changes and the prepayments in that order. Reading settles
 * little more than whether a text can be understood; ranges, date order and repeated dates are
 * left to the checks, which therefore also cover options built without texts. The bonus month
 * helpers work on a bit mask in which 0 stands for months that are not allowed.
 */
#include "calc/engine/plan_options.h"

#include <algorithm>

#include "calc/engine/digits.h"

namespace {

// Splits at the first separator; found says whether there was one.
struct Split {
    // Both views point into the text that was split, so that text must outlive them.
    std::string_view before;
    std::string_view after;
    bool found = false;
};

// "6,12" gives "6" and "12"; "6" gives "6" and an empty rest. "6," has an empty rest too, and only
// found tells it from "6".
Split SplitAt(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return {text, {}, false};
    }
    return {text.substr(0, at), text.substr(at + 1), true};
}

// The occurrence stays 0 for options given once, such as the fee; rows pass their position from 1.
InputError Unreadable(InputField field, std::string_view text, InputPart part = InputPart::Whole,
                      int32_t occurrence = 0)
{
    InputError error{field, InputReason::Unreadable, occurrence, part};
    error.text = text;
    return error;
}

// A positive amount in 10,000 yen, read as the amount field reads it.
std::optional<int64_t> ReadAmountYen(std::string_view text)
{
    // 0 serves as the failure value here, so a typed amount of 0 is refused as well.
    const uint32_t tenThousands = ReadUnsignedField(text);
    if (tenThousands == 0) {
        return std::nullopt;
    }
    // Widened before multiplying: 500,000 becomes 5,000,000,000 yen, more than 32 bits hold. The
    // upper limit is the caller's or a later check's concern.
    return int64_t{tenThousands} * 10'000;
}

// "shorten" or "reduce"; none is shorten.
std::optional<PrepaymentMode> ReadMode(const std::optional<std::string_view>& mode)
{
    // The comparison is exact, so "Shorten" with a capital is refused, as is an empty text that
    // was given.
    if (!mode || *mode == "shorten") {
        return PrepaymentMode::Shorten;
    }
    if (*mode == "reduce") {
        return PrepaymentMode::Reduce;
    }
    return std::nullopt;
}

// The first part that cannot be read ends the row, so a row yields at most one error, in the order
// date, amount, mode. The amount's upper limit is checked later, by DateAndAmountError.
std::variant<Prepayment, InputError> ReadPrepayment(const PrepaymentTexts& texts,
                                                    int32_t occurrence)
{
    Prepayment prepayment;
    const std::optional<YearMonth> date = ReadYearMonth(texts.date);
    if (!date) {
        return Unreadable(InputField::Prepayment, texts.date, InputPart::Date, occurrence);
    }
    const std::optional<int64_t> amount = ReadAmountYen(texts.amount);
    if (!amount) {
        return Unreadable(InputField::Prepayment, texts.amount, InputPart::Amount, occurrence);
    }
    const std::optional<PrepaymentMode> mode = ReadMode(texts.mode);
    if (!mode) {
        // ReadMode fails only on a mode that was given, so there is a text to dereference.
        return Unreadable(InputField::Prepayment, *texts.mode, InputPart::Mode, occurrence);
    }
    prepayment.date = *date;
    prepayment.amountYen = *amount;
    prepayment.mode = *mode;
    return prepayment;
}

std::variant<RecurringPrepayment, InputError> ReadRecurringPrepayment(
    const RecurringPrepaymentTexts& texts, int32_t occurrence)
{
    const auto unreadable = [&](std::string_view text, InputPart part) {
        return Unreadable(InputField::RecurringPrepayment, text, part, occurrence);
    };
    RecurringPrepayment recurring;
    // Nine digits keep the number within int32_t for the cast below: 999,999,999 is under
    // 2,147,483,647. An interval of 0 or above 600 still reads, and PrepaymentError refuses it.
    if (!IsDigits(texts.every, 9)) {
        return unreadable(texts.every, InputPart::Interval);
    }
    recurring.everyMonths = static_cast<int32_t>(ReadUnsignedField(texts.every));
    const std::optional<YearMonth> from = ReadYearMonth(texts.from);
    if (!from) {
        return unreadable(texts.from, InputPart::Date);
    }
    // Whether the end comes before the start is not asked here; PrepaymentError compares the two.
    const std::optional<YearMonth> to = ReadYearMonth(texts.to);
    if (!to) {
        return unreadable(texts.to, InputPart::End);
    }
    const std::optional<int64_t> amount = ReadAmountYen(texts.amount);
    if (!amount) {
        return unreadable(texts.amount, InputPart::Amount);
    }
    const std::optional<PrepaymentMode> mode = ReadMode(texts.mode);
    if (!mode) {
        return unreadable(*texts.mode, InputPart::Mode);
    }
    recurring.from = *from;
    recurring.to = *to;
    recurring.amountYen = *amount;
    recurring.mode = *mode;
    return recurring;
}

// A dated rate's row: the date, and the rate read as the method's rate
// field reads a rate; an unreadable date is the option's error.
struct DatedRate {
    YearMonth date;
    RateReading rate;
};

// Only the date is judged here. The rate goes back as read, because the callers differ: a change
// must be above 0, while a shift may be negative.
std::variant<DatedRate, InputError> ReadDatedRate(InputField field, RepaymentMethod method,
                                                  std::string_view dateText,
                                                  std::string_view rateText, int32_t occurrence)
{
    const std::optional<YearMonth> date = ReadYearMonth(dateText);
    if (!date) {
        return Unreadable(field, dateText, InputPart::Date, occurrence);
    }
    return DatedRate{*date, ReadRate(rateText, RateBufferSize(method) - 1)};
}

std::variant<RateChange, InputError> ReadRateChange(RepaymentMethod method,
                                                    const RateChangeTexts& texts,
                                                    int32_t occurrence)
{
    auto read = ReadDatedRate(InputField::RateChange, method, texts.date, texts.rate, occurrence);
    if (auto* error = std::get_if<InputError>(&read)) {
        return std::move(*error);
    }
    const DatedRate& dated = std::get<DatedRate>(read);
    // Written as a negation so that a NaN is refused along with 0 and negative rates.
    if (!(dated.rate.annualRate > 0.0)) {
        return Unreadable(InputField::RateChange, texts.rate, InputPart::Rate, occurrence);
    }
    // The change stands on annualRate alone when the reader kept no exact percent; the percent is
    // then a default ExactDecimal.
    return RateChange{dated.date, dated.rate.annualRate, dated.rate.percent.value_or(ExactDecimal{})};
}

// A shift's points are read as the method's rate field reads a rate, sign
// included, and must be read whole: a shift is added, so nothing of it may
// be left out unseen.
std::variant<RateShift, InputError> ReadRateShift(RepaymentMethod method,
                                                  const RateShiftTexts& texts, int32_t occurrence)
{
    auto read = ReadDatedRate(InputField::RateShift, method, texts.date, texts.points, occurrence);
    if (auto* error = std::get_if<InputError>(&read)) {
        return std::move(*error);
    }
    const DatedRate& dated = std::get<DatedRate>(read);
    // The length limit must match the one ReadDatedRate passes to ReadRate, or the test for a
    // whole reading would judge a different stretch of text than was read.
    if (dated.rate.used == 0 || !dated.rate.percent ||
        !ReadsWholeRate(texts.points, RateBufferSize(method) - 1)) {
        return Unreadable(InputField::RateShift, texts.points, InputPart::Rate, occurrence);
    }
    // Unlike a change, a shift needs its exact percent, as this is the only value it carries.
    return RateShift{dated.date, *dated.rate.percent};
}

// One or two months from 1 to 12, separated by a comma. That two months lie six apart is not asked
// here: "3,5" is read, and BonusError refuses it later.
std::optional<std::vector<int32_t>> ReadBonusMonths(std::string_view text)
{
    std::vector<int32_t> months;
    // The loop starts from a made-up split whose rest is the whole text, so that the first pass
    // cuts off the first month. It ends after the piece that had no comma behind it: "6,12" takes
    // two passes.
    for (Split split{{}, text, true}; split.found;) {
        split = SplitAt(split.after, ',');
        const uint32_t month = ReadUnsignedField(split.before);
        // The size test refuses a third month, as it is met when two are already stored.
        if (!IsDigits(split.before, 2) || month < 1 || month > 12 || months.size() == 2) {
            return std::nullopt;
        }
        months.push_back(static_cast<int32_t>(month));
    }
    return months;
}

// The fees, or none when neither text is given; each text that cannot be
// read is added to errors.
std::optional<Fees> ReadFees(const PlanTexts& texts, std::vector<InputError>& errors)
{
    // No fee at all differs from a fee of 0: the latter yields Fees, and the summary then has a
    // fees figure.
    if (texts.fee.empty() && texts.feeRate.empty()) {
        return std::nullopt;
    }
    Fees fees;
    if (!texts.fee.empty()) {
        const std::optional<uint64_t> yen = ReadYenDigits(texts.fee);
        // Reading goes on after an error, so that a bad fee and a bad fee rate are both reported.
        // The 0 put in place of an unreadable value goes no further, as PlanOptionsFromTexts
        // returns the errors instead of the options.
        if (!yen) {
            errors.push_back(Unreadable(InputField::Fee, texts.fee));
        }
        fees.yen = yen.value_or(0);
    }
    if (!texts.feeRate.empty()) {
        // A percent below 1000 with at most four decimals, in millionths of
        // the amount so that the fee is exact: "2.2" is 22,000.
        const std::optional<uint32_t> millionths = ReadFixedDecimal(texts.feeRate, 3, 4);
        if (!millionths) {
            errors.push_back(Unreadable(InputField::FeeRate, texts.feeRate));
        }
        fees.millionths = millionths.value_or(0);
    }
    return fees;
}

// The amount field's largest amount; it also keeps the sums of unused
// amounts far from overflowing.
constexpr int64_t kLargestPrepayment = 1'000'000'000;

// Fifty years between two prepayments: no loan runs longer.
constexpr int32_t kLongestInterval = 600;

std::optional<InputError> BonusError(const LoanTerms& terms, const PlanOptions& options)
{
    // The months are checked even when the bonus part is 0.
    const uint32_t bonusMonths = BonusMonthBits(options.bonusMonths);
    if (bonusMonths == 0) {
        InputError error{InputField::BonusMonths, InputReason::BonusMonthsNotPaired};
        for (const int32_t month : options.bonusMonths) {
            // The typed text is no longer at hand, so it is rebuilt from the numbers: 3 and 5
            // become "3,5".
            error.text += (error.text.empty() ? "" : ",") + std::to_string(month);
        }
        return error;
    }
    if (options.bonusYen < 0) {
        return InputError{InputField::Bonus, InputReason::BonusBelowZero};
    }
    // Exactly half is allowed, with the half truncated: for 30,000,001 yen the most is 15,000,000.
    if (options.bonusYen > 0 && options.bonusYen > terms.amountYen / 2) {
        InputError error{InputField::Bonus, InputReason::BonusAboveHalf};
        error.most = terms.amountYen / 2;
        return error;
    }
    // A loan can be too short to reach a bonus month: three payments from January meet neither
    // June nor December.
    if (options.bonusYen > 0 && BonusRowCount(terms, bonusMonths) == 0) {
        return InputError{InputField::Bonus, InputReason::NoBonusMonthPayment};
    }
    return std::nullopt;
}

std::optional<InputError> RateChangeError(const LoanTerms& terms, const PlanOptions& options)
{
    const YearMonth firstRow{terms.startYear, terms.startMonth};
    const std::vector<RateChange>& changes = options.rateChanges;
    // The next change of the same date, for each change, from the changes
    // in date order, so that a date given twice is found in n log n time.
    std::vector<std::size_t> sameDateNext(changes.size(), changes.size());
    // Equal dates become neighbours in this order and keep the order given, so each link made
    // below leads to a later position. The value changes.size() marks a change with no later one
    // of its date.
    const std::vector<std::size_t> order = DateOrder(changes);
    for (std::size_t k = 1; k < order.size(); ++k) {
        if (changes[order[k - 1]].date == changes[order[k]].date) {
            sameDateNext[order[k - 1]] = order[k];
        }
    }
    // The changes are checked in the order given, and the first fault ends the search. With the
    // dates 2030.5, 2028.1 and 2030.5 the order above is 1, 0, 2, so sameDateNext[0] is 2, and the
    // error names occurrence 3.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const YearMonth date = changes[i].date;
        const auto error = [&](InputReason reason, InputPart part = InputPart::Date) {
            return DatedError(InputField::RateChange, reason, date, static_cast<int32_t>(i + 1),
                              part);
        };
        if (!IsMonth(date.month)) {
            return error(InputReason::NoPaymentDated);
        }
        // As in ReadRateChange, the negation refuses a NaN too; it matters for changes that did
        // not come from texts.
        if (!(changes[i].annualRate > 0.0)) {
            return error(InputReason::RateNotPositive, InputPart::Rate);
        }
        // The first payment is charged the loan's own rate, so a change has to come later: for a
        // loan starting in 2025.4 the earliest is 2025.5.
        if (!(firstRow < date)) {
            InputError early = error(InputReason::RateChangeOnFirstPayment);
            early.firstPayment = firstRow;
            return early;
        }
        // The second change of the date is the one at fault; the first
        // change met with a later one of its date is the first of them.
        if (sameDateNext[i] < changes.size()) {
            return DatedError(InputField::RateChange, InputReason::RateChangesTwice, date,
                              static_cast<int32_t>(sameDateNext[i] + 1));
        }
    }
    return std::nullopt;
}

// A prepayment's date and amount, whether given alone or recurring.
std::optional<InputError> DateAndAmountError(InputField field, int32_t occurrence, YearMonth date,
                                              int64_t amountYen)
{
    // Only the month number is judged; whether the loan has a payment then is not known from these
    // arguments.
    if (!IsMonth(date.month)) {
        return DatedError(field, InputReason::NoMonthlyPaymentDated, date, occurrence);
    }
    if (amountYen < 1 || amountYen > kLargestPrepayment) {
        InputError error =
            DatedError(field, InputReason::OutOfRange, date, occurrence, InputPart::Amount);
        error.least = 1;
        error.most = kLargestPrepayment;
        return error;
    }
    return std::nullopt;
}

std::optional<InputError> PrepaymentError(const PlanOptions& options)
{
    const std::vector<Prepayment>& prepayments = options.prepayments;
    for (std::size_t i = 0; i < prepayments.size(); ++i) {
        const Prepayment& prepayment = prepayments[i];
        // The error names the prepayment's source, so one that stems from another option is
        // reported under that option and its occurrence, not under its position in this list.
        if (auto error = DateAndAmountError(prepayment.source.field, OccurrenceOf(prepayment, i),
                                            prepayment.date, prepayment.amountYen)) {
            return error;
        }
    }
    for (std::size_t i = 0; i < options.recurringPrepayments.size(); ++i) {
        const RecurringPrepayment& recurring = options.recurringPrepayments[i];
        // Only entries given as recurring prepayments are numbered by position; one that carries
        // another option's field gets 0.
        const int32_t occurrence =
            recurring.field == InputField::RecurringPrepayment ? static_cast<int32_t>(i + 1) : 0;
        if (recurring.everyMonths < 1 || recurring.everyMonths > kLongestInterval) {
            InputError error = DatedError(recurring.field, InputReason::OutOfRange, recurring.from,
                                          occurrence, InputPart::Interval);
            error.least = 1;
            error.most = kLongestInterval;
            return error;
        }
        // This covers the start and the amount; the end is tested just below, where it can be
        // compared with a start known to be a real month.
        if (auto error = DateAndAmountError(recurring.field, occurrence, recurring.from,
                                            recurring.amountYen)) {
            return error;
        }
        // An end equal to the start is allowed and means a single occurrence. An end that is no
        // real month gets the same reason as one that comes too early.
        if (!IsMonth(recurring.to.month) || recurring.to < recurring.from) {
            InputError error = DatedError(recurring.field, InputReason::RecurrenceEndsBeforeStart,
                                          recurring.from, occurrence, InputPart::End);
            error.otherDate = recurring.to;
            return error;
        }
    }
    return std::nullopt;
}

}  // namespace

bool MakesPlan(const PlanOptions& options)
{
    // A listed entry counts by being there, whether or not it would pass the checks.
    // MethodOptionsError relies on this to refuse plan options for a yearly schedule.
    return options.bonusYen > 0 || !options.prepayments.empty() ||
           !options.recurringPrepayments.empty() || !options.rateChanges.empty() ||
           !options.rateShifts.empty() || options.interest == InterestBasis::Twelfths;
}

// Each reader either fills the options or adds to errors, and no failure stops the ones after it,
// so the user sees every unreadable text at once.
std::variant<PlanOptions, std::vector<InputError>> PlanOptionsFromTexts(RepaymentMethod method,
                                                                        const PlanTexts& texts)
{
    PlanOptions options;
    std::vector<InputError> errors;
    options.review = texts.review;
    options.interest = texts.interest;
    // A bonus part of 0 is none, as a lender's table starts with it.
    if (!texts.bonus.empty() && ReadUnsignedNumber(texts.bonus) != 0u) {
        const std::optional<int64_t> bonus = ReadAmountYen(texts.bonus);
        // The limit is tested before the cast, as bonusYen has only 32 bits. A typed 100,000 is
        // exactly 1,000,000,000 yen and passes.
        if (!bonus || *bonus > 1'000'000'000) {
            errors.push_back(Unreadable(InputField::Bonus, texts.bonus));
        } else {
            options.bonusYen = static_cast<int32_t>(*bonus);
        }
    }
    // Without a text the options keep their default months, 6 and 12.
    if (!texts.bonusMonths.empty()) {
        std::optional<std::vector<int32_t>> months = ReadBonusMonths(texts.bonusMonths);
        if (!months) {
            errors.push_back(Unreadable(InputField::BonusMonths, texts.bonusMonths));
        } else {
            options.bonusMonths = std::move(*months);
        }
    }
    // Occurrences count the rows as typed, not the ones read so far, so an unreadable first row
    // does not shift the number of the second.
    for (std::size_t i = 0; i < texts.prepayments.size(); ++i) {
        auto read = ReadPrepayment(texts.prepayments[i], static_cast<int32_t>(i + 1));
        if (auto* error = std::get_if<InputError>(&read)) {
            errors.push_back(std::move(*error));
        } else {
            options.prepayments.push_back(std::get<Prepayment>(read));
        }
    }
    for (std::size_t i = 0; i < texts.recurringPrepayments.size(); ++i) {
        auto read = ReadRecurringPrepayment(texts.recurringPrepayments[i], static_cast<int32_t>(i + 1));
        if (auto* error = std::get_if<InputError>(&read)) {
            errors.push_back(std::move(*error));
        } else {
            options.recurringPrepayments.push_back(std::get<RecurringPrepayment>(read));
        }
    }
    for (std::size_t i = 0; i < texts.rateChanges.size(); ++i) {
        auto read = ReadRateChange(method, texts.rateChanges[i], static_cast<int32_t>(i + 1));
        if (auto* error = std::get_if<InputError>(&read)) {
            errors.push_back(std::move(*error));
        } else {
            options.rateChanges.push_back(std::get<RateChange>(read));
        }
    }
    for (std::size_t i = 0; i < texts.rateShifts.size(); ++i) {
        auto read = ReadRateShift(method, texts.rateShifts[i], static_cast<int32_t>(i + 1));
        if (auto* error = std::get_if<InputError>(&read)) {
            errors.push_back(std::move(*error));
        } else {
            options.rateShifts.push_back(std::get<RateShift>(read));
        }
    }
    options.fees = ReadFees(texts, errors);
    auto taxCredit = TaxCreditTermsFromTexts(texts.taxCredit);
    // The tax credit can bring several errors of its own; they are added after the fees', which
    // keeps the promised order.
    if (auto* unreadable = std::get_if<std::vector<InputError>>(&taxCredit)) {
        errors.insert(errors.end(), unreadable->begin(), unreadable->end());
    } else {
        options.taxCredit = std::get<std::optional<TaxCreditTerms>>(taxCredit);
    }
    // One error is enough to withhold the options, so a caller never gets a partly read set.
    if (!errors.empty()) {
        return errors;
    }
    return options;
}

std::optional<InputError> MethodOptionsError(RepaymentMethod method, PeriodMode period,
                                             const PlanOptions& options)
{
    // Equal payment returns within this branch, so the yearly and review checks below apply only
    // to the other method.
    if (method == RepaymentMethod::EqualPayment) {
        if (options.interest == InterestBasis::Twelfths) {
            return InputError{InputField::Interest, InputReason::EqualPaymentChargesTwelfths};
        }
        return std::nullopt;
    }
    // The five-year review alone does not make a plan, so a yearly schedule with only that option
    // passes here and is refused by the next check.
    if (period == PeriodMode::Yearly && MakesPlan(options)) {
        return InputError{InputField::Yearly, InputReason::TakesNoPlanOptions};
    }
    if (options.review == Review::FiveYear) {
        return InputError{InputField::Review, InputReason::OnlyEqualPaymentReviewed};
    }
    return std::nullopt;
}

// Bit m set for each bonus month m, or 0 when the months are not one month
// or two months six apart.
uint32_t BonusMonthBits(const std::vector<int32_t>& months)
{
    // all_of is true for an empty list, so the size test is what refuses it. The order is free, 12
    // and 6 being as good as 6 and 12, but the same month twice differs by 0 and is refused.
    if (!std::all_of(months.begin(), months.end(), IsMonth) ||
        !(months.size() == 1 || (months.size() == 2 && std::abs(months[0] - months[1]) == 6))) {
        return 0;
    }
    uint32_t bits = 0;
    for (const int32_t month : months) {
        // 6 and 12 give 64 + 4096 = 4160. Bit 0 is never set, and at least one month is present
        // here, so a valid result cannot be mistaken for the 0 of a refusal.
        bits |= 1u << month;
    }
    return bits;
}

// The rows of the loan's months that fall in a bonus month.
int32_t BonusRowCount(const LoanTerms& terms, uint32_t bonusMonths)
{
    int64_t count = 0;
    for (int32_t month = 1; month <= 12; ++month) {
        if ((bonusMonths >> month & 1u) != 0) {
            // The position, from 0, of the first row in this month. The remainder takes the sign
            // of the dividend in C++, hence the added 12: from April, January is -3, then 9.
            const int64_t firstRow = ((int64_t{month} - terms.startMonth) % 12 + 12) % 12;
            if (terms.paymentCount > firstRow) {
                // One row for the first hit and one for each full year that still fits. For 24
                // payments from April, June starts at row 2 and December at 8: (23 - 2) / 12 + 1
                // and (23 - 8) / 12 + 1 are 2 each, so the count is 4.
                count += (terms.paymentCount - 1 - firstRow) / 12 + 1;
            }
        }
    }
    return static_cast<int32_t>(count);
}

// What makes the options impossible before any row is computed.
std::optional<InputError> PlanOptionsError(RepaymentMethod method, const LoanTerms& terms,
                                           const PlanOptions& options)
{
    // Rate shifts, fees and the tax credit are not looked at here. ComputePlan turns shifts into
    // rate changes and checks the other two itself before it calls this.
    if (std::optional<InputError> error = MethodOptionsError(method, terms.periodMode, options)) {
        return error;
    }
    if (std::optional<InputError> error = BonusError(terms, options)) {
        return error;
    }
    if (std::optional<InputError> error = RateChangeError(terms, options)) {
        return error;
    }
    // Last in the order, so a prepayment's error shows only once the bonus part and the rate
    // changes are in order.
    return PrepaymentError(options);
}
