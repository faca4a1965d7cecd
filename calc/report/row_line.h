// A schedule row as a line of a listing, written in place:
// "　2004.4 　|　846936　|　821936　|　25000　|　9178064　|". The blanks are
// full-width spaces; the calculators' listing and a plan's share it. The
// principal is listed as the calculators list it (ScheduleRow's
// listedPrincipal).
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/report/line_writer.h"
#include "calc/engine/schedule.h"

// The widths the numbers are right-aligned to; zero lists a number bare.
struct ColumnWidths {
    int payment = 0;
    int principal = 0;
    int interest = 0;
    int balance = 0;
};

// Room for a row line, a line end after it and the writers' slack: six
// numbers of at most 11 characters, five runs of at most kMaxSpaceRun
// spaces and 38 bytes of fixed text with the line end.
constexpr std::size_t kRowLineRoom = 6 * 11 + 5 * kMaxSpaceRun + 38 + kWriteSlack;

// "2004.4" or "2004.12": a year of four digits is written with its month
// in one store.
inline char* WriteRowDate(char* out, int32_t year, int32_t month)
{
    using line_writer_detail::EightDigits;
    using line_writer_detail::StoreBytes;
    if (year >= 1000 && year <= 9999 && month >= 1 && month <= 12) {
        const uint64_t date = EightDigits(static_cast<uint32_t>(year)) >> 32 | uint64_t{'.'} << 32;
        if (month < 10) {
            StoreBytes(out, date | static_cast<uint64_t>('0' + month) << 40);
            return out + 6;
        }
        StoreBytes(out, date | uint64_t{'1'} << 40 | static_cast<uint64_t>('0' + month - 10) << 48);
        return out + 7;
    }
    out = WriteDecimal(out, year);
    out = WriteText(out, ".");
    return WriteDecimal(out, month);
}

// A listing's row lines: a sound row's figures right-aligned to the
// listing's widths, an unsound row's bare.
class RowLines {
public:
    explicit RowLines(const ColumnWidths& widths) : sound_(widths), bare_(ColumnWidths{}) {}

    // Writes the row's line at out, which has kRowLineRoom bytes of room, its
    // date followed by datePad spaces; returns the end of the line.
    char* Write(char* out, const ScheduleRow& row, int datePad)
    {
        Columns& columns = row.sound ? sound_ : bare_;
        char* next = WriteText(out, "　");
        next = WriteRowDate(next, row.year, row.month);
        next = WriteSpaces(next, datePad);
        next = WriteText(next, "　|　");
        next = columns.payment.Write(next, row.payment);
        next = WriteText(next, "　|　");
        next = columns.principal.Write(next, row.listedPrincipal);
        next = WriteText(next, "　|　");
        next = columns.interest.Write(next, row.interest);
        next = WriteText(next, "　|　");
        next = columns.balance.Write(next, row.balance);
        return WriteText(next, "　|");
    }

private:
    struct Columns {
        explicit Columns(const ColumnWidths& widths)
            : payment(widths.payment), principal(widths.principal), interest(widths.interest),
              balance(widths.balance)
        {
        }

        FigureColumn payment;
        FigureColumn principal;
        FigureColumn interest;
        FigureColumn balance;
    };

    Columns sound_;
    Columns bare_;
};
