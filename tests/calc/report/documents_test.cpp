/*
 * Checks which text comes back for a chosen document and detail, for a single plan, for a set of
 * rise scenarios and for several loans taken together. The expected text comes mostly from calling
 * the specific writer directly, so these tests pin the choice of writer and its arguments rather
 * than the wording. The export of a plain plan is instead held against what RunCalculation saves
 * for the same terms. A detail that a document has no form for is passed too, and must leave its
 * text unchanged.
 */
#include "calc/report/documents.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "calc/report/calculator_listing.h"
#include "calc/report/chart_svg.h"
#include "calc/report/plan_csv.h"
#include "calc/report/plan_json.h"
#include "calc/report/plan_listing.h"
#include "calc/report/rise_table.h"
#include "calc/report/yearly_summary.h"
#include "calc/report/together_csv.h"
#include "calc/report/together_json.h"
#include "calc/report/together_listing.h"
#include "plan_fixtures.h"
#include "together_fixtures.h"

TEST(ExportDocument, APlanItsExportPlainTermsTheCalculatorsDocumentAndTheirFees)
{
    const LoanTerms terms = Terms(10'000'000, 0.03, 12, 2004, 4);
    // Stands in for the calculator's window and keeps only the text handed over for saving; the
    // list, total and warning calls are ignored.
    struct Saving : RunOperations {
        std::string document;
        void ClearList() override {}
        void AddLine(std::string_view) override {}
        void SetTotalText(std::string_view) override {}
        void ShowWarning(std::string_view, std::string_view) override {}
        // Copied into a string, because a view does not keep the text behind it alive after the
        // call.
        void SaveExport(std::string_view text, std::string_view) override { document = text; }
    } calculator;
    bool exportRequested = true;
    // The document is filled during this call through SaveExport; without that call it would stay
    // empty and the comparison below would fail.
    RunCalculation(RepaymentMethod::EqualPayment, terms, exportRequested, calculator);

    EXPECT_EQ(ExportDocument(TypicalPlan()), calculator.document);
    // The calculators' text ends without a line break, so the fee lines bring their own in front.
    // The total cost is 10163239 + 33000 = 10196239.
    EXPECT_EQ(ExportDocument(PlanWithFees(RepaymentMethod::EqualPayment, terms, {33'000, 0})),
              calculator.document + "\r\n諸費用　　：3,3000円\r\n総負担額　：1019,6239円");
    // A review changes no row by itself: still the calculators' document.
    Plan reviewed = TypicalPlan();
    reviewed.options.review = Review::FiveYear;
    EXPECT_EQ(ExportDocument(reviewed), calculator.document);
    // Bonus, prepayment and rate change are more than the calculators' document covers, so such a
    // plan gets the plan export.
    EXPECT_EQ(ExportDocument(BonusPrepayRatePlan()), PlanExport(BonusPrepayRatePlan()));
}

TEST(PlanDocumentText, EachDocumentIsItsWritersAndTheListingFollowsThePlan)
{
    const Plan plain = TypicalPlan();
    const Plan planned = BonusPrepayRatePlan();
    EXPECT_EQ(PlanDocumentText(planned, PlanDocument::Listing), PlanListing(planned, "\n"));
    // A plain plan is listed as the calculators list it, with the total added as a closing line.
    EXPECT_EQ(PlanDocumentText(plain, PlanDocument::Listing),
              CalculatorListing(plain, "\n") + "\n支払合計　：1016,3239円\n");
    EXPECT_EQ(PlanDocumentText(plain, PlanDocument::Listing, PlanDetail::Yearly),
              YearlyTable(YearlySummary(plain.rows), "\n"));
    // Unlike the listing, these documents use the same writer for a plain plan and a planned one.
    for (const Plan* plan : {&plain, &planned}) {
        EXPECT_EQ(PlanDocumentText(*plan, PlanDocument::Csv), PlanCsv(*plan));
        EXPECT_EQ(PlanDocumentText(*plan, PlanDocument::Csv, PlanDetail::Yearly), YearlyCsv(YearlySummary(plan->rows)));
        EXPECT_EQ(PlanDocumentText(*plan, PlanDocument::Json), PlanJson(*plan));
        // The yearly detail adds a member to the JSON and keeps the rows, whereas in the CSV the
        // years replace them.
        EXPECT_EQ(PlanDocumentText(*plan, PlanDocument::Json, PlanDetail::Yearly),
                  PlanJson(*plan, {YearlyJsonMember(YearlySummary(plan->rows))}));
        // The chart has no yearly form, and neither has the export below: the detail makes no
        // difference to them.
        EXPECT_EQ(PlanDocumentText(*plan, PlanDocument::Chart, PlanDetail::Yearly),
                  PlanChartSvg(*plan, PlanChartTitle(*plan)));
        EXPECT_EQ(PlanDocumentText(*plan, PlanDocument::Export, PlanDetail::Yearly), ExportDocument(*plan));
    }
}

TEST(RiseDocumentText, EachDocumentIsTheRiseTablesWriter)
{
    const LoanTerms terms =
        TermsFromFields(RepaymentMethod::EqualPayment, {"1000", "2004", "4", "3", "12"});
    RiseTexts texts;
    texts.rises = "0,1";
    texts.from = "2004.10";
    // Rejected texts would leave another alternative in the variant, and std::get would then throw
    // and fail the test here. The same goes for the scenarios below.
    const RiseRequest request =
        std::get<RiseRequest>(RiseRequestFromTexts(RepaymentMethod::EqualPayment, texts));
    PlanOptions options;
    options.review = Review::FiveYear;
    const std::vector<RiseScenario> scenarios = std::get<std::vector<RiseScenario>>(
        ComputeRiseScenarios(RepaymentMethod::EqualPayment, terms, options, request));

    const auto text = [&](PlanDocument document, PlanDetail detail = PlanDetail::Rows) {
        return RiseDocumentText(request, scenarios, terms, document, detail);
    };
    EXPECT_EQ(text(PlanDocument::Listing), RiseTable(scenarios, Review::FiveYear, "\n"));
    // The yearly listing keeps the rise table and appends the tables by year.
    EXPECT_EQ(text(PlanDocument::Listing, PlanDetail::Yearly),
              RiseTable(scenarios, Review::FiveYear, "\n") + RiseYearlyTables(scenarios, "\n"));
    EXPECT_EQ(text(PlanDocument::Listing, PlanDetail::TaxCredit), text(PlanDocument::Listing));
    EXPECT_EQ(text(PlanDocument::Csv), RiseCsv(scenarios));
    EXPECT_EQ(text(PlanDocument::Csv, PlanDetail::Yearly), RiseYearlyCsv(scenarios));
    // The last argument says whether the scenarios carry their years.
    EXPECT_EQ(text(PlanDocument::Json), RiseJson(request, scenarios, false));
    EXPECT_EQ(text(PlanDocument::Json, PlanDetail::Yearly), RiseJson(request, scenarios, true));
    EXPECT_EQ(text(PlanDocument::Chart), RiseChartSvg(request, scenarios));
    EXPECT_EQ(text(PlanDocument::Export), RiseExport(request, scenarios, terms));
}

TEST(TogetherDocumentText, EachDocumentAndDetailIsItsWriters)
{
    const Together together = FourLoansOfABillionYen();
    const struct Case {
        PlanDocument document;
        PlanDetail detail;
        std::string expected;
    } cases[] = {
        {PlanDocument::Listing, PlanDetail::Rows, TogetherListing(together, "\n")},
        {PlanDocument::Listing, PlanDetail::Yearly, TogetherYearlyListing(together, "\n")},
        {PlanDocument::Listing, PlanDetail::TaxCredit, TogetherListing(together, "\n")},
        {PlanDocument::Csv, PlanDetail::Rows, TogetherCsv(together)},
        {PlanDocument::Csv, PlanDetail::Yearly, TogetherYearlyCsv(together)},
        {PlanDocument::Json, PlanDetail::Rows, TogetherJson(together, false)},
        {PlanDocument::Json, PlanDetail::Yearly, TogetherJson(together, true)},
        {PlanDocument::Chart, PlanDetail::Yearly, TogetherChartSvg(together, TogetherChartTitle(together))},
        {PlanDocument::Export, PlanDetail::Yearly, TogetherExport(together)},
    };
    for (const Case& c : cases) {
        // The enumerators are cast to numbers so that the trace can print which pair failed.
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.document) << " "
                                        << static_cast<int>(c.detail));
        EXPECT_EQ(TogetherDocumentText(together, c.document, c.detail), c.expected);
    }
}
