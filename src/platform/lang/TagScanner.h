#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The language pack's one way of finding text: a forward scan over 32-bit characters from
// start up to limit for an ASCII pattern, ASCII letters matching either case. A character
// that breaks a partial match is not tried again as the pattern's first character (so "<"
// directly before "<KEY>" hides the tag). Returns where the match begins; nothing when the
// whole pattern does not end before limit, or when start is not before limit.
std::optional<size_t> ScanForTag(const wchar_t* chars, size_t start, size_t limit, std::wstring_view pattern);
