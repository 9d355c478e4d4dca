// The Vova Ziza renderer against its double-precision model, its radii, plans, previews and
// shortcuts, its independence of the worker count, and damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "SpotBlurReference.h"
#include "SpotBlurTestSupport.h"
#include "compat/Multiprocessing.h"
#include "filters/common/WorldChecks.h"
#include "filters/blur/MultiPassReference.h"

namespace spotblurtest {
namespace {

constexpr double kFloatTolerance = 1e-4;

double Tolerance() { return kInteger ? 1.0 / kWhite + 1e-9 : kFloatTolerance; }

using worldchecks::SameBits;

// keptAlpha: the integer builds divide the rounded premultiplied colour by the source alpha,
// which magnifies a level of rounding there by 1 / A_s, once per pass.
void ExpectImage(const PixWorld& got, const Image& want, double tolerance, const Image* keptAlpha = nullptr,
                 int passes = 1) {
  int failures = 0;
  for (long y = 0; y < want.h; ++y)
    for (long x = 0; x < want.w; ++x) {
      const Pix& q = got.Line(int(y)).pixels[x];
      const double g[4] = {double(q.alpha) / kWhite, double(q.red) / kWhite, double(q.green) / kWhite,
                           double(q.blue) / kWhite};
      double colourTolerance = tolerance;
      if (kInteger && keptAlpha && keptAlpha->at(x, y)[0] > 0)
        colourTolerance = passes * (tolerance + 1.0 / (kWhite * keptAlpha->at(x, y)[0]));
      for (int c = 0; c < 4; ++c)
        if (!(std::fabs(g[c] - want.at(x, y)[c]) <= (c == 0 ? tolerance : colourTolerance)) && failures++ < 8)
          ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << g[c] << " want "
                        << want.at(x, y)[c];
    }
}

Circle CircleOf(const Knobs& k) {
  // Positions pass through fractions of the layer as the host stores them.
  const double cx = double(float(k.cx / kW) * kW), rim = double(float(k.rimX / kW) * kW);
  return Circle{cx, double(float(k.cy / kH) * kH), std::fabs(rim - cx), double(k.border), k.borderPosition};
}

Image Reference(const Image& source, const Knobs& k, double r) {
  Settings s{CircleOf(k), r, k.composite % 2 == 1, k.blurAlpha, k.composite >= 4 ? 2 : k.composite >= 2 ? 1 : 0};
  if (k.quality == 0) return Pass(source, s, 1.0, false, true);
  if (k.quality == 1) return Pass(source, s, 1.0, true, true);
  const Image one = Pass(source, s, 1.15, false, false);
  const Image two = Pass(one, s, 0.85, false, false);
  return Pass(two, s, 1.0, false, true);
}

}  // namespace

// Every quality, composite option and "Blur Alpha" setting on soft alpha with a hole.
TEST(SpotBlurRenderer, MatchesTheModelPassByPass) {
  const PixWorld source = SoftSource();
  const Image model = FromWorld(source);
  for (int quality : {0, 1, 2})
    for (int composite = 0; composite < 6; ++composite)
      for (bool blurAlpha : {false, true}) {
        SCOPED_TRACE(testing::Message() << "quality " << quality << " composite " << composite << " blur alpha "
                                        << blurAlpha);
        Knobs k;
        k.quality = quality, k.composite = composite, k.blurAlpha = blurAlpha;
        PixWorld out(kW, kH);
        float r = 0;
        ASSERT_TRUE(RenderSpotBlur(nullptr, k, source, out, &r));
        ExpectImage(out, Reference(model, k, double(r)), Tolerance(), blurAlpha ? nullptr : &model,
                    quality == 2 ? 3 : 1);
      }
}

// Inside and Outside bands move the ramp; the model follows.
TEST(SpotBlurRenderer, BorderPositionsMoveTheRamp) {
  const PixWorld source = SoftSource();
  const Image model = FromWorld(source);
  for (int position : {0, 2}) {
    SCOPED_TRACE(position);
    Knobs k;
    k.quality = 0, k.borderPosition = position, k.composite = 2;
    PixWorld out(kW, kH);
    float r = 0;
    ASSERT_TRUE(RenderSpotBlur(nullptr, k, source, out, &r));
    ExpectImage(out, Reference(model, k, double(r)), Tolerance(), &model);
  }
}

struct RadiusCase {
  int width, height;
  float aspect;
  unsigned downsample;
  int quality;
  float full;  // the full-resolution radius
};

// "Blur Amount" 20 relative to a 648 x 486 frame, by quality; half resolution halves the
// render radii, not the full-resolution one.
TEST(SpotBlurRenderer, RadiusFollowsFrameAreaAndQuality) {
  const RadiusCase cases[] = {
      {720, 486, 0.9f, 1, 2, 8.69576f}, {720, 486, 0.9f, 1, 0, 13.0f},   {720, 486, 0.9f, 1, 1, 20.0f},
      {3840, 2160, 1.0f, 1, 2, 44.627f}, {3840, 2160, 1.0f, 1, 0, 66.716f}, {3840, 2160, 1.0f, 1, 1, 102.64f},
      {360, 243, 0.9f, 2, 2, 8.69576f}, {1920, 1080, 1.0f, 2, 0, 66.716f},
  };
  for (const RadiusCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " quality " << c.quality);
    multipasstest::TapHost host;
    host.pixelAspect = c.aspect;
    host.xDen = host.yDen = c.downsample;
    const PixWorld dest(c.width, c.height);
    ValueKeyFrame frame;
    Knobs k;
    k.quality = c.quality, k.amount = 20.0f;
    Fill(frame, k, c.width, c.height);
    SpotBlurFilterNS::SpotBlurParams params(&host, dest);
    SpotBlurFilterNS::SpotBlurRenderer renderer(&host, frame, dest, dest, params);
    EXPECT_NEAR(params.mRadius, c.full, 2e-3 * c.full);
    EXPECT_NEAR(params.mRadius * params.mScaleY, c.full / float(c.downsample), 2e-3 * c.full);
  }
}

