// The page's view read back by a JSON parser: what each click shows, each
// input error placed at its field, and the plans computed per click.
#include "calc/report/page_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "calc/engine/finish_by.h"
#include "calc/engine/together.h"
#include "calc/report/documents.h"
#include "calc/report/messages.h"
#include "calc/report/plan_listing.h"
#include "calc/report/text_format.h"
#include "plan_fixtures.h"

namespace {

using nlohmann::json;

// 3000万円 over 35 years with a bonus part, a prepayment and a rate change.
PlanPageFields MortgageFields()
{
    // The members hold text as typed on the page, not numbers. Tests copy this loan and alter a
    // single field or row, so changing a value here moves the figures of many of them, including
    // those that spell out the same terms again for the core.
    PlanPageFields fields;
    // Counted in units of 10,000 yen, so 3000 is 30,000,000 yen. The bonus and the prepayment
    // figures use the same unit.
    fields.amount = "3000";
    fields.year = "2025";
    fields.month = "4";
    fields.rate = "1.5";
    fields.count = "35";
    // Makes the count 35 years, that is 420 payments. TermsFromFields takes payments, which is why
    // the tests that build the same loan for the core write "420".
    fields.countInYears = true;
    fields.bonus = "500";
    // A row is date, figure and mode, optionally followed by how often it repeats and the last
    // month. Rate rows have the same type and leave the mode empty.
    fields.prepayments = {{"2030.4", "300", "reduce"}};
    fields.rateChanges = {{"2031.1", "2.5", ""}};
    return fields;
}

// Shared by CountedPlan and PlansComputed. It is plain file-scope state without a lock, so it is
// reset before each measurement and only suits views computed on one thread.
int s_plansComputed = 0;

// Stands in for ComputePlan in PlanView and returns its result unchanged, so the view takes the
// same path as in use. The count goes up before the call, so a computation that ends in an
// InputError is counted too.
std::variant<Plan, InputError> CountedPlan(RepaymentMethod method, const LoanTerms& terms,
                                           const PlanOptions& options)
{
    ++s_plansComputed;
    return ComputePlan(method, terms, options);
}

// Each error of a view as "field row part message".
std::vector<std::string> PlacedErrors(const json& errors)
{
    // A field without rows has row -1, and an error about a whole field has an empty part. Such an
    // entry therefore has two spaces in a row, as in "amount -1  借入額を入力してください", and the expected
    // strings must keep both.
    std::vector<std::string> placed;
    for (const json& error : errors) {
        placed.push_back(error["field"].get<std::string>() + " " + std::to_string(error["row"].get<int>()) +
                         " " + error["part"].get<std::string>() + " " +
                         error["message"].get<std::string>());
    }
    return placed;
}

// The plans computed for one click.
int PlansComputed(const PlanPageFields& fields)
{
    // Without the reset the count would include the clicks measured earlier. The view's text is
    // dropped, because only the number of calls matters here.
    s_plansComputed = 0;
    PlanView(fields, CountedPlan);
    return s_plansComputed;
}

}  // namespace

// The expected figures come from running the core on the same loan and not from literals, so this
// test pins how the view arranges and formats a plan, not the arithmetic of the plan.
TEST(PlanView, ThePlanItsSummaryRowsYearsChartAndTheComparison)
{
    const PlanPageFields fields = MortgageFields();
    // PlanView returns JSON as text. The parser throws on malformed text, so each test that parses
    // a view also fails if the JSON is badly formed.
    const json view = json::parse(PlanView(fields));
    EXPECT_TRUE(view["errors"].empty());
    EXPECT_TRUE(view["warning"].is_null());
    EXPECT_TRUE(view["rateRead"]["rate"].is_null());  // read whole
    // One entry for each rate row, in the order of the rows, with null for a figure that was read
    // whole.
    EXPECT_EQ(view["rateRead"]["rateChanges"], json::array({nullptr}));

    // Builds the same options along the core's own route from texts. std::get throws if a step
    // gives an InputError instead, so a mistake in this setup stops the test rather than comparing
    // against nothing.
    PlanTexts texts;
    texts.bonus = "500";
    texts.prepayments = {{"2030.4", "300", "reduce"}};
    texts.rateChanges = {{"2031.1", "2.5"}};
    const Plan plan = std::get<Plan>(ComputePlan(
        RepaymentMethod::EqualPayment,
        TermsFromFields(RepaymentMethod::EqualPayment, {"3000", "2025", "4", "1.5", "420"}),
        std::get<PlanOptions>(PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts))));
    // Has to be an ASSERT: the loop indexes view["rows"] by the plan's row numbers, and reading
    // past the end of a const JSON array is undefined.
    ASSERT_EQ(view["rows"].size(), plan.rows.size());
    // Notes run parallel to plan.rows, one string per row, so the same index serves both.
    const std::vector<std::string> notes = PlanRowNotes(plan);
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const ScheduleRow& row = plan.rows[i];
        const json& cells = view["rows"][i];
        EXPECT_EQ(cells[0], JapaneseMonth({row.year, row.month}));
        EXPECT_EQ(cells[1], ManYen(row.payment));
        EXPECT_EQ(cells[4], ManYen(row.balance));
        EXPECT_EQ(cells[5], notes[i]);
        // The last cell tells the page what kind of row this is; an ordinary payment has an empty
        // string. Cells 2 and 3 are not compared in this loop.
        EXPECT_EQ(cells[6], row.kind == RowKind::Bonus        ? "bonus"
                            : row.kind == RowKind::Prepayment ? "prepayment"
                                                              : "");
    }
    // A card is a pair of label and value. The position matters as well as the text, so a card
    // added in front shifts the indices used here.
    EXPECT_EQ(view["summary"][1], json::array({"総返済額", ManYen(plan.summary.totalPayment)}));
    EXPECT_EQ(view["summary"][3], json::array({"返済回数", "420回"}));
    EXPECT_EQ(view["announcement"], "総返済額 " + ManYen(plan.summary.totalPayment) + "、完済 " +
                                        JapaneseMonth(plan.summary.lastDate));
    EXPECT_EQ(view["changed"], "入力が変わりました。計算を押すと更新されます");
    EXPECT_EQ(view["yearly"].front()[0], "2025年");
    // The chart in the view must be the same text as the chart document, so the page and the
    // downloaded file cannot show different pictures.
    EXPECT_EQ(view["chart"], PlanDocumentText(plan, PlanDocument::Chart));
    // Both methods side by side, equal payment first, whichever is shown.
    const json& compare = view["compare"];
    ASSERT_FALSE(compare["rows"].empty());
    EXPECT_EQ(compare["rows"][0]["cells"].size(), 2u);
    // Switching the method shown must leave the comparison untouched: its columns keep their
    // order, and both plans are computed whichever one is on show.
    PlanPageFields principal = fields;
    principal.method = RepaymentMethod::EqualPrincipal;
    EXPECT_EQ(json::parse(PlanView(principal))["compare"], compare);
}

