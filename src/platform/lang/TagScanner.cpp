/*
 * Finds a tag in one forward pass, counting how many pattern characters have matched in a row and
 * starting over at a mismatch.
 */
#include "platform/lang/TagScanner.h"

#include <cstdint>

namespace {

uint32_t LowerAscii(uint32_t c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool IsAsciiLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool SameCharacter(wchar_t a, wchar_t b) {
  const auto x = static_cast<uint32_t>(a);
  const auto y = static_cast<uint32_t>(b);
  return x == y || (IsAsciiLetter(x) && IsAsciiLetter(y) && LowerAscii(x) == LowerAscii(y));
}

}  // namespace

std::optional<size_t> ScanForTag(const wchar_t* chars, size_t start, size_t limit, std::wstring_view pattern) {
  if (chars == nullptr || pattern.empty()) return std::nullopt;
  size_t matched = 0;
  for (size_t i = start; i < limit; ++i) {
    if (SameCharacter(chars[i], pattern[matched])) {
      // i is the last matched character here: a three-character pattern that ends at index 7 began
      // at 7 + 1 - 3 = 5.
      if (++matched == pattern.size()) return i + 1 - matched;
    } else {
      matched = 0;
    }
  }
  return std::nullopt;
}
