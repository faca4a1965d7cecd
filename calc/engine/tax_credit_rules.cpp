/*
 * Turns the texts a borrower types into credit terms, checks those terms against a loan, and finds
 * the one row of a constant table that applies to them. Reading and checking are separate steps:
 * TaxCreditTermsFromTexts reports texts it cannot read, several at once, while TaxCreditError
 * looks at the values and stops at the first that fails. RuleOf comes last and relies on that
 * check, since it dereferences the lookup without a test. The table is the only shared state and
 * is constant, so a rule handed out by reference stays valid for the whole run.
 */
#include "calc/engine/tax_credit_rules.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "calc/engine/digits.h"

namespace {

constexpr int64_t kTenThousand = 10'000;
// Man(4500) is 45,000,000 yen.
constexpr int64_t Man(int64_t tenThousands) { return tenThousands * kTenThousand; }

using H = HomeKind;
using S = HomeStandard;
using P = PermitRule;

// The rules for homes moved into from 2022: another year's rules are more
// rows. Where the young family's cap is the same, the household changes
// nothing.
constexpr TaxCreditRule kRules[] = {
    {2022, 2023, H::New, S::Certified, P::Any, Man(5000), Man(5000), 13},
    {2022, 2023, H::New, S::Zeh, P::Any, Man(4500), Man(4500), 13},
    {2022, 2023, H::New, S::EnergySaving, P::Any, Man(4000), Man(4000), 13},
    {2022, 2023, H::New, S::Other, P::Any, Man(3000), Man(3000), 13},
    {2024, 2025, H::New, S::Certified, P::Any, Man(4500), Man(5000), 13},
    {2024, 2025, H::New, S::Zeh, P::Any, Man(3500), Man(4500), 13},
    {2024, 2025, H::New, S::EnergySaving, P::Any, Man(3000), Man(4000), 13},
    {2024, 2025, H::New, S::Other, P::Given, Man(2000), Man(2000), 10},
    {2024, 2025, H::New, S::Other, P::NotGiven, 0, 0, 0},
    {2022, 2025, H::Existing, S::Certified, P::Any, Man(3000), Man(3000), 10},
    {2022, 2025, H::Existing, S::Zeh, P::Any, Man(3000), Man(3000), 10},
    {2022, 2025, H::Existing, S::EnergySaving, P::Any, Man(3000), Man(3000), 10},
    {2022, 2025, H::Existing, S::Other, P::Any, Man(2000), Man(2000), 10},
};

// A price is typed like the amount, and in its range.
constexpr int64_t kLargestPrice = 100'000;
// Fifteen digits of yen hold any tax.
constexpr uint64_t kLargestTax = 999'999'999'999'999;

// Both ends of the year range belong to the rule.
bool Matches(const TaxCreditRule& rule, int32_t year, HomeKind home, HomeStandard standard)
{
    return year >= rule.firstYear && year <= rule.lastYear && rule.home == home &&
           rule.standard == standard;
}

bool PermitMatches(PermitRule permit, bool given)
{
    // For a row other than Any, the two sides agree when Given meets a permit or NotGiven meets
    // none.
    return permit == P::Any || (permit == P::Given) == given;
}

// The table holds exactly one row for each home, standard and permit answer in its years, so the
// order of the rows does not matter and null means an unknown year. New rows have to keep this:
// with an overlap the earlier row would win silently.
const TaxCreditRule* FindRule(int32_t year, HomeKind home, HomeStandard standard, bool permit)
{
    for (const TaxCreditRule& rule : kRules) {
        if (Matches(rule, year, home, standard) && PermitMatches(rule.permit, permit)) {
            return &rule;
        }
    }
    return nullptr;
}

// Looks at the year alone: a year that any row covers counts as known for every home.
bool IsKnownYear(int32_t year)
{
    for (const TaxCreditRule& rule : kRules) {
        if (year >= rule.firstYear && year <= rule.lastYear) {
            return true;
        }
    }
    return false;
}

InputError Unreadable(InputField field, std::string_view text)
{
    InputError error{field, InputReason::Unreadable};
    error.text = text;
    return error;
}

// A share in percent, at most two decimals; an empty text is the whole.
std::variant<int32_t, InputError> ReadShare(InputField field, std::string_view text)
{
    if (text.empty()) {
        return kWholeShare;
    }
    // The result is in hundredths of a percent: "33.33" gives 3333. A share of 0 or above 100 % is
    // still read here and refused by TaxCreditError.
    const std::optional<uint32_t> share = ReadFixedDecimal(text, 3, 2);
    if (!share) {
        return Unreadable(field, text);
    }
    return static_cast<int32_t>(*share);
}

// The first input given, so that one without the move-in year is named.
std::optional<InputField> FirstGiven(const TaxCreditTexts& t)
{
    // The order of this list decides which input is named when several are given. The two flags
    // count as given only when set.
    const std::pair<InputField, bool> given[] = {
        {InputField::Home, !t.home.empty()},
        {InputField::Standard, !t.standard.empty()},
        {InputField::YoungFamily, t.youngFamily},
        {InputField::Permit, t.permitBy2023},
        {InputField::DebtShare, !t.debtShare.empty()},
        {InputField::OwnershipShare, !t.ownershipShare.empty()},
        {InputField::Price, !t.price.empty()},
        {InputField::ResidentialShare, !t.residentialShare.empty()},
        {InputField::IncomeTax, !t.incomeTax.empty()},
        {InputField::TaxableIncome, !t.taxableIncome.empty()},
    };
    for (const auto& [field, isGiven] : given) {
        if (isGiven) {
            return field;
        }
    }
    return std::nullopt;
}

// Gives no value when both texts are empty, the taxes when both can be read, or else a single
// error: an unreadable income tax returns before the taxable income is looked at.
std::variant<std::optional<Taxes>, InputError> ReadTaxes(const TaxCreditTexts& texts)
{
    if (texts.incomeTax.empty() != texts.taxableIncome.empty()) {
        // The one missing is named.
        return InputError{
            texts.incomeTax.empty() ? InputField::IncomeTax : InputField::TaxableIncome,
            InputReason::TaxesGoTogether};
    }
    // The check above leaves both texts empty or both filled, so testing one is enough.
    if (texts.incomeTax.empty()) {
        return std::nullopt;
    }
    Taxes taxes;
    for (const auto& [field, text, yen] :
         {std::tuple{InputField::IncomeTax, texts.incomeTax, &taxes.incomeTax},
          std::tuple{InputField::TaxableIncome, texts.taxableIncome, &taxes.taxableIncome}}) {
        const std::optional<uint64_t> read = ReadYenDigits(text);
        // The bound also keeps the cast to a signed 64-bit integer below from overflowing.
        if (!read || *read > kLargestTax) {
            return Unreadable(field, text);
        }
        *yen = static_cast<int64_t>(*read);
    }
    return taxes;
}

}  // namespace

