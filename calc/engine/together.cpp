/*
 * Puts several loans side by side as one plan: each is checked and computed on its own, then their
 * rows are merged month by month, their totals added, and each borrower's tax credit worked out
 * over all of that borrower's loans. ComputeTogether drives this and stops at the first loan with
 * an error, returning its zero-based position. The merging steps run only once every loan has
 * passed, and count on at least one loan and on the computed loans standing in the same order as
 * the given ones.
 */
#include "calc/engine/together.h"

#include <algorithm>

#include "calc/engine/finish_by.h"

namespace {

// Loans without a borrower all take this name, so they count as one person's loans and share one
// credit, together with any loan that gives the name outright.
constexpr char kDefaultBorrower[] = "本人";

// Characters of UTF-8 text: every byte but a continuation byte starts one.
std::size_t CharacterCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // A continuation byte has the form 10xxxxxx; "ローン1" is 10 bytes but 4 characters.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Whether the text holds a control character of C0 (a line break, a tab,
// ESC...), DEL or C1, which would reach a listing or a terminal raw.
bool HoldsControlCharacter(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Made unsigned first: where char is signed, every byte of a Japanese character would be
        // negative and pass for a control character below 0x20.
        const auto byte = static_cast<unsigned char>(text[i]);
        // C1 is encoded as C2 followed by 80 to 9F. The lead byte has to be checked too, because
        // the same second bytes occur inside ordinary characters.
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        if (byte < 0x20 || byte == 0x7F || c1) {
            return true;
        }
    }
    return false;
}

bool YearlyRows(const Plan& plan)
{
    // The yearly mode counts only with equal principal; under any other method the loan is treated
    // as monthly.
    return plan.method == RepaymentMethod::EqualPrincipal &&
           plan.terms.periodMode == PeriodMode::Yearly;
}

// The loan's plan as its own command computes it, or its own error; the
// credit is its borrower's and leaves the plan.
std::variant<Plan, InputError> LoanPlan(const LoanGiven& loan)
{
    auto computed = ComputeLoanPlan(loan.method, loan.terms, loan.options, loan.finishBy);
    if (auto* error = std::get_if<InputError>(&computed)) {
        return std::move(*error);
    }
    Plan plan = std::get<Plan>(std::move(computed));
    // The credit is cleared from the options, the plan and the summary together, and the net cost
    // goes back to the total cost, since the deduction is taken off once for all loans in
    // ComputeTogether.
    plan.options.taxCredit.reset();
    plan.taxCredit.reset();
    plan.summary.taxCredit.reset();
    plan.summary.netCost = plan.summary.totalCost;
    return plan;
}

// The label as shown, or what is wrong with it among the labels before it.
std::variant<std::string, InputError> LabelOf(const LoanGiven& loan, std::size_t position,
                                              const std::vector<LoanTogether>& before)
{
    // The default label is numbered from 1 and goes through the same checks: if the first loan is
    // labelled "ローン2", a second loan without a label is refused as a repeat.
    std::string label =
        loan.label.empty() ? "ローン" + std::to_string(position + 1) : loan.label;
    // Starts out as the too-long error; each of the other checks replaces the reason before
    // returning it.
    InputError error{InputField::Label, InputReason::LabelTooLong};
    error.text = label;
    if (HoldsControlCharacter(label)) {
        error.reason = InputReason::ControlCharacter;
        return error;
    }
    if (label == kCombinedName) {
        error.reason = InputReason::LabelOfTheCombined;
        return error;
    }
    if (CharacterCount(label) > kMostLabelCharacters) {
        error.most = static_cast<int64_t>(kMostLabelCharacters);
        return error;
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].label == label) {
            error.reason = InputReason::LabelRepeated;
            // Positions shown to the user count from 1.
            error.figure = static_cast<int64_t>(i + 1);
            return error;
        }
    }
    return label;
}

// The position of the borrower's first loan among those before.
std::optional<std::size_t> FirstLoanOf(const std::string& borrower,
                                       const std::vector<LoanTogether>& before)
{
    // Given all the loans instead of the earlier ones, as CreditsOf does, this finds the
    // borrower's first loan overall.
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].borrower == borrower) {
            return i;
        }
    }
    return std::nullopt;
}

