// A schedule row as a line of a listing, written in place:
// "　2004.4 　|　846936　|　821936　|　25000　|　9178064　|". The blanks are
// full-width spaces; the calculators' listing and a plan's share it. The
// principal is listed as the calculators list it (ScheduleRow's
// listedPrincipal).
#pragma once

#include <cstddef>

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

// Writes the row's line at out, which has kRowLineRoom bytes of room, its
// date followed by datePad spaces; returns the end of the line.
inline char* WriteRowLine(char* out, const ScheduleRow& row, int datePad,
                          const ColumnWidths& widths)
{
    char* next = WriteText(out, "　");
    next = WriteDecimal(next, row.year);
    next = WriteText(next, ".");
    next = WriteDecimal(next, row.month);
    next = WriteSpaces(next, datePad);
    next = WriteText(next, "　|　");
    next = WriteAligned(next, row.payment, widths.payment);
    next = WriteText(next, "　|　");
    next = WriteAligned(next, row.listedPrincipal, widths.principal);
    next = WriteText(next, "　|　");
    next = WriteAligned(next, row.interest, widths.interest);
    next = WriteText(next, "　|　");
    next = WriteAligned(next, row.balance, widths.balance);
    return WriteText(next, "　|");
}
