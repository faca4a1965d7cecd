#include "calc/report/printable_text.h"

#include <cstdint>

namespace {

// The length of the printable UTF-8 character at the start of text, or 0 when
// its bytes are to be escaped: a malformed, overlong or surrogate sequence, a
// code point beyond U+10FFFF, or a control character.
std::size_t PrintableCharacterLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return lead < 0x20 || lead == 0x7F ? 0 : 1;
    }
    // The lead byte's high bits give the length; the rest start the code point.
    struct Form {
        unsigned char mask, bits;
        std::size_t length;
        uint32_t smallest;  // anything below has a shorter form
    };
    constexpr Form kForms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    const Form* form = nullptr;
    for (const Form& candidate : kForms) {
        if ((lead & candidate.mask) == candidate.bits) {
            form = &candidate;
        }
    }
    if (form == nullptr) {
        return 0;
    }
    const std::size_t length = form->length;
    uint32_t codePoint = lead & static_cast<unsigned char>(~form->mask);
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    const bool c1Control = codePoint <= 0x9F;
    if (codePoint < form->smallest || codePoint > 0x10FFFF || surrogate || c1Control) {
        return 0;
    }
    return length;
}

}  // namespace

std::string PrintableText(std::string_view text)
{
    constexpr char kHexDigits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = PrintableCharacterLength(text);
        if (length > 0) {
            shown.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[0]);
        shown += "\\x";
        shown += kHexDigits[byte >> 4];
        shown += kHexDigits[byte & 0x0F];
        text.remove_prefix(1);
    }
    return shown;
}
