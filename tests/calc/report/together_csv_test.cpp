#include "calc/report/together_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/report/plan_csv.h"
#include "together_fixtures.h"

TEST(CsvField, QuotedOnlyWhenItMustBe)
{
    const struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"固定", "固定"},
        {"", ""},
        {"A,B", "\"A,B\""},
        {"3\"5", "\"3\"\"5\""},
        {"一\r\n二", "\"一\r\n二\""},
        {"\"", "\"\"\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CsvField(c.text), c.field);
    }
}

TEST(TogetherCsv, EachLoansOwnLinesLedByItsLabelThenTheCombinedPastTwoToTheThirtyFirst)
{
    Together together = FourLoansOfABillionYen();
    together.loans[0].label = "固定,A";
    const std::string plan = PlanCsv(together.loans[0].plan);
    const std::string planLines = plan.substr(plan.find("\r\n") + 2);
    std::string expected = "loan,period,date,kind,payment,principal,interest,unpaid_interest,balance,sound\r\n";
    for (const char* lead : {"\"固定,A\",", "ローン2,", "ローン3,", "ローン4,"}) {
        for (std::size_t start = 0; start < planLines.size();) {
            const std::size_t end = planLines.find("\r\n", start) + 2;
            expected += lead + planLines.substr(start, end - start);
            start = end;
        }
    }
    expected +=
        "combined,1,2025-04,combined,1335556172,1332222840,3333332,,2667777160,1\r\n"
        "combined,2,2025-05,combined,1335556172,1333333028,2223144,,1334444132,1\r\n"
        "combined,3,2025-06,combined,1335556168,1334444132,1112036,,0,1\r\n";
    EXPECT_EQ(TogetherCsv(together), expected);
}

TEST(TogetherCsv, ByYearsEachLoansYearsThenTheCombined)
{
    Together together = FourLoansOfABillionYen();
    together.loans[1].label = "変動";
    EXPECT_EQ(TogetherYearlyCsv(together),
              "loan,year,payment,principal,interest,balance\r\n"
              "ローン1,2025,1001667128,1000000000,1667128,0\r\n"
              "変動,2025,1001667128,1000000000,1667128,0\r\n"
              "ローン3,2025,1001667128,1000000000,1667128,0\r\n"
              "ローン4,2025,1001667128,1000000000,1667128,0\r\n"
              "combined,2025,4006668512,4000000000,6668512,0\r\n");
}
