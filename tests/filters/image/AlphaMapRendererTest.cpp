// "KRV Alpha Map"'s renderer over a bare key frame: every alpha replaced by the table entry
// at the position worked out here, colours passed bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "AlphaMapReference.h"
#include "filters/image/alphamap/AlphaMapRenderer.h"
#include "filters/image/alphamap/AlphaMapTable.h"
#include "image/PixWorld.h"
#include "params/curve/GraphData.h"
#include "ui/spot/ValueKeyFrame.h"

namespace {

using namespace AlphaMapFilterNS;
using namespace alphamaptest;
using Channel = BuildTraits::Channel;

// The table position the integer part of alpha x 32768 + 0.5 names, held to 0 .. 32768.
size_t ReferencePosition(Channel alpha) {
  if constexpr (kFloat) {
    // The sum is taken in double so that adding 0.5 does not round again: alpha 0.25 gives 8192.5
    // and floors to 8192.
    const double p = std::floor(double(alpha * 32768.0f) + 0.5);
    // The range tests come before the cast because converting NaN or an out-of-range double to
    // size_t is undefined. NaN goes to 0, and the infinities end at 0 and 32768.
    return std::isnan(p) || p <= 0.0 ? 0 : p >= 32768.0 ? 32768 : size_t(p);
  } else {
    // An integer alpha is its own position; a word above white is held to the last entry.
    return std::min<size_t>(size_t(alpha), size_t(kBuildWhiteLevel));
  }
}

// A repeatable channel value for k, so a failure comes back with the same pixels. In float, five
// of every 17 values of k give NaN, an infinity or a number outside 0 .. 1.
Channel Odd(uint32_t k) {
  const uint32_t h = k * 2654435761u;
  if constexpr (kFloat) {
    switch (k % 17) {
      case 0: return std::numeric_limits<float>::quiet_NaN();
      case 1: return 1.7f;
      case 2: return -0.3f;
      case 3: return std::numeric_limits<float>::infinity();
      case 4: return 1e30f;
      // The top 24 bits over 2^24 fit a float exactly, so the result stays below 1.
      default: return float(h >> 8) / float(1u << 24);
    }
  } else if constexpr (std::is_same_v<Pix, Pix32>) {
    return Channel(h >> 24);
  } else {
    return Channel((h >> 16) % 40000);  // words above white too
  }
}

// Compares bytes because == would reject equal NaNs and accept 0 for -0.
bool SameBits(Channel a, Channel b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(AlphaMapRenderer, ReplacesAlphaThroughTheTableAndKeepsColours) {
  constexpr int kW = 37, kH = 29;
  PixWorld source(kW, kH), dest(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Each pixel takes four k of its own. As 4 and 17 share no factor, the special values wander
      // through all four channels, alpha included.
      const uint32_t k = uint32_t(y * kW + x) * 4;
      source.Line(y).pixels[x] = Pix{{Odd(k), Odd(k + 1), Odd(k + 2), Odd(k + 3)}};
    }
  GraphData curve;
  curve.Init(6);
  for (int item : {kTriangular, kSmooth, kCustom}) {
    const AlphaTable table(item, 300.0f, curve);
    ValueKeyFrame keyFrame;
    AlphaMapRenderer renderer(nullptr, keyFrame, source, dest, nullptr, table);
    EXPECT_FALSE(renderer.Render());
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Pix in = source.Line(y).pixels[x], out = dest.Line(y).pixels[x];
        ASSERT_TRUE(SameBits(out.red, in.red) && SameBits(out.green, in.green) && SameBits(out.blue, in.blue))
            << x << "," << y;
        // The table itself supplies the expected entry, so this checks the position read and not
        // the shape of the curve.
        ASSERT_TRUE(SameBits(out.alpha, table.At(ReferencePosition(in.alpha))))
            << "item " << item << " at " << x << "," << y << ", alpha " << double(in.alpha);
      }
  }
}

// A destination wider and taller than the source: what the source does not cover is clear.
TEST(AlphaMapRenderer, ADestinationBeyondTheSourceIsClearThere) {
  PixWorld source(5, 3), dest(8, 6);
  // Alpha comes first in Pix. It is white here, which the tent sends to 0, while Odd(0) puts a NaN
  // into the float colours.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) source.Line(y).pixels[x] = Pix{{BuildTraits::kWhite, Odd(x), Odd(y), 0}};
  // Starts the destination with visible pixels, so that any the renderer leaves untouched fail the
  // clear check below.
  dest.Fill(dest.Box(), Pix{{BuildTraits::kWhite, BuildTraits::kWhite, 0, 0}});
  GraphData curve;
  curve.Init(6);
  const AlphaTable table(kTriangular, 255.0f, curve);
  ValueKeyFrame keyFrame;
  AlphaMapRenderer(nullptr, keyFrame, source, dest, nullptr, table).Render();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const Pix out = dest.Line(y).pixels[x];
      if (x < 5 && y < 3) {
        EXPECT_TRUE(SameBits(out.red, source.Line(y).pixels[x].red)) << x << "," << y;
        EXPECT_EQ(double(out.alpha), 0.0) << "a full alpha maps to 0 in the tent";
      } else {
        EXPECT_EQ(double(out.alpha) + double(out.red) + double(out.green) + double(out.blue), 0.0) << x << "," << y;
      }
    }
}

}  // namespace

namespace {

TEST(AlphaMapRenderer, TinyAndEmptyImagesAreDefined) {
  GraphData curve;
  curve.Init(6);
  const AlphaTable table(AlphaMapFilterNS::kTriangular, 255.0f, curve);
  ValueKeyFrame keyFrame;
  PixWorld one(1, 1), out(1, 1);
  // A quarter of white: 0.25 in float reads position 8192, and an integer level reads the position
  // of its own number.
  one.Line(0).pixels[0] = Pix{{Channel(kFloat ? 0.25f : kBuildWhiteLevel / 4), 0, 0, 0}};
  AlphaMapRenderer(nullptr, keyFrame, one, out, nullptr, table).Render();
  EXPECT_TRUE(SameBits(out.Line(0).pixels[0].alpha, table.At(ReferencePosition(one.Line(0).pixels[0].alpha))));
  PixWorld none, noOut;
  // Worlds without pixels must give the same false return as a full render.
  EXPECT_FALSE(AlphaMapRenderer(nullptr, keyFrame, none, noOut, nullptr, table).Render());
}

}  // namespace
