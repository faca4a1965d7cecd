/*
 * Turns an input error into the text a front end shows, in English for the command line and in
 * Japanese elsewhere. The error's field picks a row of fixed words by its place in a table, and
 * its reason picks a phrase in one switch for each language. PlanMessage and PageMessage put the
 * option or the page's label, and the date or value at fault, before that phrase. PageMessage
 * first tries one whole sentence and composes the longer form only when there is none, and
 * BorrowableMessage falls back on PageMessage. Nothing is kept between calls.
 */
#include "calc/report/messages.h"

#include <iterator>
#include <optional>

#include "calc/report/printable_text.h"
#include "calc/report/text_format.h"

// A const at namespace scope has internal linkage by default; the extern declarations in
// messages.h are what let other files link to these three constants.
const char kInvalidInputMessage[] = "「不正な入力」または「入力されていない項目」があります！";
const char kUnsoundRowWarning[] =
    "あなたが入力したデータではおかしい数字になるようです。\n→返済回数を減らしてみてください。";
const char kCautionCaption[] = "注意";

namespace {

// Each field's words, in the order of InputField.
struct FieldWords {
    // Read by FieldsInOrder alone: lookups go by position and do not compare it.
    InputField field;
    const char* label;        // the page's
    // PageRange compares this text with 円 and 万円 to decide on digit grouping and the yen sum, so a
    // money unit spelled otherwise would print as a plain number.
    const char* unit;         // of its figures, on the page and in the borrowable messages
    const char* englishName;  // what "the ... must be from" names
    // Carries its own leading space, because the range sentence sets it straight after the last
    // figure; a field without a unit has an empty text, not a null.
    const char* englishUnit;
    const char* englishForm;  // what an unreadable text was expected to be
};

constexpr char kShareForm[] = "a percent with at most two decimals (such as 50)";

// The position is the key: a new field needs its row at the same place as in the enumeration. Rows
// may share a label, as Year and Month do, and then the unit tells their ranges apart. The unit is
// that of the error's limits and not always of the text typed: a prepayment is typed in 10,000 yen
// but its limits are worded in yen.
constexpr FieldWords kFields[] = {
    {InputField::Amount, "借入額", "万円", "amount", " (10,000 yen)", "an amount in 10,000 yen"},
    {InputField::Year, "借入年月", "年", "year", "", "a year"},
    {InputField::Month, "借入年月", "月", "month", "", "a month"},
    {InputField::Rate, "金利", "％", "rate", " %", "a rate in percent"},
    {InputField::Count, "返済回数", "回", "number of payments", "", "a number of payments"},
    {InputField::CountYears, "返済回数", "年", "number of years", "", "a number of years"},
    {InputField::Yearly, "返済の周期", "", "period", "", "once a year"},
    {InputField::Bonus, "ボーナス払い", "万円", "bonus part", " (10,000 yen)",
     "an amount in 10,000 yen (0 to 100000)"},
    {InputField::BonusMonths, "ボーナス月", "月", "bonus month", "",
     "one or two months (1 to 12) separated by a comma"},
    {InputField::Prepayment, "繰上げ返済", "円", "amount", " yen",
     "DATE:AMOUNT[:shorten|:reduce] (AMOUNT in 10,000 yen, at least 1)"},
    {InputField::RecurringPrepayment, "繰上げ返済", "円", "amount", " yen",
     "MONTHS:FROM:TO:AMOUNT[:shorten|:reduce] (MONTHS 1 to 600, AMOUNT in 10,000 yen)"},
    {InputField::RateChange, "金利の変化", "％", "rate", " %",
     "DATE:RATE (RATE in percent, above 0)"},
    {InputField::RateShift, "金利の変化", "％", "shift", " points",
     "DATE:POINTS (POINTS in percent, such as +1 or -0.25)"},
    {InputField::Review, "見直し", "", "review", "", "each or five-year"},
    {InputField::Interest, "利息の計算", "", "interest", "", "days or twelfths"},
    {InputField::Fee, "事務手数料", "円", "fee", " yen", "an amount in yen, digits only"},
    {InputField::FeeRate, "事務手数料", "％", "fee rate", " %",
     "a percent of the amount below 1000 with at most four decimals (such as 2.2)"},
    {InputField::FinishBy, "完済したい年月", "", "month", "", "a month (YYYY.M or YYYY-MM)"},
    {InputField::PrepayAt, "繰上げ返済の年月", "円", "amount", " yen",
     "DATE[:every:MONTHS:TO] (MONTHS 1 to 600)"},
    {InputField::MoveInYear, "入居年", "年", "move-in year", "", "a year"},
    {InputField::Home, "住宅の種類", "", "home", "", "new or existing"},
    {InputField::Standard, "住宅の性能", "", "standard", "",
     "certified, zeh, energy-saving or other"},
    {InputField::YoungFamily, "子育て世帯・若者夫婦世帯", "", "young family", "", ""},
    {InputField::Permit, "建築確認", "", "building permit", "", ""},
    {InputField::DebtShare, "負担割合", "％", "debt share", " %", kShareForm},
    {InputField::OwnershipShare, "持分", "％", "ownership share", " %", kShareForm},
    {InputField::Price, "取得対価", "万円", "price", " (10,000 yen)", "an amount in 10,000 yen"},
    {InputField::ResidentialShare, "居住用割合", "％", "residential share", " %", kShareForm},
    {InputField::IncomeTax, "所得税額", "円", "income tax", " yen", "an amount in yen, digits only"},
    {InputField::TaxableIncome, "課税総所得金額等", "円", "taxable income", " yen",
     "an amount in yen, digits only"},
    {InputField::Budget, "月々の予算", "円", "budget", " yen", "an amount in yen"},
    {InputField::Income, "年収", "万円", "income", " (10,000 yen)", "an amount in 10,000 yen"},
    {InputField::Ratio, "返済負担率", "％", "ratio", " %", "a whole percent"},
    {InputField::Rise, "金利の上昇幅", "％", "rise", " points",
     "rises in points separated by commas (such as 0,0.5,1,2)"},
    {InputField::RiseFrom, "上昇の開始", "", "date", "", "a date (YYYY.M or YYYY-MM)"},
    {InputField::RiseStep, "1回の上昇幅", "％", "step", " points", "points (such as 0.25)"},
    {InputField::RiseEvery, "上昇の間隔", "か月", "interval", " months", "a number of months"},
    {InputField::RiseTimes, "上昇の回数", "回", "number of steps", "", "a number of steps"},
    {InputField::Loan, "ローン", "件", "loan", "", "a loan"},
    {InputField::Label, "ラベル", "文字", "label", " characters", "a label"},
    {InputField::Borrower, "借り手", "", "borrower", "", "a borrower"},
};

// Compares each row's field with its index during compilation, so that a misplaced row stops the
// build instead of giving one field another's words.
constexpr bool FieldsInOrder()
{
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        if (static_cast<std::size_t>(kFields[i].field) != i) {
            return false;
        }
    }
    // The loop sees only rows that exist, so the size check catches one missing at the end:
    // Borrower has the value 40, which asks for 41 rows. Borrower is taken as the last field; one
    // added after it must replace it here.
    return std::size(kFields) == static_cast<std::size_t>(InputField::Borrower) + 1;
}
static_assert(FieldsInOrder(), "one entry per field, in the enumeration's order");

