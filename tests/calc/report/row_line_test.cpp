#include "calc/report/row_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(WriteRowDate, EveryYearAndMonthAsTheirDigits)
{
    // Four-digit years are written with their month in one store, others
    // digit by digit; both as the year, a point and the month.
    std::vector<char> room(32 + kWriteSlack);
    for (int32_t year = 1; year <= 10100; ++year) {
        for (int32_t month = 1; month <= 12; ++month) {
            const std::string expected = std::to_string(year) + "." + std::to_string(month);
            char* const end = WriteRowDate(room.data(), year, month);
            const std::string written(room.data(), static_cast<std::size_t>(end - room.data()));
            if (written != expected) {
                FAIL() << expected << " was written as " << written;
            }
        }
    }
}