TEST(PlanView, EachInputItCannotTakeIsPlacedAtItsFieldRowAndPart)
{
    // One mistake for each place an error can point to: two plain fields, the amount of one
    // prepayment row, the date of another, and a rate. The first prepayment row is good, which
    // shows that errors carry the row's index and not a running number of errors.
    PlanPageFields fields = MortgageFields();
    fields.amount = "0";
    fields.bonusMonths = "13";
    fields.prepayments = {{"2030.4", "300", "shorten"}, {"2031.4", "x\"\n", "shorten"},
                          {"soon", "100", "reduce"}};
    fields.rateChanges = {{"2031.1", "0", ""}};
    const json view = json::parse(PlanView(fields));
    std::vector<std::string> placed;  // field, row and part of each
    for (const json& error : view["errors"]) {
        placed.push_back(error["field"].get<std::string>() + " " +
                         std::to_string(error["row"].get<int>()) + " " +
                         error["part"].get<std::string>());
    }
    // Rows count from 0 here, and -1 marks a field without rows. The empty part leaves a trailing
    // space in the first two strings. All five mistakes are reported at once, in field order.
    EXPECT_EQ(placed, (std::vector<std::string>{"amount -1 ", "bonus-months -1 ", "prepay 1 amount",
                                                "prepay 2 date", "rate-change 0 rate"}));
    // A message quotes what was typed, escaped in the JSON and whole again
    // once read.
    InputError unreadable{InputField::Prepayment, InputReason::Unreadable, 2, InputPart::Amount};
    // InputError counts rows from 1, so row 1 of the JSON is row 2 here. The quote and the line
    // break check two layers: the message escapes the line break for display, and the JSON escapes
    // the quote and the backslash.
    unreadable.text = "x\"\n";
    EXPECT_EQ(view["errors"][2]["message"], PageMessage(unreadable));
    // With an error the view has no "rows" key at all, rather than an empty list, so callers must
    // test for the key.
    EXPECT_FALSE(view.contains("rows"));
}

TEST(PlanView, AShiftsErrorIsPlacedAndNumberedByItsRowAmongTheRateRows)
{
    PlanPageFields fields = MortgageFields();
    // The three strings do not set the shift flag, so it is set afterwards. The flag alone makes a
    // row add points to the rate in force instead of giving a new rate.
    const auto shift = [](std::string date, std::string points) {
        PlanPageRow row{std::move(date), std::move(points), ""};
        row.shift = true;
        return row;
    };
    // Changes and shifts are mixed on purpose. The faulty "+1%" is the first shift but the second
    // rate row, so numbering by kind and numbering by place give different answers.
    fields.rateChanges = {{"2031.1", "2.5", ""}, shift("2032.1", "+1%"),
                          {"2033.1", "3", ""}, shift("2034.1", "+0.5")};
    const json view = json::parse(PlanView(fields));
    EXPECT_EQ(view["rateRead"]["rateChanges"], json::array({nullptr, nullptr, nullptr, nullptr}));
    ASSERT_EQ(view["errors"].size(), 1u);
    EXPECT_EQ(view["errors"][0]["field"], "rate-change");
    EXPECT_EQ(view["errors"][0]["row"], 1);
    EXPECT_EQ(view["errors"][0]["part"], "rate");
    // Number 2 is the place among all the rate rows, the number the user sees on the page; counted
    // among shifts alone it would be 1.
    InputError unreadable{InputField::RateShift, InputReason::Unreadable, 2, InputPart::Rate};
    unreadable.text = "+1%";
    EXPECT_EQ(view["errors"][0]["message"], PageMessage(unreadable));

    // A shift on a date given a rate: the later row is the one named.
    fields.rateChanges[1].figure = "+1";
    // Puts the second shift on 2033.1, where the row before it already gives a rate. Once "+1"
    // makes the other shift readable, the repeated month is the only error left.
    fields.rateChanges[3].date = "2033.1";
    const json twice = json::parse(PlanView(fields));
    ASSERT_EQ(twice["errors"].size(), 1u);
    EXPECT_EQ(twice["errors"][0]["row"], 3);
}

// The rise question is answered in a part of the view of its own, with its own errors list. A
// mistake in it must not take away the plan above it.
TEST(PlanView, RiseScenariosSideBySideAsOffersOrTheirErrorAtItsField)
{
    PlanPageFields fields = MortgageFields();
    EXPECT_TRUE(json::parse(PlanView(fields))["rise"].is_null());

    // A comma separates scenarios, so "0,1" asks for two: no rise and a rise of one point. They
    // come back as the offers "+0%" and "+1%", and each comparison row has two cells.
    fields.rise = "0,1";
    fields.riseFrom = "2030.4";
    const json view = json::parse(PlanView(fields));
    const json& rise = view["rise"];
    EXPECT_TRUE(rise["errors"].empty());
    ASSERT_FALSE(rise["rows"].empty());
    EXPECT_EQ(rise["rows"][0]["cells"].size(), 2u);
    EXPECT_NE(rise["chart"].get<std::string>().find("<svg"), std::string::npos);
    ASSERT_EQ(rise["offers"].size(), 2u);
    EXPECT_EQ(rise["offers"][0]["name"], "+0%");
    EXPECT_EQ(rise["offers"][1]["name"], "+1%");
    EXPECT_EQ(rise["offers"][0]["rate"], "1.5");
    // The view carries this sentence even though only two scenarios were asked for, so the page
    // has it ready with the limit of 4 filled in.
    InputError tooMany{InputField::Rise, InputReason::TooManyScenarios};
    tooMany.most = 4;
    EXPECT_EQ(rise["tooMany"], PageMessage(tooMany));

    // A rise without its starting month cannot be computed. The error goes to "rise-from" inside
    // the rise part, and the plan's own rows are still there.
    fields.riseFrom = "";
    const json missing = json::parse(PlanView(fields));
    ASSERT_EQ(missing["rise"]["errors"].size(), 1u);
    EXPECT_EQ(missing["rise"]["errors"][0]["field"], "rise-from");
    EXPECT_FALSE(missing["rise"].contains("rows"));
    EXPECT_FALSE(missing["rows"].empty());  // the plan itself is shown
}

