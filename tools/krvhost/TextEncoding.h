// Texts from the suite come in the system encoding KRV_SYSTEM_ENCODING names ("roman", the
// default, "japanese", "chinese", "korean" or the Mac encoding number); krvhost prints UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace krvhost {

// Decodes text from the encoding the environment names; bytes that do not decode become
// U+FFFD, so the result is always valid UTF-8.
std::string SystemToUtf8(std::string_view text);
// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string ValidUtf8(std::string_view text);

} // namespace krvhost
