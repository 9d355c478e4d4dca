// The three-channel table read against one interpolated read per channel, written out
// directly: awkward inputs (NaN, signed zeros, infinities, ends of the table, just inside
// them) and a sweep across the whole range must give identical bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "filters/color/common/ColorLookupTable.h"

#if defined(KRV_BUILD_FLOAT)

namespace {

// The reference: clamp to 0..1 (NaN to 0), the entry below and the weight of the next.
float DirectRead(const std::vector<float>& table, float v) {
  const float c = std::isnan(v) ? 0.0f : v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
  const float p = 32768.0f * c;
  const int i = int(std::floor(p));
  const float w = p - float(i);
  return (1.0f - w) * table[size_t(i)] + w * table[size_t(i) + 1];
}

uint32_t Bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

std::vector<float> Curve(float phase) {
  std::vector<float> table(colorlut::kTableLength);
  for (size_t k = 0; k < table.size(); ++k) table[k] = std::sin(float(k) * 0.0007f + phase) * 1.5f;
  return table;
}

}  // namespace

TEST(ColorLookupRead, ThreeChannelsAtOnceMatchTheDirectRead) {
  const std::vector<float> red = Curve(0.0f), green = Curve(1.0f), blue = Curve(2.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<float> inputs = {nan,  -nan, 0.0f,      -0.0f, 1.0f,  -1.0f, inf, -inf, 1.0f + 1e-7f, 5.0f,
                               1e-9f, std::nextafter(1.0f, 0.0f), 0.5f, 1.0f / 3.0f, 32767.5f / 32768.0f};
  for (int k = 0; k <= 100000; ++k) inputs.push_back(float(k) / 100000.0f);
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