TEST(PlanView, ARowRepeatedEveryYearOrMonthIsARecurringPrepaymentAtItsRow)
{
    PlanPageFields fields = MortgageFields();
    // The fourth cell says how often the row repeats and the fifth gives the last month. A row
    // marked "once" must act like the row of three cells used elsewhere.
    fields.prepayments = {{"2030.4", "300", "reduce", "once", ""},
                          {"2031.12", "100", "shorten", "yearly", "2070.12"},
                          {"2032.6", "10", "shorten", "monthly", "2033.5"}};
    const json view = json::parse(PlanView(fields));
    ASSERT_TRUE(view["errors"].empty());

    PlanTexts texts;
    texts.bonus = "500";
    texts.prepayments = {{"2030.4", "300", "reduce"}};
    // The same repeats as the core reads them, with the interval in months first: "yearly" is 12
    // and "monthly" is 1. The mode moves to the end of the row.
    texts.recurringPrepayments = {{"12", "2031.12", "2070.12", "100", "shorten"},
                                  {"1", "2032.6", "2033.5", "10", "shorten"}};
    texts.rateChanges = {{"2031.1", "2.5"}};
    const Plan plan = std::get<Plan>(ComputePlan(
        RepaymentMethod::EqualPayment,
        TermsFromFields(RepaymentMethod::EqualPayment, {"3000", "2025", "4", "1.5", "420"}),
        std::get<PlanOptions>(PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts))));
    EXPECT_EQ(view["rows"].size(), plan.rows.size());
    EXPECT_EQ(view["summary"][1], json::array({"総返済額", ManYen(plan.summary.totalPayment)}));
    // The yearly prepayments past the plan's last payment are not made, and
    // the summary counts them.
    ASSERT_GT(plan.summary.skippedPrepayments, 0);
    // Searches for the card instead of indexing it, because it is present only when some
    // prepayments were skipped. The loan runs for 35 years from 2025, so yearly prepayments up to
    // 2070 outlast it.
    EXPECT_NE(std::find(view["summary"].begin(), view["summary"].end(),
                        json::array({"実行されなかった繰上げ返済",
                                     std::to_string(plan.summary.skippedPrepayments) + "回"})),
              view["summary"].end());
    const json once = json::parse(PlanView(MortgageFields()));  // outlives the loop over its cards
    for (const json& card : once["summary"]) {
        EXPECT_NE(card[0], "実行されなかった繰上げ返済");
    }

    // An error names the row as the page numbers them, whether the row is
    // made once or repeated.
    fields.prepayments = {{"2030.4", "300", "shorten", "", ""},
                          {"2031.12", "100", "shorten", "yearly", "soon"},
                          {"x", "100", "shorten", "", ""}};
    std::vector<std::string> placed;
    const json unreadable = json::parse(PlanView(fields));
    for (const json& error : unreadable["errors"]) {
        placed.push_back(error["field"].get<std::string>() + " " +
                         std::to_string(error["row"].get<int>()) + " " +
                         error["part"].get<std::string>());
    }
    // The row made once is reported before the repeated one, although it stands lower on the page.
    // The order follows the two kinds of prepayment, while the numbers stay those of the page.
    EXPECT_EQ(placed, (std::vector<std::string>{"prepay 2 date", "prepay 1 to"}));
    // The last month, 2029.12, lies before the first, 2031.12. Both can be read, so this error
    // comes from comparing them, and it is placed at the "to" cell of row 1.
    fields.prepayments = {{"2030.4", "300", "shorten", "", ""},
                          {"2031.12", "100", "shorten", "yearly", "2029.12"}};
    const json ends = json::parse(PlanView(fields))["errors"];
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["field"], "prepay");
    EXPECT_EQ(ends[0]["row"], 1);
    EXPECT_EQ(ends[0]["part"], "to");
}

