// The test host's bitmap font: every printable character has a glyph of its own, the glyphs
// sit on the baseline at the heights their kind of character takes, and nothing else has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "testhost/BitmapFont.h"

namespace {

namespace font = testhost::font;

// Looks only at columns inside the cell, so a row counts as inked as soon as one of its
// kGlyphWidth cells is.
bool RowInked(char32_t c, int row) {
  for (int x = 0; x < font::kGlyphWidth; ++x) {
    if (font::Ink(c, x, row)) return true;
  }
  return false;
}

TEST(BitmapFont, PrintableAsciiHasDistinctGlyphsAndNothingElseHasOne) {
  // Each glyph becomes its cells in row order, and a second glyph with the same cells fails to
  // insert. The space takes part with its blank cell, so no other character can be blank
  // unnoticed.
  std::set<std::vector<bool>> seen;
  for (char32_t c = 32; c <= 126; ++c) {
    ASSERT_TRUE(font::HasGlyph(c)) << int(c);
    std::vector<bool> cells;
    for (int y = 0; y < font::kGlyphHeight; ++y) {
      for (int x = 0; x < font::kGlyphWidth; ++x) cells.push_back(font::Ink(c, x, y));
    }
    const bool inked = std::find(cells.begin(), cells.end(), true) != cells.end();
    EXPECT_EQ(inked, c != U' ') << char(c);
    EXPECT_TRUE(seen.insert(cells).second) << char(c) << " looks like another glyph";
  }
  // 31 and 127 are the direct neighbours of the printable range; the others lie further out, up to
  // a character beyond 16 bits.
  for (char32_t c : {U'\0', U'\t', U'\x1f', U'\x7f', U'\xe9', U'\x2192', U'\xfffd', U'\x1f600'}) {
    EXPECT_FALSE(font::HasGlyph(c)) << int(c);
    EXPECT_FALSE(font::Ink(c, 2, 3)) << int(c);
  }
  // Outside the cell there is no ink, whatever the glyph.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 3}, {font::kGlyphWidth, 3}, {2, -1},
                                                             {2, font::kGlyphHeight}}) {
    // One coordinate at a time leaves the cell by a single step while the other stays inside, so
    // each of the four bounds is tested alone.
    EXPECT_FALSE(font::Ink(U'#', x, y)) << x << "," << y;
  }
}

TEST(BitmapFont, GlyphsTakeTheHeightsOfTheirKind) {
  struct Case {
    const char* what;
    std::u32string chars;
    int firstRow;  // the highest row with ink
    int lastRow;   // the lowest
  };
  // Rows count from the top and kAscent is the first row below the baseline. With an ascent of 7,
  // small letters would start at row 2 and stand on row 6.
  const int cap = 0;
  const int xHeight = font::kAscent - 5;
  const int onBaseline = font::kAscent - 1;
  const int descender = font::kGlyphHeight - 1;
  const Case cases[] = {
      {"capitals", U"ABCDEFGHIJKLMNOPQRSTUVWXYZ", cap, onBaseline},
      {"digits", U"0123456789", cap, onBaseline},
      {"ascending small letters", U"bdfhklt", cap, onBaseline},
      {"small letters", U"acemnorsuvwxz", xHeight, onBaseline},
      {"descending small letters", U"gpqy", xHeight, descender},
      {"dotted small letters", U"i", 0, onBaseline},
      {"dotted descending small letter", U"j", 0, descender},
      {"comma", U",", onBaseline - 1, descender},
      {"semicolon", U";", xHeight, descender},
      {"underscore", U"_", font::kAscent, font::kAscent},
  };
  for (const Case& c : cases) {
    for (char32_t ch : c.chars) {
      // -1 means no ink found yet; a glyph without ink keeps it and fails both comparisons.
      int first = -1, last = -1;
      for (int y = 0; y < font::kGlyphHeight; ++y) {
        if (!RowInked(ch, y)) continue;
        if (first < 0) first = y;
        last = y;
      }
      EXPECT_EQ(first, c.firstRow) << c.what << ": " << char(ch);
      EXPECT_EQ(last, c.lastRow) << c.what << ": " << char(ch);
    }
  }
  // Nothing else reaches below the baseline.
  for (char32_t c = 32; c <= 126; ++c) {
    // These eight are the characters the table above lets go below the baseline, so a new
    // descending glyph must be added here as well as there.
    if (std::u32string(U"gjpqy,;_").find(c) != std::u32string::npos) continue;
    for (int y = font::kAscent; y < font::kGlyphHeight; ++y) EXPECT_FALSE(RowInked(c, y)) << char(c);
  }
}

}  // namespace
