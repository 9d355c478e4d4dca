// The three-channel table read against one interpolated read per channel, written out
// directly: awkward inputs (NaN, signed zeros, infinities, ends of the table, just inside
// them) and a sweep across the whole range must give identical bits.
#include <gtest/gtest.h>

#include <vector>

#include "filters/color/LookupReadReference.h"
#include "filters/color/common/ColorLookupTable.h"

#if defined(KRV_BUILD_FLOAT)

using colortest::Bits;
using colortest::Curve;
using colortest::DirectRead;

TEST(ColorLookupRead, ThreeChannelsAtOnceMatchTheDirectRead) {
  const std::vector<float> red = Curve(0.0f), green = Curve(1.0f), blue = Curve(2.0f);
  const std::vector<float> inputs = colortest::AwkwardInputs(100000);
  for (size_t n = 0; n < inputs.size(); ++n) {
    const float r = inputs[n], g = inputs[(n * 7 + 3) % inputs.size()], b = inputs[(n * 13 + 5) % inputs.size()];
    Pix in;
    in.alpha = 0.25f + float(n % 4);
    in.red = r, in.green = g, in.blue = b;
    Pix out;
    colorlut::ReadColours(red.data(), green.data(), blue.data(), in, out);
    ASSERT_EQ(Bits(out.alpha), Bits(in.alpha)) << n;
    ASSERT_EQ(Bits(out.red), Bits(DirectRead(red, r))) << r;
    ASSERT_EQ(Bits(out.green), Bits(DirectRead(green, g))) << g;
    ASSERT_EQ(Bits(out.blue), Bits(DirectRead(blue, b))) << b;
  }
}

TEST(ColorLookupRead, InPlaceReadKeepsAlphaAndReadsEachChannel) {
  const std::vector<float> red = Curve(0.5f), green = Curve(1.5f), blue = Curve(2.5f);
  Pix p;
  p.alpha = 0.75f, p.red = 0.1f, p.green = 0.6f, p.blue = 0.9f;
  colorlut::ReadColours(red.data(), green.data(), blue.data(), p, p);
  EXPECT_EQ(p.alpha, 0.75f);
  EXPECT_EQ(Bits(p.red), Bits(DirectRead(red, 0.1f)));
  EXPECT_EQ(Bits(p.green), Bits(DirectRead(green, 0.6f)));
  EXPECT_EQ(Bits(p.blue), Bits(DirectRead(blue, 0.9f)));
}

#endif