TEST(PlanView, TheQuestionAskedShowsThePlanWithTheLeastPrepaymentThatFinishesByTheMonth)
{
    PlanPageFields fields = MortgageFields();
    // The question needs a loan without a bonus part. Prepayments do not shorten that part, so
    // with it the loan could not end by 2045.3; the withBonus case below checks that refusal.
    fields.bonus.clear();
    fields.finishBy = "2045.3";
    fields.prepayAt = "2030.1";
    fields.prepayAtRepeat = "yearly";
    fields.prepayAtTo = "2044.1";
    const json view = json::parse(PlanView(fields));
    ASSERT_TRUE(view["errors"].empty());

    PlanTexts texts;
    texts.prepayments = {{"2030.4", "300", "reduce"}};
    texts.rateChanges = {{"2031.1", "2.5"}};
    // The three page fields, month, repeat and last month, form one text for the core: "yearly"
    // from 2030.1 to 2044.1 is "2030.1:every:12:2044.1".
    const auto question = std::get<FinishByQuestion>(FinishByFromTexts("2045.3", "2030.1:every:12:2044.1"));
    const FinishByAnswer answer = std::get<FinishByAnswer>(FinishBy(
        RepaymentMethod::EqualPayment,
        TermsFromFields(RepaymentMethod::EqualPayment, {"3000", "2025", "4", "1.5", "420"}),
        std::get<PlanOptions>(PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts)), question));
    ASSERT_GT(answer.amountTenThousands, 0);
    // The answer is in units of 10,000 yen, hence the factor before formatting. Its card comes
    // first and moves the total from index 1, where the plain plan has it, to index 2.
    EXPECT_EQ(view["summary"][0],
              json::array({"必要な繰上げ返済額", ManYen(answer.amountTenThousands * 10'000)}));
    EXPECT_EQ(view["summary"][2], json::array({"総返済額", ManYen(answer.plan.summary.totalPayment)}));
    EXPECT_EQ(view["rows"].size(), answer.plan.rows.size());
    // The download has to hold the plan with the prepayments found by the search, the same one the
    // page shows, and not the plan as typed.
    EXPECT_EQ(PlanDownload(fields, PlanDocument::Json)->text,
              PlanDocumentText(answer.plan, PlanDocument::Json));
    // The other method's plan beside it is the loan without the answer.
    PlanPageFields unasked = fields;
    // Clearing the target month and the prepayment month is enough to take the question back, even
    // though the repeat and its last month stay filled in.
    unasked.finishBy.clear();
    unasked.prepayAt.clear();
    EXPECT_EQ(view["compare"]["rows"][0]["cells"][1],
              json::parse(PlanView(unasked))["compare"]["rows"][0]["cells"][1]);

    // What the question cannot take is placed at its field, a month quoted
    // as typed there.
    const auto placedAt = [](const PlanPageFields& asked) {
        // Uses EXPECT because ASSERT needs a function returning void. The empty string returned
        // for no errors keeps the lambda from indexing an empty list, and the caller's comparison
        // then fails.
        const json errors = json::parse(PlanView(asked))["errors"];
        EXPECT_EQ(errors.size(), 1u);
        return errors.empty() ? std::string()
                              : errors[0]["field"].get<std::string>() + " " +
                                    errors[0]["part"].get<std::string>() + " " +
                                    errors[0]["message"].get<std::string>();
    };
    PlanPageFields withBonus = fields;
    withBonus.bonus = "500";
    // "finish-by date " is exactly 15 characters, so only the place of the error is compared, not
    // its wording.
    EXPECT_EQ(placedAt(withBonus).substr(0, 15), "finish-by date ");
    PlanPageFields noEnd = fields;
    noEnd.prepayAtTo.clear();
    // A repeat with no last month is reported at the part "to". The row is 0 because this question
    // has no rows to number.
    InputError end{InputField::PrepayAt, InputReason::Unreadable, 0, InputPart::End};
    EXPECT_EQ(placedAt(noEnd), "prepay-at to " + PageMessage(end));
    PlanPageFields soon = fields;
    soon.prepayAt = "soon";
    InputError at{InputField::PrepayAt, InputReason::Unreadable, 0, InputPart::Date};
    at.text = "soon";
    EXPECT_EQ(placedAt(soon), "prepay-at date " + PageMessage(at));
}

// Guards the cost of a click. The count must stay at one plan per method, so a change that
// recomputed a plan for the summary, the chart or the comparison would show up here.
TEST(PlanView, OneClickComputesThePlanAndTheOtherMethodsOnceWhateverItsRows)
{
    PlanPageFields fields = MortgageFields();
    EXPECT_EQ(PlansComputed(fields), 2);
    // The longest loan allowed, 1000 payments, and then the shortest case below with 12 payments
    // and no options: neither the length nor the options may change the number of plans.
    fields.count = "1000";
    fields.countInYears = false;
    EXPECT_EQ(PlansComputed(fields), 2);
    fields.method = RepaymentMethod::EqualPrincipal;
    EXPECT_EQ(PlansComputed(fields), 2);
    fields.count = "12";
    fields.prepayments.clear();
    fields.rateChanges.clear();
    fields.bonus.clear();
    EXPECT_EQ(PlansComputed(fields), 2);
    // Fields the core cannot read compute nothing.
    fields.amount = "";
    // Input is read before any plan is computed, so an unreadable field costs no computation at
    // all.
    EXPECT_EQ(PlansComputed(fields), 0);

    // With the question asked, the plans of its search, then the other
    // method's plan without it.
    PlanPageFields asked = MortgageFields();
    asked.bonus.clear();
    asked.finishBy = "2045.3";
    asked.prepayAt = "2030.1";
    PlanTexts texts;
    texts.prepayments = {{"2030.4", "300", "reduce"}};
    texts.rateChanges = {{"2031.1", "2.5"}};
    // Runs the same question directly to learn how many plans its search takes, so the expected
    // count follows the search if the search changes.
    const FinishByAnswer answer = std::get<FinishByAnswer>(
        FinishBy(RepaymentMethod::EqualPayment,
                 TermsFromFields(RepaymentMethod::EqualPayment, {"3000", "2025", "4", "1.5", "420"}),
                 std::get<PlanOptions>(PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts)),
                 std::get<FinishByQuestion>(FinishByFromTexts("2045.3", "2030.1"))));
    // Makes sure the search really tried more than one plan; otherwise the sum below would say
    // little about what a question costs.
    ASSERT_GT(answer.plansComputed, 1);
    EXPECT_EQ(PlansComputed(asked), answer.plansComputed + 1);
}

TEST(CalculatorView, TheCalculatorsRowsOrTheirMessage)
{
    CalculatorPageFields fields{RepaymentMethod::EqualPayment, "1000", "2004", "4", "3", "12",
                                PeriodMode::Monthly};
    const json view = json::parse(CalculatorView(fields));
    EXPECT_EQ(view["valid"], true);
    EXPECT_EQ(view["caption"], kCautionCaption);
    ASSERT_EQ(view["rows"].size(), 12u);
    // Checks by hand: a month's interest on 10,000,000 yen at 3 % is 25,000 yen; the payment of
    // 846,936 less that interest leaves 821,936 of principal, and the balance falls to 9,178,064.
    EXPECT_EQ(view["rows"][0], json::array({"2004.4", "846936", "821936", "25000", "9178064", true}));
    // Grouped by four digits, unlike the bare figures in the rows. Twelve payments of 846,936
    // would make 10,163,232, which is 7 yen short of this total, so it cannot be had by
    // multiplying the first row.
    EXPECT_EQ(view["total"], "1016,3239");
    EXPECT_TRUE(view["warning"].is_null());

    // One above the limit of 100,000. The calculator answers with its single general message and
    // no field, unlike the plan view, which places each error.
    fields.amount = "100001";
    const json invalid = json::parse(CalculatorView(fields));
    EXPECT_EQ(invalid["valid"], false);
    EXPECT_EQ(invalid["message"], kInvalidInputMessage);
    EXPECT_FALSE(invalid.contains("rows"));

    fields = {RepaymentMethod::EqualPayment, "100000", "2004", "4", "30", "1000", PeriodMode::Monthly};
    EXPECT_EQ(json::parse(CalculatorView(fields))["warning"], kUnsoundRowWarning);
}

TEST(BorrowableView, TheCardsOrTheErrorAtItsField)
{
    // The members after the flag are budget, income, ratio, rate and count. With false the budget
    // is the one used, so income and ratio can stay empty.
    BorrowablePageFields fields{false, "145833", "", "", "1", "420"};
    const json view = json::parse(BorrowableView(fields));
    // At 1 % a year over 420 payments a loan is about 354.25 times its monthly payment. 145,833
    // yen a month therefore carries about 51.66 million yen, shown in whole units of 10,000 yen.
    EXPECT_EQ(view["cards"][1], json::array({"借入可能額", "5,166万円"}));
    fields.budget = "x";
    const json error = json::parse(BorrowableView(fields));
    EXPECT_EQ(error["errors"][0]["field"], "budget");
    EXPECT_FALSE(error.contains("cards"));
}

TEST(ScenariosView, OffersThatMakeAPlanAreColumnsAndTheOthersErrors)
{
    PlanPageFields unreadable = MortgageFields();
    unreadable.rate = "";
    const json view = json::parse(ScenariosView(
        {{"", MortgageFields()}, {"変動", unreadable}, {"固定", MortgageFields()}}));
    // An offer without a name is called シナリオ and its place, counted from 1. The offer with an
    // error gets no column, so names holds only the two that make a plan.
    EXPECT_EQ(view["names"], json::array({"シナリオ1", "固定"}));
    // Ties each column back to the offer it came from, counted from 0. Since the middle offer
    // drops out, the second column is offer 2 and not 1.
    EXPECT_EQ(view["indices"], json::array({0, 2}));
    ASSERT_EQ(view["errors"].size(), 1u);
    // rfind with position 0 looks only at the start of the text, so this checks that the sentence
    // opens with the offer's name.
    EXPECT_EQ(view["errors"][0].get<std::string>().rfind("変動：", 0), 0u);
    EXPECT_EQ(view["rows"][0]["cells"].size(), 2u);
}

TEST(PageDownload, EachFileIsThePickedDocumentUnderItsName)
{
    const PlanPageFields fields = MortgageFields();
    const auto plan = PlanDownload(fields, PlanDocument::Csv);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->name, "返済予定表.csv");
    EXPECT_FALSE(plan->shiftJis);
    const auto exported = PlanDownload(fields, PlanDocument::Export);
    ASSERT_TRUE(exported.has_value());
    EXPECT_TRUE(exported->shiftJis);
    // The five characters take three bytes each in UTF-8, 15 bytes together. The text is still
    // UTF-8 at this point; shiftJis only marks the file for conversion when it is written.
    EXPECT_EQ(exported->text.substr(0, 15), "借りたお金");
    // The listing is a plan document but not one the page offers as a file, so it gives nothing
    // even for a good plan.
    EXPECT_FALSE(PlanDownload(fields, PlanDocument::Listing).has_value());
    PlanPageFields invalid = fields;
    invalid.year = "";
    EXPECT_FALSE(PlanDownload(invalid, PlanDocument::Json).has_value());

    CalculatorPageFields calculator{RepaymentMethod::EqualPrincipal, "1000", "2004", "4", "3", "12",
                                    PeriodMode::Monthly};
    // The second argument becomes the number in the file's name, here 3.
    const auto saved = CalculatorDownload(calculator, 3);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->name, "元金均等返済3.txt");
    calculator.count = "0";
    EXPECT_FALSE(CalculatorDownload(calculator, 4).has_value());
}

