// The mortgage tax credit of a plan (住宅ローン控除): each year's credit from
// the year-end balances of a borrower's loans under the rule of the home and move-in
// year (calc/engine/tax_credit_rules.h), in exact integers, and the part of
// it the borrower's taxes can take.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/engine/loan_terms.h"
#include "calc/engine/schedule.h"
#include "calc/engine/tax_credit_rules.h"
#include "calc/engine/year_month.h"

// Why the credit ends before its years run out, or gives none.
enum class TaxCreditEnd {
    None,                    // it runs its years, or until the balance is repaid
    NotForThisHome,          // the rule gives the home no credit
    TermUnderTenYears,       // the first and last payment are less than ten years apart
    ShortenedUnderTenYears,  // a prepayment brought the last payment within ten years
    MoveInAfterLastPayment,  // nothing is owed at the end of the move-in year
};

// Whether one loan ends the credit before its years: why, from which year,
// and the payments that say so, as TaxCredit below has them.
struct TaxCreditLoanEnd {
    TaxCreditEnd end = TaxCreditEnd::None;
    int32_t endYear = 0;
    YearMonth firstPayment;
    YearMonth lastPayment;
    YearMonth prepaymentDate;
};

struct TaxCreditYear {
    int32_t year = 0;
    int64_t yearEndBalance = 0;  // 年末残高, of all the borrower's loans
    int64_t base = 0;            // 控除対象額
    int64_t credit = 0;          // 控除額
    // With the taxes: from the income tax, from the next year's resident
    // tax, and what neither takes (控除しきれない額).
    int64_t fromIncomeTax = 0;
    int64_t fromResidentTax = 0;
    int64_t unused = 0;
};

struct TaxCredit {
    TaxCreditTerms terms;
    TaxCreditRule rule;
    int64_t capYen = 0;                // the cap used
    bool youngFamilyCap = false;       // the young family's cap, above the general one
    std::vector<TaxCreditYear> years;  // the years with a credit
    TaxCreditYear total;               // the sums; its year is 0
    int64_t deducted = 0;  // what the borrower gets: the credits, or with the taxes what they take
    TaxCreditEnd end = TaxCreditEnd::None;
    // Of the loan that ends the credit early, when every loan of the
    // borrower ends it early (the one that ends it last); else the first
    // payment of them all and, with no year of credit, their last payment.
    int32_t endYear = 0;  // the first year without credit, when it ends early
    YearMonth firstPayment;
    YearMonth lastPayment;     // when it ends early: the last payment then in force
    YearMonth prepaymentDate;  // ShortenedUnderTenYears: the prepayment's date
    // Each loan's own end, in the loans' order: a loan that ends it early
    // counts for nothing from its endYear on.
    std::vector<TaxCreditLoanEnd> loanEnds;
};

// One of the borrower's loans: its terms and its rows.
struct CreditedLoan {
    const LoanTerms& terms;
    const std::vector<ScheduleRow>& rows;
};

// The base and the credit of one year: each product truncated to the yen,
// the credit 0.7 % truncated to 100 yen.
int64_t TaxCreditBase(const TaxCreditTerms& credit, int64_t capYen, int64_t yearEndBalance);
int64_t TaxCreditOf(int64_t base);

// The credit of a borrower's loans, one or more (terms passed TaxCreditError
// for each): a year's balance is the sum of the loans' balances after their
// last rows of the year, under one share, cap and taxes. Each loan must run
// ten years on its own: its first and last payment rows at least 119 months
// apart (yearly rows: 108), prepayment rows not counted; a loan that does
// not counts for nothing, and from the year of a prepayment that brings
// them closer its balance counts no more.
TaxCredit ComputeTaxCredit(const std::vector<CreditedLoan>& loans, const TaxCreditTerms& credit);
