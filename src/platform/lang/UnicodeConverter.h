#pragma once

#include <cstddef>
#include <memory>
#include <string>

// Converts Unicode code points to the bytes of one legacy text encoding, without fall-back
// characters: the output stops before the first character the encoding cannot hold, and
// before the character that would pass the output cap.
class UnicodeConverter {
 public:
  static constexpr size_t kOutputCap = 1024;

  // A converter for a Mac text encoding code (SystemLocale.h), or null when the system
  // cannot convert to it.
  static std::unique_ptr<UnicodeConverter> Create(int textEncoding);

  virtual ~UnicodeConverter() = default;
  virtual std::string Convert(const wchar_t* chars, size_t count) const = 0;
};
