// A number as a Japanese keyboard types it into a borrower's field, turned
// into the text the readers take: full-width digits and "3,000" are both
// read as digits alone.
#pragma once

#include <string>
#include <string_view>

// An amount may be grouped by thousands; a rate, a month list or a count
// keeps its comma as the reader takes it ("1,5" is 1 %, "6,12" two months).
enum class Grouping { None, Thousands };

// The full-width digits, point, comma, solidus, plus and minus (and the
// minus sign) become their ASCII forms; with Grouping::Thousands, the commas of a whole
// number grouped by exactly three digits are then dropped ("1,234,567" ->
// "1234567"), and any other comma stays for the reader to refuse ("1,0000",
// "30,00"). Everything else is kept as typed.
std::string AsciiNumberText(std::string_view typed, Grouping grouping);

// A month as a borrower writes it, "2030年3月" or "2030/3" (full-width forms
// too, blanks around), in the form the option readers take, "2030.3"; any
// other text with its full-width forms in ASCII, for the reader to take
// ("2030.3", "2030-03") or refuse.
std::string AsciiMonthText(std::string_view typed);
