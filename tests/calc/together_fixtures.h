// Loans taken together for the writers' tests: loans computed together by
// the engine, what each loan's own CSV says month by month, and loans written
// out by hand for the layout.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "calc/report/plan_csv.h"

#include "calc/engine/together.h"
#include "plan_fixtures.h"

// Four loans of 10億円 at 1 % over three payments from April 2025, labelled
// by position and borrowed by 本人: the first combined balance
// (4 × 666,944,290 yen) and the totals pass 2^31, each loan's figures do not.
inline Together FourLoansOfABillionYen()
{
    const Plan plan =
        PlainPlan(RepaymentMethod::EqualPayment, Terms(1'000'000'000, 0.01, 3, 2025, 4));
    Together together;
    for (int i = 1; i <= 4; ++i) {
        together.loans.push_back({"ローン" + std::to_string(i), "本人", plan});
    }
    for (const ScheduleRow& row : plan.rows) {
        const int64_t payment = row.payment;
        together.rows.push_back({row.period, row.year, row.month, {payment, payment, payment, payment},
                                 4 * payment, 4 * int64_t{row.principal}, 4 * int64_t{row.interest},
                                 4 * int64_t{row.balance}, true});
    }
    CombinedSummary& summary = together.summary;
    summary.firstPayment = together.rows.front().payment;
    for (const CombinedRow& row : together.rows) {
        summary.largestPayment = std::max(summary.largestPayment, row.payment);
    }
    summary.totalPayment = 4 * plan.summary.totalPayment;
    summary.totalInterest = 4 * plan.summary.totalInterest;
    summary.totalCost = summary.totalPayment;
    summary.lastDate = plan.summary.lastDate;
    return together;
}

// FourLoansOfABillionYen with the second labelled 変動 and the fourth the
// spouse's.
inline Together LabelledBillions()
{
    Together together = FourLoansOfABillionYen();
    together.loans[1].label = "変動";
    together.loans[3].borrower = "配偶者";
    return together;
}

inline LoanGiven GivenLoan(RepaymentMethod method, const LoanTerms& terms, PlanOptions options = {},
                           std::string label = "", std::string borrower = "")
{
    return {std::move(label), std::move(borrower), method, terms, std::move(options), {}};
}

// A mix loan: 1,500万円 fixed at 1.4 % and 1,500万円 variable at 0.6 %, rising
// to 2.6 % from April 2031, both from April 2025 over 420 payments; the first
// combined payment is 45,196 + 39,604 = 84,800 yen. The rates are read from
// their texts, as every front end reads them: the double 0.014 is not what
// "1.4" percent reads as, and its interest differs by a yen.
inline std::vector<LoanGiven> MixLoan()
{
    constexpr RepaymentMethod kMethod = RepaymentMethod::EqualPayment;
    const auto part = [](std::string_view rate) {
        return TermsFromFields(kMethod, {"1500", "2025", "4", rate, "420"});
    };
    PlanTexts rising;
    rising.rateChanges.push_back({"2031.4", "2.6"});
    return {GivenLoan(kMethod, part("1.4"), {}, "固定", ""),
            GivenLoan(kMethod, part("0.6"),
                      std::get<PlanOptions>(PlanOptionsFromTexts(kMethod, rising)), "変動", "")};
}

// A pair loan of two methods: 本人 by equal payment from April 2025 with a
// prepayment after January 2026's payment, 配偶者 by equal principal from
// October 2025 with a fee, each with the tax credit of a home moved into in
// 2025. Only the first pays until October; in January 2026 one loan's
// prepayment and the other's payment share a month.
inline std::vector<LoanGiven> PairLoanWithCredits()
{
    PlanOptions first;
    first.prepayments.push_back({{2026, 1}, 1'000'000, PrepaymentMode::Shorten});
    first.taxCredit = CreditTerms(2025, HomeStandard::Certified);
    PlanOptions second;
    second.fees = Fees{33'000, 0};
    second.taxCredit = CreditTerms(2025, HomeStandard::Certified);
    return {GivenLoan(RepaymentMethod::EqualPayment, Terms(30'000'000, 0.008, 420, 2025, 4), first,
                      "", "本人"),
            GivenLoan(RepaymentMethod::EqualPrincipal, Terms(20'000'000, 0.005, 300, 2025, 10),
                      second, "", "配偶者")};
}

// The mix loan with the tax credit, its variable part repaid within eight
// years (by March 2033), so that the part adds nothing to the credit.
inline std::vector<LoanGiven> MixLoanWithAShortPart()
{
    std::vector<LoanGiven> loans = MixLoan();
    loans[0].options.taxCredit = CreditTerms(2025, HomeStandard::Certified);
    loans[1].terms.paymentCount = 96;
    return loans;
}

// The mix loan and the pair loan, named, for tables of cases.
struct LoansCase {
    const char* name;
    std::vector<LoanGiven> loans;
};

inline std::vector<LoansCase> MixAndPairLoans()
{
    return {{"a mix loan", MixLoan()},
            {"a pair loan of two methods from different months", PairLoanWithCredits()}};
}

inline Together TogetherOf(const std::vector<LoanGiven>& loans)
{
    auto together = ComputeTogether(loans);
    const auto* error = std::get_if<TogetherError>(&together);
    EXPECT_EQ(error, nullptr) << "loan " << (error ? error->loan : 0);
    return std::get<Together>(std::move(together));
}

// What a month's combined row is to hold, from the loans' own documents.
struct OwnMonth {
    std::array<int64_t, kMostLoansTogether> loanPayments{};
    int64_t payment = 0;
    int64_t principal = 0;
    int64_t interest = 0;
    int64_t balance = 0;  // each loan's balance after its last line so far
};

inline std::vector<std::string> CsvFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == ',') {
        fields.emplace_back();
    }
    return fields;
}

// The lines of a CSV document after its header, without their CRLF.
inline std::vector<std::string> CsvLines(const std::string& csv)
{
    std::vector<std::string> lines;
    for (std::size_t start = csv.find("\r\n") + 2; start < csv.size();) {
        const std::size_t end = csv.find("\r\n", start);
        lines.push_back(csv.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A row of a loan's own document, as read back from it.
struct OwnLine {
    std::size_t loan = 0;
    std::string date;  // "YYYY-MM"
    int64_t payment = 0;
    int64_t principal = 0;
    int64_t interest = 0;
    int64_t balance = 0;
};

// The loans' own rows summed by month, keyed by "YYYY-MM"; each loan's rows
// in their order.
inline std::map<std::string, OwnMonth> SumsByMonth(const std::vector<OwnLine>& lines)
{
    std::map<std::string, std::vector<const OwnLine*>> byMonth;
    for (const OwnLine& line : lines) {
        byMonth[line.date].push_back(&line);
    }
    std::map<std::string, OwnMonth> sums;
    std::array<int64_t, kMostLoansTogether> owed{};
    for (const auto& [month, monthLines] : byMonth) {
        OwnMonth& sum = sums[month];
        for (const OwnLine* line : monthLines) {
            sum.loanPayments[line->loan] += line->payment;
            sum.payment += line->payment;
            sum.principal += line->principal;
            sum.interest += line->interest;
            owed[line->loan] = line->balance;
        }
        for (const int64_t balance : owed) {
            sum.balance += balance;
        }
    }
    return sums;
}

inline Plan OwnPlanOf(const LoanGiven& loan)
{
    return std::get<Plan>(ComputePlan(loan.method, loan.terms, loan.options));
}

// Each loan's own command's CSV (its own plan, computed alone) read back and
// summed by month.
inline std::map<std::string, OwnMonth> SumsOfOwnCsvs(const std::vector<LoanGiven>& loans)
{
    std::vector<OwnLine> lines;
    for (std::size_t i = 0; i < loans.size(); ++i) {
        for (const std::string& line : CsvLines(PlanCsv(OwnPlanOf(loans[i])))) {
            const std::vector<std::string> fields = CsvFields(line);
            lines.push_back({i, fields[1], std::stoll(fields[3]), std::stoll(fields[4]),
                             std::stoll(fields[5]), std::stoll(fields[7])});
        }
    }
    return SumsByMonth(lines);
}
