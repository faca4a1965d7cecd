/*
 * Checks ComputeTogether, which joins several loans into one combined plan, against figures worked
 * out separately from each loan's own plan. The main route goes through ExpectSumsOfOwnPlans: it
 * computes each loan alone, adds those plans up month by month in SumsOfOwnPlans, and compares the
 * sums with the combined rows and totals. The error test feeds in invalid sets of loans and
 * expects the index of the loan at fault with its error. The credit tests compare each borrower's
 * tax credit with the loan's own plan or with years rebuilt from the schedule rows.
 */
#include "calc/engine/together.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "calc/engine/finish_by.h"
#include "credit_fixtures.h"
#include "input_error_fixture.h"
#include "plan_fixtures.h"
#include "together_fixtures.h"

namespace {

constexpr RepaymentMethod kEqualPayment = RepaymentMethod::EqualPayment;
constexpr RepaymentMethod kEqualPrincipal = RepaymentMethod::EqualPrincipal;
// One 万 is 10,000 yen, so loan amounts read as they are usually quoted: 2000 * kMan is 20,000,000.
// The largest product here, 6000 * kMan, is 60,000,000 and fits in 32 bits.
constexpr int32_t kMan = 10'000;

// The combined rows worked out again from each loan's own plan, month by
// month from the first borrowing to the last row: a month with any row of
// any loan has a row of the sums, and each loan owes what its last row so
// far left.
std::vector<CombinedRow> SumsOfOwnPlans(const std::vector<Plan>& plans)
{
    YearMonth first = {plans[0].terms.startYear, plans[0].terms.startMonth};
    YearMonth last{};
    for (const Plan& plan : plans) {
        // The loans may come in any order, so the earliest borrowing need not be the first loan's.
        first = std::min(first, YearMonth{plan.terms.startYear, plan.terms.startMonth});
        last = std::max(last, plan.summary.lastDate);
    }
    std::vector<CombinedRow> expected;
    // Written with < alone, the condition still includes the last month. NextMonth moves the
    // loop's own year and month forward in place.
    for (YearMonth month = first; !(last < month); NextMonth(month.year, month.month)) {
        CombinedRow row;
        // Counted in calendar months from the first borrowing, starting at 1, not in rows. With a
        // first borrowing in April 2025, October 2025 is 6 months on and gets period 7.
        row.period = static_cast<int32_t>(MonthsBetween(first, month) + 1);
        row.year = month.year;
        row.month = month.month;
        bool any = false;
        for (std::size_t i = 0; i < plans.size(); ++i) {
            // Stays 0 until the loan's first row, so a loan not yet borrowed adds nothing to the
            // combined balance.
            int64_t owed = 0;
            for (const ScheduleRow& own : plans[i].rows) {
                const YearMonth date{own.year, own.month};
                if (month < date) {
                    break;
                }
                // Set before the dates are compared, so a month without a row of this loan carries
                // the last balance forward. When a month has two rows, a payment and then a
                // prepayment, the later one's balance stands.
                owed = own.balance;
                if (date == month) {
                    any = true;
                    // Added rather than assigned, because a prepayment is a row of its own in the
                    // same month as the regular payment.
                    row.loanPayments[i] += own.payment;
                    row.payment += own.payment;
                    row.principal += own.principal;
                    row.interest += own.interest;
                    // One row that is not sound makes the whole combined month not sound,
                    // whichever loan it belongs to.
                    row.sound = row.sound && own.sound;
                }
            }
            row.balance += owed;
        }
        // A month in which no loan has a row is left out, though its balance was worked out. For
        // loans paid yearly in April, the eleven months between two payments give no rows.
        if (any) {
            expected.push_back(row);
        }
    }
    return expected;
}

void ExpectRows(const std::vector<CombinedRow>& actual, const std::vector<CombinedRow>& expected)
{
    // The loop indexes both vectors by the same i, so unequal sizes must stop here. A failed
    // ASSERT leaves only this helper, and the caller goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Names the month in each failure message, since a row index alone says little in a
        // schedule of hundreds of rows.
        SCOPED_TRACE(testing::Message() << expected[i].year << "." << expected[i].month);
        EXPECT_EQ(actual[i].period, expected[i].period);
        EXPECT_EQ(actual[i].year, expected[i].year);
        EXPECT_EQ(actual[i].month, expected[i].month);
        EXPECT_EQ(actual[i].loanPayments, expected[i].loanPayments);
        EXPECT_EQ(actual[i].payment, expected[i].payment);
        EXPECT_EQ(actual[i].principal, expected[i].principal);
        EXPECT_EQ(actual[i].interest, expected[i].interest);
        EXPECT_EQ(actual[i].balance, expected[i].balance);
        EXPECT_EQ(actual[i].sound, expected[i].sound);
    }
}

