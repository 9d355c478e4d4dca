// The float each-channel row against the ramp written out per value: the same bits for every
// awkward input (NaN, signed zeros, infinities, values exactly on the edges) under softness,
// none, inversion and a ramp collapsed at 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "RampReference.h"
#include "pixelops/threshold/Threshold.h"

#if defined(KRV_BUILD_FLOAT)

TEST(ThresholdEachChannel, RowMatchesTheRampBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Level 0.3 with softness 0.1 has its edges at 0.25 and 0.35, hence those entries.
  std::vector<float> values = {nan, 0.0f, -0.0f, 1.0f, -1.0f, inf, -inf, 0.3f, 0.35f, 0.25f, 0.5f, 0.7f, 2.0f};
  for (int k = -50; k <= 150; ++k) values.push_back(float(k) / 100.0f);
  struct Case {
    float red, green, blue, softness;
    bool constrain, invertRed, invertGreen, invertBlue;
  };
  // In the third case constraining moves the edges: green at 0.95 gets 0.9 to 1 and blue at 0.05
  // gets 0 to 0.1. Red at level 0 shrinks to 0 to 0, so it is collapsed as well and gives 1 for
  // every input, NaN included.
  const Case cases[] = {
      {0.3f, 0.5f, 0.7f, 0.1f, false, false, true, false},
      {0.3f, 0.5f, 0.7f, 0.0f, false, true, false, true},
      {0.0f, 0.95f, 0.05f, 0.4f, true, false, false, true},
      {0.0f, 0.0f, 1.0f, 0.0f, false, true, true, false},  // red and green collapsed at 0
  };
  for (const Case& c : cases) {
    ThresholdParams p;
    p.mMode = kThresholdEachChannel;
    p.mRedLevel = c.red, p.mGreenLevel = c.green, p.mBlueLevel = c.blue;
    p.mSoftness = c.softness;
    p.mConstrain = c.constrain;
    p.mInvertRed = c.invertRed, p.mInvertGreen = c.invertGreen, p.mInvertBlue = c.invertBlue;
    const int n = int(values.size());
    PixWorld src(n, 1), dst(n, 1);
    for (int x = 0; x < n; ++x) {
      Pix& q = src.Line(0).pixels[x];
      // The list has 214 entries, and 3, 7 and 11 share no factor with 214, so each channel meets
      // every value once, in its own order. A length divisible by one of these would leave values
      // out.
      q.alpha = values[size_t((x * 3) % n)];
      q.red = values[size_t(x)], q.green = values[size_t((x * 7 + 1) % n)], q.blue = values[size_t((x * 11 + 2) % n)];
    }
    Threshold::Render(nullptr, src, dst, p);
    for (int x = 0; x < n; ++x) {
      const Pix& in = src.Line(0).pixels[x];
      const Pix& out = dst.Line(0).pixels[x];
      // Bits are compared because a float comparison would reject equal NaNs and accept -0.0 for
      // 0.0.
      ASSERT_EQ(Bits(out.alpha), Bits(in.alpha)) << x;
      ASSERT_EQ(Bits(out.red), Bits(DirectRamp(in.red, c.red, c.softness, c.constrain, c.invertRed))) << in.red;
      ASSERT_EQ(Bits(out.green), Bits(DirectRamp(in.green, c.green, c.softness, c.constrain, c.invertGreen)))
          << in.green;
      ASSERT_EQ(Bits(out.blue), Bits(DirectRamp(in.blue, c.blue, c.softness, c.constrain, c.invertBlue))) << in.blue;
    }
  }
}

#endif
