/*
 * Checks the text written for loans taken together: the list of loans, the table by month or by
 * year, each loan's summary, the combined summary, and the export that sets the loans' terms
 * before them. Loans written out by hand pin the layout character by character, while loans
 * computed by the engine check the figures. Small readers turn a printed table back into numbers,
 * which are compared with sums over each loan's separately computed CSV, so that the combined
 * computation is not checked against itself.
 */
#include "calc/report/together_listing.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "calc/report/finish_by_answer.h"
#include "calc/report/summary_lines.h"
#include "together_fixtures.h"

// Figures are grouped by four digits, so 2,667,777,160 prints as 26,6777,7160, and the final 0 is
// padded to the same width to keep the column's bars in line.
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
    // Only the head is compared. The expected text ends with the first summary's heading, which
    // also pins the blank line after the table.
    EXPECT_EQ(listing.substr(0, expected.size()), expected);
}

TEST(TogetherListing, EachLoansSummaryThenTheCombinedSummary)
{
    const Together together = LabelledBillions();
    // The loans' blocks are built with the writers' own PlanSummaryLines, so for them this test
    // holds the headings, the order and the blank lines; only the combined block has its wording
    // typed out.
    std::string summaries;
    for (int i = 0; i < 4; ++i) {
        summaries += "\n［ローン" + std::to_string(i + 1) + "］\n";
        AppendLines(summaries, PlanSummaryLines(together.loans[static_cast<std::size_t>(i)].plan), "\n");
    }
    // The total is 2 × 1,335,556,172 + 1,335,556,168 = 4,006,668,512 yen. With no fees, 総負担額
    // repeats it and there is no line for fees.
    summaries +=
        "\n［合計］\n"
        "初回返済額：13,3555,6172円\n"
        "最大返済額：13,3555,6172円\n"
        "総返済額　：40,0666,8512円\n"
        "うち利息　：666,8512円\n"
        "総負担額　：40,0666,8512円\n"
        "完済年月　：2025年6月\n";
    const std::string listing = TogetherListing(together, "\n");
    // Guards the subtraction below: sizes are unsigned, so a listing shorter than the expected end
    // would wrap round to a huge position and make substr throw.
    ASSERT_GE(listing.size(), summaries.size());
    EXPECT_EQ(listing.substr(listing.size() - summaries.size()), summaries);
}

TEST(TogetherListing, ALoanAskedHowMuchToPrepayGivesTheAnswerAboveItsSummary)
{
    std::vector<LoanGiven> loans = MixLoan();
    // Only the second loan gets the question, so the first one's block must stay without an
    // answer.
    loans[1].finishBy = FinishByQuestion{{2045, 3}, {2030, 1}, 0, {}};
    const Together together = TogetherOf(loans);
    // The answer is dereferenced below, so the test stops here if the engine gave none.
    ASSERT_TRUE(together.loans[1].plan.finishBy);
    const std::string listing = TogetherListing(together, "\n");
    std::string second = "\n［ローン2］\n" + FinishByLine(*together.loans[1].plan.finishBy) + "\n";
    AppendLines(second, PlanSummaryLines(together.loans[1].plan), "\n");
    // Searching for the block joined to the combined heading shows that nothing stands between the
    // two.
    EXPECT_NE(listing.find(second + "\n［合計］\n"), std::string::npos) << listing;
    // The first match in the whole listing must be the one inside the second loan's block, so no
    // answer appears above it.
    EXPECT_EQ(listing.find("必要な繰上げ返済額"), listing.find(second) + second.find("必要"));
}

TEST(TogetherListing, ByYearsAYearALineUnderItsOwnHeading)
{
    // All three payments fall in 2025, so one line remains: each loan's 1,001,667,128 is 2 ×
    // 333,889,043 + 333,889,042, and the balance is the one after the last payment. The balance
    // column is only as wide as its label needs.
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
    // The brackets matter: the list at the top names ローン1 too, but without them, so the first
    // match is the summary's heading.
    const std::size_t summaries = yearly.find("［ローン1］");
    // The expected text begins at the fourth loan's line, so this compares the lines of the first
    // three.
    EXPECT_EQ(yearly.substr(0, table), byRows.substr(0, table));
    EXPECT_EQ(yearly.substr(summaries), byRows.substr(byRows.find("［ローン1］")));
}

