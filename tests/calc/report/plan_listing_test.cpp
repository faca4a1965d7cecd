/*
 * Checks the text listing of a plan, the notes beside its rows and the export document that puts
 * the loan's terms and options in front of that listing. Expected listings are kept with plain
 * line feeds; the export test converts them to CRLF before comparing, so the same constants serve
 * both forms. Alignment is measured on the text converted to code page 932, where a full-width
 * character takes two bytes and an ASCII one takes one, so byte counts equal columns. Several
 * tests edit a finished plan's summary, notes or options without computing it again, which leaves
 * its rows as they were.
 */
#include "calc/report/plan_listing.h"

#include <gtest/gtest.h>

#include <optional>

#include "calc/report/calculator_listing.h"
#include "calc/report/summary_lines.h"
#include "platform/encoding.h"
#include "plan_fixtures.h"

namespace {

// A failed conversion is recorded and the test goes on with an empty string. EXPECT is needed here
// because the ASSERT macros can only be used in functions that return void.
std::string Cp932(std::string_view utf8)
{
    const std::optional<std::string> converted = Utf8ToCp932(utf8);
    EXPECT_TRUE(converted.has_value()) << utf8;
    return converted.value_or("");
}

// Splits the text at each line end and drops the line ends: "a\nb\n" gives "a" and "b". Blank
// lines are kept as empty strings, so indexes match the lines of the listing.
std::vector<std::string> Lines(const std::string& text, std::string_view lineEnd)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(lineEnd, start)) != std::string::npos;
         start = end + lineEnd.size()) {
        lines.push_back(text.substr(start, end - start));
    }
    // After the last match start is just past the last line end, so it equals the size only if the
    // text ends with one. "a\nb" stops at 2 of 3 and fails.
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// 10,000,000 yen at 3 % in 12 payments. The first interest is 10,000,000 × 0.03 / 12 = 25,000, and
// the last payment is 844,831 + 2,112 = 846,943, which clears the balance. Months of one digit are
// padded to the width of "2004.10", and the summary groups its digits by four.
const char kTypicalListing[] =
    "   年.月   |   返金   |   元金   |   利息  |    残金   |　備考\n"
    "　2004.4 　|　846936　|　821936　|　25000　|　9178064　|\n"
    "　2004.5 　|　846936　|　823991　|　22945　|　8354073　|\n"
    "　2004.6 　|　846936　|　826051　|　20885　|　7528022　|\n"
    "　2004.7 　|　846936　|　828116　|　18820　|　6699906　|\n"
    "　2004.8 　|　846936　|　830187　|　16749　|　5869719　|\n"
    "　2004.9 　|　846936　|　832262　|　14674　|　5037457　|\n"
    "　2004.10　|　846936　|　834343　|　12593　|　4203114　|\n"
    "　2004.11　|　846936　|　836429　|　10507　|　3366685　|\n"
    "　2004.12　|　846936　|　838520　|　 8416　|　2528165　|\n"
    "　2005.1 　|　846936　|　840616　|　 6320　|　1687549　|\n"
    "　2005.2 　|　846936　|　842718　|　 4218　|　 844831　|\n"
    "　2005.3 　|　846943　|　844831　|　 2112　|　      0　|\n"
    "\n"
    "支払合計　：1016,3239円\n"
    "うち利息　：16,3239円\n"
    "返済回数　：12回\n"
    "完済年月　：2005年3月\n";

// The prepayment has a row of its own under the date of the payment before it. The options ask for
// 304,321 yen; 300,000 are used and the other 4,321 appear in the last line.
const char kBonusPrepayRateListing[] =
    "   年.月   |   返金   |   元金   |  利息  |   残金   |　備考\n"
    "　2024.11　|　170000　|　167500　|　2500　|　832500　|\n"
    "　2024.12　|　220000　|　215000　|　5000　|　617500　|　ボーナス\n"
    "　2024.12　|　300000　|　300000　|　   0　|　317500　|　繰上げ返済 期間短縮 2回\n"
    "　2025.1 　|　160000　|　158942　|　1058　|　158558　|　金利変更 4％、返済額変更 160000円\n"
    "　2025.2 　|　159086　|　158558　|　 528　|　     0　|\n"
    "\n"
    "支払合計　：100,9086円\n"
    "うち利息　：9086円\n"
    "返済回数　：4回\n"
    "完済年月　：2025年2月\n"
    "利息軽減額：1234円\n"
    "未使用の繰上げ返済額：4321円\n";