// One row per month in which any loan has a row, in date order, each loan's
// balance carried from its last row (a loan's first row is dated the month
// it is borrowed in, so nothing is owed on it before).
std::vector<CombinedRow> CombinedRows(const std::vector<LoanTogether>& loans)
{
    YearMonth earliest{loans.front().plan.terms.startYear, loans.front().plan.terms.startMonth};
    YearMonth latest = loans.front().plan.summary.lastDate;
    for (const LoanTogether& loan : loans) {
        earliest = std::min(earliest, YearMonth{loan.plan.terms.startYear,
                                                loan.plan.terms.startMonth});
        latest = std::max(latest, loan.plan.summary.lastDate);
    }
    // Both end months count: April to June is 3 months.
    const int64_t months = MonthsBetween(earliest, latest) + 1;
    // For each loan, next is its first row not yet merged and owed the balance after its last
    // merged row.
    std::vector<std::size_t> next(loans.size(), 0);
    std::vector<int64_t> owed(loans.size(), 0);
    std::vector<CombinedRow> combined;
    combined.reserve(static_cast<std::size_t>(months));
    CombinedRow row;
    row.year = earliest.year;
    row.month = earliest.month;
    // The period counts calendar months from the earliest start, including months that are then
    // left out, so the periods of the kept rows can have gaps.
    for (row.period = 1; row.period <= months; ++row.period, NextMonth(row.year, row.month)) {
        row.loanPayments = {};
        row.payment = row.principal = row.interest = row.balance = 0;
        row.sound = true;
        bool paid = false;
        for (std::size_t i = 0; i < loans.size(); ++i) {
            const std::vector<ScheduleRow>& rows = loans[i].plan.rows;
            // Takes all of a loan's rows of the month, as there may be more than one; payments add
            // up and the last balance stands. The rows must be in date order, since the cursor
            // waits at the first row of another month.
            for (; next[i] < rows.size() && rows[next[i]].year == row.year &&
                   rows[next[i]].month == row.month;
                 ++next[i]) {
                const ScheduleRow& loanRow = rows[next[i]];
                row.loanPayments[i] += loanRow.payment;
                row.payment += loanRow.payment;
                row.principal += loanRow.principal;
                row.interest += loanRow.interest;
                row.sound = row.sound && loanRow.sound;
                owed[i] = loanRow.balance;
                paid = true;
            }
            // Added for every loan, with or without a row this month: a loan still owing
            // 10,000,000 beside one just paid down to 5,000,000 gives 15,000,000.
            row.balance += owed[i];
        }
        if (paid) {
            combined.push_back(row);
        }
    }
    return combined;
}

CombinedSummary SummaryOf(const std::vector<LoanTogether>& loans,
                          const std::vector<CombinedRow>& rows)
{
    CombinedSummary summary;
    // Needs at least one combined row.
    summary.firstPayment = rows.front().payment;
    for (const CombinedRow& row : rows) {
        // Taken from the combined rows, because the loans' own peaks may fall in different months:
        // 120,000 in May and 90,000 in December do not make a payment of 210,000.
        summary.largestPayment = std::max(summary.largestPayment, row.payment);
        summary.allSound = summary.allSound && row.sound;
    }
    for (const LoanTogether& loan : loans) {
        const PlanSummary& own = loan.plan.summary;
        summary.totalPayment += own.totalPayment;
        summary.totalInterest += own.totalInterest;
        // The fees stay unset when no loan has any, which keeps "none" apart from a sum of 0.
        if (own.fees) {
            summary.fees = summary.fees.value_or(0) + *own.fees;
        }
    }
    summary.totalCost = summary.totalPayment + summary.fees.value_or(0);
    summary.lastDate = {rows.back().year, rows.back().month};
    return summary;
}