// Indexes without a bounds check, relying on the assertion above and on field being a declared
// enumerator. The row lives as long as the program, so FieldLabel can hand out its pointer.
const FieldWords& WordsOf(InputField field) { return kFields[static_cast<std::size_t>(field)]; }

// The number the page shows as an example of what to type in a field that
// takes one figure, or nullptr for a field that takes none or more.
const char* ExampleOf(InputField field)
{
    // A field missing here gets nullptr, which sends its unreadable text to PageMessage's composed
    // form: a bonus of "abc" reads "ボーナス払い「abc」: 読み取れません".
    constexpr struct {
        InputField field;
        const char* example;
    } kExamples[] = {
        {InputField::Amount, "3000"},      {InputField::Year, "2025"},
        {InputField::Month, "4"},          {InputField::Rate, "1.5"},
        {InputField::Count, "420"},        {InputField::CountYears, "35"},
        {InputField::Budget, "100000"},    {InputField::Income, "600"},
        {InputField::Ratio, "25"},
    };
    for (const auto& e : kExamples) {
        if (e.field == field) {
            return e.example;
        }
    }
    return nullptr;
}

// "1～100,000万円（10億円まで）", "1～83年": a range as the page writes its
// figures, an amount grouped by three digits and, from 1万円 on, its sum
// as the page writes yen after it.
std::string PageRange(const InputError& e, std::string_view unit)
{
    // Only money is grouped by threes; other figures print plain, so a year stays 2025 and does
    // not become 2,025.
    const bool yen = unit == "円" || unit == "万円";
    const auto figure = [yen](int64_t n) {
        // Thousands takes an unsigned number, so a negative limit goes through to_string, where
        // the cast would turn it into a huge figure.
        return yen && n >= 0 ? Thousands(static_cast<uint64_t>(n)) : std::to_string(n);
    };
    std::string range = figure(e.least) + "～" + figure(e.most) + std::string(unit);
    // Brings both money units to yen for one threshold: 100,000万円 becomes 1,000,000,000, written
    // 10億円, while a limit of 5,000円 stays below 10,000 and gets no sum.
    const int64_t mostYen = unit == "万円" ? e.most * 10'000 : e.most;
    // For other units mostYen is just the raw limit, so without the test of yen a large count
    // would be written as money.
    if (yen && mostYen >= 10'000) {
        range += "（" + ManYen(mostYen) + "まで）";
    }
    return range;
}

