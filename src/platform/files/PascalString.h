#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

// Length-prefixed names at the file interfaces: a length byte and up to 255 bytes.
inline std::string_view PascalView(const unsigned char* text) {
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Stores at most maxLength bytes of the text (a buffer of maxLength + 1 bytes).
inline void SetPascal(unsigned char* destination, std::string_view text, size_t maxLength = 255) {
  const size_t length = std::min(text.size(), maxLength);
  destination[0] = static_cast<unsigned char>(length);
  if (length > 0) std::memcpy(destination + 1, text.data(), length);
}