// In February the interest takes the whole instalment, so the principal is 0, the balance stays at
// 955,000 and the unpaid part appears only in the note. The prepayment is used in full, so there
// is no line for an unused amount.
const char kUnpaidInterestListing[] =
    "   年.月   |   返金   |   元金   |   利息  |   残金   |　備考\n"
    "　2030.1 　|　 50000　|　 45000　|　 5000　|　955000　|\n"
    "　2030.2 　|　 50000　|　     0　|　50000　|　955000　|　金利変更 12.5％、未払利息 4479円\n"
    "　2030.2 　|　500000　|　500000　|　    0　|　455000　|　繰上げ返済 返済額軽減 48000円\n"
    "　2030.3 　|　 48000　|　 43260　|　 4740　|　411740　|\n"
    "　2030.4 　|　416029　|　411740　|　 4289　|　     0　|\n"
    "\n"
    "支払合計　：106,4029円\n"
    "うち利息　：6,4029円\n"
    "返済回数　：4回\n"
    "完済年月　：2030年4月\n"
    "利息軽減額：2000円\n";

}  // namespace

TEST(PlanListing, RowsNotesAndSummary)
{
    const struct Case {
        const char* name;
        Plan plan;
        const char* expected;
    } cases[] = {
        {"a plain plan lists the calculators' rows", TypicalPlan(), kTypicalListing},
        {"bonus, shortening prepayment and rate change", BonusPrepayRatePlan(),
         kBonusPrepayRateListing},
        {"unpaid interest and a reducing prepayment", UnpaidInterestPlan(), kUnpaidInterestListing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanListing(c.plan, "\n"), c.expected);
    }
}

