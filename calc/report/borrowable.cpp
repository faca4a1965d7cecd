/*
 * Writes one borrowing result as text, CSV or JSON. The text groups digits and gives the amount in
 * units of 10,000 yen, while CSV and JSON give plain whole yen. The next instalment may be absent,
 * which shows as なし, an empty field or null.
 */
#include "calc/report/borrowable.h"

#include "calc/report/text_format.h"

std::string BorrowableText(const Borrowable& result, std::string_view lineEnd)
{
    std::string text;
    AppendFormatted(text, "月々の予算　　　：%s円%s借入可能額　　　：%s万円%s毎月の返済額　　：%s円%s",
                    {GroupedYen(result.budgetYen), lineEnd, GroupedYen(result.amountTenThousands),
                     lineEnd, GroupedYen(result.instalment), lineEnd});
    if (result.nextInstalment) {
        // The next amount is one unit of 10,000 yen higher: after 3,000万円 this line names 3,001万円.
        AppendFormatted(text, "次の金額の返済額：%s円（%s万円）%s",
                        {GroupedYen(*result.nextInstalment),
                         GroupedYen(result.amountTenThousands + 1), lineEnd});
    } else {
        AppendFormatted(text, "次の金額の返済額：なし%s", {lineEnd});
    }
    AppendFormatted(text, "支払合計　　　　：%s円%s", {GroupedYen(result.total), lineEnd});
    return text;
}

std::string BorrowableCsv(const Borrowable& result)
{
    std::string csv = "budget,amount,instalment,next_instalment,total\r\n";
    // Widened before multiplying: 300,000 units make 3,000,000,000 yen, more than a signed 32-bit
    // integer holds.
    AppendFormatted(csv, "%d,%d,%d,", {result.budgetYen, int64_t{result.amountTenThousands} * 10'000,
                                        int64_t{result.instalment}});
    // Without a next instalment nothing is written between the two commas, so the row keeps its
    // five columns.
    if (result.nextInstalment) {
        AppendFormatted(csv, "%d", {int64_t{*result.nextInstalment}});
    }
    AppendFormatted(csv, ",%d\r\n", {result.total});
    return csv;
}

std::string BorrowableJson(const Borrowable& result)
{
    // Made into text first, so that one %s without quotes can print either a number or null.
    const std::string next =
        result.nextInstalment ? std::to_string(*result.nextInstalment) : std::string("null");
    std::string json;
    AppendFormatted(json,
                    "{\"budget\": %d, \"amount\": %d, \"instalment\": %d, \"next_instalment\": %s, "
                    "\"total\": %d}\n",
                    {result.budgetYen, int64_t{result.amountTenThousands} * 10'000,
                     int64_t{result.instalment}, next, result.total});
    return json;
}
