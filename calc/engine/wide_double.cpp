#include "calc/engine/wide_double.h"

#include <cmath>
#include <cstring>

namespace {

// Far beyond anything a thousand products can reach from a double, far
// within int64: keeps repeated multiplication free of overflow.
constexpr int64_t kExponentLimit = int64_t{1} << 40;

bool IsRegular(double value) { return std::isfinite(value) && value != 0.0; }

// frexp for a finite non-zero value, read from the bits where the value is
// normal: returns the fraction in [0.5, 1) and adds its exponent.
double SplitExponent(double value, int64_t& exponent)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<int64_t>(bits >> 52 & 0x7ff);
    if (biased == 0) {  // subnormal
        int shift = 0;
        const double fraction = std::frexp(value, &shift);
        exponent += shift;
        return fraction;
    }
    exponent += biased - 1022;
    bits = (bits & ~(uint64_t{0x7ff} << 52)) | (uint64_t{1022} << 52);
    double fraction = 0.0;
    std::memcpy(&fraction, &bits, sizeof fraction);
    return fraction;
}

}  // namespace

WideDouble::WideDouble(double value) { *this = Normalised(value, 0); }

WideDouble::WideDouble(double significand, int64_t exponent)
    : significand_(significand), exponent_(exponent)
{
}

WideDouble WideDouble::Normalised(double significand, int64_t exponent)
{
    if (!IsRegular(significand)) {
        return WideDouble(significand, 0);
    }
    const double fraction = SplitExponent(significand, exponent);
    if (exponent > kExponentLimit) {
        return WideDouble(std::copysign(INFINITY, fraction), 0);
    }
    if (exponent < -kExponentLimit) {
        return WideDouble(std::copysign(0.0, fraction), 0);
    }
    return WideDouble(fraction, exponent);
}

// The significands' product and quotient lie between 0.25 and 2, far from a
// double's limits, so each is rounded exactly once, as a double product is.
WideDouble WideDouble::operator*(const WideDouble& other) const
{
    return Normalised(significand_ * other.significand_, exponent_ + other.exponent_);
}

WideDouble WideDouble::operator/(const WideDouble& other) const
{
    if (other.significand_ == 0.0) {
        // IEEE division by zero, spelled out so that no division by zero runs.
        if (significand_ == 0.0 || std::isnan(significand_)) {
            return WideDouble(NAN, 0);
        }
        const bool negative = std::signbit(significand_) != std::signbit(other.significand_);
        return WideDouble(negative ? -INFINITY : INFINITY, 0);
    }
    return Normalised(significand_ / other.significand_, exponent_ - other.exponent_);
}

WideDouble WideDouble::MinusOne() const
{
    // Beyond 2^60 one is below half a unit in the last place: the result is
    // the value itself, as rounding would give.
    if (!IsRegular(significand_) || exponent_ <= 60) {
        return Normalised(ToDouble() - 1.0, 0);
    }
    return *this;
}

double WideDouble::ToDouble() const
{
    if (!IsRegular(significand_)) {
        return significand_;
    }
    if (exponent_ > 2000) {
        return std::copysign(INFINITY, significand_);
    }
    if (exponent_ < -2000) {
        return std::copysign(0.0, significand_);
    }
    return std::ldexp(significand_, static_cast<int>(exponent_));
}
