// Offers side by side: a few named plans of any terms, for example two
// lenders' offers, or one loan with and without a prepayment, in one table
// whose figures each stand beside their difference to the first plan's.
#pragma once

#include <string>
#include <vector>

#include "calc/engine/plan.h"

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

// The rows of the table, amounts in lenders' words (ManYen); a difference
// is the plan's figure less the first plan's.
std::vector<ScenarioRow> ScenarioTable(const std::vector<Plan>& plans);