// What the page labels each part of a row, in the order of InputPart.
constexpr const char* kPartLabels[] = {"", "年月", "金額", "返済方法", "金利", "間隔", "終了年月"};
// Checks the number of labels but not their order, which has to follow InputPart by hand because a
// label is picked by the part's value.
static_assert(std::size(kPartLabels) == static_cast<std::size_t>(InputPart::End) + 1,
              "one label per part");

// The page's whole sentence for a field of one figure left empty, not a
// number or out of its range, and for a cell of a row left empty, which
// names the field once: none for any other error.
std::optional<std::string> WhatToType(const InputError& e)
{
    const FieldWords& words = WordsOf(e.field);
    const char* example = ExampleOf(e.field);
    // Tested before the guard below, which would turn away a numbered row. The row's number stays
    // out of the sentence: a second prepayment without its date reads "繰上げ返済の年月を入力してください", and
    // page_view.cpp passes the row beside the message.
    if (e.reason == InputReason::NotGiven && e.part != InputPart::Whole) {
        return Formatted("%sの%sを入力してください",
                         {words.label, kPartLabels[static_cast<std::size_t>(e.part)]});
    }
    // A row, a part of one or a date has to be named for the user to find the fault, so those
    // errors go to PageMessage's composed form.
    if (e.occurrence > 0 || e.part != InputPart::Whole || e.date) {
        return std::nullopt;
    }
    switch (e.reason) {
    case InputReason::NotGiven:
        return std::string(words.label) + "を入力してください";
    case InputReason::Unreadable:
        if (example != nullptr) {
            return Formatted("%sは数字で入力してください（例: %s）", {words.label, example});
        }
        return std::nullopt;
    // Needs no example, so this answers for any field: a count typed in years with limits 1 and 83
    // gives "返済回数は1～83年の範囲で入力してください".
    case InputReason::OutOfRange:
        return std::string(words.label) + "は" + PageRange(e, words.unit) + "の範囲で入力してください";
    default:
        return std::nullopt;
    }
}