TEST(ReadableFields, AmountsUngroupedFullWidthFormsInAsciiAndMonthsInTheOptionsForm)
{
    // Two rules meet here. A comma inside an amount is grouping and is dropped, so "33,000"
    // becomes "33000"; a comma in a percent or a list may separate or stand for a decimal point,
    // so it is kept for the reader to judge.
    PlanPageFields typed = MortgageFields();
    typed.amount = "３，０００";
    typed.rate = "１．５";
    typed.count = "３５";
    typed.bonusMonths = "６，１２";
    typed.fee = "33,000";
    typed.feeRate = "2,2";  // a percent keeps its comma for the reader
    typed.prepayments = {{"2030年4月", "1,300", "reduce", "yearly", "２０４０年１２月"}};
    typed.rateChanges = {{"2031/1", "2,5", ""}};
    typed.finishBy = "2045年3月";
    typed.prepayAt = "２０３０/１";
    // Full-width forms turn into ASCII, but the comma between the scenarios has to stay: dropping
    // it would turn two scenarios into one number.
    typed.rise = "０，０．５";
    typed.riseFrom = "2030年4月";
    const PlanPageFields read = ReadablePlanFields(typed);
    EXPECT_EQ(read.prepayments[0].to, "2040.12");
    EXPECT_EQ(read.finishBy, "2045.3");
    EXPECT_EQ(read.prepayAt, "2030.1");
    EXPECT_EQ(read.rise, "0,0.5");
    EXPECT_EQ(read.riseFrom, "2030.4");
    EXPECT_EQ(read.amount, "3000");
    EXPECT_EQ(read.rate, "1.5");
    EXPECT_EQ(read.count, "35");
    EXPECT_EQ(read.bonusMonths, "6,12");
    EXPECT_EQ(read.fee, "33000");
    EXPECT_EQ(read.feeRate, "2,2");
    EXPECT_EQ(read.prepayments[0].date, "2030.4");
    EXPECT_EQ(read.prepayments[0].figure, "1300");
    EXPECT_EQ(read.rateChanges[0].date, "2031.1");
    EXPECT_EQ(read.rateChanges[0].figure, "2,5");

    // The budget mixes full-width digits with an ASCII comma, so both kinds of character are
    // handled in one value. The rate "1,5" keeps its comma, as percents do in the plan fields.
    BorrowablePageFields borrowable{true, "１４５,８３３", "1,000", "３５", "1,5", "４２０"};
    borrowable = ReadableBorrowableFields(borrowable);
    EXPECT_EQ(borrowable.budget, "145833");
    EXPECT_EQ(borrowable.income, "1000");
    EXPECT_EQ(borrowable.ratio, "35");
    EXPECT_EQ(borrowable.rate, "1,5");
    EXPECT_EQ(borrowable.count, "420");
}

TEST(ScenariosView, EachOffersOwnTermsAboveItsFigures)
{
    PlanPageFields other = MortgageFields();
    other.method = RepaymentMethod::EqualPrincipal;
    // 423 payments are 35 years and 3 months, so the term cannot be shown in whole years alone.
    other.count = "423";
    other.countInYears = false;
    other.bonus = "";
    // A shift shows the rate it makes; a yearly row, each prepayment made.
    PlanPageRow shift{"2032.1", "+0.5", ""};
    shift.shift = true;
    other.rateChanges = {shift};
    // One prepayment of 100 and a yearly one of 50 in April of 2031, 2032 and 2033 make 4
    // prepayments and 250 in all, which is what the table shows. The shift above it is added to
    // 1.5 and shown as the resulting 2 %.
    other.prepayments = {{"2030.4", "100", "shorten"}, {"2031.4", "50", "reduce", "yearly", "2033.4"}};
    other.feeRate = "2.25";
    const json view = json::parse(ScenariosView({{"", MortgageFields()}, {"", other}}));
    const std::vector<std::vector<std::string>> expected = {
        {"借入額", "3,000万円", "3,000万円"},
        {"金利", "1.5%（2031年1月から2.5%）", "1.5%（2032年1月から2%）"},
        {"返済期間", "35年（420回）", "35年3か月（423回）"},
        {"返済方法", "元利均等", "元金均等"},
        {"ボーナス払い", "500万円（6・12月）", "なし"},
        {"繰上げ返済", "1回・計300万円", "4回・計250万円"},
        {"事務手数料", "なし", "借入額の2.25%"},
    };
    ASSERT_EQ(view["terms"].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const json& row = view["terms"][i];
        std::vector<std::string> cells{row["label"].get<std::string>()};
        for (const json& cell : row["cells"]) {
            cells.push_back(cell["value"]);
            // Terms describe the offers and are not figures to subtract, so their cells have an
            // empty difference.
            EXPECT_EQ(cell["difference"], "");
        }
        EXPECT_EQ(cells, expected[i]);
    }
}

