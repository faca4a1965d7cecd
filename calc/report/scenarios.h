// Offers side by side: a few named plans of any terms, for example two
// lenders' offers, or one loan with and without a prepayment, in one table
// whose figures each stand beside their difference to the first plan's.
#pragma once

#include <string>
#include <vector>

#include "calc/engine/plan.h"
#include "calc/engine/together.h"

struct ScenarioCell {
    std::string value;       // "3,857万9,007円", "2059年12月"
    std::string difference;  // to the first plan: "+68万6,373円", "-57か月"; empty for the first
};

struct ScenarioRow {
    // 初回返済額, 最大返済額, 総返済額, うち利息, 事務手数料, 総負担額, where any
    // plan has the mortgage tax credit 控除合計 and 実質負担, 完済年月
    const char* label;
    std::vector<ScenarioCell> cells;  // one per plan, in the order given
};

// An offer's figures: a plan's (its first and largest payments those of
// its rows that are no prepayment), or the combined summary of loans
// taken together (its credit the sum of every borrower's).
struct OfferFigures {
    int64_t firstPayment = 0;
    int64_t largestPayment = 0;
    int64_t totalPayment = 0;
    int64_t totalInterest = 0;
    std::optional<int64_t> fees{};
    int64_t totalCost = 0;
    std::optional<int64_t> taxCredit{};  // what it deducts
    int64_t netCost = 0;
    YearMonth lastDate;
};

OfferFigures OfferOf(const Plan& plan);
OfferFigures OfferOf(const Together& together);

// The rows of the table, amounts in lenders' words (ManYen); a difference
// is the offer's figure less the first offer's.
std::vector<ScenarioRow> ScenarioTable(const std::vector<OfferFigures>& offers);
std::vector<ScenarioRow> ScenarioTable(const std::vector<Plan>& plans);