TEST(CombinedSummaryLines, FeesAndEachBorrowersCredit)
{
    // Filled by hand, with the loans left empty, so the lines must come from the summary alone.
    // The figures agree with each other: 41,234,567 + 660,000 = 41,894,567, and less the credits
    // of 2,100,000 and 1,234,500 that leaves 38,560,067.
    CombinedSummary summary;
    summary.firstPayment = 84'800;
    summary.largestPayment = 121'002;
    summary.totalPayment = 41'234'567;
    summary.totalInterest = 11'234'567;
    summary.fees = 660'000;
    summary.totalCost = 41'894'567;
    summary.lastDate = {2060, 3};
    summary.credits = {{"本人", {}}, {"配偶者", {}}};
    // With only the deducted amount set, a credit prints its total and the note under it, without
    // lines for the limit and the period.
    summary.credits[0].credit.deducted = 2'100'000;
    summary.credits[1].credit.deducted = 1'234'500;
    summary.netCost = 38'560'067;
    const std::vector<std::string> expected{
        "初回返済額：8,4800円",       "最大返済額：12,1002円",
        "総返済額　：4123,4567円",    "うち利息　：1123,4567円",
        "諸費用　　：66,0000円",      "総負担額　：4189,4567円",
        "完済年月　：2060年3月",      "控除合計（本人）：210,0000円",
        "　（控除額の全額を差し引いた概算）",
        "控除合計（配偶者）：123,4500円", "　（控除額の全額を差し引いた概算）",
        "実質負担　：3856,0067円",
        "合計所得金額（2,000万円以下、床面積40～50㎡は1,000万円以下）と床面積は確かめていません",
    };
    Together together;
    together.summary = summary;
    EXPECT_EQ(CombinedSummaryLines(together), expected);
}

TEST(CombinedSummaryLines, EachBorrowersCreditWithItsRuleUnderIt)
{
    const std::vector<std::string> lines = CombinedSummaryLines(TogetherOf(PairLoanWithCredits()));
    // Skips the lines before the credits: seven, because the second loan's fee of 33,000 yen adds
    // the line 諸費用.
    const std::vector<std::string> credits(lines.begin() + 7, lines.end());
    const std::vector<std::string> expected{
        "控除合計（本人）：217,3400円",
        "　（控除額の全額を差し引いた概算）",
        "　借入限度額：4,500万円",
        "　控除期間　：2025年から13年",
        "控除合計（配偶者）：136,5000円",
        "　（控除額の全額を差し引いた概算）",
        "　借入限度額：4,500万円",
        "　控除期間　：2025年から13年",
        "実質負担　：5186,4660円",
        "合計所得金額（2,000万円以下、床面積40～50㎡は1,000万円以下）と床面積は確かめていません",
    };
    EXPECT_EQ(credits, expected);
}

TEST(CombinedSummaryLines, OfABorrowersSeveralLoansOneThatCountsForNothingSaysWhy)
{
    // The variable part repaid within eight years adds nothing, while the
    // fixed part counts on.
    const std::vector<LoanGiven> loans = MixLoanWithAShortPart();
    const std::vector<std::string> lines = CombinedSummaryLines(TogetherOf(loans));
    // Six lines to skip here, since neither part has a fee.
    const std::vector<std::string> credit(lines.begin() + 6, lines.end());
    // The fixed part's own credit, as its own plan has it.
    EXPECT_EQ(PlanWithCredit(RepaymentMethod::EqualPayment, loans[0].terms, *loans[0].options.taxCredit)
                  .taxCredit->deducted,
              1'147'100);
    // The total is the fixed part's 1,147,100 alone. The other part's 96 payments from April 2025
    // end in March 2033, short of the ten years its line names.
    const std::vector<std::string> expected{
        "控除合計（本人）：114,7100円",
        "　（控除額の全額を差し引いた概算）",
        "　借入限度額：4,500万円",
        "　控除期間　：2025年から13年",
        "　ローン2：控除なし：返済期間が10年未満です（初回返済2025年4月、最終返済2033年3月）",
        "実質負担　：3328,2108円",  // as the command line gives it
        "合計所得金額（2,000万円以下、床面積40～50㎡は1,000万円以下）と床面積は確かめていません",
    };
    EXPECT_EQ(credit, expected);
}

