/*
 * Checks that a prepayment repeated at an interval gives the same plan as its occurrences typed
 * one by one. Option texts are split at their colons, read into options and passed to ComputePlan;
 * one helper then expects a plan and another an error, both built on the same path. The
 * comparisons cover the rows, the summary and the prepayments listed in the plan's options.
 * Occurrences that come after the loan's monthly part has ended are counted as skipped, and that
 * count is checked apart from the comparison. Further cases pin down which option and which part
 * of it an error names.
 */
#include "calc/engine/recurring_prepayments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/engine/plan.h"
#include "input_error_fixture.h"
#include "plan_fixtures.h"

namespace {

using F = InputField;
using R = InputReason;

constexpr RepaymentMethod kEqualPayment = RepaymentMethod::EqualPayment;
constexpr RepaymentMethod kEqualPrincipal = RepaymentMethod::EqualPrincipal;

// A plan's option texts as a borrower types them.
struct Texts {
    // The cases fill this struct by position in braces, so the order of its members must stay:
    // bonus, single prepayments, recurring ones, rate changes.
    std::string bonus;
    // A recurring text reads interval:from:to:amount with an optional mode, the interval in
    // months: "6:2030.6:2032.11:50:reduce".
    std::vector<std::string> prepayments, recurring, rateChanges;
};

// Returns the plan or one error, whether the texts could not be read or the plan they describe is
// invalid. Computed and ErrorOf each treat one of the two outcomes as a failure.
std::variant<Plan, InputError> PlanOfTexts(RepaymentMethod method, const LoanTerms& terms,
                                           const Texts& texts)
{
    PlanTexts plan;
    plan.bonus = texts.bonus;
    for (const std::string& word : texts.prepayments) {
        const auto p = Parts(word);
        plan.prepayments.push_back({p[0], PartAt(p, 1).value_or(""), PartAt(p, 2)});
    }
    for (const std::string& word : texts.recurring) {
        const auto p = Parts(word);
        // Missing parts become empty texts, but the mode stays optional, so a text without a mode
        // differs from one ending in a colon, which is refused. Parts are taken by position: in
        // "12:2030.12:100" the 100 lands where the end date belongs.
        plan.recurringPrepayments.push_back({p[0], PartAt(p, 1).value_or(""), PartAt(p, 2).value_or(""),
                                             PartAt(p, 3).value_or(""), PartAt(p, 4)});
    }
    for (const std::string& word : texts.rateChanges) {
        const auto p = Parts(word);
        plan.rateChanges.push_back({p[0], PartAt(p, 1).value_or("")});
    }
    auto options = PlanOptionsFromTexts(method, plan);
    if (auto* errors = std::get_if<std::vector<InputError>>(&options)) {
        // Reading can give several errors, and the first one stands for them. The cases with a
        // part missing therefore expect the error of the earliest bad part.
        return errors->front();
    }
    return ComputePlan(method, terms, std::get<PlanOptions>(options));
}

// For plans expected to be valid. The empty plan returned after an error lets the test run on with
// its failure already recorded.
Plan Computed(RepaymentMethod method, const LoanTerms& terms, const Texts& texts)
{
    auto plan = PlanOfTexts(method, terms, texts);
    if (auto* error = std::get_if<InputError>(&plan)) {
        ADD_FAILURE() << testing::PrintToString(*error);
        return {};
    }
    return std::get<Plan>(std::move(plan));
}

// The reverse of Computed: here a plan that can be computed is the failure.
InputError ErrorOf(RepaymentMethod method, const LoanTerms& terms, const Texts& texts)
{
    auto plan = PlanOfTexts(method, terms, texts);
    if (auto* error = std::get_if<InputError>(&plan)) {
        return *error;
    }
    ADD_FAILURE() << "the plan was computed";
    return {};
}

void ExpectSameRows(const std::vector<ScheduleRow>& rows, const std::vector<ScheduleRow>& expected)
{
    // A failed ASSERT leaves just this helper, so ExpectSamePlan still goes on to compare the
    // summaries.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        const ScheduleRow& a = rows[i];
        const ScheduleRow& b = expected[i];
        EXPECT_EQ(a.period, b.period);
        EXPECT_EQ(a.year, b.year);
        EXPECT_EQ(a.month, b.month);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.payment, b.payment);
        EXPECT_EQ(a.principal, b.principal);
        EXPECT_EQ(a.listedPrincipal, b.listedPrincipal);
        EXPECT_EQ(a.interest, b.interest);
        EXPECT_EQ(a.unpaidInterest, b.unpaidInterest);
        EXPECT_EQ(a.balance, b.balance);
        EXPECT_EQ(a.sound, b.sound);
        EXPECT_EQ(a.note.shortenedBy, b.note.shortenedBy);
        EXPECT_EQ(a.note.newInstalment, b.note.newInstalment);
        EXPECT_EQ(a.note.rateChanged, b.note.rateChanged);
    }
}

