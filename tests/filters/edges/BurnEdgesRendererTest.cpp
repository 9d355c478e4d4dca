// The Burn Edges renderer on bare key frames: the record read from the key frame, the whole
// render's behaviours at the ends of its settings, one against sixteen workers, damaged
// settings and sources, and tiny images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "../../pixelops/channel/ChannelTestSupport.h"
#include "BurnEdgesTestSupport.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/edges/burnedges/BurnEdgesRenderer.h"
#include "filters/edges/common/EdgeMapBlur.h"

namespace {

using namespace burnedgestest;
using multipasstest::TapHost;

// Renders s over source into a new image of the same size. The renderer reads the key frame in its
// constructor, so damage has to run after Apply and before the renderer is built. The record is
// declared before the renderer and so outlives it.
PixWorld Render(TapHost& host, const BurnSettings& s, const PixWorld& source,
                const std::function<void(KeyFrame&)>& damage = {}) {
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  KeyFrame key(&host);
  s.Apply(key);
  if (damage) damage(key);
  BurnEdgesParams params(&host, dest);
  BurnEdgesRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  return dest;
}

// Building the renderer is enough to fill the record, so this test never calls Render.
TEST(BurnEdgesRenderer, ReadsTheKeyFrameIntoTheRecord) {
  TapHost host;
  PixWorld image(4, 4);
  KeyFrame key(&host);
  BurnSettings s;
  s.Apply(key);
  BurnEdgesParams p(&host, image);
  BurnEdgesRenderer renderer(&host, key, image, image, p);
  EXPECT_EQ(p.mHighQuality, 1);
  EXPECT_FLOAT_EQ(p.mBurnWidth, 40);
  // A progression of 0 is held as 0 / 100 - 0.3, so the burn starts at map value 0.35, where 2v -
  // 1 equals -0.3.
  EXPECT_FLOAT_EQ(p.mProgression, -0.3f);
  EXPECT_FLOAT_EQ(p.mTexture, 1.0f);
  EXPECT_FLOAT_EQ(p.mGrain, 0.15f);
  // A fade width of 0 is held at 0.0001, which keeps its reciprocal, the fade scale below, finite
  // at 10000.
  EXPECT_FLOAT_EQ(p.mFadeWidth, 0.0001f);
  EXPECT_FLOAT_EQ(p.mFadeScale, 10000.0f);
  // The texture amplitude of the defaults.
  EXPECT_NEAR(2 * std::pow(1.5 * p.mGrain + 0.5, 2) * p.mTexture, 1.05125, 1e-6);
  // Colour 1 fills the first two zones; colour 4's red is full.
  EXPECT_EQ(p.mZoneColors[0].red, p.mZoneColors[1].red);
  EXPECT_FLOAT_EQ(p.mZoneColors[4].red, float(kWhite == 1 ? 255 * 0.003921569f : kWhite));
  // Zone entry 2 holds colour 2, since colour 1 takes entries 0 and 1. Its red byte 96 is 96 in
  // the 8-bit build and (96 * 257) >> 1 = 12336 in the 16-bit one.
  EXPECT_FLOAT_EQ(p.mZoneColors[2].red, float(Model::Level(96) * (kWhite == 1 ? 1 : kWhite)));

  KeyFrame off(&host);
  BurnSettings noConform;
  noConform.conform = false;
  noConform.disappearing = false;
  // The default 20 reads as 1.0, so 0.01 comes to about 0.0005, under the limit at which the grain
  // is dropped.
  noConform.texture = 0.01;
  noConform.Apply(off);
  BurnEdgesParams q(&host, image);
  // The quality has to be set before the second renderer is built, because its constructor copies
  // it into the record.
  host.quality = 1;
  BurnEdgesRenderer second(&host, off, image, image, q);
  EXPECT_EQ(q.mDisappearingEdge, 1);  // forced without "Conform Alpha"
  EXPECT_EQ(q.mGrain, 0.0f);          // no grain under 0.001 of texture
  EXPECT_EQ(q.mHighQuality, 0);
}

// Without a border to fill the map is made inside the blur's sweep: the same map as the
// alpha channel blurred afterwards.
TEST(BurnEdgesRenderer, TheEdgeMapIsTheAlphaBlurredByTheBurnWidth) {
  TapHost host;
  const PixWorld source = SoftRectangle(90, 70, 12, 9);
  for (int32_t border : {0, 1, 2, 3}) {
    SCOPED_TRACE(border);
    KeyFrame key(&host);
    BurnSettings s;
    s.border = border;
    s.burnWidth = 13;
    s.Apply(key);
    BurnEdgesParams params(&host, source);
    BurnEdgesRenderer renderer(&host, key, source, source, params);
    // Only the map step is run, so the map is compared before any texture is added to it.
    renderer.PrepFloat32Map();
    Float32Map want(source, kFloatMapAlpha, false, Float32MapThreshold{}, 0, false);
    // The amount is 0.673 * 13 = 8.749 both ways. At full resolution the blur-radius curve turns
    // it into 3.749 * 2.302 + 8.8 = 17.43, and 0.43 of that is a radius of about 7.5 pixels.
    EdgeMap::Blur(want, 0.673f * 13, 0.673f * 13, border, params, &host, false);
    ASSERT_NE(params.mBurnMap, nullptr);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 90; ++x) ASSERT_NEAR(params.mBurnMap->At(y, x), want.At(y, x), 1e-5 * kWhite) << x << "," << y;
  }
}

