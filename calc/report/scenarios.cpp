/*
 * Lays several offers out as one table, a column per offer and a row per figure, each figure
 * beside its difference to the first offer's. OfferOf brings a single plan or loans taken together
 * to the same OfferFigures, so the table code treats both alike. ScenarioTable then walks a list
 * of labelled getters and adds the date row, compared in months, at the end. With no offers the
 * rows come out without cells.
 */
#include "calc/report/scenarios.h"

#include <iterator>  // std::begin

#include "calc/report/compare.h"
#include "calc/report/text_format.h"

OfferFigures OfferOf(const Plan& plan)
{
    const MethodFigures figures = FiguresOf(plan);
    const PlanSummary& summary = plan.summary;
    // Filled by position in the order OfferFigures declares its members; many share a type, so two
    // swapped values would still compile.
    return {figures.firstPayment, figures.largestPayment, summary.totalPayment, summary.totalInterest,
            summary.fees,         summary.totalCost,      summary.taxCredit,    summary.netCost,
            summary.lastDate};
}

OfferFigures OfferOf(const Together& together)
{
    const CombinedSummary& summary = together.summary;
    OfferFigures offer{summary.firstPayment, summary.largestPayment, summary.totalPayment,
                       summary.totalInterest, summary.fees, summary.totalCost, std::nullopt,
                       summary.netCost.value_or(summary.totalCost), summary.lastDate};
    for (const BorrowerCredit& borrower : summary.credits) {
        // Starts from 0 at the first borrower: 100000 and 50000 give 150000. With no borrower
        // credits it stays unset, which is not the same as 0 to the table.
        offer.taxCredit = offer.taxCredit.value_or(0) + borrower.credit.deducted;
    }
    return offer;
}

std::vector<ScenarioRow> ScenarioTable(const std::vector<Plan>& plans)
{
    std::vector<OfferFigures> offers;
    for (const Plan& plan : plans) {
        offers.push_back(OfferOf(plan));
    }
    return ScenarioTable(offers);
}

std::vector<ScenarioRow> ScenarioTable(const std::vector<OfferFigures>& offers)
{
    struct Amount {
        const char* label;
        int64_t (*of)(const OfferFigures&);
    };
    static const Amount kAmounts[] = {
        {"初回返済額", [](const OfferFigures& f) { return f.firstPayment; }},
        {"最大返済額", [](const OfferFigures& f) { return f.largestPayment; }},
        {"総返済額", [](const OfferFigures& f) { return f.totalPayment; }},
        {"うち利息", [](const OfferFigures& f) { return f.totalInterest; }},
        // A plan given no fees has none to pay.
        {"事務手数料", [](const OfferFigures& f) { return f.fees.value_or(0); }},
        {"総負担額", [](const OfferFigures& f) { return f.totalCost; }},
    };

    // Where any offer has the mortgage tax credit: what it deducts (none
    // for an offer without it) and the cost after it.
    static const Amount kAfterCredit[] = {
        {"控除合計", [](const OfferFigures& f) { return f.taxCredit.value_or(0); }},
        {"実質負担", [](const OfferFigures& f) { return f.netCost; }},
    };
    // A copy, so that the credit rows can be added for this call while the static list stays as it
    // is.
    std::vector<Amount> amounts(std::begin(kAmounts), std::end(kAmounts));
    for (const OfferFigures& f : offers) {
        if (f.taxCredit) {
            amounts.insert(amounts.end(), std::begin(kAfterCredit), std::end(kAfterCredit));
            // Without this the two rows would be added again for each further offer with a credit.
            break;
        }
    }

    std::vector<ScenarioRow> rows;
    for (const Amount& amount : amounts) {
        ScenarioRow row{amount.label, {}};
        for (const OfferFigures& f : offers) {
            const int64_t yen = amount.of(f);
            const int64_t difference = yen - amount.of(offers.front());
            row.cells.push_back({ManYen(yen), row.cells.empty() ? "" : SignedManYen(difference)});
        }
        rows.push_back(std::move(row));
    }
    ScenarioRow last{"完済年月", {}};
    for (const OfferFigures& f : offers) {
        const YearMonth date = f.lastDate;
        const int64_t months = MonthsBetween(offers.front().lastDate, date);
        last.cells.push_back({JapaneseMonth(date), last.cells.empty() ? "" : SignedMonths(months)});
    }
    rows.push_back(std::move(last));
    return rows;
}