// "Blur Amount" 0: "Blur" copies exactly; "Matte Blur" keeps the colours and makes alpha A w.
TEST(SpotBlurRenderer, ZeroAmountCopiesOrMattesOnly) {
  const PixWorld source = SoftSource();
  const Image model = FromWorld(source);
  for (int quality : {0, 1, 2}) {
    Knobs k;
    k.quality = quality, k.amount = 0.0f;
    PixWorld out(kW, kH);
    ASSERT_TRUE(RenderSpotBlur(nullptr, k, source, out));
    EXPECT_TRUE(SameBits(out, source));
    k.composite = 2;
    ASSERT_TRUE(RenderSpotBlur(nullptr, k, source, out));
    const Circle circle = CircleOf(k);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Pix& got = out.Line(y).pixels[x];
        const Pix& was = source.Line(y).pixels[x];
        ASSERT_EQ(got.red, was.red);
        ASSERT_EQ(got.blue, was.blue);
        const double want = model.at(x, y)[0] * circle.Weight(x, y);
        ASSERT_NEAR(double(got.alpha) / kWhite, want, Tolerance()) << x << "," << y;
      }
  }
}

// Mode 1 writes opaque grey w; mode 2 moves the source half-way to red by w, leaving pixels
// outside the band alone; the composite options play no part; other items render as Off.
TEST(SpotBlurRenderer, PreviewsShowTheWeight) {
  const PixWorld source = SoftSource();
  const Image model = FromWorld(source);
  for (int composite : {0, 3, 5}) {
    Knobs k;
    k.composite = composite;
    const Circle circle = CircleOf(k);
    PixWorld grey(kW, kH), mask(kW, kH);
    k.preview = 1;
    ASSERT_TRUE(RenderSpotBlur(nullptr, k, source, grey));
    k.preview = 2;
    ASSERT_TRUE(RenderSpotBlur(nullptr, k, source, mask));
    Image wantGrey(kW, kH), wantMask(kW, kH);
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const double w = circle.Weight(double(x), double(y));
        wantGrey.at(x, y) = {1.0, w, w, w};
        const Px& s = model.at(x, y);
        const Px red{1, 1, 0, 0};
        for (int c = 0; c < 4; ++c) wantMask.at(x, y)[c] = s[c] + (red[c] - s[c]) * 0.5 * w;
        if (w == 0.0) ASSERT_EQ(std::memcmp(&mask.Line(int(y)).pixels[x], &source.Line(int(y)).pixels[x], sizeof(Pix)), 0);
      }
    ExpectImage(grey, wantGrey, Tolerance());
    // The integer builds mix by w / 2 in whole 1024ths: up to 1.25 / 1024 of the way, plus a level.
    ExpectImage(mask, wantMask, kInteger ? 1.25 / 1024 + 1.5 / kWhite : kFloatTolerance);
  }
  Knobs off;
  PixWorld plain(kW, kH), other(kW, kH);
  ASSERT_TRUE(RenderSpotBlur(nullptr, off, source, plain));
  for (int item : {3, 7, 255, -1}) {
    off.preview = item;
    other.Fill(other.Box(), Pix::Green);
    ASSERT_TRUE(RenderSpotBlur(nullptr, off, source, other));
    EXPECT_TRUE(SameBits(plain, other)) << item;
  }
}

// The tables and the bands split over the workers without changing a bit, in every plan.
TEST(SpotBlurRenderer, WorkerCountChangesNothing) {
  const PixWorld source = SoftSource(203, 117);
  for (int quality : {0, 1, 2})
    for (int composite : {0, 3, 4}) {
      SCOPED_TRACE(testing::Message() << "quality " << quality << " composite " << composite);
      Knobs k;
      k.quality = quality, k.composite = composite, k.amount = 40.0f;
      k.cx = 100, k.cy = 60, k.rimX = 150, k.rimY = 60, k.border = 30;
      multipasstest::TapHost host;
      PixWorld one(203, 117), many(203, 117);
      MPSetProcessorsForTesting(1);
      ASSERT_TRUE(RenderSpotBlur(&host, k, source, one));
      MPSetProcessorsForTesting(16);
      ASSERT_TRUE(RenderSpotBlur(&host, k, source, many));
      MPSetProcessorsForTesting(0);
      EXPECT_TRUE(SameBits(one, many));
    }
}

