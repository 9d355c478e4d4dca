/*
 * Turns text in the configured system encoding into well-formed UTF-8. SystemToUtf8 returns ASCII
 * as it is, converts the rest with iconv and passes the result through ValidUtf8, which puts
 * U+FFFD in place of bytes that form no character.
 */
#include "tools/krvhost/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace krvhost {

namespace {

const char* IconvName()
{
    const char* setting = std::getenv("KRV_SYSTEM_ENCODING");
    const std::string value = setting != nullptr ? setting : "";
    if (value == "japanese" || value == "1") {
        return "SHIFT_JIS";
    }
    if (value == "chinese" || value == "25") {
        return "GB18030";
    }
    if (value == "korean" || value == "3") {
        return "CP949";
    }
    // Any other setting, or none, ends here.
    return "MACINTOSH";
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";

} // namespace

std::string ValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length; 0 marks a continuation byte or one that cannot
        // start a character.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (valid && length > 1) {
            // Overlong forms, surrogates and values past U+10FFFF.
            uint32_t code = c & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) {
                // Each further byte adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
            // The smallest code that needs each length, indexed by length. C0 80 decodes to 0,
            // below 0x80, and is refused as overlong.
            static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        }
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += kReplacement;
            // Only one byte is skipped, so a character starting at the next byte is not lost.
            ++i;
        }
    }
    return out;
}

std::string SystemToUtf8(std::string_view text)
{
    bool ascii = true;
    for (char c : text) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) {
        return std::string(text);
    }
    iconv_t converter = iconv_open("UTF-8", IconvName());
    if (converter == iconv_t(-1)) {
        return ValidUtf8(text);
    }
    std::string out;
    std::vector<char> buffer(text.size() * 4 + 8);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* dst = buffer.data();
        std::size_t dstLeft = buffer.size();
        const std::size_t result = iconv(converter, &in, &inLeft, &dst, &dstLeft);
        // iconv has moved in and dst past what it converted, so output made before an error is
        // kept and the next pass resumes there. E2BIG only means that the buffer filled up.
        out.append(buffer.data(), std::size_t(dst - buffer.data()));
        if (result == std::size_t(-1) && errno != E2BIG) {
            out += kReplacement; // skip one undecodable byte
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return ValidUtf8(out);
}

} // namespace krvhost
