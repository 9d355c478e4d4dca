#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "resample/area/AreaResample.h"
#include "resample/geometry/TranslationClass.h"
#include "resample/motion/TranslatedLine.h"
#include "resample/motion/TranslatedMotionBlur.h"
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
  // One 8-bit step in alpha and one in colour, which premultiplied add up to at most two.
  const double step = M::kFull == 255 ? 2.0 : double(M::kFull) / 255.0 + 1.0;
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
  PixWorld empty;  // a source without an image has no pixels to read
  std::fill(line.begin(), line.end(), M::Make(5, 5, 5, 5));
  ResampleTranslatedLine(mapper, empty, settings, 0, line.data(), 10);
  for (const Pix& p : line) EXPECT_TRUE(M::Equal(p, settings.backgroundColor));
}

}  // namespace
#endif

#if !defined(KRV_BUILD_FLOAT)
namespace {

// Eight translated positions of an opaque layer, three of which cover the pixel: alpha 3/8 and
// the layer's colour.
TEST(TranslatedMotionBlur, ThreeOfEightPositionsGiveThreeEighthsAlpha) {
  using M = displace::Mixer<Pix>;
  PixWorld source(4, 4);
  resampletest::FillWith(source, M::Make(M::kFull, 10, 20, 30));
  std::vector<std::unique_ptr<RectangleMapper>> owned;
  std::vector<RectangleMapper*> mappers;
  for (int k = 0; k < 8; ++k) {
    const Quad q(4, 4, 0.0f, float(k));  // moves right by a whole pixel per position
    owned.push_back(std::make_unique<RectangleMapper>(q.p, FloatRect{0, 0, 4, 4}, 4, 12, true, false, false));
    ASSERT_EQ(owned.back()->mKind, kMapperInPlace);
    mappers.push_back(owned.back().get());
  }
  std::vector<Pix> scratch;
  MotionBlurPixelLine sums(12);
  std::vector<Pix> out(12);
  ASSERT_TRUE(ResampleOptimizedMotionBlur2DLine(mappers.data(), 8, source, DisplaceLineSettings{}, 1, out.data(), 12,
                                                scratch, sums));
  // Column x is covered by positions k with k <= x < k + 4.
  for (int x = 0; x < 12; ++x) {
    const int covered = std::max(0, std::min(x, 7) - std::max(0, x - 3) + 1);
    EXPECT_EQ(int(out[size_t(x)].alpha), int(std::lround(double(M::kFull) * covered / 8.0))) << x;
    if (covered) {
      EXPECT_EQ(int(out[size_t(x)].blue), 30) << x;
    }
  }
  EXPECT_EQ(int(out[8].alpha), int(std::lround(M::kFull * 3 / 8.0)));  // positions 5, 6 and 7
  EXPECT_EQ(int(out[11].alpha), 0);
}

}  // namespace
#endif
