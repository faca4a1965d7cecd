#include "calc/report/together_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/report/summary_lines.h"
#include "together_fixtures.h"

namespace {

// Four loans of 10億円: the second labelled, the fourth the spouse's.
Together LabelledBillions()
{
    Together together = FourLoansOfABillionYen();
    together.loans[1].label = "変動";
    together.loans[3].borrower = "配偶者";
    return together;
}

}  // namespace

TEST(TogetherListing, LoansListedAboveColumnsAsWideAsTheirDigitsPastTwoToTheThirtyFirst)
{
    // Labels stand in the list alone; the columns are headed by position,
    // and the combined balance of 26,6777,7160 yen is laid out whole.
    const std::string expected =
        "ローン1：ローン1（本人）\n"
        "ローン2：変動（本人）\n"
        "ローン3：ローン3（本人）\n"
        "ローン4：ローン4（配偶者）\n"
        "\n"
        "   年.月  |    ローン1    |    ローン2    |    ローン3    |    ローン4    |     返済額     |      元金      |    利息    |      残高      |\n"
        "　2025.4　|　3,3388,9043　|　3,3388,9043　|　3,3388,9043　|　3,3388,9043　|　13,3555,6172　|　13,3222,2840　|　333,3332　|　26,6777,7160　|\n"
        "　2025.5　|　3,3388,9043　|　3,3388,9043　|　3,3388,9043　|　3,3388,9043　|　13,3555,6172　|　13,3333,3028　|　222,3144　|　13,3444,4132　|\n"
        "　2025.6　|　3,3388,9042　|　3,3388,9042　|　3,3388,9042　|　3,3388,9042　|　13,3555,6168　|　13,3444,4132　|　111,2036　|　           0　|\n"
        "\n"
        "［ローン1］\n";
    const std::string listing = TogetherListing(LabelledBillions(), "\n");
    EXPECT_EQ(listing.substr(0, expected.size()), expected);
}

TEST(TogetherListing, EachLoansSummaryThenTheCombinedSummary)
{
    const Together together = LabelledBillions();
    std::string summaries;
    for (int i = 0; i < 4; ++i) {
        summaries += "\n［ローン" + std::to_string(i + 1) + "］\n";
        AppendLines(summaries, PlanSummaryLines(together.loans[static_cast<std::size_t>(i)].plan), "\n");
    }
    summaries +=
        "\n［合計］\n"
        "初回返済額：13,3555,6172円\n"
        "最大返済額：13,3555,6172円\n"
        "総返済額　：40,0666,8512円\n"
        "うち利息　：666,8512円\n"
        "総負担額　：40,0666,8512円\n"
        "完済年月　：2025年6月\n";
    const std::string listing = TogetherListing(together, "\n");
    ASSERT_GE(listing.size(), summaries.size());
    EXPECT_EQ(listing.substr(listing.size() - summaries.size()), summaries);
}

TEST(TogetherListing, ByYearsAYearALineUnderItsOwnHeading)
{
    const std::string expected =
        "ローン4：ローン4（配偶者）\n"
        "\n"
        "   年   |     ローン1    |     ローン2    |     ローン3    |     ローン4    |     返済額     |      元金      |    利息    | 年末残高 |\n"
        "　2025　|　10,0166,7128　|　10,0166,7128　|　10,0166,7128　|　10,0166,7128　|　40,0666,8512　|　40,0000,0000　|　666,8512　|　     0　|\n"
        "\n"
        "［ローン1］\n";
    const std::string yearly = TogetherYearlyListing(LabelledBillions(), "\n");
    const std::size_t table = yearly.find(expected);
    ASSERT_NE(table, std::string::npos) << yearly;
    // The loans' lines before and the summaries after are the rows' own.
    const std::string byRows = TogetherListing(LabelledBillions(), "\n");
    const std::size_t summaries = yearly.find("［ローン1］");
    EXPECT_EQ(yearly.substr(0, table), byRows.substr(0, table));
    EXPECT_EQ(yearly.substr(summaries), byRows.substr(byRows.find("［ローン1］")));
}

TEST(CombinedSummaryLines, FeesAndEachBorrowersCredit)
{
    CombinedSummary summary;
    summary.firstPayment = 84'800;
    summary.largestPayment = 121'002;
    summary.totalPayment = 41'234'567;
    summary.totalInterest = 11'234'567;
    summary.fees = 660'000;
    summary.totalCost = 41'894'567;
    summary.lastDate = {2060, 3};
    summary.credits = {{"本人", {}}, {"配偶者", {}}};
    summary.credits[0].credit.deducted = 2'100'000;
    summary.credits[1].credit.deducted = 1'234'500;
    summary.netCost = 38'560'067;
    const std::vector<std::string> expected{
        "初回返済額：8,4800円",       "最大返済額：12,1002円",
        "総返済額　：4123,4567円",    "うち利息　：1123,4567円",
        "諸費用　　：66,0000円",      "総負担額　：4189,4567円",
        "完済年月　：2060年3月",      "控除合計（本人）：210,0000円",
        "控除合計（配偶者）：123,4500円", "実質負担　：3856,0067円",
    };
    EXPECT_EQ(CombinedSummaryLines(summary), expected);
}

TEST(TogetherExport, EachLoansTermsThenTheCombinedListingInCrlfLines)
{
    const Together together = LabelledBillions();
    std::string terms;
    const std::vector<std::string> loanLines = LoanListLines(together);
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        terms += loanLines[i] + "\r\n" + PlanTermsText(together.loans[i].plan) + "\r\n";
    }
    const std::string firstTerms =
        "ローン1：ローン1（本人）\r\n"
        "借りたお金：10,0000,0000円\r\n"
        "年利　　　：1％\r\n"
        "返済回数　：3回\r\n"
        "\r\n"
        "(元利均等)\r\n"
        "\r\n"
        "ローン2：変動（本人）\r\n";
    EXPECT_EQ(terms.substr(0, firstTerms.size()), firstTerms);
    EXPECT_EQ(TogetherExport(together), terms + TogetherListing(together, "\r\n"));
}
