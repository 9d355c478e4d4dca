// A small bitmap font of printable ASCII (32..126) for pictures of what controls draw, so their
// labels can be read. Each glyph is a cell 5 pixels wide: 7 rows above the baseline and 2 below
// it, which only descending letters and marks use.
#pragma once

namespace testhost::font {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kAscent = 7;   // rows above the baseline
inline constexpr int kDescent = 2;  // rows below it
inline constexpr int kGlyphHeight = kAscent + kDescent;

// Whether the font has a glyph for the code point.
bool HasGlyph(char32_t c);
// Whether the glyph of c inks column x (0 at the left) of row y (0 at the top; row kAscent is
// the first below the baseline). False outside the cell and for code points without a glyph.
bool Ink(char32_t c, int x, int y);

}  // namespace testhost::font
