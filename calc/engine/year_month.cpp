/*
 * Turns the text of a month into a YearMonth and writes one back in three forms. The reader alone
 * checks ranges; the writers print whatever year and month they are given.
 */
#include "calc/engine/year_month.h"

#include "calc/engine/digits.h"

std::optional<YearMonth> ReadYearMonth(std::string_view text)
{
    const std::size_t separator = text.find_first_of(".-");
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view year = text.substr(0, separator);
    const std::string_view month = text.substr(separator + 1);
    // The split is at the first separator, so a second one stays in the month field: "2030-1-5"
    // leaves "1-5" and is refused here, before any conversion.
    if (!IsDigits(year, 5) || !IsDigits(month, 2)) {
        return std::nullopt;
    }
    const YearMonth date{static_cast<int32_t>(ReadUnsignedField(year)),
                         static_cast<int32_t>(ReadUnsignedField(month))};
    // Digits alone still let through year 0 and the months 0 and 13 to 99.
    if (date.year < 1 || date.month < 1 || date.month > 12) {
        return std::nullopt;
    }
    return date;
}

std::string DottedMonth(YearMonth date)
{
    return std::to_string(date.year) + "." + std::to_string(date.month);
}

std::string IsoMonth(YearMonth date)
{
    std::string text = std::to_string(date.year);
    if (text.size() < 4) {
        text.insert(0, 4 - text.size(), '0');
    }
    text += date.month < 10 ? "-0" : "-";
    text += std::to_string(date.month);
    return text;
}

std::string JapaneseMonth(YearMonth date)
{
    return std::to_string(date.year) + "年" + std::to_string(date.month) + "月";
}
