/*
 * Builds plans that carry a tax credit and compares what the report functions write for them with
 * fixed text: the lines after the total, the year table, the CSV, the JSON, the listings and the
 * comparison of two plans. One plan, HalfShareWithTaxes, runs through the lines, the table, the
 * CSV and the JSON, so the same yen amounts must turn up in four forms. Yen amounts in the text
 * are grouped by four digits, while CSV and JSON hold them as plain digits. Plans without credit
 * are the contrast: there the extra lines and members must be missing.
 */
#include "calc/report/tax_credit_report.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "calc/report/calculator_listing.h"
#include "calc/report/compare.h"
#include "calc/report/plan_json.h"
#include "calc/report/plan_listing.h"
#include "calc/report/summary_lines.h"
#include "calc/report/documents.h"
#include "plan_fixtures.h"

namespace {

// The start of text, as long as expected.
std::string Start(const std::string& text, const std::string& expected)
{
    // substr cuts the count to the text's length, so a text that is too short fails the comparison
    // and shows itself instead of throwing.
    return text.substr(0, expected.size());
}

// Closes the lines whether the plan earns a credit or gets none, so the tests expect it last in
// both cases.
constexpr char kNotChecked[] =
    "合計所得金額（2,000万円以下、床面積40～50㎡は1,000万円以下）と床面積は確かめていません";

// 1,000万円 at 1 % over 121 payments from January 2025, an existing home of
// other standard: ten years of credit on a half share of the debt, with the
// taxes' limits reached in the first year.
Plan HalfShareWithTaxes()
{
    // Payment 121 falls in January 2035, so one payment is still owed at the end of 2034 and the
    // tenth year has a balance, 86,869 yen. With 120 payments the debt would be gone in December
    // 2034.
    TaxCreditTerms credit = CreditTerms(2025, HomeStandard::Other, HomeKind::Existing);
    // Shares count hundredths of a percent: 5'000 is 50 %. The balance of 9,052,679 yen at the end
    // of 2025 becomes a base of 4,526,339, the half yen dropped.
    credit.debtShare = 5'000;
    // Income tax of 30,000 yen, then taxable income of 300,000. The credit of 2025 is 31,600 yen:
    // 30,000 use up the income tax and 1,600 go to the resident tax. In 2026 the credit of 28,300
    // fits into the income tax alone.
    credit.taxes = Taxes{30'000, 300'000};
    return PlanWithCredit(RepaymentMethod::EqualPayment, Terms(10'000'000, 0.01, 121, 2025, 1),
                          credit);
}

TEST(TaxCreditReport, LinesAfterTheTotalNameTheCapAndWhatIsNotChecked)
{
    TaxCreditTerms young = CreditTerms(2025, HomeStandard::Zeh);
    // The young family is what the cap line names in brackets after the 4,500万円; the second plan,
    // without it, gets a bare cap.
    young.youngFamily = true;
    PlanOptions fees;
    fees.fees = Fees{55'000, 0};
    const Plan plan = PlanWithCredit(RepaymentMethod::EqualPayment,
                                     Terms(30'000'000, 0.02, 420, 2025, 1), young, fees);
    EXPECT_EQ(TaxCreditLines(plan), (std::vector<std::string>{
                                        "控除合計　：231,5900円",
                                        "実質負担　：3947,8068円",
                                        "（控除額の全額を差し引いた概算）",
                                        "借入限度額：4,500万円（子育て世帯・若者夫婦世帯）",
                                        "控除期間　：2025年から13年",
                                        kNotChecked,
                                    }));
    // The net cost starts from the total with the fees: 41,793,968 yen include the 55,000 of fees,
    // and less the credit of 2,315,900 they leave 39,478,068, the 3947,8068円 of the line above.
    EXPECT_EQ(plan.summary.netCost, 41'793'968 - 2'315'900);

    // Entering the taxes changes the third line: the credit is deducted within the taxes rather
    // than in full.
    const Plan taxed = HalfShareWithTaxes();
    EXPECT_EQ(TaxCreditLines(taxed), (std::vector<std::string>{
                                         "控除合計　：16,1500円",
                                         "実質負担　：1035,5241円",
                                         "（税額の範囲で差し引いた概算）",
                                         "借入限度額：2,000万円",
                                         "控除期間　：2025年から10年",
                                         kNotChecked,
                                     }));
    // Without credit terms there are no lines at all, not even the closing note; a credit that
    // comes to 0 yen, as in the next test, still has its lines.
    EXPECT_TRUE(TaxCreditLines(TypicalPlan()).empty());
}

TEST(TaxCreditReport, SaysWhyTheCreditEndsOrGivesNone)
{
    // Equal principal over 240 months repays 100,000 yen a month, which makes the shortened term
    // below easy to count.
    const LoanTerms terms = Terms(24'000'000, 0.01, 240, 2025, 1);
    PlanOptions shortened;
    // By December 2030, 72 payments have repaid 7,200,000 yen and 16,800,000 are left. The
    // prepayment leaves 4,700,000, or 47 more payments, so the last one is in November 2034: 119
    // payments in all, one short of ten years.
    shortened.prepayments.push_back({{2030, 12}, 12'100'000, PrepaymentMode::Shorten});
    // The flag for a permit by 2023 stays unset, which is what rules out this new home of other
    // standard in 2024.
    TaxCreditTerms noPermit = CreditTerms(2024, HomeStandard::Other);
    // The terms sit at the edge of the ten-year rule: 119 payments are one too few, while 120 from
    // January 2010 are enough, so that plan fails for another reason, having no debt left at the
    // end of 2022.
    const struct Case {
        const char* name;
        Plan plan;
        std::string line;
    } cases[] = {
        {"shortened",
         PlanWithCredit(RepaymentMethod::EqualPrincipal, terms,
                        CreditTerms(2025, HomeStandard::Zeh), shortened),
         "2030年から控除なし：2030年12月の繰上げ返済で返済期間が10年未満になります"
         "（初回返済2025年1月、最終返済2034年11月）"},
        {"under ten years",
         PlanWithCredit(RepaymentMethod::EqualPayment, Terms(10'000'000, 0.01, 119, 2025, 1),
                        CreditTerms(2025, HomeStandard::Zeh)),
         "控除なし：返済期間が10年未満です（初回返済2025年1月、最終返済2034年11月）"},
        {"after the last payment",
         PlanWithCredit(RepaymentMethod::EqualPayment, Terms(10'000'000, 0.01, 120, 2010, 1),
                        CreditTerms(2022, HomeStandard::Zeh)),
         "控除なし：入居年2022年の年末に残る借入金がありません（最終返済2019年12月）"},
        {"not for this home",
         PlanWithCredit(RepaymentMethod::EqualPayment, Terms(10'000'000, 0.01, 420, 2024, 1),
                        noPermit),
         "控除なし：この入居年の新築のその他の住宅は、建築確認が2023年12月31日まで、"
         "または登記が2024年6月30日までのものだけが対象です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = TaxCreditLines(c.plan);
        // Guards the index below: size() is unsigned, so with fewer than two lines size() - 2
        // would wrap around.
        ASSERT_GE(lines.size(), 2u);
        // The reason stands next to last, where a plan with credit states its years.
        EXPECT_EQ(lines[lines.size() - 2], c.line);
        EXPECT_EQ(lines.back(), kNotChecked);
    }
    // A home without credit has no cap to name.
    const std::vector<std::string> none = TaxCreditLines(cases[3].plan);
    // cases[3] is the home that is not eligible, so the order of the cases matters here. It has
    // five lines, against the six of a plan with credit.
    EXPECT_EQ(none.size(), 5u);
    EXPECT_EQ(none[0], "控除合計　：0円");
}

// Checks the first rows and the last ones, with the sums, against fixed text; the years between
// are covered through the total row.
TEST(TaxCreditReport, TheYearTableSumsTheYearsThenRepeatsTheLines)
{
    const Plan plan = HalfShareWithTaxes();
    const std::string table = TaxCreditTable(plan, "\n");
    const std::string expectedStart =
        "   年   |  年末残高  | 控除対象額 |   控除額  | 所得税から | 住民税から | "
        "控除しきれない額 |\n"
        "　2025　|　905,2679　|　452,6339　|　 3,1600　|　  3,0000　|　    1600　|　             "
        "0　|\n"
        "　2026　|　809,5841　|　404,7920　|　 2,8300　|　  2,8300　|　       0　|　             "
        "0　|\n";
    EXPECT_EQ(table.substr(0, expectedStart.size()), expectedStart);
    // The total row leaves base and balance blank, since adding up year-end balances means
    // nothing. 159,900 yen from the income tax and 1,600 from the resident tax make the 161,500 of
    // credit. An empty line then parts the table from the repeated lines.
    std::string expectedEnd =
        "　2034　|　  8,6869　|　  4,3434　|　    300　|　     300　|　       0　|　             "
        "0　|\n"
        "　合計　|　        　|　        　|　16,1500　|　 15,9900　|　    1600　|　             "
        "0　|\n"
        "\n";
    for (const std::string& line : TaxCreditLines(plan)) {
        expectedEnd += line + "\n";
    }
    // If the table were shorter than the expected end, the start position below would wrap around
    // and substr would throw.
    ASSERT_GE(table.size(), expectedEnd.size());
    EXPECT_EQ(table.substr(table.size() - expectedEnd.size()), expectedEnd);

    // Without the taxes: four columns.
    const Plan untaxed =
        PlanWithCredit(RepaymentMethod::EqualPayment, Terms(10'000'000, 0.01, 121, 2025, 1),
                       CreditTerms(2025, HomeStandard::Other, HomeKind::Existing));
    // The line break is the caller's choice, so the heading is checked here with \r\n and above
    // with \n.
    const std::string heading = "   年   |  年末残高  | 控除対象額 |   控除額  |\r\n";
    EXPECT_EQ(Start(TaxCreditTable(untaxed, "\r\n"), heading), heading);
}

TEST(TaxCreditReport, CsvHoldsTheYearsAndLeavesTheTaxColumnsEmptyWithoutTaxes)
{
    // The plan is a temporary that lives until the end of this statement; the CSV is kept as a
    // string of its own.
    const std::string taxed = TaxCreditCsv(*HalfShareWithTaxes().taxCredit);
    const std::string first =
        "year,year_end_balance,base,credit,from_income_tax,from_resident_tax,unused\r\n"
        "2025,9052679,4526339,31600,30000,1600,0\r\n";
    EXPECT_EQ(Start(taxed, first), first);
    const Plan plan =
        PlanWithCredit(RepaymentMethod::EqualPayment, Terms(10'000'000, 0.01, 121, 2025, 1),
                       CreditTerms(2025, HomeStandard::Other, HomeKind::Existing));
    const std::string csv = TaxCreditCsv(*plan.taxCredit);
    // Three empty fields keep the column count when no taxes are given; a 0 would claim that
    // nothing was deducted. The whole debt counts here, so the base is the balance itself and the
    // credit 63,300 yen instead of 31,600.
    EXPECT_NE(csv.find("\r\n2025,9052679,9052679,63300,,,\r\n"), std::string::npos) << csv;
    const std::string last = "\r\n2034,86869,86869,600,,,\r\n";
    ASSERT_GE(csv.size(), last.size());
    // The text ends with the row of 2034: unlike the table, the CSV has no row of sums.
    EXPECT_EQ(csv.substr(csv.size() - last.size()), last);
    const Plan principal =
        PlanWithCredit(RepaymentMethod::EqualPrincipal, Terms(10'000'000, 0.01, 121, 2025, 1),
                       CreditTerms(2025, HomeStandard::Other, HomeKind::Existing));
    // Both plans share one heading, and a leading method column tells their rows apart.
    const std::string both = ComparisonTaxCreditCsv(*plan.taxCredit, *principal.taxCredit);
    const std::string firstOfBoth =
        "method,year,year_end_balance,base,credit,from_income_tax,from_resident_tax,unused\r\n"
        "equal-payment,2025,9052679,";
    EXPECT_EQ(Start(both, firstOfBoth), firstOfBoth);
    EXPECT_NE(both.find("\r\nequal-principal,2025,"), std::string::npos);
}

TEST(TaxCreditReport, JsonGivesTheInputsTheCapTheYearsAndTheSums)
{
    const Plan plan = HalfShareWithTaxes();
    const std::string json = PlanJson(plan);
    // The shares are written in percent, 5'000 as 50. What was not given, the price, is null, and
    // so is "ends" for a credit that runs its full years. The search text starts in the summary,
    // so it also fixes that the credit follows it directly.
    EXPECT_NE(json.find("\"tax_credit_total\": 161500, \"net_cost\": 10355241},\n  \"tax_credit\": "
                        "{\"move_in_year\": 2025, \"home\": \"existing\", \"standard\": \"other\", "
                        "\"young_family\": false, \"permit_by_2023\": false, \"debt_share\": 50, "
                        "\"ownership_share\": 100, \"price\": null, \"residential_share\": 100, "
                        "\"income_tax\": 30000, \"taxable_income\": 300000, \"cap\": 20000000, "
                        "\"young_family_cap\": false, \"credit_years\": 10, \"ends\": null, "
                        "\"years\": [\n    {\"year\": 2025, \"year_end_balance\": 9052679, "
                        "\"base\": 4526339, \"credit\": 31600, \"from_income_tax\": 30000, "
                        "\"from_resident_tax\": 1600, \"unused\": 0},\n"),
              std::string::npos)
        << json;
    // The closing braces are part of the search text, so the credit must be the last member of the
    // document. "deducted" is what the two taxes take together, 159,900 + 1,600.
    EXPECT_NE(
        json.find(
            "\n  ], \"total_credit\": 161500, \"total_from_income_tax\": 159900, "
            "\"total_from_resident_tax\": 1600, \"total_unused\": 0, \"deducted\": 161500}\n}\n"),
        std::string::npos)
        << json;
    // No credit: no member, and no summary members.
    EXPECT_EQ(PlanJson(TypicalPlan()).find("tax_credit"), std::string::npos);
}

TEST(TaxCreditReport, TheListingsGainTheLinesAndTheExportsTheInputs)
{
    // Sets nearly every input, so that each optional line appears; the debt share is left alone
    // and must still be listed, as 100％.
    TaxCreditTerms credit = CreditTerms(2024, HomeStandard::Other);
    credit.permitBy2023 = true;
    credit.youngFamily = true;
    // Hundredths of a percent again: 3'333 is written 33.33％, and 9'050 below loses its trailing
    // zero as 90.5％.
    credit.ownershipShare = 3'333;
    credit.residentialShare = 9'050;
    credit.priceYen = 40'000'000;
    credit.taxes = Taxes{150'000, 2'000'000};
    const LoanTerms terms = Terms(30'000'000, 0.015, 420, 2024, 4);
    // The same loan without credit gives the text that the credit may add to but not change.
    const Plan plain = PlainPlan(RepaymentMethod::EqualPayment, terms);
    const Plan plan = PlanWithCredit(RepaymentMethod::EqualPayment, terms, credit);
    const std::vector<std::string> inputs = {
        "入居年　　　　：2024年",
        "住宅　　　　　：新築、その他の住宅",
        "子育て世帯・若者夫婦世帯",
        "建築確認が2023年12月31日まで、または登記が2024年6月30日までの住宅",
        "負担割合　　　：100％",
        "持分　　　　　：33.33％",
        "取得対価　　　：4,000万円",
        "居住用割合　　：90.5％",
        "所得税額　　　：15,0000円",
        "課税総所得金額等：200,0000円",
    };
    EXPECT_EQ(TaxCreditInputLines(credit), inputs);

    // The calculators' listing keeps its rows; the lines follow the total,
    // and in the document the inputs follow them after an empty line.
    EXPECT_EQ(CalculatorListing(plan, "\n"), CalculatorListing(plain, "\n"));
    // Expected lines are the plain plan's totals with the credit's lines appended, in that order.
    std::vector<std::string> totalLines = TotalLines(plain);
    for (const std::string& line : TaxCreditLines(plan)) {
        totalLines.push_back(line);
    }
    EXPECT_EQ(TotalLines(plan), totalLines);
    std::string document = CalculatorExport(plain);
    // Starts at 1: only what follows the first total line is added to the plain export.
    for (std::size_t i = 1; i < totalLines.size(); ++i) {
        document += "\r\n" + totalLines[i];
    }
    // This break and the one leading the next line make the empty line before the inputs. The
    // document ends without a line break.
    document += "\r\n";
    for (const std::string& line : inputs) {
        document += "\r\n" + line;
    }
    EXPECT_EQ(ExportDocument(plan), document);

    // A plan lists the lines after its total and the inputs among its options.
    PlanOptions bonus;
    // A bonus part brings in the plan's own listing and export, which place the inputs after the
    // bonus months.
    bonus.bonusYen = 3'000'000;
    const Plan withBonus = PlanWithCredit(RepaymentMethod::EqualPayment, terms, credit, bonus);
    const std::string listing = PlanListing(withBonus, "\n");
    const std::size_t total = listing.find("\n支払合計　：");
    // Without this check npos + 1 would be 0, and the search below would find the first line's end
    // instead.
    ASSERT_NE(total, std::string::npos);
    // The match begins with the line break before the total, so the search for the total line's
    // own end starts one character later.
    const std::size_t afterTotal = listing.find('\n', total + 1) + 1;
    EXPECT_EQ(listing.substr(afterTotal, TaxCreditLines(withBonus)[0].size()),
              TaxCreditLines(withBonus)[0]);
    const std::string exported = PlanExport(withBonus);
    EXPECT_NE(exported.find("ボーナス月　　：6月・12月\r\n入居年　　　　：2024年\r\n"),
              std::string::npos)
        << exported;
}

TEST(TaxCreditReport, TheComparisonShowsBothFiguresOnEachSide)
{
    const LoanTerms terms = Terms(30'000'000, 0.015, 420, 2025, 1);
    const Comparison comparison = Compare(
        PlanWithCredit(RepaymentMethod::EqualPayment, terms, CreditTerms(2025, HomeStandard::Zeh)),
        PlanWithCredit(RepaymentMethod::EqualPrincipal, terms,
                       CreditTerms(2025, HomeStandard::Zeh)));
    const std::string table = ComparisonTable(comparison, "\n");
    // The search text runs on into the interest line, which fixes the place of both figures
    // between the total and the interest.
    EXPECT_NE(table.find(
                  "支払合計　：  3857,9007円  3789,2634円\n控除合計　：   228,4800円   218,4000円\n"
                  "実質負担　：  3629,4207円  3570,8634円\nうち利息"),
              std::string::npos)
        << table;
    const std::string csv = ComparisonCsv(comparison);
    // The last column is the first plan less the second: 2,284,800 - 2,184,000 = 100,800 and
    // 36,294,207 - 35,708,634 = 585,573.
    EXPECT_NE(
        csv.find(
            "tax_credit_total,2284800,2184000,100800\r\nnet_cost,36294207,35708634,585573\r\n"),
        std::string::npos)
        << csv;
    const std::string json = ComparisonJson(comparison);
    // Each side's sums stand right before its own credit, so the two searches cannot be met by the
    // same side.
    EXPECT_NE(json.find("\"tax_credit_total\": 2284800, \"net_cost\": 36294207, \"tax_credit\": {"),
              std::string::npos);
    EXPECT_NE(json.find("\"tax_credit_total\": 2184000, \"net_cost\": 35708634, \"tax_credit\": {"),
              std::string::npos);
}

}  // namespace
