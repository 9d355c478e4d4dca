#pragma once

#include <string>
#include <string_view>

// Text from files, streams and Pascal strings is taken as UTF-8 and, when it is not valid
// UTF-8, as Mac OS Roman. Mac OS Roman gives every byte a character, so the result is always
// UTF-8 text.
bool IsValidUtf8(std::string_view text);
std::string MacRomanToUtf8(std::string_view text);
std::string Utf8OrMacRomanToUtf8(std::string_view text);