// With no transparent frame the map is white throughout, which still burns a little: e = 2 - 1 +
// 0.3 = 1.3 gives an opacity of 1 - 0.75 * 1.3 = 0.025. The frame is therefore compared with the
// centre of the result, not with the source.
TEST(BurnEdgesRenderer, AnOpaqueLayerBurnsOnlyAlongATransparentFrame) {
  TapHost host;
  const PixWorld source = Opaque(60, 44);
  for (int32_t border : {0, 1, 2, 3}) {
    SCOPED_TRACE(border);
    BurnSettings s;
    s.border = border;
    // Texture would vary the map from pixel to pixel and hide whether the burn is even.
    s.texture = 0;
    const PixWorld out = Render(host, s, source);
    const Px centre = At(out, 30, 22);
    double edgeDifference = 0;
    for (int x = 0; x < 60; ++x)
      for (size_t c = 0; c < 4; ++c) edgeDifference = std::max(edgeDifference, std::fabs(At(out, x, 0)[c] - centre[c]));
    if (border == 2) {
      EXPECT_EQ(At(out, 0, 0)[0], 0.0);  // the frame's corner burnt away
      EXPECT_GT(edgeDifference, 0.5);
    } else {
      EXPECT_LE(edgeDifference, kInteger ? 1.0 / kWhite : 1e-5);
    }
  }
}

// Grain only shapes the texture, so at texture 0 even its largest value must not change a bit. The
// third render shows that texture does alter this source, so the equality means something.
TEST(BurnEdgesRenderer, NoTextureMeansNoTexturePassAndNoGrain) {
  TapHost host;
  const PixWorld source = SoftRectangle(64, 48, 8, 6);
  BurnSettings a, b;
  a.texture = b.texture = 0;
  b.grain = 100;
  EXPECT_TRUE(SameBits(Render(host, a, source), Render(host, b, source)));
  BurnSettings c = a;
  c.texture = 20;
  EXPECT_FALSE(SameBits(Render(host, a, source), Render(host, c, source)));
}

// At intensity 0 the burn's weight is 0 and the original's is 1, so the colours pass through. The
// disappearing edge still works on the alpha, from the map alone.
TEST(BurnEdgesRenderer, IntensityZeroLeavesTheSourceWithTheOutsideCut) {
  TapHost host;
  // The draft quality leaves out the softening of the cut edge, which would give alphas between 0
  // and the source's.
  host.quality = 1;
  const PixWorld source = SoftRectangle(64, 48, 8, 6);
  BurnSettings s;
  s.intensity = 0;
  s.texture = 0;
  // The width is held at 0.0001, so the fade is practically a step.
  s.fadeWidth = 0;
  const PixWorld out = Render(host, s, source);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const Px got = At(out, x, y), src = At(source, x, y);
      for (size_t c = 1; c < 4; ++c) ASSERT_NEAR(got[c], src[c], kInteger ? 1.0 / kWhite : 1e-5) << x << "," << y;
      // The alpha is the cut's only: 0 or the source's times 1 (conformed).
      ASSERT_TRUE(got[0] == 0.0 || std::fabs(got[0] - src[0]) <= 1.0 / kWhite + 1e-6) << x << "," << y;
    }
  EXPECT_EQ(At(out, 0, 0)[0], 0.0);
  EXPECT_NEAR(At(out, 32, 24)[0], 1.0, 1e-6);
}

