#include "calc/report/line_writer.h"

// Out of line, so that the rows' lines keep the common road inline.
char* WriteCountedAligned(char* out, int64_t n, int width)
{
    const int length = DecimalLength(n);
    return line_writer_detail::WriteDecimalOfLength(WriteSpaces(out, width - length), n, length);
}
