/*
 * Holds ReadYearMonth to a table of texts, each with the date it gives or nullopt where it must
 * refuse.
 */
#include "calc/engine/year_month.h"

#include <gtest/gtest.h>

#include <optional>

TEST(ReadYearMonth, TheListingsFormAndTheIsoForm)
{
    // A refused text has a month outside 1 to 12, a year of 0 or six digits, or characters before
    // or after the date.
    const struct Case {
        const char* text;
        std::optional<YearMonth> date;
    } cases[] = {
        {"2030.1", YearMonth{2030, 1}}, {"2030.12", YearMonth{2030, 12}},
        {"2030-01", YearMonth{2030, 1}}, {"999.12", YearMonth{999, 12}},
        {"2030.13", std::nullopt},      {"2030.0", std::nullopt},
        {"0.5", std::nullopt},          {"2030", std::nullopt},
        {"2030/1", std::nullopt},       {"2030.1.1", std::nullopt},
        {"10082.3", YearMonth{10082, 3}},  // the last rows of a loan from 9999
        {"123456.1", std::nullopt},     {" 2030.1", std::nullopt},
        {"2030.", std::nullopt},        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<YearMonth> date = ReadYearMonth(c.text);
        // The assertion ends the test on a mismatch, so the comparison below cannot dereference an
        // empty expected date.
        ASSERT_EQ(date.has_value(), c.date.has_value());
        if (date) {
            EXPECT_EQ(*date, *c.date);
        }
    }
}
