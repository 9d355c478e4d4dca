// Lays a string out in one font and size and rasterises it without anti-aliasing: the
// measured box (widest line by the line count times the line height) and one coverage byte
// (0 or 1) per box pixel. Lines break at '\n' and '\r'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TextAlignment { kLeft, kRight, kCentre, kJustified, kDefault };

struct TextBitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;  // width × height, row 0 at the top
  bool Covered(int32_t x, int32_t y) const { return coverage[static_cast<size_t>(y) * width + x] != 0; }
};

// The font file for a family name (null: the bold interface font). Known names of the
// original platform map to the DejaVu faces; others go through fontconfig, which substitutes
// an unknown name. Empty when no font can be found.
std::string FindFontFile(const char* family);

// False when no font could be opened or the text is empty; the bitmap is then empty.
bool LayoutText(const std::string& fontFile, float pixelSize, std::string_view utf8, TextAlignment alignment,
                TextBitmap& out);

// Code points of a UTF-8 string; bytes that do not form valid UTF-8 count as Latin-1.
std::u32string DecodeText(std::string_view bytes);
