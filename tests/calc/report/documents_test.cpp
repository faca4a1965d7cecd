#include "calc/report/documents.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calc/report/calculator_listing.h"
#include "calc/report/plan_listing.h"
#include "plan_fixtures.h"

TEST(ExportDocument, APlanItsExportPlainTermsTheCalculatorsDocumentAndTheirFees)
{
    const LoanTerms terms = Terms(10'000'000, 0.03, 12, 2004, 4);
    struct Saving : RunOperations {
        std::string document;
        void ClearList() override {}
        void AddLine(std::string_view) override {}
        void SetTotalText(std::string_view) override {}
        void ShowWarning(std::string_view, std::string_view) override {}
        void SaveExport(std::string_view text, std::string_view) override { document = text; }
    } calculator;
    bool exportRequested = true;
    RunCalculation(RepaymentMethod::EqualPayment, terms, exportRequested, calculator);

    EXPECT_EQ(ExportDocument(TypicalPlan()), calculator.document);
    EXPECT_EQ(ExportDocument(PlanWithFees(RepaymentMethod::EqualPayment, terms, {33'000, 0})),
              calculator.document + "\r\n諸費用　　：3,3000円\r\n総負担額　：1019,6239円");
    // A review changes no row by itself: still the calculators' document.
    Plan reviewed = TypicalPlan();
    reviewed.options.review = Review::FiveYear;
    EXPECT_EQ(ExportDocument(reviewed), calculator.document);
    EXPECT_EQ(ExportDocument(BonusPrepayRatePlan()), PlanExport(BonusPrepayRatePlan()));
}
