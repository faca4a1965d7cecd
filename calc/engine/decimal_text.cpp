#include "calc/engine/decimal_text.h"

#include <cstdio>
#include <cstdlib>

double NearestDouble(const std::string& scientific)
{
    // Out of range, strtod gives infinity or 0 (and sets errno, unread).
    return std::strtod(scientific.c_str(), nullptr);
}

std::string ExactFixed(double value, int decimals)
{
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    return text;
}
