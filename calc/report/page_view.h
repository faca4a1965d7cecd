// The browser edition's view: everything the page shows of a calculation,
// as the JSON text its script reads, and the files it downloads. The page's
// glue hands over its fields as typed and makes one call here per click;
// every figure, text and document comes from the core's own writers.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/engine/loan_terms.h"
#include "calc/engine/plan.h"
#include "calc/engine/plan_options.h"
#include "calc/report/documents.h"

// A calculator's fields as typed, and its choice of period.
struct CalculatorPageFields {
    RepaymentMethod method = RepaymentMethod::EqualPayment;
    std::string amount, year, month, rate, count;
    PeriodMode period = PeriodMode::Monthly;
};

// A prepayment's or a rate change's row as typed: its date, its amount or
// rate (or a shift's points), and a prepayment's mode ("shorten" or
// "reduce"), how it repeats ("yearly", "monthly"; anything else is once)
// and, repeated, its last month. A rate row gives a rate or shifts the rate
// in force by so many points; the page mixes both kinds in one list.
struct PlanPageRow {
    std::string date, figure, mode;
    std::string repeat{}, to{};  // a prepayment's; a row may leave them out
    bool shift = false;
};

// A plan's fields as typed, with the page's choices.
struct PlanPageFields {
    RepaymentMethod method = RepaymentMethod::EqualPayment;
    std::string amount, year, month, rate, count;
    bool countInYears = false;  // the count field holds years, as lenders ask
    std::string bonus, bonusMonths;
    std::vector<PlanPageRow> prepayments, rateChanges;
    Review review = Review::Each;                  // equal payment's
    InterestBasis interest = InterestBasis::Days;  // equal principal's
    std::string fee, feeRate;  // the one typed, by its unit
    // The mortgage tax credit's, as the command line's options spell them.
    std::string moveIn, home, standard, debtShare, ownershipShare, price, residentialShare,
        incomeTax, taxableIncome;
    bool youngFamily = false, permitBy2023 = false;
    // The rise scenarios', as the command line's options spell them; none
    // given asks for none.
    std::string rise, riseFrom, riseStep, riseEvery, riseTimes;
    // The question of the least prepayment that finishes the loan by a
    // month, asked when either month is typed: that month, and the
    // prepayment's month, how it repeats and, repeated, its last month.
    std::string finishBy, prepayAt, prepayAtRepeat, prepayAtTo;
};

// A loan of loans taken together: its label and borrower as typed (empty
// for ローンN and 本人) and its plan's fields.
struct TogetherLoanPageFields {
    std::string label, borrower;
    PlanPageFields fields;
};

// Two to four loans taken together, a mix loan or a pair loan.
struct TogetherPageFields {
    std::vector<TogetherLoanPageFields> loans;
};

// An offer of the offers' table: its name (empty for "シナリオN") and its
// plan, or with two loans or more those loans taken together.
struct ScenarioPageFields {
    std::string name;
    PlanPageFields fields;
    TogetherPageFields together{};
};


struct BorrowablePageFields {
    bool byIncome = false;  // else by the budget typed
    std::string budget, income, ratio, rate, count;
    bool countInYears = false;  // the count field holds years
};

// What a calculator lists: {"rateRead", "caption", "valid", and either
// "rows" (the calculators' own figures and whether each is sound), "total"
// and "warning", or the "line" and "message" of invalid terms}.
std::string CalculatorView(const CalculatorPageFields& fields);

// Everything the page shows of a plan: {"rateRead", "errors", then for a
// plan "warning", "summary" cards, "announcement" (its main figures in one
// sentence, for a screen reader), "changed" (the line that says the inputs
// differ from those of the results), "rows", "yearly", "taxCredit" (its
// columns, years and notes, or null), "chart" and "compare", the two
// methods side by side, and "rise": null without rise inputs, else its
// "errors" or the scenarios' "rows" side by side, their "chart", each
// scenario as an offer ("offers": name, rate and rate changes written out)
// and the message refusing "tooMany" offers}. Each input it cannot take is an error
// placed at its field, row and part: a prepayment's or rate change's row
// with every cell empty is ignored, and a row partly filled is an error at
// each cell it needs and leaves empty. The plan and the other method's plan
// are computed once each; with the question asked, the plan is the one
// with its answer, found by a search of exact plans, and the other
// method's is the plan without it. Each plan, those of the search too, is
// computed by compute.
std::string PlanView(const PlanPageFields& fields, PlanComputer compute = ComputePlan);

// The offers side by side: {"names", "indices" of the offers in the table,
// "errors" of the others, "terms" (each offer's own: 借入額, 金利 with its
// changes, 返済期間, 返済方法, ボーナス払い, 繰上げ返済, 事務手数料; of
// loans taken together each loan's, in order, between "／") and "rows" of
// figures (of loans together, the combined summary's)}, each row a "label"
// and its "cells".
std::string ScenariosView(const std::vector<ScenarioPageFields>& scenarios);

// Everything the page shows of loans taken together: {"rateRead" (each
// loan's, as a plan's), "errors" (each with its "loan", from 0, and placed
// as a plan's), then "warning", "summary" (the combined cards, each
// borrower's credit among them), "announcement", "changed", "loans" (each
// loan's "heading" and "summary" cards), the "columns" and "rows" of the
// combined schedule with each loan's payment, and "chart"}.
std::string TogetherView(const TogetherPageFields& fields);

// How much can be borrowed: {"rateRead", "errors", "cards"}.
std::string BorrowableView(const BorrowablePageFields& fields);

// A file for the page to download: its proposed name, its type and its
// text, to be converted to code page 932 when shiftJis is set.
struct PageDownload {
    std::string name;
    const char* type;
    std::string text;
    bool shiftJis = false;
};

// The calculator's export document as it saves it, numbered saveNumber;
// none for invalid terms.
std::optional<PageDownload> CalculatorDownload(const CalculatorPageFields& fields, int saveNumber);

// A plan's CSV, JSON, chart or export, byte for byte what the command line
// writes for the same inputs; none when the plan cannot be, and for the
// listing, which the page shows rather than downloads.
std::optional<PageDownload> PlanDownload(const PlanPageFields& fields, PlanDocument document);

// The loans' CSV, JSON, chart or export, byte for byte what the command
// line's together writes for the same loans; none when they cannot be
// taken together, and for the listing.
std::optional<PageDownload> TogetherDownload(const TogetherPageFields& fields, PlanDocument document);

// The fields with their numbers and months as the core reads them, for the
// page to show and keep in the address: full-width forms in ASCII in every
// field, amounts (借入額, 事務手数料 in yen, ボーナス払い, a prepayment's
// amount, 月々の予算, 年収) ungrouped (AsciiNumberText), the months of
// the rows in the options' form (AsciiMonthText), and without the rows
// left empty, which a plan ignores.
PlanPageFields ReadablePlanFields(PlanPageFields fields);
BorrowablePageFields ReadableBorrowableFields(BorrowablePageFields fields);