// Each borrower's credit, from the terms on the borrower's first loan.
std::vector<BorrowerCredit> CreditsOf(const std::vector<LoanGiven>& given,
                                      const std::vector<LoanTogether>& loans)
{
    std::vector<BorrowerCredit> credits;
    for (std::size_t first = 0; first < loans.size(); ++first) {
        // The terms are read from the given loans, as LoanPlan has cleared them from the computed
        // ones.
        if (!given[first].options.taxCredit ||
            FirstLoanOf(loans[first].borrower, loans) != first) {
            continue;
        }
        std::vector<CreditedLoan> borrowers;
        for (const LoanTogether& loan : loans) {
            if (loan.borrower == loans[first].borrower) {
                // Holds references into the computed loans, which must stay in place until
                // ComputeTaxCredit returns.
                borrowers.push_back({loan.plan.terms, loan.plan.rows});
            }
        }
        credits.push_back(
            {loans[first].borrower, ComputeTaxCredit(borrowers, *given[first].options.taxCredit)});
    }
    return credits;
}

}  // namespace

std::variant<Together, TogetherError> ComputeTogether(const std::vector<LoanGiven>& loans)
{
    if (loans.empty()) {
        return TogetherError{0, {InputField::Loan, InputReason::NotGiven}};
    }
    if (loans.size() > kMostLoansTogether) {
        InputError error{InputField::Loan, InputReason::TooManyLoans};
        error.most = static_cast<int64_t>(kMostLoansTogether);
        // The position is that of the first loan over the limit.
        return TogetherError{kMostLoansTogether, error};
    }
    Together together;
    together.loans.reserve(loans.size());
    for (std::size_t i = 0; i < loans.size(); ++i) {
        const LoanGiven& loan = loans[i];
        auto label = LabelOf(loan, i, together.loans);
        if (auto* error = std::get_if<InputError>(&label)) {
            return TogetherError{i, std::move(*error)};
        }
        std::string borrower = loan.borrower.empty() ? kDefaultBorrower : loan.borrower;
        if (HoldsControlCharacter(borrower)) {
            InputError error{InputField::Borrower, InputReason::ControlCharacter};
            error.text = borrower;
            return TogetherError{i, error};
        }
        // Compares names after the default is filled in, so a credit on a second unnamed loan is
        // caught as well.
        if (const auto first = FirstLoanOf(borrower, together.loans);
            first && loan.options.taxCredit) {
            InputError error{InputField::MoveInYear, InputReason::CreditOnLaterLoan};
            error.figure = static_cast<int64_t>(*first + 1);
            return TogetherError{i, error};
        }
        auto plan = LoanPlan(loan);
        if (auto* error = std::get_if<InputError>(&plan)) {
            return TogetherError{i, std::move(*error)};
        }
        // Named is the loan repaid once a year, with a loan repaid every month.
        if (i > 0 && YearlyRows(std::get<Plan>(plan)) != YearlyRows(together.loans.front().plan)) {
            const bool firstYearly = YearlyRows(together.loans.front().plan);
            InputError error{InputField::Yearly, InputReason::YearlyWithMonthly};
            error.figure = static_cast<int64_t>(firstYearly ? i + 1 : 1);
            // If loan 1 is yearly and loan 3 monthly, the error is at position 0 with figure 3;
            // the other way round it is at position 2 with figure 1.
            return TogetherError{firstYearly ? 0 : i, error};
        }
        together.loans.push_back({std::get<std::string>(std::move(label)), std::move(borrower),
                                  std::get<Plan>(std::move(plan))});
    }
    together.rows = CombinedRows(together.loans);
    together.summary = SummaryOf(together.loans, together.rows);
    // Filled in after SummaryOf, whose result replaces the whole summary.
    together.summary.credits = CreditsOf(loans, together.loans);
    // The net cost is set only when some borrower has credit terms, even if the credit comes to 0.
    if (!together.summary.credits.empty()) {
        int64_t deducted = 0;
        for (const BorrowerCredit& credit : together.summary.credits) {
            deducted += credit.credit.deducted;
        }
        together.summary.netCost = together.summary.totalCost - deducted;
    }
    return together;
}
