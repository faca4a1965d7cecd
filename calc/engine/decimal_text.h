// Doubles to and from decimal text through the C library's strtod and
// snprintf, the one path every build shares: WebAssembly's C++ library has
// no floating-point std::from_chars or fixed-precision std::to_chars. glibc,
// musl and mingw-w64's own stdio (which its C++ library selects) round the
// reading correctly and print exact expansions exactly; the tests compare
// both with the C++ library's conversions wherever it has them.
#pragma once

#include <string>

// The double nearest to decimal digits times a power of ten, written as
// digits, "e" and the exponent ("31415e-4"): infinity above the largest
// double, 0 below the smallest. The text holds no decimal point, so the
// locale cannot change its reading.
double NearestDouble(const std::string& scientific);

// A finite, non-negative value in fixed notation with `decimals` decimals.
// Callers ask for enough decimals to spell the value out exactly, so no C
// library rounds (they round differently).
std::string ExactFixed(double value, int decimals);
