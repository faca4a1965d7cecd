// The mortgage tax credit's years as the core's tests work them out again
// from rows, in the plain words of the rule, and their comparison.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calc/engine/schedule.h"
#include "calc/engine/tax_credit.h"

// A loan's rows, and the first year its balance no longer counts.
struct CountedRows {
    const std::vector<ScheduleRow>* rows;
    int32_t countsUntil;
};

// Each year the balances after each loan's last row of the year, summed
// while the loan counts, capped, 0.7 % truncated to 100 yen, for the rule's
// years while a balance remains.
inline std::vector<TaxCreditYear> YearsFromRows(const std::vector<CountedRows>& loans,
                                                int32_t moveIn, int32_t years, int64_t cap)
{
    std::vector<TaxCreditYear> expected;
    for (int32_t year = moveIn; year < moveIn + years; ++year) {
        int64_t balance = 0;
        for (const CountedRows& loan : loans) {
            int64_t owed = 0;
            for (const ScheduleRow& row : *loan.rows) {
                owed = row.year == year ? row.balance : owed;
            }
            balance += year < loan.countsUntil ? owed : 0;
        }
        if (balance <= 0) {
            break;
        }
        TaxCreditYear credit;
        credit.year = year;
        credit.yearEndBalance = balance;
        credit.base = std::min(balance, cap);
        credit.credit = credit.base * 7 / 100'000 * 100;
        expected.push_back(credit);
    }
    return expected;
}

inline void ExpectYears(const std::vector<TaxCreditYear>& actual,
                        const std::vector<TaxCreditYear>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected[i].year);
        EXPECT_EQ(actual[i].year, expected[i].year);
        EXPECT_EQ(actual[i].yearEndBalance, expected[i].yearEndBalance);
        EXPECT_EQ(actual[i].base, expected[i].base);
        EXPECT_EQ(actual[i].credit, expected[i].credit);
    }
}
