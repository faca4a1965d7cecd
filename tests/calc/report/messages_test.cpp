/*
 * Checks the sentences made from an input error: PlanMessage and BorrowableMessage take the error
 * and the command-line flag, PageMessage the error alone. An error is built by chaining calls on
 * Expected, whose error member is handed to the function under test. Most tests hold a table of
 * errors with their exact wording, loop over it and name the row in a trace, so one wrong sentence
 * does not hide the others. The last test compares no wording: it runs through pairs of field and
 * reason and looks only at length and at conversion to code page 932.
 */
#include "calc/report/messages.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/encoding.h"
#include "input_error_fixture.h"

namespace {

using F = InputField;
using R = InputReason;
using P = InputPart;

// Every error the command line words in English, with the flag it passes,
// and the page's sentence for it. The English texts are those the command
// line has always printed.
struct Case {
    // Holds the builder, not the bare error, so the loops pass c.error.error. Only the details a
    // wording uses need to be set; a row such as BonusBelowZero sets none beyond field and reason.
    Expected error;
    // Goes to PlanMessage as given and opens the English sentence. It need not be an option: the
    // errors about the set of loans pass "together", with no dashes.
    const char* flag;
    // Compared byte for byte, and used as the trace that identifies the row, so two rows with the
    // same English text could not be told apart in a failure.
    const char* english;
    // The wording PageMessage must give without being told the flag. What it opens with has to
    // come from the error's field, so Fee and FeeRate, which have different flags, both open with
    // 事務手数料.
    const char* page;
};

// The two languages show the same details differently. An error set with At(1, {2030, 1}) is
// "2030.1" in English, without a row number, but "（1件目）2030年1月" on the page; row 0 prints no
// number, as the FinishBy rows show. Money in the page's sentences is mostly grouped by four
// digits, so 15'000'000 reads 1500,0000円, while the ranges for typed input are grouped by three,
// as in 1,000,000,000円. English figures have no separators. Typed text is quoted raw in English,
// whereas the page writes a line break as \x0a.
const Case kPlanCases[] = {
    {Expected(F::Bonus, R::Unreadable).Text("1,000"), "--bonus",
     "--bonus 1,000: expected an amount in 10,000 yen (0 to 100000)",
     "ボーナス払い「1,000」: 読み取れません"},
    {Expected(F::BonusMonths, R::Unreadable).Text("6,13"), "--bonus-months",
     "--bonus-months 6,13: expected one or two months (1 to 12) separated by a comma",
     "ボーナス月「6,13」: 読み取れません"},
    {Expected(F::Prepayment, R::Unreadable).Text("2030.1:abc", P::Amount, 1), "--prepay",
     "--prepay 2030.1:abc: expected DATE:AMOUNT[:shorten|:reduce] (AMOUNT in 10,000 yen, at "
     "least 1)",
     "繰上げ返済（1件目）「2030.1:abc」: 金額を読み取れません"},
    {Expected(F::Prepayment, R::Unreadable).Text("2030.1:100:", P::Mode, 2), "--prepay",
     "--prepay 2030.1:100:: expected DATE:AMOUNT[:shorten|:reduce] (AMOUNT in 10,000 yen, at "
     "least 1)",
     "繰上げ返済（2件目）「2030.1:100:」: 返済方法を読み取れません"},
    {Expected(F::Prepayment, R::Unreadable).Text("soon:100", P::Date, 1), "--prepay",
     "--prepay soon:100: expected DATE:AMOUNT[:shorten|:reduce] (AMOUNT in 10,000 yen, at "
     "least 1)",
     "繰上げ返済（1件目）「soon:100」: 2030年3月・2030.3・2030/3 の形で入力してください"},
    {Expected(F::RateChange, R::Unreadable).Text("2030.1:0", P::Rate, 3), "--rate-change",
     "--rate-change 2030.1:0: expected DATE:RATE (RATE in percent, above 0)",
     "金利の変化（3件目）「2030.1:0」: 金利を読み取れません"},
    {Expected(F::Fee, R::Unreadable).Text("1,000"), "--fee",
     "--fee 1,000: expected an amount in yen, digits only", "事務手数料「1,000」: 読み取れません"},
    {Expected(F::FeeRate, R::Unreadable).Text("2.2%"), "--fee-rate",
     "--fee-rate 2.2%: expected a percent of the amount below 1000 with at most four decimals "
     "(such as 2.2)",
     "事務手数料「2.2%」: 読み取れません"},
    {Expected(F::Bonus, R::BonusAboveHalf).Range(0, 15'000'000), "--bonus",
     "--bonus: the bonus part can be at most half the amount borrowed, 15000000 yen",
     "ボーナス払い: 借入額の半分（1500,0000円）までにしてください"},
    {Expected(F::Bonus, R::BonusBelowZero), "--bonus",
     "--bonus: the bonus part cannot be less than 0 yen", "ボーナス払い: 0円以上にしてください"},
    {Expected(F::Bonus, R::NoBonusMonthPayment), "--bonus",
     "--bonus: none of the payments falls in a bonus month",
     "ボーナス払い: ボーナス月にあたる返済がありません"},
    {Expected(F::BonusMonths, R::BonusMonthsNotPaired).Text("6,11"), "--bonus-months",
     "--bonus-months 6,11: give one month from 1 to 12, or two months six apart (such as 6,12)",
     "ボーナス月「6,11」: 1～12月から1つの月か、6か月離れた2つの月（6,12など）を選んでください"},
    {Expected(F::BonusMonths, R::BonusMonthsNotPaired), "--bonus-months",
     "--bonus-months: give one month from 1 to 12, or two months six apart (such as 6,12)",
     "ボーナス月: 1～12月から1つの月か、6か月離れた2つの月（6,12など）を選んでください"},
    {Expected(F::Prepayment, R::OutOfRange).At(1, {2030, 1}, P::Amount).Range(1, 1'000'000'000),
     "--prepay", "--prepay 2030.1: the amount must be from 1 to 1000000000 yen",
     "繰上げ返済（1件目）2030年1月: 1～1,000,000,000円（10億円まで）の範囲で入力してください"},
    {Expected(F::Prepayment, R::NoMonthlyPaymentDated).At(2, {2030, 1}), "--prepay",
     "--prepay 2030.1: no payment of the monthly part is dated 2030.1",
     "繰上げ返済（2件目）2030年1月: その月の返済はありません"},
    {Expected(F::Prepayment, R::NothingLeftToPrepay).At(1, {2059, 12}), "--prepay",
     "--prepay 2059.12: nothing of the monthly part is left to prepay after the payment dated "
     "2059.12",
     "繰上げ返済（1件目）2059年12月: その月の返済の後に繰上げ返済できる残高がありません"},
    {Expected(F::Prepayment, R::NextPrincipalNotCovered).At(1, {2030, 1}, P::Amount).Figure(54'658),
     "--prepay",
     "--prepay 2030.1: the prepayment does not cover the principal part of the next payment, "
     "54658 yen",
     "繰上げ返済（1件目）2030年1月: 金額が次の返済の元金5,4658円に足りません"},
    {Expected(F::Prepayment, R::OnlyLastPaymentLeft).At(1, {2059, 11}, P::Amount).Figure(99'421),
     "--prepay",
     "--prepay 2059.11: only the last payment is left, so a shortening prepayment must repay the "
     "whole balance of 99421 yen",
     "繰上げ返済（1件目）2059年11月: 残りは最後の返済だけなので、期間短縮型では残高9,9421円を"
     "すべて返済してください"},
    {Expected(F::Prepayment, R::NextPaymentRepaysNoPrincipal).At(1, {2026, 3}, P::Amount),
     "--prepay", "--prepay 2026.3: the next payment repays no principal, so it cannot be prepaid",
     "繰上げ返済（1件目）2026年3月: 次の返済は元金を返さないため、期間短縮型の繰上げ返済はできま"
     "せん"},
    {Expected(F::RecurringPrepayment, R::Unreadable).Text("0x:2030.12:2040.12:100", P::Interval, 1),
     "--prepay-every",
     "--prepay-every 0x:2030.12:2040.12:100: expected MONTHS:FROM:TO:AMOUNT[:shorten|:reduce] "
     "(MONTHS 1 to 600, AMOUNT in 10,000 yen)",
     "繰上げ返済（1件目）「0x:2030.12:2040.12:100」: 間隔を読み取れません"},
    {Expected(F::RecurringPrepayment, R::OutOfRange).At(2, {2030, 12}, P::Interval).Range(1, 600),
     "--prepay-every", "--prepay-every 2030.12: the months between prepayments must be from 1 to 600",
     "繰上げ返済（2件目）2030年12月: 1～600か月の範囲で入力してください"},
    {Expected(F::RecurringPrepayment, R::Unreadable).Text("12:2030.12:2040:100", P::End, 2),
     "--prepay-every",
     "--prepay-every 12:2030.12:2040:100: expected MONTHS:FROM:TO:AMOUNT[:shorten|:reduce] "
     "(MONTHS 1 to 600, AMOUNT in 10,000 yen)",
     "繰上げ返済（2件目）「12:2030.12:2040:100」: 終了年月を読み取れません"},
    {Expected(F::RecurringPrepayment, R::RecurrenceEndsBeforeStart).At(1, {2030, 12}, P::End).OtherDate({2029, 12}),
     "--prepay-every",
     "--prepay-every 2030.12: the last prepayment, dated 2029.12, comes before the first",
     "繰上げ返済（1件目）2030年12月: 終了年月（2029年12月）が最初の繰上げ返済より前です"},
    {Expected(F::FinishBy, R::FinishBeforePrepayment).At(0, {2029, 12}).OtherDate({2030, 1}),
     "--finish-by",
     "--finish-by 2029.12: no prepayment can end the loan before it is made, after the payment "
     "of 2030.1",
     "完済したい年月2029年12月: 繰上げ返済（2030年1月の返済の後）より前には完済できません"},
    {Expected(F::FinishBy, R::BonusPartRunsPast).At(0, {2045, 3}).OtherDate({2059, 12}),
     "--finish-by",
     "--finish-by 2045.3: the bonus part, which prepayments do not shorten, is repaid until 2059.12",
     "完済したい年月2045年3月: ボーナス払いの分は繰上げ返済で短くならず、2059年12月まで続きます"},
    {Expected(F::PrepayAt, R::Unreadable).Text("2030.1:each:12:2040.1"), "--prepay-at",
     "--prepay-at 2030.1:each:12:2040.1: expected DATE[:every:MONTHS:TO] (MONTHS 1 to 600)",
     "繰上げ返済の年月「2030.1:each:12:2040.1」: 読み取れません"},
    {Expected(F::RateChange, R::RateChangeOnFirstPayment).At(1, {2025, 1}).FirstPayment({2025, 1}),
     "--rate-change",
     "--rate-change 2025.1: the rate can change only after the first payment, dated 2025.1",
     "金利の変化（1件目）2025年1月: 金利は初回の返済（2025年1月）より後の月から変えられます"},
    {Expected(F::RateChange, R::RateNotPositive).At(1, {2030, 1}, P::Rate), "--rate-change",
     "--rate-change 2030.1: the rate must be more than 0 %",
     "金利の変化（1件目）2030年1月: 金利は0％より大きくしてください"},
    {Expected(F::RateChange, R::NoPaymentDated).At(1, {2060, 1}), "--rate-change",
     "--rate-change 2060.1: no payment is dated 2060.1",
     "金利の変化（1件目）2060年1月: その月の返済はありません"},
    {Expected(F::RateChange, R::RateChangesTwice).At(2, {2030, 1}), "--rate-change",
     "--rate-change 2030.1: the rate changes twice on this date",
     "金利の変化（2件目）2030年1月: 同じ月に金利が2回変わります"},
    {Expected(F::Review, R::OnlyEqualPaymentReviewed), "--review",
     "--review five-year is for equal-payment only: an equal-principal share never changes",
     "見直し: 5年ごとの見直しは元利均等返済だけのものです"},
    {Expected(F::Interest, R::EqualPaymentChargesTwelfths), "--interest",
     "--interest twelfths: equal-payment interest is always charged by twelfths",
     "利息の計算: 元利均等返済の利息はいつも月割りです"},
    {Expected(F::Yearly, R::TakesNoPlanOptions), "--yearly",
     "--yearly repayment takes no plan options",
     "返済の周期: 年に一回の返済にはボーナス払い・繰上げ返済・金利の変化・見直しを指定できません"},
    {Expected(F::Fee, R::FeesAboveAmount).Range(0, 30'000'000), "--fee",
     "--fee: the fees can be at most the amount borrowed, 30000000 yen",
     "事務手数料: 諸費用は借入額（3000,0000円）までにしてください"},
    {Expected(F::FeeRate, R::FeesAboveAmount).Range(0, 30'000'000), "--fee-rate",
     "--fee-rate: the fees can be at most the amount borrowed, 30000000 yen",
     "事務手数料: 諸費用は借入額（3000,0000円）までにしてください"},
    {Expected(F::MoveInYear, R::MoveInYearNotKnown).Text("2026").Range(2022, 2025), "--move-in",
     "--move-in 2026: the tax credit's rules are known for move-in years 2022 to 2025",
     "入居年「2026」: 控除の決まりがわかるのは2022～2025年の入居です"},
    {Expected(F::MoveInYear, R::MoveInBeforeBorrowing).Text("2023").Figure(2024), "--move-in",
     "--move-in 2023: the move-in year cannot come before the year of borrowing, 2024",
     "入居年「2023」: 借入年（2024年）より前にはできません"},
    {Expected(F::Standard, R::StandardRequired), "--standard",
     "--standard: the tax credit needs the home's standard (certified, zeh, energy-saving or other)",
     "住宅の性能: 住宅の性能を選んでください"},
    {Expected(F::Permit, R::PermitNotAsked), "--permit-by-2023",
     "--permit-by-2023: the building permit decides nothing for this home and move-in year",
     "建築確認: この住宅と入居年では建築確認の時期は控除に関係しません"},
    {Expected(F::OwnershipShare, R::ShareOutOfRange), "--ownership-share",
     "--ownership-share: the ownership share must be above 0 and at most 100 %",
     "持分: 0％より大きく100％以下にしてください"},
    {Expected(F::DebtShare, R::Unreadable).Text("50%"), "--debt-share",
     "--debt-share 50%: expected a percent with at most two decimals (such as 50)",
     "負担割合「50%」: 読み取れません"},
    {Expected(F::Price, R::OutOfRange).Range(1, 100'000), "--price",
     "--price: the price must be from 1 to 100000 (10,000 yen)",
     "取得対価は1～100,000万円（10億円まで）の範囲で入力してください"},
    {Expected(F::TaxableIncome, R::TaxesGoTogether), "--taxable-income",
     "--taxable-income is needed too: give both the income tax and the taxable income, or neither",
     "課税総所得金額等: 所得税額と課税総所得金額等は両方入力するか、両方空けてください"},
    {Expected(F::ResidentialShare, R::NeedsMoveInYear), "--residential-share",
     "--residential-share is for the tax credit, which the move-in year turns on",
     "居住用割合: 入居年も入力してください"},
    {Expected(F::Loan, R::NotGiven), "together", "together: give at least one loan",
     "ローンを入力してください"},
    {Expected(F::Loan, R::TooManyLoans).Range(0, 4), "together",
     "together: at most 4 loans go together", "ローン: 組み合わせられるローンは4件までです"},
    {Expected(F::Yearly, R::YearlyWithMonthly).Figure(2), "--yearly",
     "--yearly: a loan repaid once a year cannot go together with loan 2, repaid every month",
     "返済の周期: 年に一回返済するローンは毎月返済するローン2と組み合わせられません"},
    {Expected(F::Label, R::LabelTooLong).Text("固定金利のローン一二三").Range(0, 10), "--label",
     "--label 固定金利のローン一二三: a label can be at most 10 characters",
     "ラベル「固定金利のローン一二三」: 10文字までにしてください"},
    {Expected(F::Label, R::LabelRepeated).Text("固定").Figure(1), "--label",
     "--label 固定: loan 1 has this label already", "ラベル「固定」: ローン1と同じ名前です"},
    {Expected(F::MoveInYear, R::CreditOnLaterLoan).Figure(2), "--move-in",
     "--move-in is given once for each borrower, on the borrower's first loan (loan 2)",
     "入居年: 住宅ローン控除は借り手ごとに最初のローン（ローン2）で入力してください"},
    {Expected(F::Label, R::ControlCharacter).Text("固定\n"), "--label",
     "--label 固定\n: holds a control character (a line break, a tab or the like)",
     "ラベル「固定\\x0a」: 改行・タブなどの制御文字は使えません"},
    {Expected(F::Label, R::LabelOfTheCombined).Text("combined"), "--label",
     "--label combined: names the combined rows in the CSV: give the loan another label",
     "ラベル「combined」: CSVで合計の行を表す名前です。別の名前にしてください"},
    {Expected(F::Borrower, R::ControlCharacter).Text("妻\t"), "--borrower",
     "--borrower 妻\t: holds a control character (a line break, a tab or the like)",
     "借り手「妻\\x09」: 改行・タブなどの制御文字は使えません"},
};

}  // namespace

// One error feeds both functions, so a row also pins that the English and the Japanese describe
// the same detail, such as the same limit or the same month.
TEST(Messages, EachPlanErrorInTheCommandLinesEnglishAndOnThePage)
{
    // The checks in the loop are EXPECT, not ASSERT, so the loop goes on after a mismatch and one
    // run reports each wrong row.
    for (const Case& c : kPlanCases) {
        SCOPED_TRACE(c.english);
        // The result is a string and the table holds a C string, so this compares characters. With
        // C strings on both sides EXPECT_EQ would compare addresses, which is why the constants
        // further down use EXPECT_STREQ.
        EXPECT_EQ(PlanMessage(c.error.error, c.flag), c.english);
        EXPECT_EQ(PageMessage(c.error.error), c.page);
    }
}

// Terms that the form always needs get a sentence with the label inside it, such as 借入額は…, instead
// of the "label: reason" form. Year and Month share the label 借入年月 and differ only in the unit
// after the range, 年 or 月.
TEST(Messages, TheTermsOnThePageAndTheCalculatorsOwnMessage)
{
    // The message is one fixed sentence for the whole form and names no field; the calculator's
    // view gives it for input it refuses.
    EXPECT_STREQ(kInvalidInputMessage, "「不正な入力」または「入力されていない項目」があります！");
    // Large limits are spelled out a second time in 億 and 万. 100,000 units of 10,000 yen are
    // 1,000,000,000 yen, hence 10億円まで; 2,147,483,647 yen, the largest 32-bit signed integer,
    // splits into 21億, 4,748万 and 3,647. Ranges such as 1 to 12 get no second form.
    const struct {
        Expected error;
        // Also serves as the trace text, since these rows have no flag or English sentence to be
        // known by.
        const char* page;
    } cases[] = {
        {Expected(F::Amount, R::OutOfRange).Range(1, 100'000),
         "借入額は1～100,000万円（10億円まで）の範囲で入力してください"},
        {Expected(F::Year, R::OutOfRange).Range(1, 9999), "借入年月は1～9999年の範囲で入力してください"},
        {Expected(F::Month, R::OutOfRange).Range(1, 12), "借入年月は1～12月の範囲で入力してください"},
        {Expected(F::Count, R::OutOfRange).Range(1, 1000), "返済回数は1～1000回の範囲で入力してください"},
        {Expected(F::Rate, R::RateNotPositive), "金利: 金利は0％より大きくしてください"},
        {Expected(F::Amount, R::NotGiven), "借入額を入力してください"},
        {Expected(F::Month, R::NotGiven), "借入年月を入力してください"},
        {Expected(F::Budget, R::NotGiven), "月々の予算を入力してください"},
        // A row's cell left empty, named by the row's label and the cell's.
        {Expected(F::Prepayment, R::NotGiven).Text("", P::Date, 2), "繰上げ返済の年月を入力してください"},
        {Expected(F::RecurringPrepayment, R::NotGiven).Text("", P::End, 1),
         "繰上げ返済の終了年月を入力してください"},
        {Expected(F::RateShift, R::NotGiven).Text("", P::Rate, 1), "金利の変化の金利を入力してください"},
        {Expected(F::Amount, R::Unreadable).Text("abc"), "借入額は数字で入力してください（例: 3000）"},
        {Expected(F::Rate, R::Unreadable).Text("abc"), "金利は数字で入力してください（例: 1.5）"},
        {Expected(F::Count, R::Unreadable).Text("abc"), "返済回数は数字で入力してください（例: 420）"},
        {Expected(F::Income, R::Unreadable).Text("abc"), "年収は数字で入力してください（例: 600）"},
        {Expected(F::Budget, R::OutOfRange).Range(0, 2'147'483'647),
         "月々の予算は0～2,147,483,647円（21億4,748万3,647円まで）の範囲で入力してください"},
        {Expected(F::Ratio, R::OutOfRange).Range(0, 100), "返済負担率は0～100％の範囲で入力してください"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(PageMessage(c.error.error), c.page);
    }
}

// The command line's Japanese sentences about the borrowable amount. Rate and count errors share
// one sentence that names both and the range 2 to 1000, although the rate error carries no range.
// Figures are grouped by four digits here: 145'833 becomes 14,5833円 and 2'147'483'647 becomes
// 21,4748,3647円.
TEST(Messages, TheBorrowableAmountsJapaneseNamesAnUnreadableOption)
{
    const struct {
        Expected error;
        // Shows up in the sentence only for the Unreadable rows, which open with the option and
        // the quoted value. The ratio 101 is out of range instead, so neither the flag nor the
        // typed text appears in its sentence.
        const char* flag;
        const char* message;
    } cases[] = {
        {Expected(F::Budget, R::BudgetTooSmall).Figure(27), "--budget",
         "月々の予算27円では1万円も借りられません。"},
        {Expected(F::Budget, R::BudgetTooSmall).Figure(145'833), "--budget",
         "月々の予算14,5833円では1万円も借りられません。"},
        {Expected(F::Rate, R::RateNotPositive), "--rate",
         "年利と返済回数（2～1000回）を正しく入力してください。"},
        {Expected(F::Count, R::OutOfRange).Range(2, 1000), "--count",
         "年利と返済回数（2～1000回）を正しく入力してください。"},
        {Expected(F::Ratio, R::OutOfRange).Text("101").Range(0, 100), "--ratio",
         "返済負担率は100％までの整数で入力してください。"},
        {Expected(F::Ratio, R::Unreadable).Text("35.5").Range(0, 100), "--ratio",
         "--ratioの値「35.5」を読み取れません。返済負担率は100％までの整数で入力してください。"},
        {Expected(F::Budget, R::Unreadable).Text("100,000").Range(0, 2'147'483'647), "--budget",
         "--budgetの値「100,000」を読み取れません。月々の予算は21,4748,3647円までの整数で入力して"
         "ください。"},
        {Expected(F::Income, R::Unreadable).Text("100001").Range(0, 100'000), "--income",
         "--incomeの値「100001」を読み取れません。年収は10,0000万円までの整数で入力してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(BorrowableMessage(c.error.error, c.flag), c.message);
    }
    // The same error worded for the page. The label stands in front with a colon here, while
    // BorrowableMessage builds it into the sentence as 月々の予算27円では.
    EXPECT_EQ(PageMessage(Expected(F::Budget, R::BudgetTooSmall).Figure(27).error),
              "月々の予算: 27円では1万円も借りられません");
}

// The escape is two lower-case hex digits after \x. In the second row a tab stands between "3" and
// "00", so the result reads 3\x0900\x7f: the two zeros after \x09 are typed digits, not part of
// the escape. The last row shows that bytes of multi-byte UTF-8 characters are left alone.
TEST(Messages, ThePageQuotesATypedControlCharacterEscaped)
{
    const struct {
        // A C string ends at its first zero byte, so a NUL character cannot be tried through this
        // table.
        const char* typed;
        const char* page;
    } cases[] = {
        {"\n", "ボーナス払い「\\x0a」: 読み取れません"},
        {"3\t00\x7f", "ボーナス払い「3\\x0900\\x7f」: 読み取れません"},
        {"三百", "ボーナス払い「三百」: 読み取れません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(PageMessage(Expected(F::Bonus, R::Unreadable).Text(c.typed).error), c.page);
    }
}

// Several fields share one label where the page shows them as a single input, such as Year and
// Month, Count and CountYears, or Prepayment and RecurringPrepayment. An error on either half then
// reads the same to the user.
TEST(Messages, EveryFieldHasItsPagesLabel)
{
    const struct {
        InputField field;
        const char* label;
    } labels[] = {
        {F::Amount, "借入額"},         {F::Year, "借入年月"},       {F::Month, "借入年月"},
        {F::Rate, "金利"},             {F::Count, "返済回数"},
        {F::CountYears, "返済回数"},       {F::Yearly, "返済の周期"},
        {F::Bonus, "ボーナス払い"},    {F::BonusMonths, "ボーナス月"}, {F::Prepayment, "繰上げ返済"},
        {F::RecurringPrepayment, "繰上げ返済"},
        {F::RateChange, "金利の変化"}, {F::RateShift, "金利の変化"}, {F::Review, "見直し"},
        {F::Interest, "利息の計算"},   {F::Fee, "事務手数料"},        {F::FeeRate, "事務手数料"},
        {F::FinishBy, "完済したい年月"}, {F::PrepayAt, "繰上げ返済の年月"}, {F::MoveInYear, "入居年"},
        {F::Home, "住宅の種類"},       {F::Standard, "住宅の性能"},
        {F::YoungFamily, "子育て世帯・若者夫婦世帯"},               {F::Permit, "建築確認"},
        {F::DebtShare, "負担割合"},    {F::OwnershipShare, "持分"},  {F::Price, "取得対価"},
        {F::ResidentialShare, "居住用割合"}, {F::IncomeTax, "所得税額"},
        {F::TaxableIncome, "課税総所得金額等"},                      {F::Budget, "月々の予算"},
        {F::Income, "年収"},           {F::Ratio, "返済負担率"},
        {F::Rise, "金利の上昇幅"},     {F::RiseFrom, "上昇の開始"},   {F::RiseStep, "1回の上昇幅"},
        {F::RiseEvery, "上昇の間隔"},  {F::RiseTimes, "上昇の回数"},
        {F::Loan, "ローン"},           {F::Label, "ラベル"},         {F::Borrower, "借り手"},
    };
    // Fails the build when the number of rows and the number of fields part ways. It relies on
    // Borrower having the highest value and on the values running from 0 without gaps: the 41 rows
    // need Borrower to be 40. Only counts are compared, so each row must name a different field.
    static_assert(std::size(labels) == static_cast<std::size_t>(F::Borrower) + 1, "every field");
    for (const auto& l : labels) {
        // Both sides are C strings, so the comparison has to be of their characters and not of
        // their addresses.
        EXPECT_STREQ(FieldLabel(l.field), l.label);
    }
}

TEST(Messages, EveryReasonOfEveryFieldIsWordedInCodePage932)
{
    // A message box and the export's edge convert to code page 932: no
    // wording may hold a character it lacks, or be empty.
    for (int field = 0; field <= static_cast<int>(F::Label); ++field) {
        // Goes by number, so many pairs are ones that no input check would raise together. The
        // message functions must still return a usable sentence for them, without relying on field
        // and reason to match. The upper bound is an enumerator, so the order of InputReason
        // decides which reasons are reached.
        for (int reason = 0; reason <= static_cast<int>(R::CreditOnLaterLoan); ++reason) {
            // An error with a row and a date is worded differently from one without, so each pair
            // is tried both ways.
            for (const bool dated : {false, true}) {
                Expected error(static_cast<InputField>(field), static_cast<InputReason>(reason));
                // Fills in the details a wording may quote, whichever the reason uses. The values
                // are placeholders; nothing below looks at them.
                error.Text("x").Range(1, 2).Figure(3).FirstPayment({2025, 1}).OtherDate({2031, 1});
                if (dated) {
                    error.At(1, {2030, 1});
                }
                // The trace gives the enum values as numbers followed by true or false, for
                // example "5 2 true"; the numbers have to be looked up in the enums to find the
                // wording that failed.
                SCOPED_TRACE(testing::Message() << field << " " << reason << " " << dated);
                for (const std::string& text :
                     {PlanMessage(error.error, "--flag"), BorrowableMessage(error.error, "--flag"),
                      PageMessage(error.error)}) {
                    // The prefix "--flag x: " is 10 bytes, so a sentence made of the prefix alone
                    // fails. For Japanese text this is only a minimum length: characters take
                    // three bytes each in UTF-8, and four of them already pass.
                    EXPECT_GT(text.size(), std::string("--flag x: ").size());
                    // The conversion gives an optional, and an empty one fails the check. The
                    // sentence is printed with the failure, so the character to replace can be
                    // found.
                    EXPECT_TRUE(Utf8ToCp932(text).has_value()) << text;
                }
            }
        }
    }
}