// Gives the part of the sentence after the option, which PlanMessage writes with the joint. The
// switch has no default, so compilers that check enumerations can point out a reason without a
// case; PageProblem is built the same way, and a new reason belongs in both.
std::string EnglishProblem(const InputError& e)
{
    const FieldWords& words = WordsOf(e.field);
    const std::string date = e.date ? DottedMonth(*e.date) : "";
    const std::string other = e.otherDate ? DottedMonth(*e.otherDate) : "";
    switch (e.reason) {
    case InputReason::Unreadable:
        return std::string("expected ") + words.englishForm;
    case InputReason::OutOfRange:
        // A recurring prepayment's row of words speaks of an amount in yen, so limits of 1 and 600
        // months would read "the amount must be from 1 to 600 yen" without this branch.
        if (e.part == InputPart::Interval) {
            return Formatted("the months between prepayments must be from %d to %d",
                             {e.least, e.most});
        }
        return Formatted("the %s must be from %d to %d%s",
                         {words.englishName, e.least, e.most, words.englishUnit});
    case InputReason::RateNotPositive:
        return "the rate must be more than 0 %";
    case InputReason::TakesNoPlanOptions:
        return "repayment takes no plan options";
    case InputReason::OnlyEqualPaymentReviewed:
        return "five-year is for equal-payment only: an equal-principal share never changes";
    case InputReason::EqualPaymentChargesTwelfths:
        return "twelfths: equal-payment interest is always charged by twelfths";
    case InputReason::BonusMonthsNotPaired:
        return "give one month from 1 to 12, or two months six apart (such as 6,12)";
    case InputReason::BonusBelowZero:
        return "the bonus part cannot be less than 0 yen";
    // What most holds goes with the reason: yen here and for the fees, characters for a rate or a
    // label, a number of scenarios or of loans elsewhere. The code raising the error must fill it
    // to match.
    case InputReason::BonusAboveHalf:
        return Formatted("the bonus part can be at most half the amount borrowed, %d yen",
                         {e.most});
    case InputReason::NoBonusMonthPayment:
        return "none of the payments falls in a bonus month";
    case InputReason::RateChangeOnFirstPayment:
        return "the rate can change only after the first payment, dated " +
               (e.firstPayment ? DottedMonth(*e.firstPayment) : "");
    case InputReason::RateChangesTwice:
        return "the rate changes twice on this date";
    case InputReason::NoPaymentDated:
        return "no payment is dated " + date;
    case InputReason::NoMonthlyPaymentDated:
        return "no payment of the monthly part is dated " + date;
    case InputReason::NothingLeftToPrepay:
        return "nothing of the monthly part is left to prepay after the payment dated " + date;
    // The meaning of figure changes likewise: yen for a balance, a principal part or a budget, a
    // year for MoveInBeforeBorrowing, and a loan's number for the reasons that point to another
    // loan.
    case InputReason::OnlyLastPaymentLeft:
        return Formatted("only the last payment is left, so a shortening prepayment must repay "
                         "the whole balance of %d yen",
                         {e.figure});
    case InputReason::NextPaymentRepaysNoPrincipal:
        return "the next payment repays no principal, so it cannot be prepaid";
    case InputReason::NextPrincipalNotCovered:
        return Formatted(
            "the prepayment does not cover the principal part of the next payment, %d yen",
            {e.figure});
    // The part otherDate plays depends on the reason: here it is the last prepayment's date, in
    // FinishBeforePrepayment the payment the prepayment follows, and in BonusPartRunsPast the
    // month the bonus part ends.
    case InputReason::RecurrenceEndsBeforeStart:
        return "the last prepayment, dated " + other + ", comes before the first";
    case InputReason::FinishBeforePrepayment:
        return "no prepayment can end the loan before it is made, after the payment of " + other;
    case InputReason::BonusPartRunsPast:
        return "the bonus part, which prepayments do not shorten, is repaid until " + other;
    case InputReason::FeesAboveAmount:
        return Formatted("the fees can be at most the amount borrowed, %d yen", {e.most});
    case InputReason::BudgetTooSmall:
        return Formatted("a budget of %d yen a month does not repay 10,000 yen", {e.figure});
    case InputReason::RateTooLong:
        return Formatted("a rate would then take more than the %d characters a rate keeps",
                         {e.most});
    case InputReason::RiseRepeated:
        return "the rise is given twice";
    case InputReason::TooManyScenarios:
        return Formatted("at most %d scenarios go side by side, the plan as given counted once",
                         {e.most});
    // Fields other than RiseFrom and Loan all get the staircase's sentence, so raising NotGiven
    // for a further field on the command line takes a branch of its own.
    case InputReason::NotGiven:
        return e.field == InputField::RiseFrom ? "give the date of the payment the rise starts at"
               : e.field == InputField::Loan   ? "give at least one loan"
                                               : "a staircase needs its step, interval and count";
    case InputReason::NothingToRise:
        return "no rise is given";
    case InputReason::MoveInYearNotKnown:
        return Formatted("the tax credit's rules are known for move-in years %d to %d",
                         {e.least, e.most});
    case InputReason::MoveInBeforeBorrowing:
        return Formatted("the move-in year cannot come before the year of borrowing, %d",
                         {e.figure});
    case InputReason::StandardRequired:
        return "the tax credit needs the home's standard (certified, zeh, energy-saving or other)";
    case InputReason::PermitNotAsked:
        return "the building permit decides nothing for this home and move-in year";
    // Has its own wording because the range is open at 0 and closed at 100, which "from 0 to 100"
    // would not say.
    case InputReason::ShareOutOfRange:
        return std::string("the ") + words.englishName + " must be above 0 and at most 100 %";
    case InputReason::TaxesGoTogether:
        return "is needed too: give both the income tax and the taxable income, or neither";
    case InputReason::NeedsMoveInYear:
        return "is for the tax credit, which the move-in year turns on";
    case InputReason::TooManyLoans:
        return Formatted("at most %d loans go together", {e.most});
    case InputReason::YearlyWithMonthly:
        return Formatted("a loan repaid once a year cannot go together with loan %d, repaid every month",
                         {e.figure});
    case InputReason::LabelTooLong:
        return Formatted("a label can be at most %d characters", {e.most});
    case InputReason::LabelRepeated:
        return Formatted("loan %d has this label already", {e.figure});
    case InputReason::CreditOnLaterLoan:
        return Formatted("is given once for each borrower, on the borrower's first loan (loan %d)",
                         {e.figure});
    case InputReason::ControlCharacter:
        return "holds a control character (a line break, a tab or the like)";
    case InputReason::LabelOfTheCombined:
        return "names the combined rows in the CSV: give the loan another label";
    }
    return {};
}

