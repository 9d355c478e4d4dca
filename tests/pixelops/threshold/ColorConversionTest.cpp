#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "image/DepthTestSupport.h"
#include "PassTestSupport.h"
#include "pixelops/threshold/ColorConversion.h"

namespace {

constexpr double kWhite = double(kBuildWhiteLevel);
#if defined(KRV_BUILD_FLOAT)
constexpr double kStep = 1e-5;
#else
constexpr double kStep = 1.0 / kWhite + 1e-9;
#endif

double Unit(double channel) { return channel / kWhite; }

PixWorld OneRow(const std::vector<Pix>& pixels) {
  PixWorld w(int(pixels.size()), 1);
  for (size_t i = 0; i < pixels.size(); ++i) w.Line(0).pixels[i] = pixels[i];
  return w;
}

}  // namespace

TEST(ColorConversion, GreyRoundTrip) {
  std::vector<Pix> greys;
  for (double v : {0.0, 0.1, 0.25, 0.5, 0.73, 1.0}) greys.push_back(MakePix<Pix>(0.6, v, v, v));
  const PixWorld src = OneRow(greys);
  PixWorld yiq(int(greys.size()), 1), back(int(greys.size()), 1);
  ConvertRGBtoYIQ(nullptr, src, yiq);
  ConvertYIQtoRGB(nullptr, yiq, back);
  for (size_t i = 0; i < greys.size(); ++i) {
    const Pix c = yiq.Line(0).pixels[i], b = back.Line(0).pixels[i];
    EXPECT_NEAR(Unit(c.green), 0.5, kStep) << i;  // chroma of grey sits at the middle
    EXPECT_NEAR(Unit(c.blue), 0.5, kStep) << i;
    EXPECT_EQ(b.alpha, greys[i].alpha);
    // The integer builds round the chroma of grey to a neighbour of the middle and truncate
    // the way back: within two steps there.
#if defined(KRV_BUILD_FLOAT)
    const double back = kStep;
#else
    const double back = 2 * kStep;
#endif
    EXPECT_NEAR(Unit(b.red), Unit(greys[i].red), back) << i;
    EXPECT_NEAR(Unit(b.green), Unit(greys[i].green), back) << i;
    EXPECT_NEAR(Unit(b.blue), Unit(greys[i].blue), back) << i;
  }
}

// The forward formulas written out, chroma limited; and the way back near the colour.
TEST(ColorConversion, ColoursMatchTheFormulas) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Pix> in;
  for (int i = 0; i < 100; ++i) in.push_back(MakePix<Pix>(u(rng), u(rng), u(rng), u(rng)));
  // Red and cyan are the two ends of I, 0.596 and -0.596. Red lands at index 100, right after the
  // random colours, and the checks after the loop rely on that index.
  in.push_back(MakePix<Pix>(1, 1, 0, 0));
  in.push_back(MakePix<Pix>(1, 0, 1, 1));
  const PixWorld src = OneRow(in);
  PixWorld yiq(int(in.size()), 1), back(int(in.size()), 1), old(int(in.size()), 1);
  ConvertRGBtoYIQ(nullptr, src, yiq);
  ConvertYIQtoRGB(nullptr, yiq, back);
  ConvertRGBtoYIQObsolete(nullptr, src, old);
  auto limit = [](double v) { return std::clamp(v, 0.0, 1.0); };
  for (size_t i = 0; i < in.size(); ++i) {
    const double r = Unit(in[i].red), g = Unit(in[i].green), b = Unit(in[i].blue);
    const double i0 = 0.596 * r - 0.275 * g - 0.321 * b, q0 = 0.212 * r - 0.523 * g + 0.311 * b;
    const Pix c = yiq.Line(0).pixels[i], o = old.Line(0).pixels[i];
    EXPECT_NEAR(Unit(c.red), 0.299 * r + 0.587 * g + 0.114 * b, kStep);
    EXPECT_NEAR(Unit(c.green), limit((i0 + 0.596) / 1.192), kStep);
    EXPECT_NEAR(Unit(c.blue), limit((q0 + 0.523) / 1.046), kStep);
    EXPECT_NEAR(Unit(o.green), limit(i0 + 0.5), kStep);
    EXPECT_NEAR(Unit(o.blue), limit(q0 + 0.5), kStep);
    EXPECT_EQ(c.alpha, in[i].alpha);
    const Pix k = back.Line(0).pixels[i];
    EXPECT_NEAR(Unit(k.red), r, 0.02) << i;
    EXPECT_NEAR(Unit(k.green), g, 0.02) << i;
    EXPECT_NEAR(Unit(k.blue), b, 0.02) << i;
  }
  // Saturated red clips in the obsolete form (I = 0.596 + 0.5 > 1) and does not come back;
  // the current form maps it onto the top of the range and does.
  PixWorld oldBack(int(in.size()), 1);
  ConvertYIQtoRGBObsolete(nullptr, old, oldBack);
  EXPECT_NEAR(Unit(old.Line(0).pixels[100].green), 1.0, kStep);
  EXPECT_LT(Unit(oldBack.Line(0).pixels[100].red), 0.95);
  EXPECT_NEAR(Unit(back.Line(0).pixels[100].red), 1.0, 0.02);
}

TEST(ColorConversion, ObsoleteInverseOffsetsByHalf) {
  const PixWorld src = OneRow({MakePix<Pix>(1, 0.4, 0.6, 0.5)});
  PixWorld out(1, 1);
  ConvertYIQtoRGBObsolete(nullptr, src, out);
  const double y = Unit(src.Line(0).pixels[0].red), i = Unit(src.Line(0).pixels[0].green) - 0.5;
  const double q = Unit(src.Line(0).pixels[0].blue) - 0.5;
  EXPECT_NEAR(Unit(out.Line(0).pixels[0].red), y + 0.956 * i + 0.621 * q, kStep);
  EXPECT_NEAR(Unit(out.Line(0).pixels[0].blue), y - 1.105 * i + 1.702 * q, kStep);
}

TEST(ColorConversion, InPlaceAndAtAnyProcessorCountAlike) {
  ExpectSameAtAnyProcessorCountAndInPlace(83, 70, 5, [](Host* host, const PixWorld& src, const PixWorld& dst) {
    ConvertRGBtoYIQ(host, src, dst);
  });
}
