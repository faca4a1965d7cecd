// A plan listed in the calculators' style: a centred heading, one aligned
// line per row with its notes (ボーナス, 繰上げ返済, 金利変更, 未払利息), and
// a summary with amounts grouped by four digits. The text is UTF-8; every
// character in it exists in code page 932.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/plan.h"

// The heading, the rows, an empty line and the summary (支払合計, with fees
// 諸費用 and 総負担額, うち利息, 返済回数, 完済年月 and, with prepayments,
// 利息軽減額 when it is a true figure and any unused prepayment, and the
// recurring prepayments not made (実行されなかった繰上げ返済); 利息の計算
// when interest is charged by twelfths), each line ended by lineEnd: "\n" on
// standard output, "\r\n" in the export document.
std::string PlanListing(const Plan& plan, std::string_view lineEnd);

// What happened at each row, as the listing's note column says it
// ("ボーナス", "繰上げ返済 期間短縮 57回", "金利変更 2.5％", several joined by
// "、"); one entry per row, empty where nothing did.
std::vector<std::string> PlanRowNotes(const Plan& plan);

// One line per option the plan was given, in the order they were given:
// "ボーナス返済分：300,0000円", "金利変更　　　：2035年1月 2.5％",
// "金利の増減　　：2030年4月 +1％", ...
std::vector<std::string> PlanOptionLines(const Plan& plan);

// Appends each line and lineEnd after it.
void AppendLines(std::string& text, const std::vector<std::string>& lines, std::string_view lineEnd);

// The export document: the terms as the calculators summarise them, the
// method line, the plan's options, then the listing; every line is ended by
// CRLF.
std::string PlanExport(const Plan& plan);
