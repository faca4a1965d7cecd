// The mortgage tax credit (住宅ローン控除) of a plan as every output shows it:
// the lines after a listing's total, the inputs in the export, the year
// table of --summary tax-credit, its CSV and the JSON member. The figures
// are an estimate of the credit from the plan's own year-end balances.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/plan.h"

// With the credit: "控除合計　：…円", "実質負担　：…円" (the total cost less
// the credit deducted), "（控除額の全額を差し引いた概算）" or with the taxes
// "（税額の範囲で差し引いた概算）", the cap used ("借入限度額：4,500万円
// （子育て世帯・若者夫婦世帯）"), the years, why the credit ends early or
// gives none, and that the income limit and the floor area are not checked.
// None without the credit.
std::vector<std::string> TaxCreditLines(const Plan& plan);

// The lines of TaxCreditLines after the figures: the cap, the years, why it
// ends early, what is not checked. The page shows its figures as cards.
std::vector<std::string> TaxCreditNotes(const TaxCredit& credit);

// TaxCreditNotes but the last: the cap, the years and why the credit ends
// early or gives none.
std::vector<std::string> TaxCreditRuleNotes(const TaxCredit& credit);

// TaxCreditNotes' last line: that the income limit and the floor area are
// not checked.
extern const char kTaxCreditUncheckedNote[];

// What the credit deducted is: "（控除額の全額を差し引いた概算）", or with
// the taxes "（税額の範囲で差し引いた概算）".
std::string TaxCreditEstimateLine(const TaxCredit& credit);

// Why one of the borrower's loans (from 0, in the order of the credit's
// loans) counts for nothing from a year on, as TaxCreditRuleNotes says it of
// the credit; empty when it counts for all the credit's years.
std::string TaxCreditLoanEndLine(const TaxCredit& credit, std::size_t loan);

// The same as the JSON member "ends" of TaxCreditJsonMember states it of the
// credit: null, or {"reason": ..., "from_year": ..., ...}.
std::string TaxCreditLoanEndJson(const TaxCredit& credit, std::size_t loan);

// One line per input of the credit, for the export document's options.
std::vector<std::string> TaxCreditInputLines(const TaxCreditTerms& credit);

// 年 | 年末残高 | 控除対象額 | 控除額, with the taxes 所得税から | 住民税から |
// 控除しきれない額, one line per year of credit and a line of the sums; then
// an empty line and TaxCreditLines. Each line ended by lineEnd.
std::string TaxCreditTable(const Plan& plan, std::string_view lineEnd);

// "year,year_end_balance,base,credit,from_income_tax,from_resident_tax,unused"
// and one line per year of credit, the last three empty without the taxes;
// plain yen, CRLF line ends.
std::string TaxCreditCsv(const TaxCredit& credit);

// Both methods' years in one table, each line led by its method's name.
std::string ComparisonTaxCreditCsv(const TaxCredit& equalPayment, const TaxCredit& equalPrincipal);

// `"tax_credit": {...}`: the inputs, the cap used, the years of credit, why
// it ends early (null if it does not), "years" with the CSV's members and
// the sums. A member of the plan's JSON object, and of each side of a
// comparison.
std::string TaxCreditJsonMember(const TaxCredit& credit);
