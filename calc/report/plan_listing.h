// A plan listed in the calculators' style: a centred heading, one aligned
// line per row with its notes (ボーナス, 繰上げ返済, 金利変更, 未払利息), and
// a summary with amounts grouped by four digits. The text is UTF-8; every
// character in it exists in code page 932.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/plan.h"

// The heading, the rows, an empty line and the summary (PlanSummaryLines),
// each line ended by lineEnd: "\n" on standard output, "\r\n" in the export
// document.
std::string PlanListing(const Plan& plan, std::string_view lineEnd);

// What happened at each row, as the listing's note column says it
// ("ボーナス", "繰上げ返済 期間短縮 57回", "金利変更 2.5％", several joined by
// "、"); one entry per row, empty where nothing did.
std::vector<std::string> PlanRowNotes(const Plan& plan);

// The export document: the terms as the calculators summarise them, the
// method line, the plan's options, then the listing; every line is ended by
// CRLF.
std::string PlanExport(const Plan& plan);