// Gives the phrase PageMessage sets after the colon. An out-of-range figure gets here only when it
// belongs to a row, a part or a date, since WhatToType answers the others first; an unreadable one
// also when its field has no example.
std::string PageProblem(const InputError& e)
{
    const FieldWords& words = WordsOf(e.field);
    const std::string other = e.otherDate ? JapaneseMonth(*e.otherDate) : "";
    switch (e.reason) {
    case InputReason::Unreadable: {
        if (e.part == InputPart::Date) {
            return "2030年3月・2030.3・2030/3 の形で入力してください";  // as AsciiMonthText takes them
        }
        // Whole has an empty label, which would leave "を読み取れません" with no subject; the Amount part
        // gives "金額を読み取れません".
        return e.part == InputPart::Whole
                   ? std::string("読み取れません")
                   : std::string(kPartLabels[static_cast<std::size_t>(e.part)]) + "を読み取れません";
    }
    // An interval is counted in months whatever unit its field has: limits 1 and 600 give
    // "1～600か月の範囲で入力してください", with no yen sum.
    case InputReason::OutOfRange:
        return PageRange(e, e.part == InputPart::Interval ? "か月" : words.unit) +
               "の範囲で入力してください";
    case InputReason::RateNotPositive:
        return "金利は0％より大きくしてください";
    case InputReason::TakesNoPlanOptions:
        return "年に一回の返済にはボーナス払い・繰上げ返済・金利の変化・見直しを指定できません";
    case InputReason::OnlyEqualPaymentReviewed:
        return "5年ごとの見直しは元利均等返済だけのものです";
    case InputReason::EqualPaymentChargesTwelfths:
        return "元利均等返済の利息はいつも月割りです";
    case InputReason::BonusMonthsNotPaired:
        return "1～12月から1つの月か、6か月離れた2つの月（6,12など）を選んでください";
    case InputReason::BonusBelowZero:
        return "0円以上にしてください";
    case InputReason::BonusAboveHalf:
        // GroupedYen sets its commas every four digits, as in 21,4748,3647, unlike the groups of
        // three in PageRange.
        return Formatted("借入額の半分（%s円）までにしてください", {GroupedYen(e.most)});
    case InputReason::NoBonusMonthPayment:
        return "ボーナス月にあたる返済がありません";
    case InputReason::RateChangeOnFirstPayment:
        return Formatted("金利は初回の返済（%s）より後の月から変えられます",
                         {e.firstPayment ? JapaneseMonth(*e.firstPayment) : ""});
    case InputReason::RateChangesTwice:
        return "同じ月に金利が2回変わります";
    case InputReason::NoPaymentDated:
    // The page words both alike, while the English tells a month with no payment at all from one
    // where the monthly part has none.
    case InputReason::NoMonthlyPaymentDated:
        return "その月の返済はありません";
    case InputReason::NothingLeftToPrepay:
        return "その月の返済の後に繰上げ返済できる残高がありません";
    case InputReason::OnlyLastPaymentLeft:
        return Formatted("残りは最後の返済だけなので、期間短縮型では残高%s円をすべて返済してください",
                         {GroupedYen(e.figure)});
    case InputReason::NextPaymentRepaysNoPrincipal:
        return "次の返済は元金を返さないため、期間短縮型の繰上げ返済はできません";
    case InputReason::NextPrincipalNotCovered:
        return Formatted("金額が次の返済の元金%s円に足りません", {GroupedYen(e.figure)});
    case InputReason::RecurrenceEndsBeforeStart:
        return "終了年月（" + other + "）が最初の繰上げ返済より前です";
    case InputReason::FinishBeforePrepayment:
        return "繰上げ返済（" + other + "の返済の後）より前には完済できません";
    case InputReason::BonusPartRunsPast:
        return "ボーナス払いの分は繰上げ返済で短くならず、" + other + "まで続きます";
    case InputReason::FeesAboveAmount:
        return Formatted("諸費用は借入額（%s円）までにしてください", {GroupedYen(e.most)});
    case InputReason::BudgetTooSmall:
        return Formatted("%s円では1万円も借りられません", {GroupedYen(e.figure)});
    case InputReason::RateTooLong:
        return Formatted("金利が%d文字を超えます", {e.most});
    case InputReason::RiseRepeated:
        return "同じ上昇幅が2回あります";
    case InputReason::TooManyScenarios:
        return Formatted("並べられるのは%d通りまでです", {e.most});
    case InputReason::NotGiven:
        return "入力してください";
    case InputReason::NothingToRise:
        return "上昇幅を入力してください";
    case InputReason::MoveInYearNotKnown:
        return Formatted("控除の決まりがわかるのは%d～%d年の入居です", {e.least, e.most});
    case InputReason::MoveInBeforeBorrowing:
        return Formatted("借入年（%d年）より前にはできません", {e.figure});
    case InputReason::StandardRequired:
        return "住宅の性能を選んでください";
    case InputReason::PermitNotAsked:
        return "この住宅と入居年では建築確認の時期は控除に関係しません";
    case InputReason::ShareOutOfRange:
        return "0％より大きく100％以下にしてください";
    case InputReason::TaxesGoTogether:
        return "所得税額と課税総所得金額等は両方入力するか、両方空けてください";
    case InputReason::NeedsMoveInYear:
        return "入居年も入力してください";
    case InputReason::TooManyLoans:
        return Formatted("組み合わせられるローンは%d件までです", {e.most});
    case InputReason::YearlyWithMonthly:
        return Formatted("年に一回返済するローンは毎月返済するローン%dと組み合わせられません",
                         {e.figure});
    case InputReason::LabelTooLong:
        return Formatted("%d文字までにしてください", {e.most});
    case InputReason::LabelRepeated:
        return Formatted("ローン%dと同じ名前です", {e.figure});
    case InputReason::CreditOnLaterLoan:
        return Formatted("住宅ローン控除は借り手ごとに最初のローン（ローン%d）で入力してください",
                         {e.figure});
    case InputReason::ControlCharacter:
        return "改行・タブなどの制御文字は使えません";
    case InputReason::LabelOfTheCombined:
        return "CSVで合計の行を表す名前です。別の名前にしてください";
    }
    return {};
}

}  // namespace

