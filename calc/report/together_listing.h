// Loans taken together as a listing: one line per loan naming its position,
// label and borrower ("ローン1：固定（本人）"); a table of the combined rows
// (or calendar years) with each loan's payment in a column of its own
// headed by its position; each loan's summary; and the combined summary.
// Labels and borrowers stand only in lines of their own, never in a column,
// so that no width depends on a Japanese text. Every text is UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/together.h"

// "ローン1：固定（本人）", one line per loan.
std::vector<std::string> LoanListLines(const Together& together);

// The combined summary: 初回返済額, 最大返済額, 総返済額, うち利息, with
// fees 諸費用, then 総負担額 and 完済年月; with a credit each borrower's
// "控除合計（本人）：…円" with what it is, its rule's notes and, of a
// borrower's several loans, why one counts for nothing from a year on
// ("ローン2：控除なし：返済期間が10年未満です（…）") indented under it;
// then the household's 実質負担 and what is not checked.
std::vector<std::string> CombinedSummaryLines(const Together& together);

// The loans' lines, an empty line, the table of the combined rows
// (年.月 | ローン1 | … | 返済額 | 元金 | 利息 | 残高), then after an empty
// line each loan's summary headed "［ローン1］" (a loan asked how much to
// prepay to finish by a month: the answer first) and the combined summary
// headed "［合計］", each after an empty line. Each line ended by lineEnd.
std::string TogetherListing(const Together& together, std::string_view lineEnd);

// TogetherListing with a line per calendar year in place of the rows
// (年 | ローン1 | … | 返済額 | 元金 | 利息 | 年末残高).
std::string TogetherYearlyListing(const Together& together, std::string_view lineEnd);

// The export document: each loan's line, its terms as a plan's export
// states them (a borrower's credit among the options of the borrower's first
// loan) and an empty line, then the combined listing; CRLF line ends.
std::string TogetherExport(const Together& together);