TEST(PlanListing, ColumnsAreAsWideAsTheirWidestFigure)
{
    // The last payment has a digit more than the first; every aligned line
    // still ends its last column where the heading does.
    const struct Case {
        const char* name;
        Plan plan;
    } cases[] = {
        {"equal payment, a wider last payment",
         PlainPlan(RepaymentMethod::EqualPayment, Terms(15'530'000, 0.02, 180, 2004, 1))},
        {"equal principal, a wider payment in a later month",
         PlainPlan(RepaymentMethod::EqualPrincipal, Terms(1'000'000, 0.02, 120, 2005, 4))},
        {"35 years", PlainPlan(RepaymentMethod::EqualPayment, Terms(30'000'000, 0.015, 420, 2025, 4))},
        {"every kind of row", BonusPrepayRatePlan()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = Lines(PlanListing(c.plan, "\n"), "\n");
        // The width is taken up to the last bar, because the notes column after it is not aligned.
        const std::size_t tableWidth = Cp932(lines[0].substr(0, lines[0].rfind('|') + 1)).size();
        for (std::size_t i = 1; i <= c.plan.rows.size(); ++i) {
            const std::string table = lines[i].substr(0, lines[i].rfind('|') + 1);
            EXPECT_EQ(Cp932(table).size(), tableWidth) << lines[i];
        }
    }
    const std::vector<std::string> lines = Lines(
        PlanListing(PlainPlan(RepaymentMethod::EqualPayment, Terms(15'530'000, 0.02, 180, 2004, 1)),
                    "\n"),
        "\n");
    // The last payment, 100,024, has six digits and sets the width of its column, so the first
    // payment of 99,936 gets a leading space. The heading's spacing grows with the column.
    EXPECT_EQ(lines[0], "   年.月   |   返金   |   元金  |   利息  |    残金    |　備考");
    EXPECT_EQ(lines[1], "　2004.1 　|　 99936　|　74053　|　25883　|　15455947　|");
    EXPECT_EQ(lines[180], "　2018.12　|　100024　|　99858　|　  166　|　       0　|");
}

TEST(PlanListing, UnsoundRowsAreListedBareAndWidenNothing)
{
    // 10,000 yen at 1 % from December 999: the last interest truncates to 0.
    const std::vector<std::string> lines = Lines(
        PlanListing(PlainPlan(RepaymentMethod::EqualPayment, Terms(10'000, 0.01, 12, 999, 12)), "\n"),
        "\n");
    EXPECT_EQ(lines[0], "   年.月   |  返金 |  元金 | 利息|  残金  |　備考");
    EXPECT_EQ(lines[1], "　999.12 　|　837　|　829　|　8　|　9171　|");
    EXPECT_EQ(lines[11], "　1000.10　|　837　|　836　|　1　|　 841　|");
    // The interest on 841 yen is 841 × 0.01 / 12 = 0.7, cut to 0. This row's balance is a bare 0,
    // while the 841 in the row above is padded to the four digits of 9171.
    EXPECT_EQ(lines[12], "　1000.11　|　841　|　841　|　0　|　0　|");
}

TEST(PlanListing, EqualPrincipalListsTheShareAsTheCalculatorsDo)
{
    // Each part's last row repays more than its share (180,594 and 64,208
    // yen) but lists the share, as the calculators list it.
    const std::vector<std::string> lines = Lines(PlanListing(RemaindersPlan(), "\n"), "\n");
    // The heading and 360 rows make 361 lines. Stopping here when there are fewer keeps the
    // indexes below in range.
    ASSERT_GT(lines.size(), 361u);
    EXPECT_EQ(lines[0], "   年.月   |   返金   |   元金   |   利息   |    残金    |　備考");
    // The payment is 180,594 + 2,090 = 182,684, but the principal column shows 180,554, so payment
    // less interest does not equal the listed principal in this row. The last row differs
    // likewise: 64,371 - 163 = 64,208 against 63,888.
    EXPECT_EQ(lines[359], "　2054.12　|　182684　|　180554　|　  2090　|　   64208　|　ボーナス");
    EXPECT_EQ(lines[360], "　2055.1 　|　 64371　|　 63888　|　   163　|　       0　|");
}

TEST(PlanListing, EachPrepaymentRowIsNotedByItsMode)
{
    // Two prepayments after the same payment: the first shortens, the
    // second repays the rest, so no instalment remains to reduce.
    Plan plan;
    plan.terms = Terms(1'000'000, 0.03, 3, 2030, 1);
    plan.options.prepayments = {{{2030, 1}, 340'000, PrepaymentMode::Shorten},
                                {{2030, 1}, 900'000, PrepaymentMode::Reduce}};
    // The balances chain through the rows: 1,000,000 - 334,172 = 665,828, less 335,007 is 330,821,
    // and less 330,821 is 0. Both prepayments carry the same date, so a date alone cannot tell
    // which note belongs to which row.
    plan.rows = {
        {1, 2030, 1, RowKind::Monthly, 336672, 334172, 334172, 2500, 0, 665828, true, {}},
        {1, 2030, 1, RowKind::Prepayment, 335007, 335007, 335007, 0, 0, 330821, true, ShortenedNote(1)},
        {1, 2030, 1, RowKind::Prepayment, 330821, 330821, 330821, 0, 0, 0, true, ReducedNote()},
    };
    // The total is the sum of all three rows, 336,672 + 335,007 + 330,821 = 1,002,500, but only
    // one payment is counted. The 4,993 unused yen are 340,000 - 335,007 from the first
    // prepayment.
    plan.summary = {1'002'500, 2'500, 1, {2030, 1}, 1'673, 4'993, true};
    const std::vector<std::string> lines = Lines(PlanListing(plan, "\n"), "\n");
    EXPECT_EQ(lines[2], "　2030.1 　|　335007　|　335007　|　   0　|　330821　|　繰上げ返済 期間短縮 1回");
    EXPECT_EQ(lines[3], "　2030.1 　|　330821　|　330821　|　   0　|　     0　|　繰上げ返済 返済額軽減");
    EXPECT_EQ(lines.back(), "未使用の繰上げ返済額：4993円");
}

TEST(PlanListing, TheInterestSavedIsLeftOutWithoutATrueFigure)
{
    Plan plan = BonusPrepayRatePlan();
    plan.summary.interestSaved.reset();
    plan.summary.overflowed = true;
    const std::vector<std::string> lines = Lines(PlanListing(plan, "\n"), "\n");
    // The line for the interest saved normally stands between these two. Comparing the last two
    // lines shows that it is gone altogether, where the JSON keeps the member as null.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"完済年月　：2025年2月", "未使用の繰上げ返済額：4321円"}));
}

TEST(PlanListing, InterestByTwelfthsIsNamedInTheSummaryAndTheOptions)
{
    PlanOptions options;
    options.interest = InterestBasis::Twelfths;
    // std::get throws if ComputePlan returns something other than a plan, so a refused input fails
    // the test here.
    const Plan plan = std::get<Plan>(
        ComputePlan(RepaymentMethod::EqualPrincipal, Terms(10'000'000, 0.03, 12, 2004, 1), options));
    const std::string listing = PlanListing(plan, "\n");
    // Taking everything from the completion date to the end shows that the interest basis is the
    // very last line. Listings on the default basis, such as the typical one, have no such line.
    EXPECT_EQ(listing.substr(listing.rfind("完済年月")),
              "完済年月　：2004年12月\n利息の計算：月割り\n");
    const std::string document = PlanExport(plan);
    // In the export the basis is named a second time, among the options between the repayment
    // method and the table.
    EXPECT_EQ(document.substr(0, document.find("   年.月")),
              "借りたお金：1000,0000円\r\n年利　　　：3％\r\n返済回数　：12回\r\n\r\n(元金均等)\r\n"
              "利息の計算：月割り\r\n\r\n");
}

TEST(PlanListing, ANegativeTotalIsShownBlankAsTheCalculatorsShowIt)
{
    Plan plan = TypicalPlan();
    plan.summary.totalPayment = -2'554'240'168'620;
    plan.summary.totalInterest = -19'638'864;
    const std::string listing = PlanListing(plan, "\n");
    // Only the total payment is blanked when negative; the interest keeps its sign and its groups
    // of four digits.
    EXPECT_NE(listing.find("\n支払合計　： 円\nうち利息　：-1963,8864円\n"), std::string::npos);
}

TEST(PlanListing, ABonusRowNotesTheBonusInstalmentsReview)
{
    Plan plan = BonusPrepayRatePlan();
    plan.rows[1].note = RateNote(0.04, 160000);
    plan.rows[1].note.newBonusInstalment = 51234;
    const std::vector<std::string> lines = Lines(PlanListing(plan, "\n"), "\n");
    EXPECT_EQ(lines[2], "　2024.12　|　220000　|　215000　|　5000　|　617500　|　"
                        "ボーナス、金利変更 4％、返済額変更 160000円、ボーナス返済額変更 51234円");
}

// The page shows the notes in a column of their own: the same words as the
// listing's, one entry for every row.
TEST(PlanRowNotes, TheListingsNoteOfEachRow)
{
    const struct Case {
        const char* name;
        Plan plan;
        std::vector<std::string> notes;
    } cases[] = {
        {"a plain plan has none", PlainPlan(RepaymentMethod::EqualPayment,
                                           Terms(1'000'000, 0.03, 3, 2030, 1)),
         {"", "", ""}},
        {"bonus, shortening prepayment and rate change", BonusPrepayRatePlan(),
         {"", "ボーナス", "繰上げ返済 期間短縮 2回", "金利変更 4％、返済額変更 160000円", ""}},
        {"unpaid interest and a reducing prepayment", UnpaidInterestPlan(),
         {"", "金利変更 12.5％、未払利息 4479円", "繰上げ返済 返済額軽減 48000円", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row without a note gives an empty string, so entry i always belongs to row i. A
        // prepayment row has its own entry although it shares its date with a payment.
        EXPECT_EQ(PlanRowNotes(c.plan), c.notes);
    }
}

TEST(PlanListing, FeesFollowTheTotalLine)
{
    const Plan plan = PlanWithFees(RepaymentMethod::EqualPayment,
                                   Terms(10'000'000, 0.03, 12, 2004, 4), {33'000, 0});
    const std::string listing = PlanListing(plan, "\n");
    // The leading blank line ties the match to the start of the summary. The total cost is
    // 10,163,239 + 33,000 = 10,196,239, and both fee lines come before the interest.
    EXPECT_NE(listing.find("\n\n支払合計　：1016,3239円\n諸費用　　：3,3000円\n"
                           "総負担額　：1019,6239円\nうち利息　：16,3239円\n"),
              std::string::npos)
        << listing;
    // Apart from its summary the listing is that of the plain plan.
    const std::string plain = PlanListing(TypicalPlan(), "\n");
    // The first blank line ends the table, so the comparison covers the heading and the rows.
    const std::size_t summary = plain.find("\n\n");
    EXPECT_EQ(listing.substr(0, summary), plain.substr(0, summary));
}

TEST(PlanExport, TermsOptionsListingWithCrlf)
{
    // Only the options of these copies change, so their rows remain those of the original plan.
    // The rate change given to the equal-principal plan is therefore seen in the head alone, and
    // its listing is not compared.
    Plan onceAYear = BonusPrepayRatePlan();
    onceAYear.options.bonusMonths = {12};
    Plan principal = PlainPlan(RepaymentMethod::EqualPrincipal, Terms(10'000'000, 0.03, 12, 2004, 1));
    principal.options.rateChanges = {{{2004, 7}, 0.035}};
    Plan fiveYears = TypicalPlan();
    fiveYears.options.review = Review::FiveYear;

    const struct Case {
        const char* name;
        Plan plan;
        const char* head;  // the document up to the heading
        // Written with plain line feeds and converted in the loop. A null here or in the head
        // skips that check.
        const char* listing;
    } cases[] = {
        {"a plain plan", TypicalPlan(),
         "借りたお金：1000,0000円\r\n年利　　　：3％\r\n返済回数　：12回\r\n\r\n(元利均等)\r\n",
         kTypicalListing},
        {"every option", BonusPrepayRatePlan(),
         "借りたお金：100,0000円\r\n年利　　　：3％\r\n返済回数　：6回\r\n\r\n(元利均等)\r\n"
         "ボーナス返済分：20,0000円\r\n"
         "ボーナス月　　：6月・12月\r\n"
         "繰上げ返済　　：2024年12月 30,4321円 期間短縮型\r\n"
         "金利変更　　　：2025年1月 4％\r\n"
         "見直し　　　　：毎回\r\n"
         "\r\n",
         kBonusPrepayRateListing},
        {"reducing prepayment, five-yearly review", UnpaidInterestPlan(),
         "借りたお金：100,0000円\r\n年利　　　：6％\r\n返済回数　：4回\r\n\r\n(元利均等)\r\n"
         "繰上げ返済　　：2030年2月 50,0000円 返済額軽減型\r\n"
         "金利変更　　　：2030年2月 12.5％\r\n"
         "見直し　　　　：5年ごと（125%ルール）\r\n"
         "\r\n",
         kUnpaidInterestListing},
        {"bonus once a year", onceAYear, nullptr, nullptr},
        {"equal principal has no review", principal,
         "借りたお金：1000,0000円\r\n年利　　　：3％\r\n返済回数　：12回\r\n\r\n(元金均等)\r\n"
         "金利変更　　　：2004年7月 3.5％\r\n"
         "\r\n",
         nullptr},
        {"a five-yearly review without a rate change", fiveYears,
         "借りたお金：1000,0000円\r\n年利　　　：3％\r\n返済回数　：12回\r\n\r\n(元利均等)\r\n"
         "見直し　　　　：5年ごと（125%ルール）\r\n"
         "\r\n",
         kTypicalListing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string document = PlanExport(c.plan);
        if (c.head != nullptr) {
            ASSERT_EQ(document.substr(0, std::string(c.head).size()), c.head);
        }
        if (c.listing != nullptr) {
            std::string listing;
            for (const std::string& line : Lines(c.listing, "\n")) {
                listing += line + "\r\n";
            }
            // The minimum keeps the subtraction from wrapping around when the document is shorter
            // than the listing; substr would then throw instead of letting the comparison report
            // the difference.
            EXPECT_EQ(document.substr(document.size() - std::min(document.size(), listing.size())),
                      listing);
            if (c.head != nullptr) {
                // With the start and the end already matched, equal sizes prove that nothing
                // stands between the head and the listing and that they do not overlap.
                EXPECT_EQ(document.size(), std::string(c.head).size() + listing.size());
            }
        }
        // Called only for the check inside Lines; the result is not needed.
        Lines(document, "\r\n");  // every line, the last included, ends with CRLF
        // A doubled carriage return would mean that a line end was converted twice.
        EXPECT_EQ(document.find("\r\r"), std::string::npos);
        const std::string bytes = Cp932(document);
        EXPECT_FALSE(bytes.empty());
    }
    // This case has neither head nor listing above. A single bonus month is written alone, without
    // the separator used in "6月・12月".
    EXPECT_NE(PlanExport(onceAYear).find("\r\nボーナス月　　：12月\r\n"), std::string::npos);
}