std::string TermMessage(const InputError& error, std::string_view flag, std::string_view typed)
{
    std::string message(flag);
    if (typed.empty()) {
        return message + ": empty";
    }
    message += " '" + std::string(typed) + "': ";
    // This reason has no limits to print, so it returns before they are read: with the flag
    // "--rate", a typed 0 gives "--rate '0': a rate above 0 %".
    if (error.reason == InputReason::RateNotPositive) {
        return message + "a rate above 0 %";
    }
    // Any field besides these three is worded as the number of payments, so an out-of-range error
    // passed here must concern one of these four terms.
    const char* allowed = error.field == InputField::Amount ? "whole 10,000-yen units"
                          : error.field == InputField::Year ? "a year"
                          : error.field == InputField::Month ? "a month"
                                                             : "a number of payments";
    return message + Formatted("%s from %d to %d", {allowed, error.least, error.most});
}

const char* FieldLabel(InputField field) { return WordsOf(field).label; }

std::string PlanMessage(const InputError& error, std::string_view flag)
{
    std::string message(flag);
    // A date wins over the text typed. With neither, the reason follows the option directly:
    // "--bonus: the bonus part cannot be less than 0 yen".
    const std::string value = error.date ? DottedMonth(*error.date) : error.text;
    if (!value.empty()) {
        message += " " + value;
    }
    // These reasons read on from the option's name as one sentence.
    const bool sentence = error.reason == InputReason::TakesNoPlanOptions ||
                          error.reason == InputReason::OnlyEqualPaymentReviewed ||
                          error.reason == InputReason::EqualPaymentChargesTwelfths ||
                          error.reason == InputReason::TaxesGoTogether ||
                          error.reason == InputReason::NeedsMoveInYear ||
                          error.reason == InputReason::CreditOnLaterLoan;
    // The joint has to match the wording in EnglishProblem: NeedsMoveInYear gives "--permit is for
    // the tax credit, which the move-in year turns on", where a colon would cut the sentence in
    // two. A reason reworded to read on from the option belongs in the list above.
    return message + (sentence ? " " : ": ") + EnglishProblem(error);
}

