// The equal-payment instalment: the annuity formula in the order the
// calculators compute it, and the one-twelfth constant every monthly rate
// is a product with.
#pragma once

#include <cstdint>

#include "calc/engine/loan_terms.h"
#include "calc/engine/yen.h"

// The double nearest to one twelfth. The monthly rate is a product with it,
// never a quotient by 12: the two differ in the last bit.
inline constexpr double kOneTwelfth = 0.08333333333333333;
static_assert(kOneTwelfth == 0x1.5555555555555p-4, "one twelfth is 3FB5555555555555");

// The annuity formula's instalment for amount at periodRate over periods:
// numerator and power each a product taken in the order written, then the
// quotient truncated to yen. inRange is false when it left 32 bits.
Yen Annuity(int32_t amount, double periodRate, int32_t periods);

// The equal-payment calculator's instalment of the terms: the annuity at the
// monthly rate over every payment.
Yen EqualPaymentInstalment(const LoanTerms& terms);