// Each loan's plan is its own command's, row for row, and the combined rows
// and totals are their sums.
void ExpectSumsOfOwnPlans(const std::vector<LoanGiven>& loans, const Together& together)
{
    std::vector<Plan> plans;
    int64_t totalPayment = 0;
    int64_t totalInterest = 0;
    for (const LoanGiven& loan : loans) {
        // Each loan is computed alone from the same input, so the expected sums do not depend on
        // the combining code under test.
        plans.push_back(OwnPlanOf(loan));
        totalPayment += plans.back().summary.totalPayment;
        totalInterest += plans.back().summary.totalInterest;
    }
    ASSERT_EQ(together.loans.size(), plans.size());
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const std::vector<ScheduleRow>& own = plans[i].rows;
        const std::vector<ScheduleRow>& rows = together.loans[i].plan.rows;
        // The rows are matched by index before the sums are checked, so a difference in one loan
        // shows up as that loan's and not only as a wrong total.
        ASSERT_EQ(rows.size(), own.size());
        for (std::size_t r = 0; r < own.size(); ++r) {
            EXPECT_EQ(rows[r].payment, own[r].payment);
            EXPECT_EQ(rows[r].balance, own[r].balance);
        }
    }
    ExpectRows(together.rows, SumsOfOwnPlans(plans));
    EXPECT_EQ(together.summary.totalPayment, totalPayment);
    EXPECT_EQ(together.summary.totalInterest, totalInterest);
    EXPECT_EQ(together.summary.firstPayment, together.rows.front().payment);
    // The outer parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    EXPECT_EQ(together.summary.lastDate,
              (YearMonth{together.rows.back().year, together.rows.back().month}));
}

