/*
 * Turns Pascal strings into UTF-8 and holds the attribute names and diagnostic counters that other
 * code shares.
 */
#include "platform/dialogs/CocoaStrings.h"

#include <cstdio>

#include "platform/files/MacRomanText.h"
#include "platform/files/PascalString.h"

std::optional<std::string> NSStringStringWithPascalString(ConstStringPtr text) {
  // Null is the one input reported as a failure; an empty Pascal string is still converted.
  if (text == nullptr) {
    std::fprintf(stderr, "NSString stringWithPascalString conversion failed\n");
    return std::nullopt;
  }
  // Mac OS Roman gives every byte a character, so the second reading always succeeds.
  return Utf8OrMacRomanToUtf8(PascalView(text));
}

namespace {

std::array<std::string, 5> AttributeNames(const std::string& stem) {
  std::array<std::string, 5> names;
  for (size_t i = 0; i < names.size(); ++i) names[i] = stem + std::to_string(i);
  return names;
}

}  // namespace

// Filled during static initialization, so initializers in other source files cannot count on
// finding the names ready.
const std::array<std::string, 5> kTVQBorderAttributes = AttributeNames("TVQTextStyleBorderAttribute");
const std::array<std::string, 5> kTVQShadowAttributes = AttributeNames("TVQTextStyleShadowAttribute");

CountedPrinter::CountedPrinter() {
  mCounters.fill(0);
  mFlags.fill(1);
}

CountedPrinter sCountedPrinter;

// The flags, set to 1 by the constructor, stay as they are.
void ResetGlobalCountedPrinter() { sCountedPrinter.mCounters.fill(0); }

void PrintFirstPixel(const PixWorld&, const char*) {}
