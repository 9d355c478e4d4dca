// Small services of the application layer: text from Pascal strings, the names of the styled
// text attributes, and the diagnostic counters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "aesdk/mac_types.h"

// The text of a Pascal string read as UTF-8, else as Mac OS Roman; none (logged on standard
// error) when no string is given.
std::optional<std::string> NSStringStringWithPascalString(ConstStringPtr text);

// Keys of the border and shadow layers of styled text, "TVQTextStyleBorderAttribute0" to 4
// and "TVQTextStyleShadowAttribute0" to 4.
extern const std::array<std::string, 5> kTVQBorderAttributes;
extern const std::array<std::string, 5> kTVQShadowAttributes;

// Twenty counters and flags for diagnostics; nothing prints through them.
struct CountedPrinter {
  CountedPrinter();
  std::array<int32_t, 20> mCounters;
  std::array<uint8_t, 20> mFlags;
};

class PixWorld;

extern CountedPrinter sCountedPrinter;
void ResetGlobalCountedPrinter();
// Does nothing: kept for the diagnostics that once printed an image's first pixel.
void PrintFirstPixel(const PixWorld& world, const char* label);