int32_t FirstKnownMoveInYear()
{
    // Scans every row, so that new rows may be added to the table in any order.
    int32_t first = kRules[0].firstYear;
    for (const TaxCreditRule& rule : kRules) {
        first = std::min(first, rule.firstYear);
    }
    return first;
}

int32_t LastKnownMoveInYear()
{
    int32_t last = kRules[0].lastYear;
    for (const TaxCreditRule& rule : kRules) {
        last = std::max(last, rule.lastYear);
    }
    return last;
}

std::variant<std::optional<TaxCreditTerms>, std::vector<InputError>> TaxCreditTermsFromTexts(
    const TaxCreditTexts& texts)
{
    // No move-in year means no credit, but any other input given without it is an error rather
    // than silently dropped.
    if (texts.moveInYear.empty()) {
        if (const std::optional<InputField> given = FirstGiven(texts)) {
            return std::vector<InputError>{{*given, InputReason::NeedsMoveInYear}};
        }
        return std::nullopt;
    }
    TaxCreditTerms credit;
    const std::optional<uint32_t> year = ReadUnsignedNumber(texts.moveInYear);
    // This only bounds the form of the year; whether the table covers it is for TaxCreditError to
    // say.
    if (!year || *year > 9999) {
        // Every other input would repeat the year's error.
        return std::vector<InputError>{Unreadable(InputField::MoveInYear, texts.moveInYear)};
    }
    // From here on errors are gathered instead of returned, so that one call names every field
    // that has to be corrected.
    std::vector<InputError> errors;
    credit.moveInYear = static_cast<int32_t>(*year);
    // An empty text keeps the default of TaxCreditTerms, a new home.
    if (texts.home == "existing") {
        credit.home = HomeKind::Existing;
    } else if (!texts.home.empty() && texts.home != "new") {
        errors.push_back(Unreadable(InputField::Home, texts.home));
    }
    constexpr std::pair<std::string_view, HomeStandard> kStandards[] = {
        {"certified", S::Certified},
        {"zeh", S::Zeh},
        {"energy-saving", S::EnergySaving},
        {"other", S::Other},
    };
    for (const auto& [name, standard] : kStandards) {
        // Assigns only on a match, so an unknown name leaves the standard unset, which the test
        // after the loop relies on. An empty text is no error here; TaxCreditError asks for the
        // standard.
        credit.standard = texts.standard == name ? standard : credit.standard;
    }
    if (!texts.standard.empty() && !credit.standard) {
        errors.push_back(Unreadable(InputField::Standard, texts.standard));
    }
    credit.youngFamily = texts.youngFamily;
    credit.permitBy2023 = texts.permitBy2023;
    for (const auto& [field, text, share] :
         {std::tuple{InputField::DebtShare, texts.debtShare, &credit.debtShare},
          std::tuple{InputField::OwnershipShare, texts.ownershipShare, &credit.ownershipShare},
          std::tuple{InputField::ResidentialShare, texts.residentialShare,
                     &credit.residentialShare}}) {
        auto read = ReadShare(field, text);
        if (auto* error = std::get_if<InputError>(&read)) {
            errors.push_back(std::move(*error));
        } else {
            *share = std::get<int32_t>(read);
        }
    }
    if (!texts.price.empty()) {
        const std::optional<uint32_t> price = ReadUnsignedNumber(texts.price);
        if (!price) {
            errors.push_back(Unreadable(InputField::Price, texts.price));
        } else {
            // Widened before the product, which could overflow 32 bits: a typed 500000 is
            // 5,000,000,000 yen.
            credit.priceYen = int64_t{*price} * kTenThousand;
        }
    }
    auto taxes = ReadTaxes(texts);
    if (auto* error = std::get_if<InputError>(&taxes)) {
        errors.push_back(std::move(*error));
    } else {
        credit.taxes = std::get<std::optional<Taxes>>(taxes);
    }
    if (!errors.empty()) {
        return errors;
    }
    return credit;
}