std::string BorrowableMessage(const InputError& error, std::string_view flag)
{
    // Rate and count share one fixed sentence whatever the reason, so their limits and text are
    // not read.
    if (error.field == InputField::Rate || error.field == InputField::Count) {
        return "年利と返済回数（2～1000回）を正しく入力してください。";
    }
    const FieldWords& words = WordsOf(error.field);
    const std::string limit = Formatted("%sは%s%sまでの整数で入力してください。",
                                        {words.label, GroupedYen(error.most), words.unit});
    switch (error.reason) {
    case InputReason::BudgetTooSmall:
        return Formatted("月々の予算%s円では1万円も借りられません。", {GroupedYen(error.figure)});
    case InputReason::Unreadable:
        return Formatted("%sの値「%s」を読み取れません。", {flag, error.text}) + limit;
    case InputReason::OutOfRange:
        return limit;
    // Other reasons have no wording of their own here, so the page's text stands in: an income
    // left empty gives "年収を入力してください".
    default:
        return PageMessage(error);
    }
}

std::string PageMessage(const InputError& error)
{
    // Comes first so that a plain field is named once, as the subject of its sentence, and not
    // before a colon.
    if (auto sentence = WhatToType(error)) {
        return *std::move(sentence);
    }
    std::string message = FieldLabel(error.field);
    // Occurrences count from 1, and 0 stands for an error without a row number. For a plan's rows
    // page_view.cpp has already put the page's own row number here.
    if (error.occurrence > 0) {
        AppendFormatted(message, "（%d件目）", {int64_t{error.occurrence}});
    }
    if (error.date) {
        message += JapaneseMonth(*error.date);
    } else if (!error.text.empty()) {
        message += "「" + PrintableText(error.text) + "」";
    }
    // A first rate change whose date part "abc" cannot be read gives "金利の変化（1件目）「abc」:
    // 2030年3月・2030.3・2030/3 の形で入力してください".
    return message + ": " + PageProblem(error);
}
