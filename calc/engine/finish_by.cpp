/*
 * Finds the smallest prepayment, in steps of 10,000 yen, that ends a loan by a wanted month.
 * FinishByFromTexts turns the typed texts into a question, and ComputeLoanPlan either computes the
 * plan directly or hands the question to FinishBy. FinishBy adds a trial amount to a copy of the
 * options, has the plan computed, and narrows the amount by whether that plan ends in time. An
 * error from a trial steers the search too, so the field and reason it carries matter here.
 */
#include "calc/engine/finish_by.h"

#include <optional>

#include "calc/engine/digits.h"

namespace {

InputError Unreadable(InputField field, std::string_view text, InputPart part)
{
    InputError error{field, InputReason::Unreadable, 0, part};
    error.text = text;
    return error;
}

// A last payment dated in the month itself is in time.
bool FinishesBy(const Plan& plan, YearMonth month) { return !(month < plan.summary.lastDate); }

// The errors of a prepayment too small to shorten anything: a smaller
// amount than the search looks for, not a fault of the plan.
bool ShortensNothing(const InputError& error)
{
    // The field is tested as well as the reason, so that the same reason reported for another
    // option is not taken for too small a trial amount.
    return error.field == InputField::PrepayAt &&
           (error.reason == InputReason::NextPrincipalNotCovered ||
            error.reason == InputReason::NextPaymentRepaysNoPrincipal ||
            error.reason == InputReason::OnlyLastPaymentLeft);
}

// The balance after the last row dated at, in whole 10,000 yen rounded up:
// a prepayment of it repays the monthly part in full. None without a row.
std::optional<int64_t> BalanceAt(const Plan& plan, YearMonth at)
{
    std::optional<int64_t> balance;
    for (const ScheduleRow& row : plan.rows) {
        if (YearMonth{row.year, row.month} == at) {
            // Later rows of the same month overwrite earlier ones. A balance of 12,340,001 yen
            // gives 1,235 and one of 12,340,000 gives 1,234.
            balance = (int64_t{row.balance} + 9'999) / 10'000;
        }
    }
    return balance;
}

// The last row that the bonus part pays, which no prepayment moves.
std::optional<YearMonth> BonusPartEnd(const Plan& plan)
{
    std::optional<YearMonth> end;
    for (const ScheduleRow& row : plan.rows) {
        if (row.kind == RowKind::Bonus) {
            end = YearMonth{row.year, row.month};
        }
    }
    return end;
}

}  // namespace

std::variant<FinishByQuestion, InputError> FinishByFromTexts(std::string_view month,
                                                             std::string_view prepayAt)
{
    FinishByQuestion question;
    const std::optional<YearMonth> finish = ReadYearMonth(month);
    if (!finish) {
        return Unreadable(InputField::FinishBy, month, InputPart::Date);
    }
    question.month = *finish;
    const std::size_t colon = prepayAt.find(':');
    // Without a colon the count is npos, so substr takes the whole text as the date.
    const std::optional<YearMonth> at = ReadYearMonth(prepayAt.substr(0, colon));
    if (!at) {
        return Unreadable(InputField::PrepayAt, prepayAt, InputPart::Date);
    }
    question.prepayAt = *at;
    if (colon == std::string_view::npos) {
        return question;
    }
    // ":every:MONTHS:TO"
    std::string_view rest = prepayAt.substr(colon + 1);
    constexpr std::string_view kEvery = "every:";
    if (rest.substr(0, kEvery.size()) != kEvery) {
        return Unreadable(InputField::PrepayAt, prepayAt, InputPart::Whole);
    }
    rest.remove_prefix(kEvery.size());
    const std::size_t next = rest.find(':');
    const std::string_view months = rest.substr(0, next);
    // At most nine digits keep the interval within int32_t for the cast below, and a second colon
    // must exist before the text after it is read as the end month.
    if (next == std::string_view::npos || !IsDigits(months, 9)) {
        return Unreadable(InputField::PrepayAt, prepayAt, InputPart::Interval);
    }
    const std::optional<YearMonth> until = ReadYearMonth(rest.substr(next + 1));
    if (!until) {
        return Unreadable(InputField::PrepayAt, prepayAt, InputPart::End);
    }
    question.everyMonths = static_cast<int32_t>(ReadUnsignedField(months));
    question.until = *until;
    // An interval of 0 is out of range, not "once".
    if (question.everyMonths == 0) {
        // WithFinishingPrepayment takes an everyMonths of 0 as a single prepayment, so
        // "2030.1:every:0:2040.1" would lose its repetition if it got through.
        InputError error = DatedError(InputField::PrepayAt, InputReason::OutOfRange, *at, 0,
                                      InputPart::Interval);
        error.least = 1;
        error.most = 600;
        return error;
    }
    return question;
}

// Works on a copy, so each trial starts from the options as given and amounts never pile up. An
// amount of 150 becomes 1,500,000 yen. Both kinds of entry are marked PrepayAt, the field
// ShortensNothing looks for in an error.
PlanOptions WithFinishingPrepayment(const PlanOptions& options, const FinishByQuestion& question,
                                    int64_t amountTenThousands)
{
    PlanOptions with = options;
    if (amountTenThousands == 0) {
        return with;
    }
    const int64_t yen = amountTenThousands * 10'000;
    if (question.everyMonths > 0) {
        with.recurringPrepayments.push_back({question.everyMonths, question.prepayAt,
                                             question.until, yen, PrepaymentMode::Shorten,
                                             InputField::PrepayAt});
    } else {
        with.prepayments.push_back(
            {question.prepayAt, yen, PrepaymentMode::Shorten, {InputField::PrepayAt, 0, false}});
    }
    return with;
}

// Settles the cases that need no search first, then halves the range between an amount that is too
// small and one taken as large enough. The order of the early checks decides which error is
// returned when several apply.
std::variant<FinishByAnswer, InputError> FinishBy(RepaymentMethod method, const LoanTerms& terms,
                                                  const PlanOptions& options,
                                                  const FinishByQuestion& question,
                                                  PlanComputer compute)
{
    FinishByAnswer answer;
    const auto planWith = [&](int64_t amount) {
        ++answer.plansComputed;
        return compute(method, terms, WithFinishingPrepayment(options, question, amount));
    };
    // The options are checked with the smallest prepayment included, so an error found in the
    // question's own dates is returned even if the loan would end in time without it. With invalid
    // terms this is skipped and the computation below reports them.
    if (!TermsError(terms)) {
        if (auto error = PlanOptionsError(method, terms, WithFinishingPrepayment(options, question, 1))) {
            return std::move(*error);
        }
    }
    // The plan without the extra prepayment serves three ends: it may already be the answer, it
    // gives the balance that bounds the search, and it shows where the bonus part ends.
    auto given = planWith(0);
    if (auto* error = std::get_if<InputError>(&given)) {
        return std::move(*error);
    }
    Plan& plan = std::get<Plan>(given);
    if (FinishesBy(plan, question.month)) {
        answer.plan = std::move(plan);
        answer.plan.finishBy = FinishByAnswered{question, 0};
        return answer;
    }
    // A prepayment in the finishing month itself is allowed; only a later one is refused.
    if (question.month < question.prepayAt) {
        InputError error = DatedError(InputField::FinishBy, InputReason::FinishBeforePrepayment,
                                      question.month, 0);
        error.otherDate = question.prepayAt;
        return error;
    }
    const std::optional<YearMonth> bonusEnd = BonusPartEnd(plan);
    if (bonusEnd && question.month < *bonusEnd) {
        InputError error = DatedError(InputField::FinishBy, InputReason::BonusPartRunsPast,
                                      question.month, 0);
        error.otherDate = *bonusEnd;
        return error;
    }
    // Without a row at the prepayment's month the smallest amount names
    // what is wrong.
    int64_t low = 0;
    // low is an amount known to be too small, as 0 was just tried. With no row to take a balance
    // from, high is 1, the loop does not run, and the amount 1 is computed after it.
    int64_t high = BalanceAt(plan, question.prepayAt).value_or(1);
    // The plan of high, once computed: it finishes by the month, or it is
    // impossible for another option, as a larger amount ends the loan
    // before that option's date.
    std::optional<std::variant<Plan, InputError>> highPlan;
    // With high at 5 and 3 the least that works: 2 fails and becomes low, 3 works and becomes
    // high, and the gap of 1 ends the search at 3. Each round halves the gap, so a balance of
    // 3,000 takes at most 12 plans.
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        auto tried = planWith(middle);
        const auto* error = std::get_if<InputError>(&tried);
        // A trial that ends in an error still has to move one bound: too small a prepayment raises
        // low, while another error lowers high.
        const bool finishes = error != nullptr ? !ShortensNothing(*error)
                                               : FinishesBy(std::get<Plan>(tried), question.month);
        if (finishes) {
            high = middle;
            // Kept together with high, so the winning plan is not computed a second time.
            highPlan = std::move(tried);
        } else {
            low = middle;
        }
    }
    // No trial lowered high, so it is still the starting bound, whose plan has not been computed
    // yet.
    if (!highPlan) {
        highPlan = planWith(high);
    }
    if (auto* error = std::get_if<InputError>(&*highPlan)) {
        return std::move(*error);
    }
    answer.amountTenThousands = high;
    answer.plan = std::get<Plan>(std::move(*highPlan));
    // A plan kept by the loop has passed this test already, so it fails only for the starting
    // bound, the largest amount considered.
    if (!FinishesBy(answer.plan, question.month)) {
        // The prepayment repays the monthly part in full: what is left is
        // the bonus part.
        InputError error = DatedError(InputField::FinishBy, InputReason::BonusPartRunsPast,
                                      question.month, 0);
        error.otherDate = answer.plan.summary.lastDate;
        return error;
    }
    answer.plan.finishBy = FinishByAnswered{question, high};
    return answer;
}

std::variant<Plan, InputError> ComputeLoanPlan(RepaymentMethod method, const LoanTerms& terms,
                                               const PlanOptions& options,
                                               const std::optional<FinishByQuestion>& question,
                                               PlanComputer compute)
{
    if (!question) {
        return compute(method, terms, options);
    }
    auto answer = FinishBy(method, terms, options, *question, compute);
    if (auto* error = std::get_if<InputError>(&answer)) {
        return std::move(*error);
    }
    // Only the plan is handed on. The amount found stays readable in its finishBy, while the count
    // of plans computed is dropped.
    return std::get<FinishByAnswer>(std::move(answer)).plan;
}
