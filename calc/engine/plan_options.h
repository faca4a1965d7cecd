// The options of a repayment plan: a bonus part, prepayments, rate changes,
// the review rule and the fees; their reading from texts, and the checks
// that find an impossible plan before any row is computed. The schedule
// engine takes them; calc/engine/plan.h gathers a whole plan.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>  // std::iota
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/engine/exact_decimal.h"
#include "calc/engine/input_error.h"
#include "calc/engine/loan_terms.h"
#include "calc/engine/tax_credit_rules.h"
#include "calc/engine/year_month.h"

enum class PrepaymentMode { Shorten, Reduce };  // 期間短縮型, 返済額軽減型

// Where a prepayment comes from, so that its errors name that option: a
// prepayment given alone (its occurrence is its position), an occurrence of
// a recurring one, or the prepayment a finish-by question asks for. Every
// occurrence of a recurring prepayment after its first is skipped when the
// monthly part has nothing left to prepay at its date.
struct PrepaymentSource {
    InputField field = InputField::Prepayment;
    int32_t occurrence = 0;  // of a recurring option, from 1
    bool skippable = false;
};

struct Prepayment {
    YearMonth date;          // made right after the payment of this month
    int64_t amountYen = 0;   // 1 .. 1,000,000,000
    PrepaymentMode mode = PrepaymentMode::Shorten;
    PrepaymentSource source{};
};

// The same prepayment after the payment of `from` and again every
// everyMonths months after it, up to and including `to` where a step lands
// on it.
struct RecurringPrepayment {
    int32_t everyMonths = 12;  // 1 .. 600
    YearMonth from;
    YearMonth to;
    int64_t amountYen = 0;
    PrepaymentMode mode = PrepaymentMode::Shorten;
    InputField field = InputField::RecurringPrepayment;  // the option its errors name
};

struct RateChange {
    YearMonth date;          // the first row charged the new rate
    double annualRate = 0.0; // a fraction, read as the method's rate field
    // The rate in percent as its reader keeps it, for a later shift to add
    // to; PlanOptionsFromTexts sets it.
    ExactDecimal percent{};
    // A step of a rising staircase: taken at the first payment on or after
    // its date, and dropped when the plan has ended before it.
    bool fromNextPayment = false;
};

// From the payment of the date on, the rate charged before it plus so many
// points (a negative shift lowers it).
struct RateShift {
    YearMonth date;
    ExactDecimal points;
};

// When the equal-payment instalment follows a new rate: at once, or every
// five years within 125 % of the old instalment.
enum class Review { Each, FiveYear };

// What borrowing costs beside the interest, paid at borrowing (事務手数料):
// a sum, a share of the amount, or both.
struct Fees {
    uint64_t yen = 0;
    uint32_t millionths = 0;  // of the amount: 2.2 % is 22,000
};

// How equal-principal interest is charged: by the days of each month, as
// the calculators charge it (日割り), or a twelfth of the yearly interest a
// month, as banks publish their schedules (月割り) and as the equal-payment
// method always charges it.
enum class InterestBasis { Days, Twelfths };

struct PlanOptions {
    int32_t bonusYen = 0;                  // the part repaid in bonus months
    std::vector<int32_t> bonusMonths{6, 12};
    std::vector<Prepayment> prepayments;
    std::vector<RecurringPrepayment> recurringPrepayments;
    std::vector<RateChange> rateChanges;
    std::vector<RateShift> rateShifts;
    Review review = Review::Each;
    InterestBasis interest = InterestBasis::Days;  // equal principal only
    std::optional<Fees> fees;  // none given: no fee lines in the summary
    std::optional<TaxCreditTerms> taxCredit;  // none given: no credit
};

// Whether the options make a plan rather than the calculators' schedule: a
// bonus part above 0, a prepayment, a rate change or shift, or interest by
// twelfths. The review, the bonus months, the fees and the tax credit change
// no row by themselves. A plan is listed in the plan listing, the calculators' schedule in their
// own; a yearly schedule takes no plan.
bool MakesPlan(const PlanOptions& options);

// A prepayment's row as typed: its date (YYYY.M or YYYY-MM), its amount in
// 10,000 yen and its mode, "shorten" or "reduce"; none is shorten.
struct PrepaymentTexts {
    std::string_view date;
    std::string_view amount;
    std::optional<std::string_view> mode;
};

// A recurring prepayment's row as typed: the months between its
// occurrences, its first and last months, and its amount and mode as a
// prepayment's.
struct RecurringPrepaymentTexts {
    std::string_view every;
    std::string_view from;
    std::string_view to;
    std::string_view amount;
    std::optional<std::string_view> mode;
};

// A rate change's row as typed: its date and its rate in percent.
struct RateChangeTexts {
    std::string_view date;
    std::string_view rate;
};

// A rate shift's row as typed: its date and its points, signed ("+1",
// "-0.25"), added to the rate in force.
struct RateShiftTexts {
    std::string_view date;
    std::string_view points;
};

// The texts of a plan's options, as a user types them. Amounts are read
// like the amount field and rates like the method's rate field, so that a
// text means the same wherever it is typed.
struct PlanTexts {
    std::string_view bonus;        // AMOUNT in 10,000 yen; empty for none
    std::string_view bonusMonths;  // "M1,M2" or "M"; empty for 6 and 12
    std::vector<PrepaymentTexts> prepayments;
    std::vector<RecurringPrepaymentTexts> recurringPrepayments;
    std::vector<RateChangeTexts> rateChanges;
    std::vector<RateShiftTexts> rateShifts;
    Review review = Review::Each;
    InterestBasis interest = InterestBasis::Days;
    std::string_view fee;      // yen, digits only; empty for none
    std::string_view feeRate;  // percent of the amount, at most four decimals; empty for none
    TaxCreditTexts taxCredit;
};

// The options, or every text that cannot be read, in the order bonus, bonus
// months, prepayments, rate changes, fee, fee rate and the tax credit's
// (TaxCreditTermsFromTexts): each with the text at fault and, for a row,
// its occurrence and the part of it.
std::variant<PlanOptions, std::vector<InputError>> PlanOptionsFromTexts(RepaymentMethod method,
                                                                        const PlanTexts& texts);

// What no schedule of the method and period takes, whatever the terms: a
// yearly schedule makes no plan, only equal-payment instalments are
// reviewed, and equal-payment interest is always charged by twelfths.
std::optional<InputError> MethodOptionsError(RepaymentMethod method, PeriodMode period,
                                             const PlanOptions& options);

// The occurrence a prepayment's errors name, given its position among the
// plan's prepayments.
inline int32_t OccurrenceOf(const Prepayment& prepayment, std::size_t position)
{
    return prepayment.source.field == InputField::Prepayment ? static_cast<int32_t>(position + 1)
                                                             : prepayment.source.occurrence;
}

// Bit m set for each bonus month m, or 0 when the months are not one month
// or two months six apart.
uint32_t BonusMonthBits(const std::vector<int32_t>& months);

// The rows of the loan's months that fall in a bonus month.
int32_t BonusRowCount(const LoanTerms& terms, uint32_t bonusMonths);

// The positions of the events in date order, those of one date in the
// order given.
template <class Event>
std::vector<std::size_t> DateOrder(const std::vector<Event>& events)
{
    std::vector<std::size_t> order(events.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return events[a].date < events[b].date;
    });
    return order;
}

// What makes the options impossible before any row is computed: the
// method's own limits, the bonus part, and each rate change and prepayment
// on its own and against the others.
std::optional<InputError> PlanOptionsError(RepaymentMethod method, const LoanTerms& terms,
                                           const PlanOptions& options);