// The order of the checks matters: the standard must be known to be set before it is dereferenced
// for the lookup, and the year must be in the table for a missing row not to be blamed on the
// permit.
std::optional<InputError> TaxCreditError(const LoanTerms& loan, const TaxCreditTerms& credit)
{
    if (!IsKnownYear(credit.moveInYear)) {
        InputError error{InputField::MoveInYear, InputReason::MoveInYearNotKnown};
        error.least = FirstKnownMoveInYear();
        error.most = LastKnownMoveInYear();
        error.text = std::to_string(credit.moveInYear);
        return error;
    }
    // Only the years are compared, so moving in during the year of borrowing passes whatever the
    // month.
    if (credit.moveInYear < loan.startYear) {
        InputError error{InputField::MoveInYear, InputReason::MoveInBeforeBorrowing};
        error.text = std::to_string(credit.moveInYear);
        error.figure = loan.startYear;
        return error;
    }
    if (!credit.standard) {
        return InputError{InputField::Standard, InputReason::StandardRequired};
    }
    const TaxCreditRule* rule =
        FindRule(credit.moveInYear, credit.home, *credit.standard, credit.permitBy2023);
    // A permit is accepted only where it decides between rows, as for a new home of standard Other
    // in 2024. Without the permit that home finds the NotGiven row and passes too, with a cap of 0
    // and no years of credit.
    if (rule == nullptr || (credit.permitBy2023 && rule->permit == P::Any)) {
        return InputError{InputField::Permit, InputReason::PermitNotAsked};
    }
    for (const auto& [field, share] :
         {std::pair{InputField::DebtShare, credit.debtShare},
          std::pair{InputField::OwnershipShare, credit.ownershipShare},
          std::pair{InputField::ResidentialShare, credit.residentialShare}}) {
        if (share <= 0 || share > kWholeShare) {
            return InputError{field, InputReason::ShareOutOfRange};
        }
    }
    // The price is held in yen, but the bounds in the error are in units of 10,000 yen, as the
    // user types it: 1 to 100,000, or at most 1,000,000,000 yen.
    if (credit.priceYen && (*credit.priceYen <= 0 || *credit.priceYen > Man(kLargestPrice))) {
        InputError error{InputField::Price, InputReason::OutOfRange};
        error.least = 1;
        error.most = kLargestPrice;
        return error;
    }
    return std::nullopt;
}

const TaxCreditRule& RuleOf(const TaxCreditTerms& credit)
{
    // Terms that passed TaxCreditError have a known year and a standard, so the lookup finds a row
    // and the fallback to Other is not used.
    return *FindRule(credit.moveInYear, credit.home, credit.standard.value_or(S::Other),
                     credit.permitBy2023);
}
