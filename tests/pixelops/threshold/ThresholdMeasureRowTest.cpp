// The single-ramp modes' rows against the measure and the ramp written out, bit for bit in
// the float build; and the threshold with its mix back in one pass against the two passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "PassTestSupport.h"
#include "RampReference.h"
#include "pixelops/floatmap/Float32MapChannels.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/threshold/Threshold.h"

#if defined(KRV_BUILD_FLOAT)
// Every awkward value (NaN, signed zeros, infinities, values on the edges) as each channel, in
// a row whose width leaves a tail after the groups of four, under softness, none, inversion
// and a ramp collapsed at 0.
TEST(ThresholdMeasureRow, SingleRampModesMatchTheMeasureAndRampBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<float> values = {nan, 0.0f, -0.0f, 1.0f, -1.0f, inf, -inf, 0.3f, 0.35f, 0.25f, 0.5f, 0.7f, 2.0f};
  for (int k = -50; k <= 150; ++k) values.push_back(float(k) / 100.0f);
  const int n = int(values.size());
  ASSERT_NE(n % 4, 0);
  PixWorld src(n, 1), dst(n, 1);
  for (int x = 0; x < n; ++x) {
    Pix& q = src.Line(0).pixels[x];
    q.alpha = values[size_t((x * 3) % n)];
    q.red = values[size_t(x)], q.green = values[size_t((x * 7 + 1) % n)], q.blue = values[size_t((x * 11 + 2) % n)];
  }
  struct Mode {
    ThresholdMode mode;
    float (*measure)(const Pix&);
  };
  const Mode modes[] = {
      {kThresholdLuminance,
       [](const Pix& p) { return (77.0f * p.red + 150.0f * p.green + 29.0f * p.blue) * (1.0f / 256.0f); }},
      {kThresholdAverage, [](const Pix& p) { return (p.red + p.green + p.blue) * 0.333333f; }},
      {kThresholdSaturation, [](const Pix& p) { return Float32MapChannels::SaturationOf(p); }},
      {kThresholdRed, [](const Pix& p) { return p.red; }},
      {kThresholdGreen, [](const Pix& p) { return p.green; }},
      {kThresholdBlue, [](const Pix& p) { return p.blue; }},
  };
  struct Ramp {
    float level, softness;
    bool constrain, invert;
  };
  const Ramp ramps[] = {{0.5f, 0.2f, true, false}, {0.3f, 0.0f, false, true}, {0.95f, 0.4f, true, true},
                        {0.0f, 0.0f, false, false}};
  for (const Mode& m : modes)
    for (const Ramp& r : ramps) {
      ThresholdParams p;
      p.mMode = m.mode;
      p.mLevel = r.level;
      p.mSoftness = r.softness;
      p.mConstrain = r.constrain;
      p.mInvert = r.invert;
      Threshold::Render(nullptr, src, dst, p);
      for (int x = 0; x < n; ++x) {
        const Pix& in = src.Line(0).pixels[x];
        const Pix& out = dst.Line(0).pixels[x];
        const uint32_t want = Bits(DirectRamp(m.measure(in), r.level, r.softness, r.constrain, r.invert));
        ASSERT_EQ(Bits(out.alpha), Bits(in.alpha)) << x;
        ASSERT_EQ(Bits(out.red), want) << "mode " << m.mode << " level " << r.level << " at " << x;
        ASSERT_EQ(Bits(out.green), want) << x;
        ASSERT_EQ(Bits(out.blue), want) << x;
      }
    }
}
#endif

// RenderMixedBack gives the bytes of Render followed by MixPixMapsAlphaAware, for mix amounts
// inside and outside the mix's range and several modes, at any processor count.
TEST(ThresholdMeasureRow, MixedBackInOnePassEqualsTheTwoPasses) {
  constexpr int kW = 37, kH = 19;
  for (const float amount : {0.0f, 1.0f, 64.0f, 128.0f, 200.5f, 256.0f, 300.0f, -20.0f})
    for (const ThresholdMode mode : {kThresholdLuminance, kThresholdEachChannel, kThresholdAlphaKeepColour}) {
      SCOPED_TRACE("amount " + std::to_string(amount) + " mode " + std::to_string(int(mode)));
      ThresholdParams p;
      p.mMode = mode;
      p.mLevel = 0.4f;
      p.mSoftness = 0.3f;
      p.mRedLevel = 0.2f, p.mGreenLevel = 0.5f, p.mBlueLevel = 0.8f;
      ExpectSameAtAnyProcessorCountAndInPlace(kW, kH, 7, [&](Host* host, const PixWorld& src, const PixWorld& dst) {
        // The in-place call of the helper compares like with like: both sides run in place
        // on copies of the same pixels. The one pass needs two images, so both sides work
        // from a copy of the source.
        PixWorld original(kW, kH), twoPasses(kW, kH);
        src.CopyTo(original);
        Threshold::Render(host, original, twoPasses, p);
        MixPixMapsAlphaAware(original, twoPasses, amount);
        Threshold::RenderMixedBack(host, original, dst, p, amount);
        for (int y = 0; y < kH; ++y)
          ASSERT_EQ(std::memcmp(twoPasses.Line(y).pixels, dst.Line(y).pixels, sizeof(Pix) * kW), 0) << "row " << y;
      });
    }
}