// The rows, the summary and the prepayments listed in the options, in the
// same order (as the export lists them), of a plan given recurring
// prepayments and of the plan given the same prepayments one by one.
void ExpectSamePlan(const Plan& recurring, const Plan& oneByOne)
{
    ExpectSameRows(recurring.rows, oneByOne.rows);
    // The count of skipped prepayments is not compared here, because it differs by design when the
    // other plan lists just the occurrences that were made. The tests check it themselves.
    const PlanSummary& a = recurring.summary;
    const PlanSummary& b = oneByOne.summary;
    EXPECT_EQ(a.totalPayment, b.totalPayment);
    EXPECT_EQ(a.totalInterest, b.totalInterest);
    EXPECT_EQ(a.paymentCount, b.paymentCount);
    EXPECT_EQ(a.lastDate, b.lastDate);
    EXPECT_EQ(a.interestSaved, b.interestSaved);
    EXPECT_EQ(a.unusedPrepayment, b.unusedPrepayment);
    // The lists are compared place by place and are not in date order: the single prepayments come
    // first, then the occurrences of each recurring one in turn. The one-by-one texts must be
    // typed in that order.
    const std::vector<Prepayment>& made = recurring.options.prepayments;
    const std::vector<Prepayment>& given = oneByOne.options.prepayments;
    ASSERT_EQ(made.size(), given.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].date, given[i].date);
        EXPECT_EQ(made[i].amountYen, given[i].amountYen);
        EXPECT_EQ(made[i].mode, given[i].mode);
    }
    // The computed plan holds the occurrences as single prepayments in place of the recurring
    // option.
    EXPECT_TRUE(recurring.options.recurringPrepayments.empty());
}

}  // namespace

