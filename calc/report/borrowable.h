// How much can I borrow, written out: the text, CSV and JSON of the
// amount the engine finds (calc/engine/borrowable.h).
#pragma once

#include <string>
#include <string_view>

#include "calc/engine/borrowable.h"

// 月々の予算, 借入可能額 (万円), 毎月の返済額, 次の金額の返済額 and 支払合計,
// amounts grouped by four digits; each line ended by lineEnd.
std::string BorrowableText(const Borrowable& result, std::string_view lineEnd);

// "budget,amount,instalment,next_instalment,total" and one line, in plain yen
// (the amount too); next_instalment is empty when there is none. CRLF ends.
std::string BorrowableCsv(const Borrowable& result);

// {"budget": ..., "amount": ..., "instalment": ..., "next_instalment": ... or
// null, "total": ...}, in plain yen, ended by a newline.
std::string BorrowableJson(const Borrowable& result);
