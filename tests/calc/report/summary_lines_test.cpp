#include "calc/report/summary_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan_fixtures.h"

TEST(TermsSummary, EachMethodNamesItselfAfterTheTerms)
{
    const LoanTerms terms = Terms(10'000'000, 0.03, 12, 2004, 4);
    EXPECT_EQ(TermsSummary(RepaymentMethod::EqualPayment, terms),
              "借りたお金：1000,0000円\r\n年利　　　：3％\r\n返済回数　：12回\r\n\r\n(元利均等)\r\n");
    EXPECT_EQ(TermsSummary(RepaymentMethod::EqualPrincipal, Terms(123'450'000, 0.025, 420, 2004, 4)),
              "借りたお金：1,2345,0000円\r\n年利　　　：2.5％\r\n返済回数　：420回\r\n\r\n"
              "(元金均等)\r\n");
}

TEST(TotalLines, FeesFollowTheTotal)
{
    const LoanTerms terms = Terms(10'000'000, 0.03, 12, 2004, 4);
    const Plan plan = PlanWithFees(RepaymentMethod::EqualPayment, terms, {33'000, 0});
    EXPECT_EQ(TotalLines(plan),
              (std::vector<std::string>{"支払合計　：1016,3239円", "諸費用　　：3,3000円",
                                        "総負担額　：1019,6239円"}));
    EXPECT_EQ(TotalLines(TypicalPlan()),
              std::vector<std::string>{"支払合計　：1016,3239円"});

    // No fees given is none to show; fees of 0 yen are shown as given.
    const Plan noFee = PlanWithFees(RepaymentMethod::EqualPayment, terms, {0, 0});
    EXPECT_EQ(TotalLines(noFee),
              (std::vector<std::string>{"支払合計　：1016,3239円", "諸費用　　：0円",
                                        "総負担額　：1016,3239円"}));
    // A total below 0, which only nonsensical rows can make, is blank, and
    // so is a total cost below 0.
    Plan nonsense = plan;
    nonsense.summary.totalPayment = -1;
    nonsense.summary.totalCost = -1;
    EXPECT_EQ(TotalLines(nonsense),
              (std::vector<std::string>{"支払合計　： 円", "諸費用　　：3,3000円", "総負担額　： 円"}));
    EXPECT_EQ(TotalLine(" "), "支払合計　： 円");
}