// A host that asks to stop ends the render with false.
TEST(SpotBlurRenderer, StopEndsTheRender) {
  const PixWorld source = SoftSource();
  multipasstest::TapHost host;
  host.stopFrom = 0;
  for (int quality : {0, 1, 2}) {
    Knobs k;
    k.quality = quality;
    PixWorld out(kW, kH);
    EXPECT_FALSE(RenderSpotBlur(&host, k, source, out)) << quality;
  }
}

using worldchecks::AllFinite;

// Damaged numbers and items give defined, finite results; a damaged amount is held to 0 .. 200
// with NaN as the default 20.
TEST(SpotBlurRenderer, DamagedValuesGiveDefinedResults) {
  const PixWorld source = SoftSource();
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
  for (float v : bad) {
    SCOPED_TRACE(v);
    for (int field = 0; field < 5; ++field)
      for (int composite : {0, 3, 4, 6}) {
        Knobs k;
        k.quality = field % 3, k.composite = composite % 6;
        k.preview = composite == 6 ? 1 + field % 2 : 0;
        if (field == 0) k.amount = v;
        if (field == 1) k.border = v;
        if (field == 2) k.cx = v;
        if (field == 3) k.rimY = v;
        if (field == 4) k.angle = v;
        PixWorld out(kW, kH);
        float r = 0;
        ASSERT_TRUE(RenderSpotBlur(nullptr, k, source, out, &r));
        EXPECT_TRUE(AllFinite(out)) << "field " << field;
        EXPECT_TRUE(std::isfinite(r));
        if (field == 0) {
          Knobs held = k;
          held.amount = std::isnan(v) ? 20.0f : (v > 0 ? 200.0f : 0.0f);
          PixWorld want(kW, kH);
          ASSERT_TRUE(RenderSpotBlur(nullptr, held, source, want));
          EXPECT_TRUE(SameBits(out, want));
        }
      }
  }
}

// A NaN border width weighs every pixel 0 before the inversion: "Blur" keeps the source,
// "Inverse Blur" blurs everything by the full radius, the matte is 0 and the previews show 0.
TEST(SpotBlurRenderer, NonFiniteWeightCountsAsZero) {
  const PixWorld source = SoftSource();
  const Image model = FromWorld(source);
  for (int composite : {0, 1, 2, 3}) {
    SCOPED_TRACE(composite);
    Knobs k;
    k.quality = 0, k.composite = composite, k.border = std::numeric_limits<float>::quiet_NaN();
    PixWorld out(kW, kH);
    float r = 0;
    ASSERT_TRUE(RenderSpotBlur(nullptr, k, source, out, &r));
    Settings s{Circle{0, 0, -1e9, 8, 1}, double(r), composite % 2 == 1, false, composite >= 2 ? 1 : 0};
    ExpectImage(out, Pass(model, s, 1.0, false, true), Tolerance(), &model);
  }
  for (int preview : {1, 2}) {
    Knobs k;
    k.preview = preview, k.border = std::numeric_limits<float>::quiet_NaN();
    PixWorld out(kW, kH);
    ASSERT_TRUE(RenderSpotBlur(nullptr, k, source, out));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Pix& p = out.Line(y).pixels[x];
        if (preview == 1) ASSERT_EQ(p.red, BuildTraits::Channel(0)) << x << "," << y;
        if (preview == 2) ASSERT_EQ(std::memcmp(&p, &source.Line(y).pixels[x], sizeof(Pix)), 0) << x << "," << y;
      }
  }
}

TEST(SpotBlurRenderer, DamagedItemsAndTinyImagesGiveDefinedResults) {
  const PixWorld source = SoftSource();
  for (int item = 0; item < 256; item += 3) {
    SCOPED_TRACE(item);
    for (int field = 0; field < 5; ++field) {
      Knobs k;
      k.amount = 30.0f;
      if (field == 0) k.shape = item;
      if (field == 1) k.composite = item;
      if (field == 2) k.quality = item;
      if (field == 3) k.preview = item;
      if (field == 4) k.borderPosition = item;
      PixWorld out(kW, kH);
      ASSERT_TRUE(RenderSpotBlur(nullptr, k, source, out));
      EXPECT_TRUE(AllFinite(out)) << "field " << field;
    }
  }
  for (int quality : {0, 1, 2})
    for (int composite : {0, 2, 5})
      for (int preview : {0, 1, 2}) {
        Knobs k;
        k.quality = quality, k.composite = composite, k.preview = preview;
        const PixWorld one = SoftSource(1, 1);
        PixWorld out(1, 1);
        ASSERT_TRUE(RenderSpotBlur(nullptr, k, one, out));
        EXPECT_TRUE(AllFinite(out));
        const PixWorld none;
        PixWorld empty;
        ASSERT_TRUE(RenderSpotBlur(nullptr, k, none, empty));
      }
}

}  // namespace spotblurtest
