/*
 * Fills Borrowable results by hand and compares the three writers' output, so no calculation runs
 * here. The first result is checked in full, the second only where the upper limit changes the
 * output.
 */
#include "calc/report/borrowable.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"

TEST(Borrowable, TextCsvAndJson)
{
    // The engine's answer for 145,833 yen a month at 1 % over 420 months.
    Borrowable found;
    found.budgetYen = 145'833;
    // Counted in units of 10,000 yen: the text shows 5166万円, while CSV and JSON write out
    // 51660000. The text's 5167万円 is this figure plus one.
    found.amountTenThousands = 5166;
    found.instalment = 145'828;
    found.nextInstalment = 145'857;
    found.total = 61'247'906;
    const std::string text = BorrowableText(found, "\n");
    EXPECT_EQ(text,
              "月々の予算　　　：14,5833円\n"
              "借入可能額　　　：5166万円\n"
              "毎月の返済額　　：14,5828円\n"
              "次の金額の返済額：14,5857円（5167万円）\n"
              "支払合計　　　　：6124,7906円\n");
    EXPECT_TRUE(Utf8ToCp932(text).has_value());
    EXPECT_EQ(BorrowableCsv(found),
              "budget,amount,instalment,next_instalment,total\r\n"
              "145833,51660000,145828,145857,61247906\r\n");
    EXPECT_EQ(BorrowableJson(found),
              "{\"budget\": 145833, \"amount\": 51660000, \"instalment\": 145828, "
              "\"next_instalment\": 145857, \"total\": 61247906}\n");

    // At the upper limit there is no next amount.
    Borrowable limit;
    // Larger than 32 bits can hold.
    limit.budgetYen = int64_t{1} << 40;
    limit.amountTenThousands = kMaxBorrowableTenThousands;
    limit.instalment = 2'822'856;
    EXPECT_NE(BorrowableText(limit, "\r\n").find("借入可能額　　　：10,0000万円\r\n"
                                                 "毎月の返済額　　：282,2856円\r\n"
                                                 "次の金額の返済額：なし\r\n"),
              std::string::npos);
    // The adjacent commas are the empty next_instalment field, for which JSON writes null.
    EXPECT_NE(BorrowableCsv(limit).find(",2822856,,"), std::string::npos);
    EXPECT_NE(BorrowableJson(limit).find("\"next_instalment\": null,"), std::string::npos);
}
