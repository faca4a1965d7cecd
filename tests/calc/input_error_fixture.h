// Input errors as the core's tests write them: the field and the reason,
// then what a case names of it, and a printer for failure messages.
#pragma once

#include <ostream>
#include <string>

#include "calc/engine/input_error.h"

// Builds an expected error in one expression: the constructor takes field and reason, and each
// setter returns the same object for chaining. What a case does not set keeps InputError's
// default. A chain begun on a temporary must be copied, since the reference it yields dangles
// after the full expression.
struct Expected {
    InputError error;

    Expected(InputField field, InputReason reason) : error{field, reason} {}
    Expected& At(int32_t occurrence, YearMonth date, InputPart part = InputPart::Date)
    {
        error.occurrence = occurrence;
        error.date = date;
        error.part = part;
        return *this;
    }
    // Like At, this writes part and occurrence, so in a chain the later call wins: Text after At
    // puts the occurrence back to 0 unless it is passed again.
    Expected& Text(std::string text, InputPart part = InputPart::Whole, int32_t occurrence = 0)
    {
        error.text = std::move(text);
        error.part = part;
        error.occurrence = occurrence;
        return *this;
    }
    Expected& Range(int64_t least, int64_t most)
    {
        error.least = least;
        error.most = most;
        return *this;
    }
    Expected& Figure(int64_t figure)
    {
        error.figure = figure;
        return *this;
    }
    Expected& FirstPayment(YearMonth date)
    {
        error.firstPayment = date;
        return *this;
    }
    Expected& OtherDate(YearMonth date)
    {
        error.otherDate = date;
        return *this;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in InputError's namespace.
// Enumerators print as their numbers.
inline void PrintTo(const InputError& e, std::ostream* out)
{
    *out << "{field " << static_cast<int>(e.field) << ", reason " << static_cast<int>(e.reason)
         << ", occurrence " << e.occurrence << ", part " << static_cast<int>(e.part) << ", text '"
         << e.text << "'";
    if (e.date) {
        *out << ", date " << e.date->year << "." << e.date->month;
    }
    *out << ", least " << e.least << ", most " << e.most << ", figure " << e.figure;
    if (e.firstPayment) {
        *out << ", first payment " << e.firstPayment->year << "." << e.firstPayment->month;
    }
    if (e.otherDate) {
        *out << ", other date " << e.otherDate->year << "." << e.otherDate->month;
    }
    *out << "}";
}
