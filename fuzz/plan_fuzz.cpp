// Repayment plans of either method from arbitrary options, checked against
// what must hold for every plan. Input (little-endian, missing bytes are 0):
//   byte 0       bit 0 equal principal, bit 1 five-year review, bit 2 one
//                bonus month a year, bit 3 bonus months taken raw, bit 4 the
//                rate taken raw, bit 5 interest by twelfths
//   bytes 1-9    amount 1 + a % 1,000,000,000 yen (4 bytes), start year
//                1 + y % 9999 (2), start month 1 + m % 12 (1), payments
//                1 + n % 1000 (2)
//   bytes 10-17  the rate: a double's bits when raw, else 1 to 2000 basis
//                points
//   bytes 18-19  the bonus part in thousandths of the amount, 0 to 639
//   bytes 20-21  bonus months: raw, two signed bytes (0 leaves one out);
//                else 1 + b % 12 and, twice a year, the month six apart
//   byte 22      bits 0-1 prepayments, bits 2-3 rate changes (0 to 3 each),
//                bit 4 fees, bit 5 the mortgage tax credit, bit 6 a
//                recurring prepayment
//   then each prepayment: its month counted from the first row, from 4
//   before it to 4 after the last (2 bytes), its amount (4: up to the
//   amount, or raw with mode bit 1), its mode (1: bit 0 reduce); then each
//   rate change: its month (2) and 0 to 3000 basis points (2); then the
//   fees: yen (4) and millionths of the amount (4), both raw; then the
//   credit: the move-in year 2020 + y % 8 (1), its choices (1: bit 0
//   existing, bits 1-2 the standard, bit 3 young family, bit 4 permit, bit 5
//   a price, bit 6 the taxes), the three shares 0 to 10,100 hundredths of a
//   percent (2 each), the price in yen (4), the income tax and the taxable
//   income in yen (4 each); then the recurring prepayment: its first month
//   as a prepayment's (2), its interval (1: 0 to 255 months), the months
//   from its first to its last (2: up to the payments and 8 more, or raw
//   signed with mode bit 2), its amount and mode as a prepayment's (5).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "calc/engine/loan_terms.h"
#include "calc/engine/plan.h"
#include "calc/engine/schedule.h"
#include "calc/engine/together.h"
#include "calc/report/messages.h"
#include "fuzz/input.h"
#include "fuzz/require.h"

