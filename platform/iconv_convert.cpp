#include "platform/iconv_convert.h"

#include <iconv.h>

std::optional<std::string> IconvConvert(const char* to, const char* from, std::string_view text)
{
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // One call with room for four bytes per byte (UTF-32 from ASCII) and a
    // byte-order mark: a call cut short by a full buffer would not report
    // the inexact characters it had already written.
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    // The number of characters converted inexactly, or -1 on an error.
    const std::size_t inexact = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (inexact != 0 || inLeft != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}
