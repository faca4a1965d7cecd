// The mortgage tax credit (住宅ローン控除): the inputs a borrower gives, their
// reading from texts and their checks, and the rules of each move-in year
// as one table of data. calc/engine/tax_credit.h computes the credit of a
// plan's years from these.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/engine/input_error.h"
#include "calc/engine/loan_terms.h"

enum class HomeKind { New, Existing };  // 新築（買取再販を含む）, 中古
// 認定住宅（長期優良住宅・低炭素住宅）, ZEH水準省エネ住宅, 省エネ基準適合住宅, その他の住宅
enum class HomeStandard { Certified, Zeh, EnergySaving, Other };

// What a rule asks of the building permit (建築確認 by 2023-12-31, or 登記
// by 2024-06-30): nothing, that it was given, or that it was not.
enum class PermitRule { Any, Given, NotGiven };

// One row of the rules: the homes of a range of move-in years, the cap on
// the balance (借入限度額; 0 for no credit) and the years of credit.
struct TaxCreditRule {
    int32_t firstYear = 0;
    int32_t lastYear = 0;
    HomeKind home = HomeKind::New;
    HomeStandard standard = HomeStandard::Other;
    PermitRule permit = PermitRule::Any;
    int64_t capYen = 0;
    int64_t youngFamilyCapYen = 0;  // for a 子育て世帯・若者夫婦世帯
    int32_t years = 0;
};

// Shares are held in hundredths of a percent, so that "33.33" is exact.
constexpr int32_t kWholeShare = 10'000;

// The year's income tax before the credit (所得税額) and the income tax's
// taxable income (課税総所得金額等), the same every year.
struct Taxes {
    int64_t incomeTax = 0;
    int64_t taxableIncome = 0;
};

struct TaxCreditTerms {
    int32_t moveInYear = 0;
    HomeKind home = HomeKind::New;
    std::optional<HomeStandard> standard;  // required
    bool youngFamily = false;              // 子育て世帯・若者夫婦世帯
    bool permitBy2023 = false;
    int32_t debtShare = kWholeShare;         // 負担割合, of a joint debt
    int32_t ownershipShare = kWholeShare;    // 持分
    std::optional<int64_t> priceYen;         // 取得対価, after subsidies
    int32_t residentialShare = kWholeShare;  // 居住用割合; 90 % or more counts as 100 %
    std::optional<Taxes> taxes;
};

// The texts of the credit's inputs, as a user types them. The move-in year
// turns the credit on; every other text is then optional but the standard.
struct TaxCreditTexts {
    std::string_view moveInYear;
    std::string_view home;      // "new" (default) or "existing"
    std::string_view standard;  // "certified", "zeh", "energy-saving" or "other"
    bool youngFamily = false;
    bool permitBy2023 = false;
    std::string_view debtShare;  // percent, at most two decimals; default 100
    std::string_view ownershipShare;
    std::string_view price;  // in 10,000 yen, like the amount
    std::string_view residentialShare;
    std::string_view incomeTax;  // yen, at most 15 digits; both taxes or neither
    std::string_view taxableIncome;
};

// The credit's texts of a front end's fields, which every front end names
// after the command line's options (moveIn for --move-in, debtShare for
// --debt-share, ...); the fields must outlive the texts.
template <class Fields>
TaxCreditTexts TaxCreditTextsOf(const Fields& fields)
{
    return {fields.moveIn,         fields.home,         fields.standard,
            fields.youngFamily,    fields.permitBy2023, fields.debtShare,
            fields.ownershipShare, fields.price,        fields.residentialShare,
            fields.incomeTax,      fields.taxableIncome};
}

// The first and last move-in year of the table.
int32_t FirstKnownMoveInYear();
int32_t LastKnownMoveInYear();

// The terms, none when no move-in year is given, or what cannot be read:
// the first input given without the move-in year, an unreadable year
// alone, or else every text not in its field's form and one tax without
// the other.
std::variant<std::optional<TaxCreditTerms>, std::vector<InputError>> TaxCreditTermsFromTexts(
    const TaxCreditTexts& texts);

// What makes the credit's terms impossible for the loan: a move-in year the
// table does not know or before the year of borrowing, no standard, a
// permit that decides no rule of the home, a share of 0 or above 100 %, a
// price outside the amount's range.
std::optional<InputError> TaxCreditError(const LoanTerms& loan, const TaxCreditTerms& credit);

// The rule of terms that pass TaxCreditError.
const TaxCreditRule& RuleOf(const TaxCreditTerms& credit);