namespace {

// A yearly rate is held as a fraction, so 150 basis points become 0.015.
constexpr double kBasisPoint = 0.0001;

// Maps any value into 1 to highest by remainder: with highest 12, 11 gives 12 and 12 gives 1
// again. A missing field reads as 0 and so becomes 1. highest must be neither 0 nor above the
// range of int32_t.
int32_t Folded(uint64_t value, uint32_t highest)
{
    return static_cast<int32_t>(1 + value % highest);
}

// The month offset months after the loan's first month.
YearMonth MonthFrom(const LoanTerms& terms, int32_t offset)
{
    // Counted from January of the start year, so it is negative when the offset reaches back
    // before that January.
    const int32_t months = terms.startMonth - 1 + offset;
    // Division rounded down, as C++ rounds toward zero and would leave a month below 1. A January
    // start with offset -4 gives months -4, years -(15 / 12) = -1 and month -4 + 12 + 1 = 9,
    // September of the year before.
    const int32_t years = months >= 0 ? months / 12 : -((11 - months) / 12);
    return {terms.startYear + years, months - 12 * years + 1};
}

// The first month gives 0, one less than the row's period. A start in November and a row in the
// next February give 12 + 2 - 11 = 3.
int32_t MonthsSinceStart(const LoanTerms& terms, const ScheduleRow& row)
{
    return (row.year - terms.startYear) * 12 + row.month - terms.startMonth;
}

// A month listed twice changes nothing here, and a raw month outside 1 to 12 matches no row, as
// CheckPlan requires the row's month to be in that range first.
bool IsBonusMonth(const PlanOptions& options, int32_t month)
{
    for (const int32_t bonusMonth : options.bonusMonths) {
        if (bonusMonth == month) {
            return true;
        }
    }
    return false;
}

// The calls to Take must keep the order of the input format, since each moves the shared position
// on. The result is folded into ranges but not validated; ComputePlan judges it.
LoanTerms ReadTerms(Input& input, uint8_t flags)
{
    LoanTerms terms;
    terms.amountYen = Folded(input.Take(4), 1'000'000'000);
    terms.startYear = Folded(input.Take(2), 9999);
    terms.startMonth = Folded(input.Take(1), 12);
    terms.paymentCount = Folded(input.Take(2), 1000);
    // Eight bytes are consumed whichever way the rate is read, so the fields after it stay at the
    // same offsets.
    const uint64_t rateBits = input.Take(8);
    if ((flags & 16) != 0) {
        // The bits are copied unchanged, so the rate can be negative, infinite, NaN or a tiny
        // subnormal number.
        std::memcpy(&terms.annualRate, &rateBits, sizeof terms.annualRate);
    } else {
        // Folding starts at 1, so this branch gives 0.0001 to 0.2 and never a zero rate.
        terms.annualRate = Folded(rateBits, 2000) * kBasisPoint;
    }
    return terms;
}

// Needs the terms already read: amounts are folded by the loan amount and months by the number of
// payments. The optional parts are consumed just when their bit is set, so their order here is the
// input's order.
PlanOptions ReadOptions(Input& input, uint8_t flags, const LoanTerms& terms)
{
    PlanOptions options;
    options.review = (flags & 2) != 0 ? Review::FiveYear : Review::Each;
    options.interest = (flags & 32) != 0 ? InterestBasis::Twelfths : InterestBasis::Days;
    // The product is formed in 64 bits, as 1,000,000,000 times 639 does not fit in 32. The
    // division truncates: an amount of 1,000 yen with 639 thousandths gives 639 yen, while 1 yen
    // gives 0 and so no bonus part.
    options.bonusYen = static_cast<int32_t>(int64_t{terms.amountYen} *
                                            static_cast<int64_t>(input.Take(2) % 640) / 1000);
    // Both bytes are consumed in either mode, and read as signed so that raw months can be
    // negative.
    const auto first = static_cast<int8_t>(input.Take(1));
    const auto second = static_cast<int8_t>(input.Take(1));
    if ((flags & 8) != 0) {
        // Emptied first so that nothing but the months read is in the list. Two zero bytes leave
        // it empty, and two equal bytes put the same month in twice.
        options.bonusMonths.clear();
        for (const int8_t month : {first, second}) {
            if (month != 0) {
                options.bonusMonths.push_back(month);
            }
        }
    } else {
        // The cast back to unsigned keeps the remainder from being negative: a byte of 255 is -1
        // in first, and gives 255 % 12 + 1 = 4 where -1 % 12 + 1 would give 0.
        const int32_t month = 1 + static_cast<uint8_t>(first) % 12;
        options.bonusMonths = {month};
        if ((flags & 4) == 0) {
            // Stays within 1 to 12 by going back from the second half of the year and forward from
            // the first: 12 pairs with 6, and 6 with 12.
            options.bonusMonths.push_back(month > 6 ? month - 6 : month + 6);
        }
    }

    const auto counts = static_cast<uint8_t>(input.Take(1));
    // Spreads the months a little past both ends of the schedule. With 12 payments the remainder
    // is 0 to 19 and the offset -4 to 15, while the payments' own months are 0 to 11.
    const auto monthNear = [&](uint64_t value) {
        return MonthFrom(terms, static_cast<int32_t>(value % (terms.paymentCount + 8)) - 4);
    };
    for (int i = 0; i < (counts & 3); ++i) {
        Prepayment prepayment;
        prepayment.date = monthNear(input.Take(2));
        // The amount comes before the mode in the input, but the mode decides how it is read, so
        // both are taken before either is used. Raw, it can be 0 or far above the loan amount;
        // folded, it is 1 yen up to the loan amount.
        const uint64_t amount = input.Take(4);
        const auto mode = static_cast<uint8_t>(input.Take(1));
        prepayment.amountYen = (mode & 2) != 0 ? static_cast<int64_t>(amount)
                                               : 1 + static_cast<int64_t>(amount % terms.amountYen);
        prepayment.mode = (mode & 1) != 0 ? PrepaymentMode::Reduce : PrepaymentMode::Shorten;
        options.prepayments.push_back(prepayment);
    }
    // The shift binds tighter than the mask, so this is bits 2 and 3: a count byte of 13 (binary
    // 1101) gives one prepayment and three rate changes.
    for (int i = 0; i < (counts >> 2 & 3); ++i) {
        RateChange change;
        change.date = monthNear(input.Take(2));
        // Unlike the folded starting rate, a changed rate can be exactly 0; the highest is 0.3.
        change.annualRate = static_cast<double>(input.Take(2) % 3001) * kBasisPoint;
        options.rateChanges.push_back(change);
    }
    if ((counts & 16) != 0) {
        const uint64_t yen = input.Take(4);
        // Neither part is folded, so the fees can exceed the loan amount and reach the error that
        // CheckError ties to fees.
        options.fees = Fees{yen, static_cast<uint32_t>(input.Take(4))};
    }
    if ((counts & 32) != 0) {
        TaxCreditTerms credit;
        credit.moveInYear = 2020 + static_cast<int32_t>(input.Take(1) % 8);
        const auto choices = static_cast<uint8_t>(input.Take(1));
        credit.home = (choices & 1) != 0 ? HomeKind::Existing : HomeKind::New;
        credit.standard = static_cast<HomeStandard>(choices >> 1 & 3);
        credit.youngFamily = (choices & 8) != 0;
        credit.permitBy2023 = (choices & 16) != 0;
        // Read in this order, two bytes each. A whole share is 10,000, so the range runs past 100
        // percent on purpose of the input format and includes 0.
        for (int32_t* share : {&credit.debtShare, &credit.ownershipShare, &credit.residentialShare}) {
            *share = static_cast<int32_t>(input.Take(2) % 10'101);
        }
        // Taken even when the choice bit leaves the price out, so that the taxes after it are read
        // from the same place.
        const auto price = static_cast<int64_t>(input.Take(4));
        if ((choices & 32) != 0) {
            credit.priceYen = price;
        }
        // Both figures are consumed before the bit is looked at, which keeps the recurring
        // prepayment's fields in place.
        const auto incomeTax = static_cast<int64_t>(input.Take(4));
        const auto taxableIncome = static_cast<int64_t>(input.Take(4));
        if ((choices & 64) != 0) {
            credit.taxes = Taxes{incomeTax, taxableIncome};
        }
        options.taxCredit = credit;
    }
    if ((counts & 64) != 0) {
        RecurringPrepayment recurring;
        // The same range as monthNear, kept as an offset because the last month is counted from
        // it.
        const int32_t first = static_cast<int32_t>(input.Take(2) % (terms.paymentCount + 8)) - 4;
        recurring.from = MonthFrom(terms, first);
        recurring.everyMonths = static_cast<int32_t>(input.Take(1));
        const uint64_t span = input.Take(2);
        const uint64_t amount = input.Take(4);
        const auto mode = static_cast<uint8_t>(input.Take(1));
        // A raw span is signed, so the last month can fall before the first. A folded one is 0 to
        // the payments plus 7; 0 makes both months the same.
        recurring.to = MonthFrom(terms, first + ((mode & 4) != 0
                                                     ? static_cast<int16_t>(span)
                                                     : static_cast<int32_t>(span % (terms.paymentCount + 8))));
        recurring.amountYen = (mode & 2) != 0 ? static_cast<int64_t>(amount)
                                              : 1 + static_cast<int64_t>(amount % terms.amountYen);
        recurring.mode = (mode & 1) != 0 ? PrepaymentMode::Reduce : PrepaymentMode::Shorten;
        options.recurringPrepayments.push_back(recurring);
    }
    return options;
}

// An error names a field and, for a repeatable option, one that was given,
// with that option's date; each front end can word it.
void CheckError(const InputError& error, const LoanTerms& terms, const PlanOptions& options)
{
    // The comparison works both ways: invalid terms must be reported as a term even if an option
    // is wrong too, and an error on an option implies that the terms are valid.
    Require(IsLoanTerm(error.field) == !ValidateTerms(terms),
            "the terms are named exactly when they are invalid");
    // Serves both lists whose entries have a date. Occurrences count from 1, so the bounds are
    // required before the index is formed by subtracting 1.
    const auto dateOf = [&](const auto& events) {
        Require(error.occurrence >= 1 && static_cast<std::size_t>(error.occurrence) <= events.size(),
                "the occurrence is one of the options given");
        Require(error.date == events[static_cast<std::size_t>(error.occurrence) - 1].date,
                "the date is the occurrence's");
    };
    if (error.field == InputField::Prepayment) {
        dateOf(options.prepayments);
    } else if (error.field == InputField::RecurringPrepayment) {
        Require(error.occurrence == 1 && options.recurringPrepayments.size() == 1,
                "the occurrence is the recurring prepayment given");
        const RecurringPrepayment& recurring = options.recurringPrepayments[0];
        // A missing date becomes -1, which fails both conditions below.
        const int64_t since = error.date ? MonthsBetween(recurring.from, *error.date) : -1;
        // The first month is accepted before the interval is used, so an interval of 0 is not
        // divided by there. Later dates must be no later than the last month and a whole number of
        // intervals on: with an interval of 3, month 6 passes and month 7 does not.
        Require(since == 0 || (since > 0 && !(recurring.to < *error.date) &&
                               since % recurring.everyMonths == 0),
                "the date is one of the recurring prepayment's");
    } else if (error.field == InputField::RateChange) {
        dateOf(options.rateChanges);
    } else {
        Require(error.occurrence == 0 && !error.date, "only a repeatable option has an occurrence");
    }
    if (error.reason == InputReason::FeesAboveAmount) {
        Require(options.fees.has_value(), "only fees given can be above the amount");
    }
    // Depends on the order of the enumerators: the credit's fields must stay together between
    // these two.
    if (error.field >= InputField::MoveInYear && error.field <= InputField::TaxableIncome) {
        Require(options.taxCredit.has_value(), "only a credit given has the credit's errors");
    }
    Require(!PlanMessage(error, "--option").empty() && !PageMessage(error).empty(),
            "every error is worded");
}

// Steps the schedule until it is done, with no options involved. It gives the rows that a plan
// must equal when its options make no plan, and is called for terms ComputePlan has accepted.
std::vector<ScheduleRow> CalculatorRows(RepaymentMethod method, const LoanTerms& terms)
{
    std::vector<ScheduleRow> rows;
    for (Schedule schedule(method, terms); !schedule.Done();) {
        rows.push_back(schedule.Next());
    }
    return rows;
}

// Leaves out the period, year, month and note, so that CheckShortening can compare rows that lie
// some months apart. SameRows adds the date and period.
bool SameFigures(const ScheduleRow& a, const ScheduleRow& b)
{
    return a.kind == b.kind && a.payment == b.payment && a.principal == b.principal &&
           a.listedPrincipal == b.listedPrincipal && a.interest == b.interest &&
           a.unpaidInterest == b.unpaidInterest && a.balance == b.balance && a.sound == b.sound;
}

// The sizes are compared first because the loop indexes both lists by the first one's size. Notes
// are not compared.
bool SameRows(const std::vector<ScheduleRow>& a, const std::vector<ScheduleRow>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].period != b[i].period || a[i].year != b[i].year || a[i].month != b[i].month ||
            !SameFigures(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

// What holds for the rows and the summary of every plan.
void CheckPlan(const Plan& plan)
{
    const LoanTerms& terms = plan.terms;
    const PlanOptions& options = plan.options;
    Require(!plan.rows.empty(), "a plan has rows");
    // The sums are rebuilt from the rows in 64 bits, since hundreds of 32-bit figures can add up
    // to more than 32 bits hold, and are then held against the summary.
    int64_t payments = 0;
    int64_t interest = 0;
    int64_t principal = 0;
    int64_t prepaid = 0;
    int32_t count = 0;
    bool sound = true;
    const ScheduleRow* previous = nullptr;
    for (const ScheduleRow& row : plan.rows) {
        payments += row.payment;
        interest += row.interest;
        principal += row.principal;
        // One unsound row turns this off for the whole plan, and with it the checks on the repaid
        // totals.
        sound = sound && row.sound;
        Require(!row.sound || int64_t{row.payment} == int64_t{row.principal} + row.interest,
                "a sound row pays what it repays and its interest");
        Require(row.period == MonthsSinceStart(terms, row) + 1, "a row's period is its month");
        Require(row.month >= 1 && row.month <= 12, "a row's month is a month");
        if (row.kind == RowKind::Prepayment) {
            // The previous row may itself be a prepayment, so several can share a month, but a
            // plan cannot begin with one. CheckShortening relies on that when it looks at the row
            // before.
            Require(previous != nullptr && row.period == previous->period,
                    "a prepayment follows a payment of its month");
            Require(row.sound || plan.summary.overflowed,
                    "a prepayment is sound unless a figure left 32 bits");
            prepaid += row.payment;
        } else {
            ++count;
            // Strictly later than any row before it, prepayments included, so a month's payment
            // comes ahead of its prepayments.
            Require(previous == nullptr || row.period > previous->period,
                    "one payment row a month at most, in date order");
            // Tested in both directions: a bonus month without a bonus row fails just as a bonus
            // row in another month does. Without a bonus part no row may be a bonus row.
            Require((row.kind == RowKind::Bonus) ==
                        (options.bonusYen > 0 && IsBonusMonth(options, row.month)),
                    "the rows of bonus months are bonus rows");
        }
        previous = &row;
    }
    Require(plan.summary.totalPayment == payments, "the total is the sum of the payments");
    Require(plan.summary.totalInterest == interest, "the interest is the sum of its column");
    Require(plan.summary.paymentCount == count, "the payments are the rows but prepayments");
    Require(count <= terms.paymentCount, "a plan has no more payments than its terms");
    // previous is not null here, because the rows were required not to be empty.
    Require(plan.summary.lastDate == (YearMonth{previous->year, previous->month}),
            "the last date is the last row's");
    Require(previous->balance == 0 && previous->unpaidInterest == 0,
            "the last row settles everything");
    if (sound) {
        Require(payments == terms.amountYen + interest,
                "a sound plan repays the amount and the interest");
        // The principal includes what the prepayment rows repay, so the sum is the whole loan even
        // when it ends early.
        Require(principal == terms.amountYen, "a sound plan's principal adds up to the amount");
    }
    Require(!sound || !plan.summary.overflowed, "a figure beyond 32 bits makes its row unsound");
    Require(plan.summary.prepaid || plan.summary.overflowedWithoutPrepayments ==
                                        plan.summary.overflowed,
            "without prepayments the plan is the plan without prepayments");
    // The options in the plan list a recurring prepayment's occurrences one by one, so these are
    // counted here too. If prepayments of 500,000 yen were asked for and their rows pay 300,000,
    // the unused amount is 200,000.
    int64_t amounts = 0;
    for (const Prepayment& prepayment : options.prepayments) {
        amounts += prepayment.amountYen;
    }
    Require(plan.summary.unusedPrepayment == amounts - prepaid &&
                plan.summary.unusedPrepayment >= 0,
            "the unused amount is what the prepayment rows did not pay");
}

// Equal principal by twelfths: every payment's interest is a twelfth of the
// yearly interest on the balance before it, at the rate in force (without a
// bonus part, whose rows add the bonus part's interest).
void CheckInterestByTwelfths(const Plan& plan)
{
    if (plan.method != RepaymentMethod::EqualPrincipal ||
        plan.options.interest != InterestBasis::Twelfths || plan.options.bonusYen > 0) {
        return;
    }
    int32_t balance = plan.terms.amountYen;
    double rate = plan.terms.annualRate;
    for (const ScheduleRow& row : plan.rows) {
        if (row.kind != RowKind::Prepayment) {
            // The new rate is taken before the check, as it already applies to the row that
            // carries the note. It then stays in force until another row changes it.
            rate = row.note.rateChanged ? row.note.annualRate : rate;
            // The grouping matters: multiplying in another order can round the last bit
            // differently and move the truncated result by a yen. A balance of 1,000,000 at 0.01
            // gives 833.33, so 833.
            Require(row.interest == TruncateToYen((balance * rate) * kOneTwelfth).value,
                    "a month's interest is a twelfth of the year's");
        }
        // Prepayment rows count here as well, so the next month's interest starts from the lowered
        // balance.
        balance = row.balance;
    }
}

// For plans derived from an accepted one, which must be accepted too. Takes the result by value so
// that the plan can be moved out of it.
Plan Valid(std::variant<Plan, InputError> result, const char* what)
{
    Require(std::holds_alternative<Plan>(result), what);
    return std::get<Plan>(std::move(result));
}

// After a shortening prepayment of j rows the rows keep the figures the
// plan without it had j rows later (equal principal: only the balance, as
// its interest counts the days of each month).
void CheckShortening(const Plan& plan, const Plan& unshortened)
{
    // The index of the prepayment row. It is at least 1, since CheckPlan has required a payment
    // row before it, which makes at - 1 below a valid index.
    const auto at = static_cast<std::size_t>(
        std::find_if(plan.rows.begin(), plan.rows.end(),
                     [](const ScheduleRow& row) { return row.kind == RowKind::Prepayment; }) -
        plan.rows.begin());
    const auto j = static_cast<std::size_t>(plan.rows[at].note.shortenedBy);
    Require(j > 0, "a shortening prepayment saves payments");
    // The shortened plan has one extra row, the prepayment, and j fewer payments: 120 rows
    // shortened by 5 become 116.
    Require(plan.rows.size() + j == unshortened.rows.size() + 1, "it saves j payments");
    // Row at - 1 is the same month's payment in both plans. With the prepayment at index 10 and j
    // = 5, its balance must equal that of row 14 in the other plan.
    Require(plan.rows[at].balance == unshortened.rows[at - 1 + j].balance,
            "the balance drops to that j rows later");
    if (plan.method == RepaymentMethod::EqualPayment) {
        for (std::size_t i = at + 1; i < plan.rows.size(); ++i) {
            // The 1 taken off skips the prepayment row, which the other plan lacks: with at = 10
            // and j = 5, row 11 is compared with row 15.
            const ScheduleRow& later = unshortened.rows[i - 1 + j];
            Require(SameFigures(plan.rows[i], later) &&
                        plan.rows[i].period + static_cast<int32_t>(j) == later.period,
                    "the later rows are those j rows later, j months earlier");
        }
    }
}

// Computes neighbouring plans from the same terms and compares them. Without prepayments the one
// comparison is between the two review rules; with them, the plan is held against the one that has
// none.
void CheckAgainstOtherPlans(const Plan& plan)
{
    const PlanOptions& options = plan.options;
    const RepaymentMethod method = plan.method;
    if (options.prepayments.empty()) {
        if (options.review == Review::FiveYear && options.rateChanges.empty()) {
            PlanOptions each = options;
            each.review = Review::Each;
            const Plan reviewedEachTime = Valid(ComputePlan(method, plan.terms, each),
                                                "the plan reviewed each time is valid");
            Require(SameRows(plan.rows, reviewedEachTime.rows),
                    "without a rate change the five-year rule changes nothing");
        }
        return;
    }

    PlanOptions withoutPrepayments = options;
    // Clearing this list is enough, because recurring prepayments are already written out into it
    // in the plan's options.
    withoutPrepayments.prepayments.clear();
    const Plan unprepaid = Valid(ComputePlan(method, plan.terms, withoutPrepayments),
                                 "the plan without its prepayments is valid");
    Require(plan.summary.overflowedWithoutPrepayments == unprepaid.summary.overflowed,
            "the plan without prepayments is known to overflow as it does");
    if (plan.summary.overflowed || unprepaid.summary.overflowed) {
        Require(!plan.summary.interestSaved, "no interest saved from a figure beyond 32 bits");
    } else {
        Require(plan.summary.interestSaved ==
                    unprepaid.summary.totalInterest - plan.summary.totalInterest,
                "the interest saved is against the plan without prepayments");
    }

    // Judged by what the rows record, not by the mode asked for, so a shortening prepayment too
    // small to save a payment counts as well.
    bool reducedOnly = true;
    for (const ScheduleRow& row : plan.rows) {
        reducedOnly = reducedOnly && row.note.shortenedBy == 0;
    }
    if (reducedOnly) {
        Require(plan.summary.paymentCount == unprepaid.summary.paymentCount &&
                    plan.summary.lastDate == unprepaid.summary.lastDate,
                "reducing prepayments keep the rows");
    }

    const Prepayment& prepayment = options.prepayments[0];
    // True if no rate change is dated after the prepayment, and under the five-year review only if
    // there is no rate change at all. A change keeps its calendar date while the shortened rows
    // move up by j months, so the two plans would no longer line up.
    bool noLaterRateChange = options.review == Review::Each || options.rateChanges.empty();
    for (const RateChange& change : options.rateChanges) {
        noLaterRateChange = noLaterRateChange && !(prepayment.date < change.date);
    }
    const bool repaidInFull =
        std::any_of(plan.rows.begin(), plan.rows.end(), [](const ScheduleRow& row) {
            return row.kind == RowKind::Prepayment && row.balance == 0;
        });
    // The row-by-row comparison needs a single shift of the whole remainder: one shortening
    // prepayment, rows left after it, and no bonus part, since bonus months stay fixed in the
    // calendar while the rows move.
    if (options.prepayments.size() == 1 && prepayment.mode == PrepaymentMode::Shorten &&
        options.bonusYen == 0 && noLaterRateChange && !repaidInFull) {
        CheckShortening(plan, unprepaid);
    }
}

// A recurring prepayment is the prepayments it made given one by one; the
// rest of its occurrences are counted.
void CheckWrittenOut(const Plan& plan, const PlanOptions& given)
{
    const RecurringPrepayment& recurring = given.recurringPrepayments[0];
    // Both ends count. January to November every 5 months is 10 / 5 + 1 = 3 occurrences: January,
    // June and November. The interval must not be 0, so this is for accepted options.
    const int64_t occurrences = MonthsBetween(recurring.from, recurring.to) / recurring.everyMonths + 1;
    Require(static_cast<int64_t>(plan.options.prepayments.size()) + plan.summary.skippedPrepayments ==
                static_cast<int64_t>(given.prepayments.size()) + occurrences,
            "every occurrence is made or counted");
    Require(plan.options.recurringPrepayments.empty(), "the plan's options are written out");
    // Uses the plan's own options, which hold the occurrences made but not those skipped, so the
    // new plan must give the same rows.
    const Plan oneByOne = Valid(ComputePlan(plan.method, plan.terms, plan.options),
                                "the prepayments made, given one by one, are a valid plan");
    Require(SameRows(plan.rows, oneByOne.rows) &&
                plan.summary.interestSaved == oneByOne.summary.interestSaved &&
                plan.summary.unusedPrepayment == oneByOne.summary.unusedPrepayment,
            "a recurring prepayment is the prepayments it made, one by one");
}

// The credit changes no row; each year's figures follow from its year-end
// balance; the taxes take no more than the credit and their limits.
void CheckTaxCredit(const Plan& plan)
{
    Require(plan.taxCredit.has_value(), "a credit given is computed");
    const TaxCredit& credit = *plan.taxCredit;
    PlanOptions withoutCredit = plan.options;
    withoutCredit.taxCredit.reset();
    // std::get throws if dropping the credit made the options invalid, which would end the run as
    // a failure.
    const Plan plain = std::get<Plan>(ComputePlan(plan.method, plan.terms, withoutCredit));
    Require(SameRows(plan.rows, plain.rows), "the credit changes no row");
    Require(credit.years.size() <= static_cast<std::size_t>(credit.rule.years),
            "no more years than the rule's");
    int64_t total = 0;
    int64_t taken = 0;
    for (std::size_t i = 0; i < credit.years.size(); ++i) {
        const TaxCreditYear& year = credit.years[i];
        Require(year.year == credit.terms.moveInYear + static_cast<int32_t>(i),
                "the years follow each other from the move-in year");
        // Each matching row overwrites the last, so the year's final row decides, a December
        // prepayment included. A year without rows leaves 0, which the check below rejects.
        int32_t balance = 0;
        for (const ScheduleRow& row : plan.rows) {
            balance = row.year == year.year ? row.balance : balance;
        }
        Require(year.yearEndBalance == balance && balance > 0,
                "a year's balance is its last row's, while one remains");
        Require(year.base >= 0 && year.base <= credit.capYen && year.base <= balance,
                "the base is at most the cap and the balance");
        // Works in whole yen to avoid floating-point rounding. A base of 12,345,678 gives 123 *
        // 700 = 86,100, and the remaining 45,678 * 7 / 100,000 = 3 hundreds, so 86,400 in all.
        Require(year.credit == year.base / 100'000 * 700 + year.base % 100'000 * 7 / 100'000 * 100,
                "the credit is 0.7 % of the base truncated to 100 yen");
        if (credit.terms.taxes) {
            Require(year.fromIncomeTax >= 0 && year.fromResidentTax >= 0 &&
                        year.fromResidentTax <= 97'500 &&
                        year.fromIncomeTax <= credit.terms.taxes->incomeTax &&
                        year.fromIncomeTax + year.fromResidentTax + year.unused == year.credit &&
                        year.unused >= 0,
                    "the taxes take the credit within their limits");
        }
        total += year.credit;
        taken += year.fromIncomeTax + year.fromResidentTax;
    }
    Require(credit.total.credit == total, "the sums are the years'");
    // With the taxes given, just the part they can absorb is deducted; without them the credit
    // counts in full.
    Require(credit.deducted == (credit.terms.taxes ? taken : total), "what is deducted");
    Require(plan.summary.taxCredit == credit.deducted &&
                plan.summary.netCost == plan.summary.totalCost - credit.deducted,
            "the net cost is the total cost less what the credit deducts");
}

// Taken together with a copy of itself (the credit given once, on the
// first), a plan doubles every month's sums, and its borrower's credit
// counts both balances.
void CheckTogetherWithItself(const Plan& plan, const PlanOptions& options)
{
    // Starts from the options as given, not the plan's written-out ones, so ComputeTogether has to
    // handle a recurring prepayment as well.
    PlanOptions copy = options;
    copy.taxCredit.reset();
    const auto result = ComputeTogether({{"a", "", plan.method, plan.terms, options, {}},
                                         {"b", "", plan.method, plan.terms, copy, {}}});
    Require(std::holds_alternative<Together>(result), "a valid plan goes together with itself");
    const Together& together = std::get<Together>(result);
    // Runs through the plan's rows once across all combined rows, so rows must come in the same
    // date order in both lists.
    std::size_t next = 0;
    for (const CombinedRow& row : together.rows) {
        int64_t payment = 0;
        int64_t balance = 0;
        const std::size_t first = next;
        // Gathers the month's payment and its prepayments: payments add up, while the balance is
        // the last one's. With 80,000 and 500,000 yen in one month, each loan pays 580,000 and the
        // combined row 1,160,000.
        for (; next < plan.rows.size() && plan.rows[next].year == row.year &&
               plan.rows[next].month == row.month;
             ++next) {
            payment += plan.rows[next].payment;
            balance = plan.rows[next].balance;
        }
        // next > first rejects a combined row for a month in which the plan has no row.
        Require(next > first && row.payment == 2 * payment && row.loanPayments[0] == payment &&
                    row.loanPayments[1] == payment && row.balance == 2 * balance,
                "a combined row is its month's rows of both loans");
    }
    // Catches rows the walk never reached, such as those of a month left out of the combined list.
    Require(next == plan.rows.size(), "every row is in a combined row");
    Require(together.summary.totalPayment == 2 * plan.summary.totalPayment &&
                together.summary.totalInterest == 2 * plan.summary.totalInterest,
            "the combined totals are both loans'");
    if (options.taxCredit) {
        Require(together.summary.credits.size() == 1, "one borrower has one credit");
        const TaxCredit& credit = together.summary.credits.front().credit;
        const TaxCredit& own = *plan.taxCredit;
        // The equal sizes make it valid to index both lists by the plan's years below.
        Require(credit.years.size() == own.years.size() && credit.end == own.end,
                "the copy's years and end are the plan's");
        for (std::size_t i = 0; i < own.years.size(); ++i) {
            // The balance doubles but the base need not, since the cap holds for the two loans
            // together.
            Require(credit.years[i].yearEndBalance == 2 * own.years[i].yearEndBalance &&
                        credit.years[i].base <= credit.capYen,
                    "a year's balance is both loans'");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const auto flags = static_cast<uint8_t>(input.Take(1));
    const RepaymentMethod method =
        (flags & 1) != 0 ? RepaymentMethod::EqualPrincipal : RepaymentMethod::EqualPayment;
    const LoanTerms terms = ReadTerms(input, flags);
    // Read after the terms, both because the input has them in that order and because the options
    // are scaled by them.
    const PlanOptions options = ReadOptions(input, flags, terms);

    std::variant<Plan, InputError> result = ComputePlan(method, terms, options);
    if (const InputError* error = std::get_if<InputError>(&result)) {
        CheckError(*error, terms, options);
        return 0;
    }
    const Plan plan = std::get<Plan>(std::move(result));
    // Runs before the other checks, which depend on what it establishes, such as a plan having
    // rows and not starting with a prepayment.
    CheckPlan(plan);
    CheckInterestByTwelfths(plan);
    if (options.fees) {
        // The share by long multiplication, apart from the engine's.
        const uint64_t amount = static_cast<uint64_t>(terms.amountYen);
        const uint64_t millionths = options.fees->millionths;
        // Whole multiples and the remainder are multiplied separately; with at most 1,000,000,000
        // yen both products fit in 64 bits. For 30,000,000 yen and 22,000 millionths this is 0 +
        // 660,000. Fractions of a yen are dropped.
        const uint64_t share = amount * (millionths / 1'000'000) +
                               amount * (millionths % 1'000'000) / 1'000'000;
        Require(plan.summary.fees == static_cast<int64_t>(options.fees->yen + share) &&
                    *plan.summary.fees <= terms.amountYen,
                "the fees are the sum and the share, at most the amount");
        Require(plan.summary.totalCost == plan.summary.totalPayment + *plan.summary.fees,
                "the total cost is the total payment plus the fees");
    }
    if (options.taxCredit) {
        CheckTaxCredit(plan);
    }
    if (!MakesPlan(options)) {
        Require(SameRows(plan.rows, CalculatorRows(method, terms)),
                "options that make no plan give the calculators' schedule");
    }
    CheckAgainstOtherPlans(plan);
    // Gets the options as given, while the plan carries them written out.
    CheckTogetherWithItself(plan, options);
    if (!options.recurringPrepayments.empty()) {
        CheckWrittenOut(plan, options);
    }
    return 0;
}