TEST(TogetherExport, EachLoansTermsThenTheCombinedListingInCrlfLines)
{
    const Together together = LabelledBillions();
    std::string terms;
    const std::vector<std::string> loanLines = LoanListLines(together);
    for (std::size_t i = 0; i < together.loans.size(); ++i) {
        // The second break makes the blank line that parts one loan's terms from the next, and the
        // last loan's terms from the listing.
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
    // The terms above are put together by the writers' own functions, so a beginning typed out by
    // hand anchors their wording.
    EXPECT_EQ(terms.substr(0, firstTerms.size()), firstTerms);
    EXPECT_EQ(TogetherExport(together), terms + TogetherListing(together, "\r\n"));
}

namespace {

// A figure of the listing's table as text: its blanks and grouping removed.
int64_t TableFigure(std::string cell)
{
    std::string digits;
    for (const char c : cell) {
        if ((c >= '0' && c <= '9') || c == '-') {
            digits += c;
        }
    }
    return std::stoll(digits);
}

// The table's cells, a vector per line: the lines after the heading up to
// the empty line, split at "|".
std::vector<std::vector<std::string>> TableCells(const std::string& listing)
{
    std::vector<std::vector<std::string>> rows;
    // The first empty line ends the list of loans, so the heading starts right after it.
    std::istringstream in(listing.substr(listing.find("\n\n") + 2));
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line) && !line.empty()) {
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        // A line ends in "|", after which getline finds nothing more, so no empty cell is added: n
        // loans give n + 5 cells.
        for (std::string cell; std::getline(cellsIn, cell, '|');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// "2025.4" as the CSV writes it, "2025-04".
std::string IsoOfListed(const std::string& cell)
{
    const int64_t yearAndMonth = TableFigure(cell);  // 20254, 202510
    const std::string text = std::to_string(yearAndMonth);
    // The dot is gone by now, so the month is whatever follows a year of four digits.
    const std::string month = text.substr(4);
    return text.substr(0, 4) + "-" + (month.size() == 1 ? "0" : "") + month;
}

}  // namespace

TEST(TogetherListing, EachLineIsTheSumsOfTheLoansOwnRowsOfItsMonth)
{
    for (const LoansCase& c : MixAndPairLoans()) {
        SCOPED_TRACE(c.name);
        // Keys of the form "YYYY-MM" sort in order of time, so the map can be walked in step with
        // the table's lines. A loan adds nothing to the balance before its first row: until
        // October 2025 the pair loan's balance is the first borrower's alone.
        const std::map<std::string, OwnMonth> sums = SumsOfOwnCsvs(c.loans);
        const std::vector<std::vector<std::string>> rows =
            TableCells(TogetherListing(TogetherOf(c.loans), "\n"));
        // Equal counts keep the iterator below from being read past the map's end.
        ASSERT_EQ(rows.size(), sums.size());
        auto month = sums.begin();
        for (const std::vector<std::string>& cells : rows) {
            SCOPED_TRACE(cells[0]);
            ASSERT_EQ(cells.size(), c.loans.size() + 5);
            EXPECT_EQ(IsoOfListed(cells[0]), month->first);
            for (std::size_t i = 0; i < c.loans.size(); ++i) {
                // A loan without a payment in the month must still show a 0, as a blank cell would
                // make TableFigure throw.
                EXPECT_EQ(TableFigure(cells[i + 1]), month->second.loanPayments[i]);
            }
            const std::size_t n = c.loans.size();
            EXPECT_EQ(TableFigure(cells[n + 1]), month->second.payment);
            EXPECT_EQ(TableFigure(cells[n + 2]), month->second.principal);
            EXPECT_EQ(TableFigure(cells[n + 3]), month->second.interest);
            EXPECT_EQ(TableFigure(cells[n + 4]), month->second.balance);
            ++month;
        }
    }
    const std::vector<std::vector<std::string>> mix = TableCells(TogetherListing(TogetherOf(MixLoan()), "\n"));
    // Compared as text, because TableFigure drops the blanks and the grouping.
    EXPECT_EQ(mix[0][1] + "|" + mix[0][2] + "|" + mix[0][3], "　4,5196　|　3,9604　|　8,4800　");
}

TEST(TogetherListing, TheMixLoanAsTheReadmeListsIt)
{
    // The README's example of together, its rates typed as 1.4, 0.6 and 2.6.
    const std::string listing = TogetherListing(TogetherOf(MixLoan()), "\n");
    // In the last month 45,157 + 52,004 = 97,161, which is also 96,997 of principal and 164 of
    // interest, and the largest payment of all.
    for (const char* line : {
             "　 2025.4　|　4,5196　|　3,9604　|　8,4800　|　5,9801　|　2,4999　|　2994,0199　|\n",
             "　 2060.3　|　4,5157　|　5,2004　|　9,7161　|　9,6997　|　   164　|　        0　|\n",
             "\n［ローン1］\n支払合計　：1898,2281円\n",
             "\n［合計］\n初回返済額：8,4800円\n最大返済額：9,7161円\n総返済額　：3985,5168円\n"
             "うち利息　：985,5168円\n総負担額　：3985,5168円\n完済年月　：2060年3月\n",
         }) {
        EXPECT_NE(listing.find(line), std::string::npos) << line;
    }
}

TEST(TogetherListing, APairLoanShowsEachBorrowersCreditAndTheHouseholdsNetCost)
{
    const Together together = TogetherOf(PairLoanWithCredits());
    const std::string listing = TogetherListing(together, "\n");
    EXPECT_EQ(listing.substr(0, listing.find("\n\n")),
              "ローン1：ローン1（本人）\nローン2：ローン2（配偶者）");
    // Cut at the combined heading, so that the labels below are not looked for in the loans' own
    // blocks.
    const std::string combined = listing.substr(listing.find("［合計］"));
    const std::size_t self = combined.find("\n控除合計（本人）：");
    const std::size_t spouse = combined.find("\n控除合計（配偶者）：");
    ASSERT_NE(self, std::string::npos);
    ASSERT_NE(spouse, std::string::npos);
    EXPECT_LT(self, spouse);
    const auto figureAt = [&combined](std::size_t at) {
        // The line's end is searched from the colon, since the position passed in is that of the
        // newline before the label.
        const std::size_t colon = combined.find("：", at);
        return TableFigure(combined.substr(colon, combined.find('\n', colon) - colon));
    };
    const int64_t selfCredit = figureAt(self);
    const int64_t spouseCredit = figureAt(spouse);
    EXPECT_GT(selfCredit, 0);
    EXPECT_GT(spouseCredit, 0);
    EXPECT_NE(selfCredit, spouseCredit);  // each from that borrower's own balances
    const std::size_t net = combined.find("\n実質負担　：");
    ASSERT_NE(net, std::string::npos);
    // In figures, 55,403,060 − 2,173,400 − 1,365,000 = 51,864,660 yen.
    EXPECT_EQ(figureAt(net), together.summary.totalCost - selfCredit - spouseCredit);
    // Each loan's own summary holds no credit: the credits are the borrowers'.
    EXPECT_EQ(listing.find("控除合計　："), std::string::npos);
}

TEST(TogetherExport, EachBorrowersCreditStandsAmongTheOptionsOfTheirFirstLoan)
{
    std::vector<LoanGiven> loans = PairLoanWithCredits();
    // A second loan of 本人, given no credit terms, so its part of the export must lack the move-in
    // year.
    loans.push_back(GivenLoan(RepaymentMethod::EqualPayment, Terms(5'000'000, 0.01, 240, 2025, 4),
                              {}, "", "本人"));
    const std::string document = TogetherExport(TogetherOf(loans));
    const std::size_t second = document.find("ローン2：");
    const std::size_t third = document.find("ローン3：");
    // The document opens with ローン1： as well, but with no blank line before it, so this finds the
    // listing. Were it missing, npos + 4 would wrap to 3 and the order check below would fail.
    const std::size_t listing = document.find("\r\n\r\nローン1：") + 4;
    ASSERT_LT(second, third);
    ASSERT_LT(third, listing);
    const std::string moveIn = "入居年　　　　：2025年\r\n";
    // Both pairs need one type for the braced list; a plain 0 would make the first a pair of int
    // and size_t.
    for (const auto& [from, to] : {std::pair{std::size_t{0}, second}, std::pair{second, third}}) {
        const std::string terms = document.substr(from, to - from);
        EXPECT_NE(terms.find("\r\n" + moveIn), std::string::npos) << terms;
    }
    EXPECT_EQ(document.substr(third, listing - third).find(moveIn), std::string::npos);
}
