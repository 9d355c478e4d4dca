// The Compare renderings against a direct column-selection loop, in the build's pixel type.
#include "shell/render/CompareRenderings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "image/BuildPixel.h"
#include "image/PixelTraits.h"

namespace {

using Channel = PixelTraits<Pix>::Channel;

// Every pixel different: red the column, green the row, blue the image's tag.
PixWorld Pattern(int width, int height, int tag) {
  // Taking columns and rows modulo 250 keeps the values within an 8-bit channel; no pattern here
  // is wider than 200, so no two columns of one image look alike.
  PixWorld world(width, height);
  for (int y = 0; y < height; ++y) {
    const PixLine row = world.Line(y);
    for (int x = 0; x < width; ++x) {
      row.pixels[x].alpha = PixelTraits<Pix>::kWhite;
      row.pixels[x].red = Channel(x % 250);
      row.pixels[x].green = Channel(y % 250);
      row.pixels[x].blue = Channel(tag);
    }
  }
  return world;
}

// Differs from the transparent `Pix{}` in alpha alone, so a rendering that mixes up the two fails
// the byte comparison.
Pix Black() {
  Pix p{};
  p.alpha = PixelTraits<Pix>::kWhite;
  return p;
}

// Where each output pixel comes from: a column of an input (null for transparent) or black.
struct Source {
  const PixWorld* image;
  // May be negative or past the image's width; `Expected` turns such a column into black.
  long column;
};

// The null test comes first because the next line reads the image's size; a transparent source
// ignores its column.
Pix Expected(const Source& s, int y) {
  if (s.image == nullptr) return Pix{};
  if (s.column < 0 || s.column >= s.image->GetWidth() || y >= s.image->GetHeight()) return Black();
  return s.image->Line(y).pixels[s.column];
}

// Differs from the input tags 1 and 2 and from the blue 0 of black and transparent pixels, so the
// blue channel alone shows whether a row was written.
const int kUntouched = 77;

// Compares the output with the direct loop over rows; rows beyond `rows` stay untouched.
void ExpectColumns(const PixWorld& output, int rows, const std::function<Source(int x)>& from, const std::string& what) {
  // The bytes must match exactly, with no tolerance, since these renderings copy pixels and never
  // blend them. A failed ASSERT leaves only this helper; the calling test goes on.
  for (int y = 0; y < output.GetHeight(); ++y) {
    const PixLine row = output.Line(y);
    for (int x = 0; x < output.GetWidth(); ++x) {
      if (y < rows) {
        const Pix want = Expected(from(x), y);
        ASSERT_EQ(std::memcmp(&row.pixels[x], &want, sizeof(Pix)), 0) << what << " at column " << x << " row " << y;
      } else {
        ASSERT_EQ(row.pixels[x].blue, Channel(kUntouched)) << what << ": row " << y << " was written";
      }
    }
  }
}

TEST(CompareRenderings, SplitRoundsHalfAwayFromZeroWithinTheWidth) {
  EXPECT_EQ(compare::SplitColumn(37.5, 200), 75);
  EXPECT_EQ(compare::SplitColumn(0.5, 100), 1);   // 0.5 rounds up, not to even
  EXPECT_EQ(compare::SplitColumn(2.5, 100), 3);
  EXPECT_EQ(compare::SplitColumn(-20.0, 100), 0);
  EXPECT_EQ(compare::SplitColumn(250.0, 100), 100);
  EXPECT_EQ(compare::SplitColumn(std::nan(""), 100), 0);
  // The product is far outside the range of a long, so the limit to the width has to apply before
  // the conversion to an integer.
  EXPECT_EQ(compare::SplitColumn(1e30, 100), 100);
}

TEST(CompareRenderings, WipeShowsTheLeftImageBeforeTheSplit) {
  const PixWorld source = Pattern(200, 6, 1);
  const PixWorld effect = Pattern(200, 6, 2);
  for (float wipe : {0.0f, 100.0f, 37.5f}) {
    const PixWorld output = Pattern(200, 6, kUntouched);
    EXPECT_EQ(compare::RenderWipe(source, effect, output, wipe), 6);
    // Written out by hand, not taken from `SplitColumn`, so an error there cannot hide here: 37.5
    // % of 200 is 75.
    const long split = wipe == 37.5f ? 75 : (wipe == 0.0f ? 0 : 200);
    ExpectColumns(output, 6, [&](int x) { return Source{x < split ? &source : &effect, x}; },
                  "wipe " + std::to_string(wipe));
  }
}

TEST(CompareRenderings, CompareWithBelowIsTransparentBeforeTheSplit) {
  const PixWorld effect = Pattern(100, 4, 2);
  const PixWorld output = Pattern(100, 4, kUntouched);
  EXPECT_EQ(compare::RenderWipeTransparent(effect, output, 50.0f), 4);
  ExpectColumns(output, 4, [&](int x) { return Source{x < 50 ? nullptr : &effect, x}; }, "below");
}

TEST(CompareRenderings, SideBySideShowsTheSlidesColumnsOfBothImages) {
  const PixWorld source = Pattern(100, 3, 1);
  const PixWorld effect = Pattern(100, 3, 2);
  struct Case {
    float slide, offset;
    // At width 100 the source starts at (100 - slide) / 2 and the effect at that minus offset / 2.
    // Slide 70, offset 30 gives 15 and 15 - 15 = 0; slide 0, offset -100 gives 50 and 100, past
    // the effect's last column, so its half is black.
    long sourceStart, effectStart;
  };
  // Slide 50: both halves from column 25. Slide 100, offset 100: the effect from -50, all black.
  const Case cases[] = {{50.0f, 0.0f, 25, 25}, {100.0f, 100.0f, 0, -50}, {0.0f, -100.0f, 50, 100},
                        {100.0f, 0.0f, 0, 0}, {70.0f, 30.0f, 15, 0}};
  for (const Case& c : cases) {
    const PixWorld output = Pattern(100, 3, kUntouched);
    EXPECT_EQ(compare::RenderSideBySide(source, effect, output, c.slide, c.offset), 3);
    ExpectColumns(output, 3,
                  [&](int x) {
                    // The right half counts from its own left edge: output column 50 shows the
                    // effect's column `effectStart`.
                    return x < 50 ? Source{&source, c.sourceStart + x} : Source{&effect, c.effectStart + x - 50};
                  },
                  "slide " + std::to_string(c.slide) + " offset " + std::to_string(c.offset));
  }
}

TEST(CompareRenderings, ImagesOfOtherSizesAreReadAndWrittenOnlyWhereTheyExist) {
  const PixWorld source = Pattern(60, 5, 1);
  const PixWorld effect = Pattern(80, 7, 2);
  for (int outWidth : {40, 100}) {
    for (int outHeight : {4, 9}) {
      const std::string size = std::to_string(outWidth) + " x " + std::to_string(outHeight);
      // The source, with 5 rows, is the shorter input and limits any rendering that reads both; at
      // output height 9, rows 5 to 8 must keep their tag.
      const int rows = std::min(outHeight, 5);
      PixWorld output = Pattern(outWidth, outHeight, kUntouched);
      EXPECT_EQ(compare::RenderWipe(source, effect, output, 50.0f), rows);
      // At output width 100 the effect's 80 columns end before the output does, so columns 80 to
      // 99 are expected black.
      const long split = outWidth / 2;
      ExpectColumns(output, rows, [&](int x) { return Source{x < split ? &source : &effect, x}; }, "wipe " + size);

      // A fresh pattern, so pixels left by the previous rendering cannot pass for this one's.
      output = Pattern(outWidth, outHeight, kUntouched);
      EXPECT_EQ(compare::RenderWipeTransparent(effect, output, 50.0f), std::min(outHeight, 7));
      ExpectColumns(output, std::min(outHeight, 7), [&](int x) { return Source{x < split ? nullptr : &effect, x}; },
                    "below " + size);

      output = Pattern(outWidth, outHeight, kUntouched);
      EXPECT_EQ(compare::RenderSideBySide(source, effect, output, 50.0f, 0.0f), rows);
      const long half = outWidth / 2;
      // Slide 50 starts both halves a quarter of the output's width in, whatever the inputs'
      // widths. At width 100 that is 25, so output columns 35 to 49 ask for source columns 60 to
      // 74, which do not exist, and are black.
      const long start = std::lround(outWidth / 4.0);
      ExpectColumns(output, rows,
                    [&](int x) { return x < half ? Source{&source, start + x} : Source{&effect, start + x - half}; },
                    "side by side " + size);
    }
  }
}

}  // namespace
