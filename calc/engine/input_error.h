// What is wrong with a value a borrower gave, as data: the field or option,
// where in its text, the reason and the figures the reason speaks of. The
// engine builds no sentence; each front end has it worded by
// calc/report/messages.h in its own language and spelling.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calc/engine/year_month.h"

// The calculators' fields, the options of a plan and those of the
// borrowable amount.
enum class InputField {
    // The loan's terms.
    Amount,
    Year,
    Month,
    Rate,
    Count,
    CountYears,  // the page's count typed in years, as lenders ask
    Yearly,  // the equal-principal calculator's yearly period
    // A plan's options.
    Bonus,
    BonusMonths,
    Prepayment,
    RecurringPrepayment,
    RateChange,
    RateShift,
    Review,
    Interest,
    Fee,
    FeeRate,
    // The question of the prepayment that finishes the loan by a month.
    FinishBy,
    PrepayAt,
    // The mortgage tax credit's.
    MoveInYear,
    Home,
    Standard,
    YoungFamily,
    Permit,
    DebtShare,
    OwnershipShare,
    Price,
    ResidentialShare,
    IncomeTax,
    TaxableIncome,
    // The borrowable amount's.
    Budget,
    Income,
    Ratio,
    // Rise scenarios'.
    Rise,
    RiseFrom,
    RiseStep,
    RiseEvery,
    RiseTimes,
    // Loans taken together: a loan as a whole, its label and its borrower.
    Loan,
    Label,
    Borrower,
};

constexpr bool IsLoanTerm(InputField field) { return field <= InputField::CountYears; }

// The part of an option's text at fault: "DATE:AMOUNT[:MODE]", "DATE:RATE",
// "MONTHS:FROM:TO:AMOUNT[:MODE]".
enum class InputPart { Whole, Date, Amount, Mode, Rate, Interval, End };

enum class InputReason {
    Unreadable,               // the text is not in the field's form
    OutOfRange,               // a number outside least..most
    RateNotPositive,          // a rate of 0 % or less
    TakesNoPlanOptions,       // a yearly schedule given a plan's options
    OnlyEqualPaymentReviewed, // the five-year review of an equal-principal share
    EqualPaymentChargesTwelfths,  // twelfths asked of equal payment, which always charges them
    BonusMonthsNotPaired,     // not one month, nor two months six apart
    BonusBelowZero,
    BonusAboveHalf,           // most: half the amount, in yen
    NoBonusMonthPayment,      // no payment falls in a bonus month
    RateChangeOnFirstPayment, // firstPayment: the date of the first payment
    RateChangesTwice,         // a second change on the same date
    NoPaymentDated,           // a rate change dated where no payment is
    NoMonthlyPaymentDated,    // a prepayment dated where no monthly payment is
    NothingLeftToPrepay,      // the monthly part has ended at the date
    OnlyLastPaymentLeft,      // figure: the balance a shortening prepayment must repay
    NextPaymentRepaysNoPrincipal,
    NextPrincipalNotCovered,  // figure: the next payment's principal part, in yen
    RecurrenceEndsBeforeStart,  // otherDate: the last month given, before date
    FinishBeforePrepayment,   // otherDate: the prepayment's month, after date
    BonusPartRunsPast,        // otherDate: the bonus part's last payment, after date
    FeesAboveAmount,          // most: the amount, in yen
    BudgetTooSmall,           // figure: the budget, in yen
    RateTooLong,              // most: the characters a rate field keeps
    RiseRepeated,             // a rise given twice
    TooManyScenarios,         // most: the scenarios side by side
    NotGiven,                 // a rise without its date, a staircase without a part, no loan
    NothingToRise,            // a date to rise from, but no rise
    MoveInYearNotKnown,       // least..most: the move-in years whose rules are known
    MoveInBeforeBorrowing,    // figure: the year of borrowing
    StandardRequired,         // the move-in year is given without the home's standard
    PermitNotAsked,           // the permit decides no rule of the home and year
    ShareOutOfRange,          // a share of 0 % or above 100 %
    TaxesGoTogether,          // one tax given without the other, which is the field
    NeedsMoveInYear,          // a credit's input given without the move-in year
    TooManyLoans,             // most: the loans that go together
    YearlyWithMonthly,        // a yearly loan; figure: a loan (from 1) repaid every month
    LabelTooLong,             // most: the characters a label keeps
    LabelRepeated,            // figure: the loan (from 1) that has the label already
    CreditOnLaterLoan,        // figure: the borrower's first loan (from 1), which gives the credit
    ControlCharacter,         // a label or borrower holding a line break, a tab, ESC...
    LabelOfTheCombined,       // a label that is the combined plan's name
};

struct InputError {
    InputField field = InputField::Amount;
    InputReason reason = InputReason::Unreadable;
    // Which occurrence of a repeatable option (a prepayment, a rate change) in
    // the order given, from 1; 0 for any other field.
    int32_t occurrence = 0;
    InputPart part = InputPart::Whole;
    std::string text{};             // the value as typed, when it could not be read
    std::optional<YearMonth> date{};  // the option's date
    // The range allowed and the figure the reason names, in yen; a term, an
    // income or a ratio in the unit its field is typed in (the amount and an
    // income in 10,000 yen, a ratio in percent).
    int64_t least = 0;
    int64_t most = 0;
    int64_t figure = 0;
    std::optional<YearMonth> firstPayment{};
    std::optional<YearMonth> otherDate{};  // a second month the reason names

    friend bool operator==(const InputError& a, const InputError& b)
    {
        return a.field == b.field && a.reason == b.reason && a.occurrence == b.occurrence &&
               a.part == b.part && a.text == b.text && a.date == b.date && a.least == b.least &&
               a.most == b.most && a.figure == b.figure && a.firstPayment == b.firstPayment &&
               a.otherDate == b.otherDate;
    }
};

// An error of an option's date, and of its occurrence among the options.
inline InputError DatedError(InputField field, InputReason reason, YearMonth date, int32_t occurrence,
                      InputPart part = InputPart::Date)
{
    InputError error{field, reason, occurrence, part};
    error.date = date;
    return error;
}