// The limits are given in the unit typed. At most 1000 payments are allowed: 83 years are 996
// payments, while 84 years would be 1008, so the sentence says 1 to 83 years.
TEST(PlanView, ACountInYearsIsRefusedInYears)
{
    const struct {
        const char* years;
        const char* message;
    } cases[] = {
        {"0", "返済回数は1～83年の範囲で入力してください"},
        {"84", "返済回数は1～83年の範囲で入力してください"},
        {"x", "返済回数は数字で入力してください（例: 35）"},
        {" ", "返済回数を入力してください"},
    };
    for (const auto& c : cases) {
        PlanPageFields fields = MortgageFields();
        fields.count = c.years;
        const json errors = json::parse(PlanView(fields))["errors"];
        ASSERT_EQ(errors.size(), 1u) << c.years;
        EXPECT_EQ(errors[0]["field"], "count");
        EXPECT_EQ(errors[0]["message"], c.message);
    }
    // The last member says that the count is in years. Without it "84" would be 84 payments and
    // would pass.
    BorrowablePageFields borrowable{false, "150000", "", "", "1", "84", true};
    EXPECT_EQ(json::parse(BorrowableView(borrowable))["errors"][0]["message"],
              "返済回数は1～83年の範囲で入力してください");
    borrowable.count = "1";  // 12 payments
    EXPECT_TRUE(json::parse(BorrowableView(borrowable))["errors"].empty());
}

TEST(PlanView, ARequiredTermSaysWhatToType)
{
    const struct {
        // A pointer to a member picks the field to overwrite, so one loop covers several fields,
        // each starting from a loan that is otherwise good.
        std::string PlanPageFields::*field;
        const char* typed;
        const char* key;
        const char* message;
    } cases[] = {
        {&PlanPageFields::amount, " ", "amount", "借入額を入力してください"},
        {&PlanPageFields::amount, "abc", "amount", "借入額は数字で入力してください（例: 3000）"},
        {&PlanPageFields::amount, "100001", "amount",
         "借入額は1～100,000万円（10億円まで）の範囲で入力してください"},
        {&PlanPageFields::year, "", "year", "借入年月を入力してください"},
        {&PlanPageFields::rate, "", "rate", "金利を入力してください"},
        {&PlanPageFields::rate, "abc", "rate", "金利は数字で入力してください（例: 1.5）"},
    };
    for (const auto& c : cases) {
        PlanPageFields fields = MortgageFields();
        fields.*c.field = c.typed;
        const json view = json::parse(PlanView(fields));
        ASSERT_EQ(view["errors"].size(), 1u) << c.message;
        EXPECT_EQ(view["errors"][0]["field"], c.key);
        EXPECT_EQ(view["errors"][0]["message"], c.message);
        // Null also when the rate is empty or "abc": a rate that cannot be read is reported among
        // the errors and not as a rate read in part.
        EXPECT_TRUE(view["rateRead"]["rate"].is_null()) << c.message;
    }
    // With true the income and the ratio are the inputs used, so both empty ones are reported
    // together, and the empty budget is not.
    BorrowablePageFields borrowable{true, "", "", "", "1", "35", true};
    const json errors = json::parse(BorrowableView(borrowable))["errors"];
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0]["message"], "年収を入力してください");
    EXPECT_EQ(errors[1]["message"], "返済負担率を入力してください");
}

namespace {

// A mix loan: 1500万円 fixed at 1.4 % and 1500万円 variable at 0.6 %,
// rising to 2.6 % in April 2031, both over 420 payments from April 2025.
TogetherPageFields MixLoanFields()
{
    TogetherLoanPageFields fixed{"固定", "", {}};
    fixed.fields.amount = "1500";
    fixed.fields.year = "2025";
    fixed.fields.month = "4";
    fixed.fields.rate = "1.4";
    fixed.fields.count = "420";
    // Copies the fixed loan's fields, so it must come after they are filled in. Only the rate and
    // the rate change then differ between the two parts.
    TogetherLoanPageFields variable{"変動", "", fixed.fields};
    variable.fields.rate = "0.6";
    variable.fields.rateChanges = {{"2031.4", "2.6", ""}};
    return {{fixed, variable}};
}

// The same loans as the core takes them, for the figures to compare with.
Together MixLoan()
{
    std::vector<LoanGiven> loans(2);
    for (LoanGiven& loan : loans) {
        // Gives both loans the fixed part's terms; the second loan's terms are replaced below.
        // These values must match MixLoanFields, since the tests compare one against the other.
        loan.terms = TermsFromFields(RepaymentMethod::EqualPayment, {"1500", "2025", "4", "1.4", "420"});
    }
    loans[0].label = "固定";
    loans[1].label = "変動";
    PlanTexts texts;
    texts.rateChanges = {{"2031.4", "2.6"}};
    loans[1].terms = TermsFromFields(RepaymentMethod::EqualPayment, {"1500", "2025", "4", "0.6", "420"});
    loans[1].options = std::get<PlanOptions>(PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts));
    return std::get<Together>(ComputeTogether(loans));
}

// Each error of loans together as "loan: field row part message".
std::vector<std::string> PlacedAtLoans(const json& errors)
{
    // Relies on PlacedErrors keeping the order of the JSON list, so index i is the same error in
    // both. The loan number put in front counts from 0.
    std::vector<std::string> placed = PlacedErrors(errors);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i] = std::to_string(errors[i]["loan"].get<int>()) + ": " + placed[i];
    }
    return placed;
}

}  // namespace

TEST(TogetherView, TheCombinedSummaryEachLoansSummaryTheCombinedRowsAndTheChart)
{
    const json view = json::parse(TogetherView(MixLoanFields()));
    ASSERT_TRUE(view["errors"].empty()) << view["errors"];
    EXPECT_TRUE(view["warning"].is_null());
    // One entry per loan, each with its own list of rate rows.
    EXPECT_EQ(view["rateRead"].size(), 2u);
    EXPECT_EQ(view["rateRead"][1]["rateChanges"], json::array({nullptr}));

    const Together together = MixLoan();
    // 45,196 + 39,604 yen, the first payments of the two parts.
    EXPECT_EQ(view["summary"][0], json::array({"初回返済額", "8万4,800円"}));
    EXPECT_EQ(view["summary"][2], json::array({"総返済額", ManYen(together.summary.totalPayment)}));
    // Taken from the back because cards for the tax credit can come in between and move the later
    // ones.
    EXPECT_EQ(view["summary"].back(), json::array({"完済年月", JapaneseMonth(together.summary.lastDate)}));
    ASSERT_EQ(view["loans"].size(), 2u);
    // The borrower was left empty in the fields, and the heading shows 本人 in its place.
    EXPECT_EQ(view["loans"][0]["heading"], "ローン1：固定（本人）");
    EXPECT_EQ(view["loans"][1]["heading"], "ローン2：変動（本人）");
    EXPECT_EQ(view["loans"][0]["summary"][0], json::array({"初回返済額", "4万5,196円"}));
    EXPECT_EQ(view["loans"][1]["summary"][0], json::array({"初回返済額", "3万9,604円"}));

    // One column for each loan's payment, headed by its label, stands between the month and the
    // combined figures. The width of the rows therefore depends on the number of loans.
    EXPECT_EQ(view["columns"], json::array({"年月", "固定", "変動", "返済額", "元金", "利息", "残高"}));
    ASSERT_EQ(view["rows"].size(), together.rows.size());
    for (std::size_t i = 0; i < together.rows.size(); ++i) {
        const CombinedRow& row = together.rows[i];
        EXPECT_EQ(view["rows"][i], json::array({JapaneseMonth({row.year, row.month}), ManYen(row.loanPayments[0]),
                                                ManYen(row.loanPayments[1]), ManYen(row.payment),
                                                ManYen(row.principal), ManYen(row.interest),
                                                ManYen(row.balance)}));
    }
    EXPECT_EQ(view["chart"], TogetherDocumentText(together, PlanDocument::Chart));
}