// Each recurring prepayment against the same prepayments typed one by one,
// after the single ones, in both modes and both methods, with bonus parts
// and rate changes around them.
TEST(RecurringPrepayments, AreThePrepaymentsWrittenOutOneByOne)
{
    // The last payment is in 2059.12. The other loan, with 240 payments from 2025.4, ends in
    // 2045.3.
    const LoanTerms mortgage = Terms(30'000'000, 0.02, 420, 2025, 1);
    const LoanTerms small = Terms(10'000'000, 0.015, 240, 2025, 4);
    // An occurrence on the end date is made, and a step past it is not: every six months from
    // 2030.6 to 2032.11 gives five, the last in 2032.6, as 2032.12 is too late. When both dates
    // are the same there is one occurrence, however long the interval.
    const struct Case {
        const char* name;
        RepaymentMethod method;
        LoanTerms terms;
        Texts recurring;
        Texts oneByOne;
    } cases[] = {
        {"yearly, shortening", kEqualPayment, mortgage,
         {"", {}, {"12:2030.12:2034.12:100"}, {}},
         {"", {"2030.12:100", "2031.12:100", "2032.12:100", "2033.12:100", "2034.12:100"}, {}, {}}},
        {"every six months, reducing, TO between two steps", kEqualPayment, mortgage,
         {"300", {}, {"6:2030.6:2032.11:50:reduce"}, {"2031.1:2.5"}},
         {"300",
          {"2030.6:50:reduce", "2030.12:50:reduce", "2031.6:50:reduce", "2031.12:50:reduce",
           "2032.6:50:reduce"},
          {},
          {"2031.1:2.5"}}},
        {"mixed with single prepayments, one on a step's date", kEqualPayment, small,
         {"", {"2027.4:30", "2028.4:20:reduce"}, {"12:2026.4:2029.4:40", "24:2027.10:2031.10:10:reduce"}, {}},
         {"",
          {"2027.4:30", "2028.4:20:reduce", "2026.4:40", "2027.4:40", "2028.4:40", "2029.4:40",
           "2027.10:10:reduce", "2029.10:10:reduce", "2031.10:10:reduce"},
          {},
          {}}},
        {"equal principal, shortening, with a bonus part", kEqualPrincipal, mortgage,
         {"600", {}, {"12:2026.6:2029.6:120"}, {"2028.1:3"}},
         {"600", {"2026.6:120", "2027.6:120", "2028.6:120", "2029.6:120"}, {}, {"2028.1:3"}}},
        {"equal principal, reducing, every month", kEqualPrincipal, small,
         {"", {}, {"1:2030.1:2030.6:5:reduce"}, {}},
         {"",
          {"2030.1:5:reduce", "2030.2:5:reduce", "2030.3:5:reduce", "2030.4:5:reduce",
           "2030.5:5:reduce", "2030.6:5:reduce"},
          {},
          {}}},
        {"FROM equal to TO: once", kEqualPayment, small,
         {"", {}, {"600:2030.1:2030.1:100"}, {}},
         {"", {"2030.1:100"}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan recurring = Computed(c.method, c.terms, c.recurring);
        ExpectSamePlan(recurring, Computed(c.method, c.terms, c.oneByOne));
        // The monthly part outlasts the occurrences in these cases, so none may be skipped.
        EXPECT_EQ(recurring.summary.skippedPrepayments, 0);
    }
}

// An occurrence after the monthly part has ended is not made and is
// counted; the plan is the one with the occurrences that were made.
TEST(RecurringPrepayments, OccurrencesAfterTheMonthlyPartEndedAreCounted)
{
    const LoanTerms mortgage = Terms(30'000'000, 0.02, 420, 2025, 1);
    const struct Case {
        const char* name;
        Texts recurring;
        Texts made;
        // Occurrences from start to end, less those made. Yearly from 2030.12 to 2045.12 is 16, of
        // which 7 are made, leaving 9; running to 2099.12 it is 70 and leaves 63. Every six months
        // from 2030.6 to 2040.6 is 21, of which 3 are made, leaving 18.
        int32_t skipped;
    } cases[] = {
        // 300万円 a year from 2030.12 repays the rest in 2036.12.
        {"within the terms", {"", {}, {"12:2030.12:2045.12:300"}, {}},
         {"", {"2030.12:300", "2031.12:300", "2032.12:300", "2033.12:300", "2034.12:300",
               "2035.12:300", "2036.12:300"}, {}, {}},
         9},
        {"and far past the terms' last payment (2059.12)", {"", {}, {"12:2030.12:2099.12:300"}, {}},
         {"", {"2030.12:300", "2031.12:300", "2032.12:300", "2033.12:300", "2034.12:300",
               "2035.12:300", "2036.12:300"}, {}, {}},
         63},
        // The single prepayment of 2036.12 repays the rest: an occurrence
        // on the monthly part's last row has nothing left to prepay.
        {"on the monthly part's last row",
         {"", {"2030.12:300", "2031.12:300", "2032.12:300", "2033.12:300", "2034.12:300",
               "2035.12:300", "2036.12:300"}, {"1:2036.11:2036.12:10"}, {}},
         {"", {"2030.12:300", "2031.12:300", "2032.12:300", "2033.12:300", "2034.12:300",
               "2035.12:300", "2036.12:300", "2036.11:10"}, {}, {}},
         1},
        // With a bonus part the rows go on in bonus months only.
        {"in a month only the bonus part pays", {"300", {}, {"6:2030.6:2040.6:1000"}, {}},
         {"300", {"2030.6:1000", "2030.12:1000", "2031.6:1000"}, {}, {}},
         18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan recurring = Computed(kEqualPayment, mortgage, c.recurring);
        // The expected plan lists just the occurrences made, so this also shows that skipped ones
        // are left out of the plan's options.
        ExpectSamePlan(recurring, Computed(kEqualPayment, mortgage, c.made));
        EXPECT_EQ(recurring.summary.skippedPrepayments, c.skipped);
    }
    // The occurrence on the last row, given alone, stays an invalid plan.
    EXPECT_EQ(ErrorOf(kEqualPayment, mortgage,
                      {"", {"2030.12:300", "2031.12:300", "2032.12:300", "2033.12:300",
                            "2034.12:300", "2035.12:300", "2036.12:300", "2036.11:10", "2036.12:10"},
                       {}, {}}),
              Expected(F::Prepayment, R::NothingLeftToPrepay).At(9, {2036, 12}).error);
}

// Being skipped is for later occurrences. One that cannot be made on the start date itself is an
// error, with or without a payment in that month: 2060.1 has none, while 2059.12 has the last one,
// which leaves nothing to prepay.
TEST(RecurringPrepayments, InvalidPlansNameTheOption)
{
    const LoanTerms mortgage = Terms(30'000'000, 0.02, 420, 2025, 1);
    using P = InputPart;
    // Errors found in the plan carry the option's number and its start date, even when the
    // interval or the end is at fault. Unreadable texts are quoted instead. In the case with a
    // single prepayment in 2050.1, that date lies within the loan's terms, but the recurring 300 a
    // year has ended the monthly part long before.
    const struct Case {
        Texts texts;
        InputError expected;
    } cases[] = {
        {{"", {}, {"0:2030.12:2040.12:100"}, {}},
         Expected(F::RecurringPrepayment, R::OutOfRange).At(1, {2030, 12}, P::Interval).Range(1, 600).error},
        {{"", {}, {"12:2030.12:2040.12:100", "601:2030.12:2040.12:100"}, {}},
         Expected(F::RecurringPrepayment, R::OutOfRange).At(2, {2030, 12}, P::Interval).Range(1, 600).error},
        {{"", {}, {"12:2030.12:2029.12:100"}, {}},
         Expected(F::RecurringPrepayment, R::RecurrenceEndsBeforeStart).At(1, {2030, 12}, P::End).OtherDate({2029, 12}).error},
        // FROM where no payment is: before the first, after the last.
        {{"", {}, {"12:2024.12:2040.12:100"}, {}},
         Expected(F::RecurringPrepayment, R::NoMonthlyPaymentDated).At(1, {2024, 12}).error},
        {{"", {}, {"12:2060.1:2070.1:100"}, {}},
         Expected(F::RecurringPrepayment, R::NoMonthlyPaymentDated).At(1, {2060, 1}).error},
        {{"", {}, {"12:2059.12:2070.12:100"}, {}},
         Expected(F::RecurringPrepayment, R::NothingLeftToPrepay).At(1, {2059, 12}).error},
        // 6万円 a year covers one principal part until 2034, when the next
        // is 60,100 yen: the occurrence that shortens nothing is invalid as
        // a single prepayment is.
        {{"", {}, {"12:2025.1:2059.1:6"}, {}},
         Expected(F::RecurringPrepayment, R::NextPrincipalNotCovered).At(1, {2034, 1}, P::Amount).Figure(60'100).error},
        // A single prepayment after the end stays invalid.
        {{"", {"2050.1:10"}, {"12:2030.12:2060.12:300"}, {}},
         Expected(F::Prepayment, R::NoMonthlyPaymentDated).At(1, {2050, 1}).error},
        // Unreadable texts, each naming the part typed.
        {{"", {}, {"x:2030.12:2040.12:100"}, {}},
         Expected(F::RecurringPrepayment, R::Unreadable).Text("x", P::Interval, 1).error},
        {{"", {}, {"12:2030.12:2040.13:100"}, {}},
         Expected(F::RecurringPrepayment, R::Unreadable).Text("2040.13", P::End, 1).error},
        {{"", {}, {"12:2030.12:100"}, {}},
         Expected(F::RecurringPrepayment, R::Unreadable).Text("100", P::End, 1).error},
        {{"", {}, {"12:2030.12:2040.12:0"}, {}},
         Expected(F::RecurringPrepayment, R::Unreadable).Text("0", P::Amount, 1).error},
        {{"", {}, {"12:2030.12:2040.12:100:"}, {}},
         Expected(F::RecurringPrepayment, R::Unreadable).Text("", P::Mode, 1).error},
    };
    for (const Case& c : cases) {
        // Each case needs at least one recurring text, since back() on an empty list is undefined.
        SCOPED_TRACE(c.texts.recurring.back());
        EXPECT_EQ(ErrorOf(kEqualPayment, mortgage, c.texts), c.expected);
    }
}

// Recurring prepayments must count on their own. Here the options are filled directly and not
// computed, so the single prepayments are still empty when MakesPlan looks at them.
TEST(RecurringPrepayments, MakeAPlan)
{
    PlanOptions options;
    options.recurringPrepayments.push_back({12, {2030, 1}, {2040, 1}, 10'000, PrepaymentMode::Shorten});
    EXPECT_TRUE(MakesPlan(options));
}
