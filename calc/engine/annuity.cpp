#include "calc/engine/annuity.h"

#include <cmath>

#include "calc/engine/wide_double.h"

namespace {

// The annuity formula's numerator r x (amount x q) x q^(n-1) and its power
// q^n, each product in the order written.
template <class Number>
struct AnnuityProducts {
    Number numerator;
    Number power;
};

template <class Number>
AnnuityProducts<Number> Products(int32_t amount, double r, double q, int32_t periods)
{
    const Number factor(q);
    AnnuityProducts<Number> products{Number(r) * (Number(amount) * factor), factor};
    for (int32_t i = 1; i < periods; ++i) {
        products.numerator = products.numerator * factor;
        products.power = products.power * factor;
    }
    return products;
}

// Plain doubles round every product exactly as the wide exponent does as long
// as none of them leaves the normal range. Each sequence of products only
// grows or only shrinks in magnitude, so checking its ends checks it all.
bool StayedNormal(int32_t amount, double r, double q, const AnnuityProducts<double>& products,
                  double quotient)
{
    const double first = amount * q;
    for (const double value : {first, r * first, q, products.numerator, products.power,
                               products.power - 1.0, quotient}) {
        if (!std::isnormal(value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The wide exponent keeps a thousand powers of an extreme rate from
// overflowing; plain doubles serve whenever they give the same result.
Yen Annuity(int32_t amount, double periodRate, int32_t periods)
{
    const double r = periodRate;
    const double q = 1.0 + r;
    const AnnuityProducts<double> plain = Products<double>(amount, r, q, periods);
    const double quotient = plain.numerator / (plain.power - 1.0);
    if (StayedNormal(amount, r, q, plain, quotient)) {
        return TruncateToYen(quotient);
    }
    const AnnuityProducts<WideDouble> wide = Products<WideDouble>(amount, r, q, periods);
    return TruncateToYen((wide.numerator / wide.power.MinusOne()).ToDouble());
}

Yen EqualPaymentInstalment(const LoanTerms& terms)
{
    return Annuity(terms.amountYen, terms.annualRate * kOneTwelfth, terms.paymentCount);
}