TEST(TogetherView, EachBorrowersCreditIsACardOfTheCombinedSummary)
{
    TogetherPageFields fields = MixLoanFields();
    fields.loans[0].borrower = "夫";
    fields.loans[1].borrower = "妻";
    for (TogetherLoanPageFields& loan : fields.loans) {
        // The move-in year goes on both loans because each borrower has only one here. For two
        // loans of the same borrower it belongs on the first.
        loan.fields.moveIn = "2025";
        loan.fields.standard = "zeh";
    }
    const json view = json::parse(TogetherView(fields));
    ASSERT_TRUE(view["errors"].empty()) << view["errors"];
    std::vector<std::string> labels;
    for (const json& card : view["summary"]) {
        labels.push_back(card[0]);
    }
    // The credit cards come after the interest, one per borrower in the order of the loans, and
    // are followed by the net cost.
    EXPECT_EQ(labels, (std::vector<std::string>{"初回返済額", "最大返済額", "総返済額", "うち利息",
                                                "控除合計（夫）", "控除合計（妻）", "実質負担", "完済年月"}));
    EXPECT_EQ(view["loans"][1]["heading"], "ローン2：変動（妻）");
}

TEST(TogetherView, EachErrorIsPlacedAtItsLoanFieldRowAndPart)
{
    TogetherPageFields fields = MixLoanFields();
    fields.loans[1].fields.amount = "";
    fields.loans[1].fields.prepayments = {{"2030.4", "x", "shorten"}};
    // Both errors belong to the second loan, which is loan 1 here. The missing amount does not
    // stop the prepayment row from being read and reported.
    EXPECT_EQ(PlacedAtLoans(json::parse(TogetherView(fields))["errors"]),
              (std::vector<std::string>{"1: amount -1  借入額を入力してください",
                                        "1: prepay 0 amount 繰上げ返済（1件目）「x」: 金額を読み取れません"}));

    // What only the loans' own plans can tell: a prepayment after the last
    // payment, at its row.
    fields.loans[1].fields.amount = "1500";
    // Both rows can be read, so the error comes only after the plan is computed: 2099.1 lies far
    // beyond the last of 420 payments. It must still find its way back to row 1 of that loan.
    fields.loans[1].fields.prepayments = {{"2030.4", "100", "shorten"}, {"2099.1", "100", "shorten"}};
    EXPECT_EQ(PlacedAtLoans(json::parse(TogetherView(fields))["errors"]),
              (std::vector<std::string>{"1: prepay 1 date 繰上げ返済（2件目）2099年1月: その月の返済はありません"}));

    // And what the loans cannot be together: a label given twice.
    fields.loans[1].fields.prepayments.clear();
    fields.loans[1].label = "固定";
    const json repeated = json::parse(TogetherView(fields));
    // The two numbers count differently. The error is placed at loan 1 counting from 0, the second
    // loan, while ローン1 in the sentence counts from 1 and means the first loan, which had the label
    // already.
    EXPECT_EQ(PlacedAtLoans(repeated["errors"]), (std::vector<std::string>{"1: label -1  ラベル「固定」: ローン1と同じ名前です"}));
    EXPECT_FALSE(repeated.contains("rows"));
}

TEST(TogetherDownload, EachFileIsTheTogethersDocumentUnderThePlansName)
{
    const Together together = MixLoan();
    // Only the first element names std::pair; the rest take their type from it. The name becomes a
    // const char* there, so file names of different lengths fit the same list.
    for (const auto& [document, name] : {std::pair{PlanDocument::Csv, "返済予定表.csv"},
                                         {PlanDocument::Json, "返済予定表.json"},
                                         {PlanDocument::Chart, "返済グラフ.svg"},
                                         {PlanDocument::Export, "返済予定表.txt"}}) {
        const auto file = TogetherDownload(MixLoanFields(), document);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->name, name);
        EXPECT_EQ(file->text, TogetherDocumentText(together, document));
        EXPECT_EQ(file->shiftJis, document == PlanDocument::Export);
    }
    EXPECT_FALSE(TogetherDownload(MixLoanFields(), PlanDocument::Listing));
    TogetherPageFields invalid = MixLoanFields();
    invalid.loans[0].fields.rate = "";
    EXPECT_FALSE(TogetherDownload(invalid, PlanDocument::Csv));
}

TEST(ScenariosView, LoansTakenTogetherAreOneOfferOfTheirCombinedFigures)
{
    const TogetherPageFields mix = MixLoanFields();
    // The third member holds the loans taken together, and when it has loans the offer is made of
    // them, not of the single loan beside it.
    ScenarioPageFields together{"ミックス", mix.loans[0].fields, mix};
    ScenarioPageFields alone{"固定だけ", mix.loans[0].fields};
    alone.fields.amount = "3000";
    TogetherPageFields broken = mix;
    broken.loans[1].fields.rate = "";
    // The good offers come first and the broken one last, so its error must say シナリオ3 although it
    // has no column. ローン2 in the same sentence is the loan whose rate was cleared.
    const json view = json::parse(ScenariosView({alone, together, {"", mix.loans[0].fields, broken}}));
    EXPECT_EQ(view["names"], json::array({"固定だけ", "ミックス"}));
    ASSERT_EQ(view["errors"].size(), 1u);
    EXPECT_EQ(view["errors"][0].get<std::string>().rfind("シナリオ3：ローン2：", 0), 0u) << view["errors"][0];

    // Finds a row by its label and returns the value in column 1, the offer ミックス. An unknown label
    // gives an empty string, so the comparison fails instead of reading a row that is not there.
    const auto cell = [&](const json& rows, const char* label) {
        for (const json& row : rows) {
            if (row["label"] == label) {
                return row["cells"][1]["value"].get<std::string>();
            }
        }
        return std::string();
    };
    // Terms of loans taken together are listed per loan with ／ between them, while the payments
    // below are combined figures.
    EXPECT_EQ(cell(view["terms"], "借入額"), "1,500万円／1,500万円");
    EXPECT_EQ(cell(view["terms"], "金利"), "1.4%／0.6%（2031年4月から2.6%）");
    EXPECT_EQ(cell(view["rows"], "初回返済額"), "8万4,800円");
    EXPECT_EQ(cell(view["rows"], "総返済額"), ManYen(MixLoan().summary.totalPayment));
}

