// Loans taken together: a mix loan (one borrower, a fixed and a variable
// part) or a pair loan (two borrowers). Each loan runs as its own plan, with
// its own truncation; the combined plan sums their rows month by month, in
// 64 bits, re-rounding nothing. A borrower's tax credit comes from the sum
// of that borrower's loans' year-end balances.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/engine/input_error.h"
#include "calc/engine/loan_terms.h"
#include "calc/engine/plan.h"
#include "calc/engine/plan_options.h"
#include "calc/engine/tax_credit.h"

constexpr std::size_t kMostLoansTogether = 4;
constexpr std::size_t kMostLabelCharacters = 10;
// What the combined plan is called where loans are named by their labels
// (the CSV's loan column), and so no loan's label.
constexpr char kCombinedName[] = "combined";

// One loan as given to its own method command: its method, terms and
// options (its tax credit's terms, when given, are its borrower's), and
// the finish-by question when asked. An empty label is ローンN by its
// position; an empty borrower is 本人. Label and borrower are UTF-8.
struct LoanGiven {
    std::string label;
    std::string borrower;
    RepaymentMethod method = RepaymentMethod::EqualPayment;
    LoanTerms terms;
    PlanOptions options;
    std::optional<FinishByQuestion> finishBy{};
};

// A loan of the combined plan: its label and borrower as shown, and its
// plan, exactly the rows its own command lists (computed without a tax
// credit: the credit is its borrower's, below).
struct LoanTogether {
    std::string label;
    std::string borrower;
    Plan plan;
};

// The sums of every loan's rows dated one month. period counts months from
// the earliest borrowing month, that month's row being 1, as a loan's own
// rows count them. balance is what all loans owe after the month's rows:
// each loan's balance after its last row so far, nothing before it is
// borrowed (its first row is dated the month it is borrowed in).
struct CombinedRow {
    int32_t period = 0;
    int32_t year = 0;
    int32_t month = 0;
    std::array<int64_t, kMostLoansTogether> loanPayments{};  // by loan, in the loans' order
    int64_t payment = 0;
    int64_t principal = 0;
    int64_t interest = 0;
    int64_t balance = 0;
    bool sound = true;  // every loan's rows of the month are sound
};

// A borrower's credit from the year-end balances of that borrower's loans.
struct BorrowerCredit {
    std::string borrower;
    TaxCredit credit;
};

struct CombinedSummary {
    int64_t firstPayment = 0;    // 初回返済額: the first combined row's payment
    int64_t largestPayment = 0;  // 最大返済額
    int64_t totalPayment = 0;    // 総返済額
    int64_t totalInterest = 0;   // うち利息
    std::optional<int64_t> fees{};  // 諸費用, when any loan gives fees
    int64_t totalCost = 0;          // 総負担額
    std::vector<BorrowerCredit> credits;  // each borrower's 控除合計, in the loans' order
    std::optional<int64_t> netCost{};     // the household's 実質負担, with any credit
    YearMonth lastDate;                   // 完済年月
    bool allSound = true;
};

struct Together {
    std::vector<LoanTogether> loans;
    std::vector<CombinedRow> rows;
    CombinedSummary summary;
};

// What makes the loans impossible together, and which loan (from 0) it is
// of; a loan's own invalid input comes with that loan's position.
struct TogetherError {
    std::size_t loan = 0;
    InputError error;
};

// One to four loans: each loan's plan, the combined rows and summary, and
// each borrower's credit; or the first loan's error, in the loans' order.
std::variant<Together, TogetherError> ComputeTogether(const std::vector<LoanGiven>& loans);