TEST(Together, MixLoanSumsBothLoansMonthByMonth)
{
    const std::vector<LoanGiven> loans = MixLoan();
    const Together together = TogetherOf(loans);
    ExpectSumsOfOwnPlans(loans, together);

    const CombinedRow& first = together.rows.front();
    // Fixed figures next to the computed sums, so that an error shared by the combined plan and
    // the loans' own plans would still show: 45,196 + 39,604 = 84,800.
    EXPECT_EQ(first.loanPayments[0], 45'196);
    EXPECT_EQ(first.loanPayments[1], 39'604);
    EXPECT_EQ(first.payment, 84'800);
    EXPECT_EQ(together.summary.firstPayment, 84'800);
    EXPECT_EQ(together.rows.size(), 420u);
    EXPECT_EQ(together.rows.back().balance, 0);
    EXPECT_EQ(together.loans[0].label, "固定");
    EXPECT_EQ(together.loans[1].borrower, "本人");
    // The variable part's rise makes the largest payment.
    EXPECT_GT(together.summary.largestPayment, together.summary.firstPayment);
    // With no fees or credit given, these figures are unset rather than zero, and the total cost
    // is just the total of the payments.
    EXPECT_FALSE(together.summary.fees);
    EXPECT_EQ(together.summary.totalCost, together.summary.totalPayment);
    EXPECT_TRUE(together.summary.credits.empty());
    EXPECT_FALSE(together.summary.netCost);
    EXPECT_TRUE(together.summary.allSound);
}

TEST(Together, PairLoanOfTwoMethodsFromDifferentMonths)
{
    // Equal payment from April 2025 with a prepayment after January 2026's
    // payment; equal principal from October 2025, with fees, running on
    // after the first has ended.
    PlanOptions prepaid;
    prepaid.prepayments.push_back({{2026, 1}, 100 * kMan, PrepaymentMode::Shorten});
    PlanOptions fees;
    fees.fees = Fees{33'000, 0};
    // The first loan's 120 months from April 2025 end by March 2035 at the latest, and the
    // second's 180 months from October 2025 run to September 2040, so the schedule has a stretch
    // of one loan, then of both, then of the other.
    const std::vector<LoanGiven> loans = {
        GivenLoan(kEqualPayment, Terms(2000 * kMan, 0.01, 120, 2025, 4), prepaid, "", "夫"),
        GivenLoan(kEqualPrincipal, Terms(1000 * kMan, 0.008, 180, 2025, 10), fees, "", "妻")};
    const Together together = TogetherOf(loans);
    ExpectSumsOfOwnPlans(loans, together);

    const Plan& husband = together.loans[0].plan;
    const Plan& wife = together.loans[1].plan;
    // Before the second is borrowed only the first pays and owes.
    const CombinedRow& april = together.rows[0];
    EXPECT_EQ(april.loanPayments[1], 0);
    EXPECT_EQ(april.balance, husband.rows[0].balance);
    // October 2025 is the second loan's first month: its seventh.
    const CombinedRow& october = together.rows[6];
    EXPECT_EQ((YearMonth{october.year, october.month}), (YearMonth{2025, 10}));
    EXPECT_EQ(october.period, 7);
    EXPECT_EQ(october.loanPayments[1], wife.rows[0].payment);
    // January 2026: the first loan's payment and prepayment, the second's payment.
    const CombinedRow& january = together.rows[9];
    EXPECT_EQ((YearMonth{january.year, january.month}), (YearMonth{2026, 1}));
    EXPECT_EQ(husband.rows[9].kind, RowKind::Monthly);
    EXPECT_EQ(husband.rows[10].kind, RowKind::Prepayment);
    // The prepayment has its own row in the loan's plan but shares January's combined row, so from
    // here on the combined index and the first loan's index differ by one. Widening the first
    // operand makes the addition run in 64 bits.
    EXPECT_EQ(january.loanPayments[0], int64_t{husband.rows[9].payment} + husband.rows[10].payment);
    EXPECT_EQ(january.loanPayments[1], wife.rows[3].payment);
    // The first loan's balance comes from row 10, after the prepayment, not from row 9. January is
    // the second loan's fourth month, hence its row 3.
    EXPECT_EQ(january.balance, int64_t{husband.rows[10].balance} + wife.rows[3].balance);
    // After the first loan's last row only the second pays.
    EXPECT_EQ(together.rows.back().loanPayments[0], 0);
    EXPECT_EQ(together.summary.lastDate, wife.summary.lastDate);
    EXPECT_EQ(together.summary.fees, 33'000);
    EXPECT_EQ(together.summary.totalCost, together.summary.totalPayment + 33'000);
    EXPECT_EQ(together.loans[0].borrower, "夫");
    // The second loan was given an empty label, so it is named by its position, counted from 1.
    EXPECT_EQ(together.loans[1].label, "ローン2");
}

TEST(Together, YearlyLoansGoTogether)
{
    // In yearly mode the term of 10 counts years. The second loan starts a year later and ends
    // earlier, so the rows must line up by date and not by index.
    LoanTerms first = Terms(1000 * kMan, 0.01, 10, 2025, 4, PeriodMode::Yearly);
    LoanTerms second = Terms(500 * kMan, 0.02, 5, 2026, 4, PeriodMode::Yearly);
    const std::vector<LoanGiven> loans = {GivenLoan(kEqualPrincipal, first),
                                          GivenLoan(kEqualPrincipal, second)};
    const Together together = TogetherOf(loans);
    ExpectSumsOfOwnPlans(loans, together);
    // The second row is April 2026, 12 months after the first. The period counts months even where
    // the payments are yearly, so it is 13 and not 2.
    EXPECT_EQ(together.rows[1].period, 13);
}

TEST(Together, FourLargestLoansOweBeyondThirtyTwoBits)
{
    // Four loans of 1,000,000,000 yen owe almost 4,000,000,000 after the first payment, past the
    // signed 32-bit limit of 2,147,483,647, while each loan alone stays below it. Only sums held
    // in 64 bits come out right.
    const LoanGiven loan = GivenLoan(kEqualPayment, Terms(1'000'000'000, 0.03, 420, 2025, 4));
    const std::vector<LoanGiven> loans(4, loan);
    std::vector<LoanGiven> labelled = loans;
    for (std::size_t i = 0; i < labelled.size(); ++i) {
        labelled[i].label = "L" + std::to_string(i);
    }
    const Together together = TogetherOf(labelled);
    ExpectSumsOfOwnPlans(labelled, together);
    const Plan own = OwnPlanOf(loan);
    // Widened before the 1 is added, as the sum would overflow in 32 bits.
    const int64_t twoToThe31 = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    EXPECT_EQ(together.rows[0].balance, 4 * int64_t{own.rows[0].balance});
    EXPECT_GT(together.rows[0].balance, twoToThe31);
    EXPECT_EQ(together.summary.totalPayment, 4 * own.summary.totalPayment);
    EXPECT_GT(together.summary.totalPayment, twoToThe31);
}

TEST(Together, OneLoanGivesItsOwnPlansFigures)
{
    // Bonus, fees and tax credit are all set, so that each optional part of the summary is shown
    // to pass through the combining unchanged.
    PlanOptions options;
    options.bonusYen = 500 * kMan;
    options.fees = Fees{0, 22'000};
    options.taxCredit = CreditTerms(2025, HomeStandard::Zeh);
    const LoanGiven loan = GivenLoan(kEqualPrincipal, Terms(4000 * kMan, 0.012, 420, 2025, 4), options);
    const Together together = TogetherOf({loan});
    const Plan own = OwnPlanOf(loan);

    ASSERT_EQ(together.rows.size(), own.rows.size());  // no month has two rows here
    for (std::size_t i = 0; i < own.rows.size(); ++i) {
        EXPECT_EQ(together.rows[i].period, own.rows[i].period);
        EXPECT_EQ(together.rows[i].payment, own.rows[i].payment);
        EXPECT_EQ(together.rows[i].principal, own.rows[i].principal);
        EXPECT_EQ(together.rows[i].interest, own.rows[i].interest);
        EXPECT_EQ(together.rows[i].balance, own.rows[i].balance);
    }
    const CombinedSummary& summary = together.summary;
    EXPECT_EQ(summary.totalPayment, own.summary.totalPayment);
    EXPECT_EQ(summary.fees, own.summary.fees);
    EXPECT_EQ(summary.totalCost, own.summary.totalCost);
    EXPECT_EQ(summary.netCost, own.summary.netCost);
    EXPECT_EQ(summary.lastDate, own.summary.lastDate);
    ASSERT_EQ(summary.credits.size(), 1u);
    EXPECT_EQ(summary.credits[0].borrower, "本人");
    EXPECT_EQ(summary.credits[0].credit.total.credit, own.taxCredit->total.credit);
    EXPECT_EQ(summary.credits[0].credit.years.size(), own.taxCredit->years.size());
    // The loan's own plan leaves the credit to its borrower.
    EXPECT_FALSE(together.loans[0].plan.taxCredit);
    // The credit is taken off once, in the combined summary. Here the loan's own net cost equals
    // its total cost, since subtracting the credit in both places would count it twice.
    EXPECT_EQ(together.loans[0].plan.summary.netCost, own.summary.totalCost);
}

TEST(Together, FinishByAnswersForItsLoan)
{
    LoanGiven loan = GivenLoan(kEqualPayment, Terms(2000 * kMan, 0.01, 420, 2025, 4));
    // Without prepayments, 420 months from April 2025 run to March 2060, so finishing by March
    // 2045 needs an amount above zero.
    loan.finishBy = FinishByQuestion{{2045, 3}, {2030, 1}, 0, {}};
    // A second loan without the question goes along, so the answer has to come from its own loan's
    // figures and not from the combined ones.
    const Together together = TogetherOf({loan, MixLoan()[0]});
    const Plan& plan = together.loans[0].plan;
    // std::get throws if FinishBy gave an error instead of an answer, and the test then fails.
    const auto own = std::get<FinishByAnswer>(
        FinishBy(loan.method, loan.terms, loan.options, *loan.finishBy));
    ASSERT_TRUE(plan.finishBy);
    EXPECT_GT(plan.finishBy->amountTenThousands, 0);
    EXPECT_EQ(plan.finishBy->amountTenThousands, own.amountTenThousands);
    EXPECT_EQ(plan.summary.lastDate, own.plan.summary.lastDate);
    // Not later than the target: finishing in March 2045 itself or earlier both pass.
    EXPECT_FALSE((YearMonth{2045, 3} < plan.summary.lastDate));
}

TEST(Together, TakesLabelsAndBorrowersOfAnyPrintableCharacter)
{
    LoanGiven loan = GivenLoan(kEqualPayment, Terms(1000 * kMan, 0.01, 120, 2025, 4));
    // In UTF-8, U+00A2 is C2 A2 and the control U+009B is C2 9B, so the lead byte alone cannot
    // tell them apart. The full-width space, E3 80 80, holds bytes that would look like C1
    // controls if read one at a time.
    loan.label = "固定　¢<&>\"";  // a full-width space, and U+00A2 after the C1 block
    loan.borrower = "夫 (A)";
    const Together together = TogetherOf({loan});
    EXPECT_EQ(together.loans[0].label, loan.label);
    EXPECT_EQ(together.loans[0].borrower, loan.borrower);
}

TEST(Together, ErrorsNameTheirLoan)
{
    const LoanGiven plain = GivenLoan(kEqualPayment, Terms(1000 * kMan, 0.01, 120, 2025, 4));
    // Copies the valid loan and changes only its label, so each case below fails for the one thing
    // it varies.
    const auto labelled = [&](std::string label) {
        LoanGiven loan = plain;
        loan.label = std::move(label);
        return loan;
    };
    const auto ofBorrower = [&](std::string borrower, bool credit) {
        LoanGiven loan = plain;
        loan.borrower = std::move(borrower);
        if (credit) {
            loan.options.taxCredit = CreditTerms(2025, HomeStandard::Zeh);
        }
        return loan;
    };
    const LoanGiven yearly =
        GivenLoan(kEqualPrincipal, Terms(1000 * kMan, 0.01, 10, 2025, 4, PeriodMode::Yearly));
    // These two loans are invalid by themselves, whatever loans they are given with, and are
    // checked in the second loop.
    LoanGiven badRate = plain;
    badRate.terms.annualRate = 0.0;
    LoanGiven unreachable = plain;
    unreachable.finishBy = FinishByQuestion{{2026, 1}, {2030, 1}, 0, {}};

    // The expected loan is an index from 0, while Figure holds the number of the other loan
    // involved, counted from 1. For a label given twice, loan 1 with Figure(1) means the second
    // loan repeats the first one's label.
    const struct {
        const char* name;
        std::vector<LoanGiven> loans;
        std::size_t loan;
        Expected error;
    } cases[] = {
        {"no loan", {}, 0, Expected(InputField::Loan, InputReason::NotGiven)},
        {"five loans",
         {labelled("a"), labelled("b"), labelled("c"), labelled("d"), labelled("e")},
         4,
         Expected(InputField::Loan, InputReason::TooManyLoans).Range(0, 4)},
        {"eleven characters",
         {labelled("固定金利のローン一二三")},
         0,
         Expected(InputField::Label, InputReason::LabelTooLong)
             .Text("固定金利のローン一二三")
             .Range(0, 10)},
        {"a label given twice", {labelled("固定"), labelled("固定")}, 1,
         Expected(InputField::Label, InputReason::LabelRepeated).Text("固定").Figure(1)},
        {"a label that is another's by position", {labelled("ローン2"), plain}, 1,
         Expected(InputField::Label, InputReason::LabelRepeated).Text("ローン2").Figure(1)},
        {"yearly after monthly", {plain, yearly}, 1,
         Expected(InputField::Yearly, InputReason::YearlyWithMonthly).Figure(1)},
        {"monthly after yearly: the yearly loan is named", {yearly, yearly, plain}, 0,
         Expected(InputField::Yearly, InputReason::YearlyWithMonthly).Figure(3)},
        {"the combined plan's name as a label", {plain, labelled("combined")}, 1,
         Expected(InputField::Label, InputReason::LabelOfTheCombined).Text("combined")},
        // Control characters would reach the listing's lines and a terminal raw.
        {"a line break in a label", {plain, labelled("固定\n変動")}, 1,
         Expected(InputField::Label, InputReason::ControlCharacter).Text("固定\n変動")},
        {"a tab in a label", {labelled("a\tb")}, 0,
         Expected(InputField::Label, InputReason::ControlCharacter).Text("a\tb")},
        {"DEL in a label", {labelled("a\x7f")}, 0,
         Expected(InputField::Label, InputReason::ControlCharacter).Text("a\x7f")},
        {"a C1 control (U+009B) in a label", {labelled("a\xc2\x9b")}, 0,
         Expected(InputField::Label, InputReason::ControlCharacter).Text("a\xc2\x9b")},
        {"ESC in a borrower", {plain, ofBorrower("妻\x1b[31m", false)}, 1,
         Expected(InputField::Borrower, InputReason::ControlCharacter).Text("妻\x1b[31m")},
        {"a carriage return in a borrower", {ofBorrower("夫\r", false)}, 0,
         Expected(InputField::Borrower, InputReason::ControlCharacter).Text("夫\r")},
        {"the credit on a borrower's second loan",
         {ofBorrower("夫", false), ofBorrower("妻", true), ofBorrower("夫", true)},
         2,
         Expected(InputField::MoveInYear, InputReason::CreditOnLaterLoan).Figure(1)},
        {"the credit on the default borrower's second loan",
         {ofBorrower("", true), ofBorrower("本人", true)},
         1,
         Expected(InputField::MoveInYear, InputReason::CreditOnLaterLoan).Figure(1)},
    };
    // A failed ASSERT inside the loop ends the whole test, so the cases after it do not run;
    // SCOPED_TRACE tells which case it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto together = ComputeTogether(c.loans);
        ASSERT_TRUE(std::holds_alternative<TogetherError>(together));
        EXPECT_EQ(std::get<TogetherError>(together).loan, c.loan);
        EXPECT_EQ(std::get<TogetherError>(together).error, c.error.error);
    }

    // A loan's own error comes back as its own command gives it.
    for (const LoanGiven& invalid : {badRate, unreachable}) {
        const auto together = ComputeTogether({plain, invalid});
        ASSERT_TRUE(std::holds_alternative<TogetherError>(together));
        EXPECT_EQ(std::get<TogetherError>(together).loan, 1u);
        // A loan with a finish-by question gets its error from FinishBy, any other from
        // ComputePlan, so the expected error comes from the same call that the loan alone would
        // use.
        const auto own = invalid.finishBy
                             ? std::get<InputError>(FinishBy(invalid.method, invalid.terms,
                                                             invalid.options, *invalid.finishBy))
                             : std::get<InputError>(
                                   ComputePlan(invalid.method, invalid.terms, invalid.options));
        EXPECT_EQ(std::get<TogetherError>(together).error, own);
    }
    // Ten characters are a label.
    const auto tenCharacters = ComputeTogether({labelled("固定金利のローン一二")});
    EXPECT_TRUE(std::holds_alternative<Together>(tenCharacters));
}

TEST(TogetherCredit, APairLoanHasEachBorrowersOwnCredit)
{
    // Each borrower's own shares and taxes: the husband's taxes take only
    // part of his credit.
    PlanOptions husbands;
    // The shares, 6,000 and 4,000, add up to 10,000, and both borrowers state the full price of
    // 60,000,000, which is also the sum of the two loans.
    husbands.taxCredit = CreditTerms(2025, HomeStandard::Zeh);
    husbands.taxCredit->ownershipShare = 6'000;
    husbands.taxCredit->priceYen = 6000 * kMan;
    husbands.taxCredit->taxes = Taxes{120'000, 3'000'000};
    PlanOptions wifes;
    wifes.taxCredit = CreditTerms(2025, HomeStandard::Zeh);
    wifes.taxCredit->ownershipShare = 4'000;
    wifes.taxCredit->priceYen = 6000 * kMan;
    const std::vector<LoanGiven> loans = {
        GivenLoan(kEqualPayment, Terms(3500 * kMan, 0.008, 420, 2025, 4), husbands, "", "夫"),
        GivenLoan(kEqualPrincipal, Terms(2500 * kMan, 0.008, 420, 2025, 4), wifes, "", "妻")};
    const Together together = TogetherOf(loans);

    ASSERT_EQ(together.summary.credits.size(), 2u);
    int64_t deducted = 0;
    for (std::size_t i = 0; i < loans.size(); ++i) {
        SCOPED_TRACE(i);
        const BorrowerCredit& credit = together.summary.credits[i];
        const Plan own = OwnPlanOf(loans[i]);
        // The credits come in the order of the loans here, as each borrower has exactly one.
        EXPECT_EQ(credit.borrower, together.loans[i].borrower);
        ExpectYears(credit.credit.years, own.taxCredit->years);
        EXPECT_EQ(credit.credit.total.fromIncomeTax, own.taxCredit->total.fromIncomeTax);
        EXPECT_EQ(credit.credit.total.unused, own.taxCredit->total.unused);
        EXPECT_EQ(credit.credit.deducted, own.taxCredit->deducted);
        deducted += credit.credit.deducted;
    }
    // Proves that the husband's taxes really limit his credit; otherwise the comparison of the
    // unused part could pass with zeros on both sides.
    EXPECT_GT(together.summary.credits[0].credit.total.unused, 0);
    // The net cost takes off what was actually deducted for both borrowers, not the full credit.
    EXPECT_EQ(together.summary.netCost, together.summary.totalCost - deducted);
}

TEST(TogetherCredit, AMixLoanHasOneCreditOfTheSummedBalancesCappedOnce)
{
    PlanOptions credited;
    // Only the first loan carries the credit terms. Both loans have the same default borrower, so
    // the second one's balance joins the same credit.
    credited.taxCredit = CreditTerms(2025, HomeStandard::EnergySaving);  // capped at 3,000万円
    const std::vector<LoanGiven> loans = {
        GivenLoan(kEqualPayment, Terms(2500 * kMan, 0.015, 420, 2025, 4), credited, "固定"),
        GivenLoan(kEqualPayment, Terms(2500 * kMan, 0.005, 420, 2025, 4), {}, "変動")};
    const Together together = TogetherOf(loans);

    ASSERT_EQ(together.summary.credits.size(), 1u);
    const TaxCredit& credit = together.summary.credits[0].credit;
    EXPECT_EQ(credit.end, TaxCreditEnd::None);
    // 2038 is 2025 plus 13, so neither loan drops out before the credit's thirteen years are over.
    ExpectYears(credit.years, YearsFromRows({{&together.loans[0].plan.rows, 2038},
                                             {&together.loans[1].plan.rows, 2038}},
                                            2025, 13, 3000 * kMan));
    // Each loan alone stays under the cap; together they are capped once.
    EXPECT_EQ(credit.years.front().base, 3000 * kMan);
    EXPECT_EQ(credit.years.front().credit, 210'000);
    EXPECT_EQ(together.summary.netCost, together.summary.totalCost - credit.deducted);
}

TEST(TogetherCredit, EachLoanRunsItsOwnTenYears)
{
    PlanOptions credited;
    credited.taxCredit = CreditTerms(2025, HomeStandard::Certified);
    const LoanGiven longLoan =
        GivenLoan(kEqualPayment, Terms(3000 * kMan, 0.01, 420, 2025, 4), credited);
    // 96 months from April 2025 end in March 2033, eight years on and so under ten from the start.
    const LoanGiven shortLoan = GivenLoan(kEqualPayment, Terms(1000 * kMan, 0.01, 96, 2025, 4));
    LoanGiven shortened = GivenLoan(kEqualPayment, Terms(1000 * kMan, 0.01, 180, 2025, 4));
    // The term of 180 months starts well over ten years, and the prepayment of half the amount
    // borrowed brings it under. The loan therefore counts at first and drops out later.
    shortened.options.prepayments.push_back({{2028, 6}, 500 * kMan, PrepaymentMode::Shorten});

    {
        SCOPED_TRACE("a loan under ten years counts for nothing");
        const Together together = TogetherOf({longLoan, shortLoan});
        const TaxCredit& credit = together.summary.credits[0].credit;
        // The borrower's credit as a whole has no early end while one loan still qualifies; each
        // loan's own end is kept in loanEnds, in the order of the loans.
        EXPECT_EQ(credit.end, TaxCreditEnd::None);
        ExpectYears(credit.years, OwnPlanOf(longLoan).taxCredit->years);
        ASSERT_EQ(credit.loanEnds.size(), 2u);
        EXPECT_EQ(credit.loanEnds[0].end, TaxCreditEnd::None);
        EXPECT_EQ(credit.loanEnds[1].end, TaxCreditEnd::TermUnderTenYears);
        EXPECT_EQ(credit.loanEnds[1].lastPayment, (YearMonth{2033, 3}));
    }
    {
        SCOPED_TRACE("a loan shortened under ten years counts until the prepayment's year");
        const Together together = TogetherOf({longLoan, shortened});
        const TaxCredit& credit = together.summary.credits[0].credit;
        EXPECT_EQ(credit.end, TaxCreditEnd::None);
        EXPECT_EQ(credit.loanEnds[1].end, TaxCreditEnd::ShortenedUnderTenYears);
        EXPECT_EQ(credit.loanEnds[1].endYear, 2028);
        // Each loan has its own limit year, 2038 for the long one and 2028 for the shortened one.
        // The two together borrow 40,000,000, so the cap of 45,000,000 never cuts in.
        ExpectYears(credit.years, YearsFromRows({{&together.loans[0].plan.rows, 2038},
                                                 {&together.loans[1].plan.rows, 2028}},
                                                2025, 13, 4500 * kMan));
    }
    {
        SCOPED_TRACE("every loan under ten years: the one ending the credit last names the end");
        LoanGiven first = shortLoan;
        // The credit terms move to the first loan, since giving them on a borrower's later loan is
        // an error.
        first.options = credited;
        const Together together = TogetherOf({first, shortened});
        const TaxCredit& credit = together.summary.credits[0].credit;
        // The first loan never counted, so the shortened one is the last to leave. The credit
        // takes its reason, year and prepayment date, and the expected years are built from its
        // rows alone.
        EXPECT_EQ(credit.end, TaxCreditEnd::ShortenedUnderTenYears);
        EXPECT_EQ(credit.endYear, 2028);
        EXPECT_EQ(credit.prepaymentDate, (YearMonth{2028, 6}));
        ExpectYears(credit.years, YearsFromRows({{&together.loans[1].plan.rows, 2028}}, 2025, 13,
                                                4500 * kMan));
    }
}

}  // namespace