TEST(BurnEdgesRenderer, HighQualitySoftensTheCutEdgeByAboutAPixel) {
  const PixWorld source = SoftRectangle(64, 48, 8, 2);
  BurnSettings s;
  s.texture = 0;
  s.conform = false;  // the cut edge shows as it is
  TapHost draft, best;
  // The two hosts differ only in quality: 1 turns the softening off, the default leaves it on.
  draft.quality = 1;
  const PixWorld hard = Render(draft, s, source), soft = Render(best, s, source);
  int differ = 0;
  double worst = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const double d = std::fabs(At(hard, x, y)[0] - At(soft, x, y)[0]);
      differ += d > 0;
      worst = std::max(worst, d);
      // The colours stay as the burn pass made them.
      for (size_t c = 1; c < 4; ++c) ASSERT_EQ(At(hard, x, y)[c], At(soft, x, y)[c]);
    }
  EXPECT_GT(differ, 0);
  // The largest change must be far above rounding, so a stray last-bit difference can't pass for
  // softening.
  EXPECT_GT(worst, 0.05);
  // Deep inside and far outside nothing changes.
  EXPECT_EQ(At(hard, 32, 24)[0], At(soft, 32, 24)[0]);
  EXPECT_EQ(At(hard, 0, 0)[0], At(soft, 0, 0)[0]);

  // The softened alpha is the cut one through a tent of radius 0.673 x the diagonal of a
  // full-resolution pixel (edges repeated), as blurring the whole picture gives it.
  std::vector<double> alpha;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) alpha.push_back(At(hard, x, y)[0]);
  // About 0.952 pixels.
  const double r = 0.673 * std::sqrt(2.0);
  // Two sweeps, along the rows and then down the columns; the last flag picks the direction.
  const std::vector<double> want =
      ChannelTest::Convolve(ChannelTest::Convolve(alpha, 64, 48, r, true, true), 64, 48, r, true, false);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_NEAR(At(soft, x, y)[0], want[size_t(y * 64 + x)], kInteger ? 0.5 / kWhite + 1e-6 : 1e-5) << x << "," << y;
}

TEST(BurnEdgesRenderer, WithoutConformAlphaTheSourceWeightFollowsItsAlpha) {
  TapHost host;
  PixWorld source = SoftRectangle(64, 48, 8, 6);
  BurnSettings s;
  s.texture = 0;
  s.conform = false;
  s.disappearing = false;  // counts as on
  const PixWorld out = Render(host, s, source);
  BurnSettings on = s;
  on.disappearing = true;
  EXPECT_TRUE(SameBits(out, Render(host, on, source)));
  // Far outside, the burn has full opacity and would give alpha 1 by itself. Only the disappearing
  // edge brings it to 0, so this also shows that the edge was forced on.
  EXPECT_EQ(At(out, 1, 1)[0], 0.0);
}

TEST(BurnEdgesRenderer, OneAndSixteenWorkersAgreeWithTheTextureOn) {
  // The texture's generator is seeded anew every 32 rows: 31 stays within one tile, 33 puts a
  // single row in a second, and 77 ends partway through a third. At 2160 rows there are 68 tiles
  // to share out, and the narrow width keeps the render small.
  for (int h : {31, 33, 77, 2160}) {
    SCOPED_TRACE(h);
    const int w = h == 2160 ? 24 : 70;
    const PixWorld source = SoftRectangle(w, h, 3, 4);
    BurnSettings s;
    s.texture = 120;
    s.grain = 30;
    s.burnWidth = 6;
    PixWorld one, sixteen;
    {
      Workers n(1);
      TapHost host;
      one = Render(host, s, source);
    }
    {
      Workers n(16);
      TapHost host;
      sixteen = Render(host, s, source);
    }
    EXPECT_TRUE(SameBits(one, sixteen));
  }
}

// A slider's range in the units of the settings. The member pointer lets one loop damage any of
// them while the others keep their defaults.
struct Slider {
  const char* name;
  double BurnSettings::*field;
  double low, high;
};