TEST(PlanView, ARowWithEveryCellEmptyIsIgnored)
{
    const json plain = json::parse(PlanView(MortgageFields()));
    PlanPageFields fields = MortgageFields();
    // Blank characters count as empty, and the shift flag alone does not make a row filled.
    PlanPageRow blankShift{" ", "\t", ""};
    blankShift.shift = true;
    // The mode and the repeat are choices that always have a value on the page, so "shorten" and
    // "yearly" do not count as filled cells. The good row now stands second, between two empty
    // ones.
    fields.prepayments = {{"", "", "shorten", "yearly", ""}, fields.prepayments[0], {" ", "", "reduce"}};
    fields.rateChanges = {blankShift, fields.rateChanges[0], {"", "", ""}};
    const json view = json::parse(PlanView(fields));
    EXPECT_TRUE(view["errors"].empty());
    EXPECT_EQ(view["summary"], plain["summary"]);
    EXPECT_EQ(view["rows"], plain["rows"]);
    // Ignored rows still get their entry, so the page can match the list to its rows by index.
    EXPECT_EQ(view["rateRead"]["rateChanges"], json::array({nullptr, nullptr, nullptr}));

    // The rows after an empty one keep their numbers on the page.
    fields.prepayments[1].date = "soon";
    fields.rateChanges[1].figure = "0";
    EXPECT_EQ(PlacedErrors(json::parse(PlanView(fields))["errors"]),
              (std::vector<std::string>{
                  "prepay 1 date 繰上げ返済（2件目）「soon」: 2030年3月・2030.3・2030/3 の形で入力してください",
                  "rate-change 1 rate 金利の変化（2件目）「0」: 金利を読み取れません"}));

    // Nor are they kept among the fields the page shows and keeps.
    const PlanPageFields read = ReadablePlanFields(fields);
    // The empty rows are dropped here, so the good row moves from index 1 to 0. The view above
    // numbers the rows as typed instead.
    ASSERT_EQ(read.prepayments.size(), 1u);
    EXPECT_EQ(read.prepayments[0].date, "soon");
    ASSERT_EQ(read.rateChanges.size(), 1u);
    EXPECT_EQ(read.rateChanges[0].figure, "0");
}

TEST(PlanView, ARowPartlyFilledIsAnErrorAtEachCellItLeavesEmpty)
{
    PlanPageRow shift{"2031.1", " ", ""};
    shift.shift = true;
    const struct {
        const char* name;
        // A case fills one of the two lists and leaves the other empty, so the reported errors can
        // only come from the rows it describes.
        std::vector<PlanPageRow> prepayments, rateChanges;
        std::vector<std::string> errors;
    } cases[] = {
        {"a prepayment without its month", {{"", "100", "shorten"}}, {},
         {"prepay 0 date 繰上げ返済の年月を入力してください"}},
        {"a prepayment without its amount", {{"2030.4", "", "reduce"}}, {},
         {"prepay 0 amount 繰上げ返済の金額を入力してください"}},
        {"a prepayment made once, with only a last month", {{"", "", "shorten", "once", "2040.4"}}, {},
         {"prepay 0 date 繰上げ返済の年月を入力してください",
          "prepay 0 amount 繰上げ返済の金額を入力してください"}},
        {"a repeated prepayment without its last month, after a row of its own",
         {{"2030.4", "300", "shorten"}, {"2031.4", "100", "shorten", "yearly", ""}}, {},
         {"prepay 1 to 繰上げ返済の終了年月を入力してください"}},
        {"a rate change without its month", {}, {{"2031.1", "2.5", ""}, {"", "3", ""}},
         {"rate-change 1 date 金利の変化の年月を入力してください"}},
        {"a shift without its points", {}, {shift}, {"rate-change 0 rate 金利の変化の金利を入力してください"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlanPageFields fields = MortgageFields();
        fields.prepayments = c.prepayments;
        fields.rateChanges = c.rateChanges;
        const json view = json::parse(PlanView(fields));
        EXPECT_EQ(PlacedErrors(view["errors"]), c.errors);
        EXPECT_FALSE(view.contains("rows"));
        // A row with some cells filled is kept, unlike an empty one, so what the user typed is
        // still there to be completed. A last month alone is enough to count as filled, even on a
        // row made once.
        EXPECT_EQ(ReadablePlanFields(fields).prepayments.size(), c.prepayments.size());
    }
    // The offers' table names the offer with the row's error.
    PlanPageFields partly = MortgageFields();
    partly.prepayments = {{"2030.4", "", "shorten"}};
    const json offers = json::parse(ScenariosView({{"A", partly}}));
    EXPECT_EQ(offers["errors"], json::array({"A：繰上げ返済の金額を入力してください"}));
}

TEST(PlanView, AFeeOrBonusLeftEmptyOrBlankIsNone)
{
    // The loan without any options. An empty or blank entry has to give exactly this plan, not an
    // error and not a fee of 0 with a card of its own.
    const Plan plain = PlainPlan(RepaymentMethod::EqualPayment,
                                 TermsFromFields(RepaymentMethod::EqualPayment, {"3000", "2025", "4", "1.5", "420"}));
    for (const char* empty : {"", " ", "\t"}) {
        SCOPED_TRACE(std::string("「") + empty + "」");
        PlanPageFields fields = MortgageFields();
        fields.prepayments.clear();
        fields.rateChanges.clear();
        fields.bonus = empty;
        fields.bonusMonths = empty;
        for (std::string* fee : {&fields.fee, &fields.feeRate}) {
            // Clears both fee fields before one of them is written through the pointer, so the
            // value from the previous round cannot remain in the other.
            fields.fee = fields.feeRate = "";
            *fee = empty;  // in 円 or in %
            const json view = json::parse(PlanView(fields));
            ASSERT_TRUE(view["errors"].empty()) << view["errors"].dump();
            EXPECT_EQ(view["rows"].size(), plain.rows.size());
            EXPECT_EQ(view["summary"][1], json::array({"総返済額", ManYen(plain.summary.totalPayment)}));
            for (const json& card : view["summary"]) {
                EXPECT_NE(card[0], "事務手数料");
            }
            const json offers = json::parse(ScenariosView({{"", fields}}));  // outlives the loop
            for (const json& row : offers["terms"]) {
                if (row["label"] == "ボーナス払い" || row["label"] == "事務手数料") {
                    // The offers' table keeps the row for a bonus or fee that is not there and
                    // says なし, whereas the summary above leaves the fee's card out.
                    EXPECT_EQ(row["cells"][0]["value"], "なし") << row["label"];
                }
            }
        }
    }
}
