#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "resample/area/AreaResample.h"
#include "resample/geometry/TranslationClass.h"
#include "resample/motion/TranslatedLine.h"
#include "tests/resample/ResampleTestSupport.h"

// The fast line modes against the area path: a translated layer renders the same through the
// displacer of its translation class and through AreaResample, within one step.
#if !defined(KRV_BUILD_FLOAT)
namespace {

using M = displace::Mixer<Pix>;
using resampletest::At;

// The source rectangle [0, w) x [0, h) moved down by dv and right by dh.
struct Quad {
  Vector2 p[4];
  Quad(float w, float h, float dv, float dh) {
    p[0] = Vector2{dv, dh};
    p[1] = Vector2{dv, dh + w};
    p[2] = Vector2{dv + h, dh + w};
    p[3] = Vector2{dv + h, dh};
  }
};

struct Shift {
  float dv, dh;
  int kind;
};

TEST(TranslatedLine, DisplacersMatchTheAreaPathWithinOneStep) {
  constexpr int kW = 24, kH = 18, kLines = 26, kLength = 32;
  PixWorld source(kW, kH);
  resampletest::FillRandom(source, 11);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if ((x * 7 + y * 3) % 5 == 0) At(source, x, y).alpha = M::kFull;  // opaque runs too
  AreaResample area(nullptr, source, true);
  const Shift shifts[] = {{2.0f, 5.0f, kMapperInPlace},  {3.0f, 4.25f, kMapperCrawl}, {2.25f, 3.0f, kMapperRoll},
                          {-0.75f, 2.0f, kMapperRoll},    {1.5f, -0.25f, kMapperShift}, {4.75f, 6.625f, kMapperShift},
                          {0.0f, -3.5f, kMapperCrawl}};
  // One 8-bit step, plus what the 8-bit mixers' reciprocal of S = sum w * A may lose by its
  // specified rounding (up to 255 * S / 2^23, two levels).
  const double step = M::kFull == 255 ? 3.0 : double(M::kFull) / 255.0 + 1.0;
  for (const Shift& s : shifts) {
    SCOPED_TRACE(testing::Message() << "dv " << s.dv << " dh " << s.dh);
    const Quad q(kW, kH, s.dv, s.dh);
    RectangleMapper mapper(q.p, FloatRect{0, 0, kW, kH}, kLines, kLength, true, false, false);
    ASSERT_EQ(mapper.mKind, s.kind);
    DisplaceLineSettings settings;
    settings.severalSamples = true;
    std::vector<Pix> line(kLength);
    for (int y = 0; y < kLines; ++y) {
      ASSERT_TRUE(ResampleTranslatedLine(mapper, source, settings, y, line.data(), kLength));
      for (int x = 0; x < kLength; ++x) {
        Pix ref;
        area.ResamplePix(float(x) + 0.5f - s.dh, float(y) + 0.5f - s.dv, 0.5f, 0.5f, ref);
        const Pix& got = line[size_t(x)];
        // Colour counts as much as it shows: compare premultiplied channels.
        auto pre = [](const Pix& p, int c) { return double(p.alpha) * c / M::kFull; };
        const double d[4] = {std::abs(double(got.alpha) - ref.alpha), std::abs(pre(got, got.red) - pre(ref, ref.red)),
                             std::abs(pre(got, got.green) - pre(ref, ref.green)),
                             std::abs(pre(got, got.blue) - pre(ref, ref.blue))};
        ASSERT_LE(*std::max_element(d, d + 4), step) << "x " << x << " y " << y;
      }
    }
  }
}

TEST(TranslatedLine, OverColorFillsTheColumnsWithoutSource) {
  PixWorld source(4, 2);
  resampletest::FillWith(source, M::Make(M::kFull, 9, 9, 9));
  const Quad q(4, 2, 0.0f, 3.0f);
  RectangleMapper mapper(q.p, FloatRect{0, 0, 4, 2}, 3, 10, true, false, false);
  ASSERT_EQ(mapper.mKind, kMapperInPlace);
  DisplaceLineSettings settings;
  settings.compositeType = displace::kPixelDisplacerOverColor;
  settings.backgroundColor = M::Make(M::kFull, 1, 2, 3);
  std::vector<Pix> line(10, M::Make(5, 5, 5, 5));
  ResampleTranslatedLine(mapper, source, settings, 0, line.data(), 10);
  for (int x = 0; x < 10; ++x) {
    const bool inside = x >= 3 && x < 7;
    EXPECT_TRUE(M::Equal(line[size_t(x)], inside ? M::Make(M::kFull, 9, 9, 9) : settings.backgroundColor)) << x;
  }
  ResampleTranslatedLine(mapper, source, settings, 2, line.data(), 10);  // below the source
  for (const Pix& p : line) EXPECT_TRUE(M::Equal(p, settings.backgroundColor));
}

}  // namespace
#endif