// Damaged sliders read as their range's ends, not-a-number as the default.
TEST(BurnEdgesRenderer, DamagedSlidersReadAsTheirRangesEndsOrDefaults) {
  const Slider sliders[] = {
      {"Burn Width", &BurnSettings::burnWidth, 0, 1000},       {"Fade Width", &BurnSettings::fadeWidth, 0, 100},
      {"Color Blend", &BurnSettings::colorBlend, 0, 100},      {"Burn Progression", &BurnSettings::progression, -1000, 1000},
      {"Texture Amount", &BurnSettings::texture, 0, 200},      {"Texture Grain Size", &BurnSettings::grain, 0, 100},
      {"Burn Intensity", &BurnSettings::intensity, 0, 500},    {"Add Original", &BurnSettings::addOriginal, 0, 100},
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  TapHost host;
  const PixWorld source = SoftRectangle(40, 30, 5, 4);
  const BurnSettings defaults;
  // Serves as the expected result for not-a-number in every slider.
  const PixWorld plain = Render(host, defaults, source);
  for (const Slider& slider : sliders) {
    SCOPED_TRACE(slider.name);
    auto with = [&](double v) {
      BurnSettings s;
      s.*slider.field = v;
      return Render(host, s, source);
    };
    EXPECT_TRUE(SameBits(with(nan), plain)) << "NaN";
    const PixWorld high = with(slider.high), low = with(slider.low);
    // 1e30 still fits a float, so Apply passes it on as a finite number and the range limit is
    // tested apart from infinity.
    for (double v : {inf, 1e30}) EXPECT_TRUE(SameBits(with(v), high)) << v;
    for (double v : {-inf, -1e30}) EXPECT_TRUE(SameBits(with(v), low)) << v;
    ExpectDefined(high);
    ExpectDefined(low);
  }
}

TEST(BurnEdgesRenderer, EveryPopupItemAndColourRendersDefined) {
  TapHost host;
  const PixWorld source = SoftRectangle(40, 30, 5, 4);
  BurnSettings repeat;
  const PixWorld plain = Render(host, repeat, source);
  for (int item = 0; item < 256; ++item) {
    BurnSettings s;
    s.border = item;
    const PixWorld out = Render(host, s, source);
    ExpectDefined(out);
    // Items 1 to 3 choose a border treatment of their own; any other number must render as item 0
    // does.
    if (item != 1 && item != 2 && item != 3) {
      EXPECT_TRUE(SameBits(out, plain)) << item;
    }
  }
  BurnSettings colours;
  // White with an alpha byte of 0, the reverse of the opaque black that colour 1 has by default.
  for (Pix32& c : colours.colors) c = Pix32{{0, 255, 255, 255}};
  ExpectDefined(Render(host, colours, source));
}

TEST(BurnEdgesRenderer, SourcesWithoutTransparencyOrWithDamagedAlpha) {
  TapHost host;
  ExpectDefined(Render(host, BurnSettings{}, Opaque(30, 20)));
  // Integer pixels can't hold these values, so the other builds leave this part out.
  if constexpr (!kInteger) {
    PixWorld source = SoftRectangle(40, 30, 5, 4);
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The three values alternate along rows and columns, so both directions of the blur meet each
    // of them beside the others.
    for (int y = 10; y < 20; ++y)
      for (int x = 0; x < 40; ++x) source.Line(y).pixels[x].alpha = values[(x + y) % 3];
    // The source alpha enters at different places: as a factor of the final alpha with conform on,
    // in the weight of the original with it off.
    for (bool conform : {true, false}) {
      BurnSettings s;
      s.conform = conform;
      ExpectDefined(Render(host, s, source));
    }
  }
}

TEST(BurnEdgesRenderer, TinyImages) {
  TapHost host;
  for (int32_t border : {0, 2, 3}) {
    BurnSettings s;
    s.border = border;
    // The single pixel is the whole border, so a fill replaces the entire map.
    ExpectDefined(Render(host, s, Opaque(1, 1)));
    const PixWorld none = Render(host, s, PixWorld(0, 0));
    EXPECT_EQ(none.GetWidth(), 0);
  }
}

TEST(BurnEdgesRenderer, AStopEndsTheRenderAtEachStep) {
  const PixWorld source = SoftRectangle(64, 48, 8, 6);
  // A new host for each value keeps one render's state out of the next. The image is dropped
  // because a stopped render promises no particular pixels; what counts is that it returns.
  for (int stop = 0; stop < 12; ++stop) {
    TapHost host;
    host.stopFrom = stop;
    Render(host, BurnSettings{}, source);  // no fault, the map freed with the renderer
  }
}

}  // namespace
