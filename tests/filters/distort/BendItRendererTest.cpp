// The Bend It renderer on bare key frames: the straight strip of "Bend" 0, the half circles
// of ±100, every prestart and distort mode against the mapping worked out in double at both
// qualities, the fades, the strip's size at half resolution, pixel aspect 2 and with fields,
// the nearest pixel's truncation, one against sixteen workers, and damaged key frames on tiny
// images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "BendItReference.h"
#include "DistortReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/bendit/ArcAngle.h"
#include "filters/distort/bendit/BendItRenderer.h"

namespace {

using namespace distorttest;
using BendItFilterNS::BendItParams;
using BendItFilterNS::BendItRenderer;

constexpr long kW = 64, kH = 48;

class FieldHost : public TapHost {
 public:
  float fieldAspect = 1.0f;
  float GetFieldRenderingAspectY() override { return fieldAspect; }
};

PixWorld RenderBendIt(FieldHost& host, const PixWorld& source, const BendItSettings& s, BendItParams* used = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  BendItParams params;
  params.SetScales(&host);
  BendItRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  if (used != nullptr) *used = params;
  return dest;
}

BendItView ViewOf(const FieldHost& host, long w, long h) {
  return {w, h, 1.0 / double(host.xDen) / double(host.pixelAspect), double(host.fieldAspect) / double(host.yDen)};
}

Px At(const PixWorld& world, long x, long y) {
  const Pix& p = world.Line(int(y)).pixels[x];
  return {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
}

bool NearWhole(double v, double margin) { return std::fabs(v - std::round(v)) < margin; }

// Every pixel against the mapping: at normal quality exactly (points within the float
// margin of a pixel edge skipped), at best quality the box average within the area tolerance
// plus what the margin may move it.
void ExpectMatchesBendIt(const PixWorld& got, const PixWorld& sourceWorld, const BendItSettings& s,
                         const BendItView& view, bool highQuality, const std::string& what) {
  const Image have = multipasstest::Read(got), source = multipasstest::Read(sourceWorld);
  int misses = 0, compared = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const BendItMapped b = BendItMap(s, view, highQuality, x, y);
      const Mapped& m = b.m;
      if (m.undecided) continue;
      Px want{};
      double allowed = 0.0;
      if (m.kind == Mapped::kCopy) {
        want = source.at(x, y);
      } else if (m.kind == Mapped::kSample && !highQuality) {
        if (NearWhole(m.x + 0.5, b.marginX) || NearWhole(m.y + 0.5, b.marginY)) continue;
        const long ix = BendItNearestIndex(m.x, source.w), iy = BendItNearestIndex(m.y, source.h);
        if (ix >= 0 && iy >= 0) want = source.at(ix, iy);
      } else if (m.kind == Mapped::kSample) {
        // The resampler widens a box narrower than a pixel only once it meets the source.
        const double hw = std::min(m.hw, 8.0), hh = std::min(m.hh, 8.0);
        const double edges[4] = {m.x + 0.5 - hw, m.x + 0.5 + hw, m.y + 0.5 - hh, m.y + 0.5 + hh};
        const double bounds[4] = {double(source.w), 0.0, double(source.h), 0.0};
        const double margins[4] = {b.marginX, b.marginX, b.marginY, b.marginY};
        bool misses = false, onEdge = false;
        for (int i = 0; i < 4; ++i) {
          onEdge = onEdge || std::fabs(edges[i] - bounds[i]) < margins[i] + 2.0 / 256.0;
          misses = misses || (i % 2 == 0 ? edges[i] >= bounds[i] : edges[i] < bounds[i]);
        }
        if (onEdge) continue;
        if (!misses) {
          want = AreaAverage(source, m.x + 0.5, m.y + 0.5, m.hw, m.hh);
          want[0] = kInteger ? std::floor(want[0] * m.alphaFactor + 1e-9) : want[0] * m.alphaFactor;
        }
        allowed = kAreaTolerance + kWhite / 256.0 + kWhite * 2.0 * (b.marginX + b.marginY);
      }
      ++compared;
      const Px& p = have.at(x, y);
      for (int c = 0; c < 4; ++c) {
        const bool weighted = c > 0 && allowed > 0.0;
        const double e = weighted ? std::fabs(p[size_t(c)] * p[0] - want[size_t(c)] * want[0]) / kWhite
                                  : std::fabs(p[size_t(c)] - want[size_t(c)]);
        if (e > allowed && misses++ < 6)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is " << p[size_t(c)]
                        << ", wants " << want[size_t(c)] << " (point " << m.x << ", " << m.y << ")";
      }
    }
  EXPECT_EQ(misses, 0) << what;
  EXPECT_GT(compared, have.w * have.h / 2) << what << ": too few pixels decided";
}

void RenderAndCompare(FieldHost& host, long w, long h, const BendItSettings& s, const std::string& what) {
  for (int quality : {0, 2}) {
    host.quality = quality;
    const PixWorld source = quality == 2 ? SmoothOpaque(w, h) : Checkered(w, h);
    ExpectMatchesBendIt(RenderBendIt(host, source, s), source, s, ViewOf(host, w, h), quality == 2,
                        what + (quality == 2 ? ", best" : ", normal"));
  }
}

bool Clear(const PixWorld& world, long x, long y) { return At(world, x, y) == Px{}; }

// The row loop's angle against atan2 in double: within a few float roundings, relative to
// the angle where it is small.
TEST(BendItRenderer, ArcAngleIsAtan2) {
  double worst = 0.0;
  for (int i = 0; i <= 2000; ++i)
    for (double scale : {1e-6, 1.0, 3000.0, 1e5}) {
      const double a = std::numbers::pi * double(i) / 2000.0;
      const float x = float(std::cos(a) * scale), y = float(std::fabs(std::sin(a)) * scale);
      const double want = std::atan2(double(y), double(x));
      const double e = std::fabs(double(BendItFilterNS::ArcAngle(y, x)) - want) / std::max(want, 1.0);
      worst = std::max(worst, e);
      ASSERT_LT(e, 4e-7) << x << ", " << y;
    }
  EXPECT_EQ(BendItFilterNS::ArcAngle(0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(BendItFilterNS::ArcAngle(0.0f, -2.0f), float(std::numbers::pi));
  EXPECT_FLOAT_EQ(BendItFilterNS::ArcAngle(5.0f, 0.0f), float(std::numbers::pi / 2.0));
  RecordProperty("worst", std::to_string(worst));
}

TEST(BendItRenderer, BendZeroKeepsAStraightStrip) {
  FieldHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  const BendItSettings s{.bend = 0.0, .prestart = kPrestartStatic};
  BendItParams p;
  const PixWorld out = RenderBendIt(host, source, s, &p);
  EXPECT_FLOAT_EQ(p.mBend, 0.0001f);
  EXPECT_FLOAT_EQ(p.mLength, 32.0f);
  EXPECT_NEAR(p.mHalfWidth, 10.1859f, 1e-4);  // L / pi
  EXPECT_NEAR(p.mRadius, 32.0 / (0.0001 * std::numbers::pi), 1.0);
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      if (y >= 14 && y <= 34) ASSERT_EQ(At(out, x, y), At(source, x, y)) << x << ", " << y;
      else ASSERT_TRUE(Clear(out, x, y)) << x << ", " << y;
    }
  // Anything within ±0.01 % is the same bend.
  EXPECT_TRUE(SameImages(out, RenderBendIt(host, source, {.bend = -0.009, .prestart = kPrestartStatic})));
}

TEST(BendItRenderer, FullBendsCurlHalfCirclesOnOppositeSides) {
  FieldHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  for (double bend : {100.0, -100.0}) {
    BendItParams p;
    const PixWorld out = RenderBendIt(host, source, {.bend = bend, .prestart = kPrestartNone}, &p);
    EXPECT_NEAR(p.mRadius, (bend > 0 ? 32.0 : -32.0) / std::numbers::pi, 1e-5);
    EXPECT_FLOAT_EQ(p.mAbsRadius, p.mHalfWidth);
    // The centre lies H below the start for +100 (the strip curls down), above it for -100;
    // the strip reaches from the centre out to 2 H.
    long above = 0, below = 0;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x)
        if (!Clear(out, x, y)) {
          above += y < 13 ? 1 : 0;
          below += y > 35 ? 1 : 0;
        }
    if (bend > 0) {
      EXPECT_EQ(above, 0) << bend;
      EXPECT_GT(below, 100) << bend;
    } else {
      EXPECT_EQ(below, 0) << bend;
      EXPECT_GT(above, 100) << bend;
    }
    // The inner edge reaches the centre: the pixel next to it is drawn.
    EXPECT_FALSE(Clear(out, 33, bend > 0 ? 34 : 14)) << bend;
  }
}

TEST(BendItRenderer, MatchesItsMappingInEveryMode) {
  const BendItSettings axes[] = {{}, {.startX = 0.3, .startY = 0.6, .endX = 0.8, .endY = 0.2},
                                 {.startX = 0.7, .startY = 0.2, .endX = 0.4, .endY = 0.9}};
  for (const BendItSettings& axis : axes)
    for (double bend : {0.0, 5.0, -10.0, 10.0, 37.0, -50.0, 100.0, -100.0})
      for (int prestart = 0; prestart < 4; ++prestart)
        for (int distort : {0, 1}) {
          BendItSettings s = axis;
          s.bend = bend;
          s.prestart = prestart;
          s.distort = distort;
          FieldHost host;
          RenderAndCompare(host, kW, kH, s,
                           "axis (" + std::to_string(axis.startX) + ", " + std::to_string(axis.startY) + "), bend " +
                               std::to_string(bend) + ", prestart " + std::to_string(prestart) + ", distort " +
                               std::to_string(distort));
        }
}

TEST(BendItRenderer, PrestartModesBehindTheStart) {
  FieldHost host;
  const PixWorld checkered = Checkered(kW, kH);
  host.quality = 0;
  // Static: the unwarped source within the strip's width, whatever the bend.
  const PixWorld still = RenderBendIt(host, checkered, {.bend = 60.0, .prestart = kPrestartStatic});
  for (long y = 14; y <= 34; ++y)
    for (long x = 0; x <= 32; ++x) ASSERT_EQ(At(still, x, y), At(checkered, x, y)) << x << ", " << y;
  // Mirror: the part behind the start mirrors the part in front about the start radius.
  const PixWorld mirror = RenderBendIt(host, checkered, {.bend = 60.0, .prestart = kPrestartMirror});
  long drawn = 0;
  for (long y = 0; y < kH; ++y)
    for (long k = 1; k < 32; ++k) {
      ASSERT_EQ(At(mirror, 32 - k, y), At(mirror, 32 + k, y)) << k << ", " << y;
      drawn += Clear(mirror, 32 - k, y) ? 0 : 1;
    }
  EXPECT_GT(drawn, 200);
  // None: nothing behind the start at normal quality, a 1.5-unit seam at best.
  const PixWorld none = RenderBendIt(host, checkered, {.bend = 60.0, .prestart = kPrestartNone});
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x <= 32; ++x) ASSERT_TRUE(Clear(none, x, y)) << x << ", " << y;
  host.quality = 2;
  const PixWorld smooth = SmoothOpaque(kW, kH);
  const PixWorld seam = RenderBendIt(host, smooth, {.bend = 60.0, .prestart = kPrestartNone});
  // One unit behind the start: alpha (1.5 - 1) x 2/3.
  EXPECT_NEAR(At(seam, 31, 24)[0], kInteger ? std::floor(kWhite / 3.0) : 1.0 / 3.0, kInteger ? 1.0 : 1e-6);
  EXPECT_EQ(At(seam, 31, 24)[1], At(smooth, 31, 24)[1]);
  EXPECT_TRUE(Clear(seam, 30, 24));
  // Extended goes on round the circle where Legal stops.
  host.quality = 0;
  long legal = 0, extended = 0;
  // A strip half the layer long, so that its continuation still samples the source.
  const PixWorld l = RenderBendIt(host, checkered, {.endX = 0.75, .bend = 50.0, .prestart = kPrestartNone});
  const PixWorld e = RenderBendIt(host, checkered, {.endX = 0.75, .bend = 50.0, .prestart = kPrestartNone, .distort = 1});
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      legal += Clear(l, x, y) ? 0 : 1;
      extended += Clear(e, x, y) ? 0 : 1;
      if (!Clear(l, x, y)) {
        ASSERT_EQ(At(l, x, y), At(e, x, y)) << x << ", " << y;
      }
    }
  EXPECT_GT(extended, legal + 100);
}

TEST(BendItRenderer, BestQualityFadesTheEdgesAndTheEnd) {
  FieldHost host;
  host.quality = 2;
  const PixWorld source = SmoothOpaque(kW, kH);
  const PixWorld out = RenderBendIt(host, source, {.bend = 0.0, .prestart = kPrestartBend});
  const double tol = kInteger ? 1.0 : 2e-3;
  // Rows 14 and 34 lie 10 units off the axis, 0.186 inside the edge: alpha (0.186) x 2/3.
  const double edge = (32.0 / std::numbers::pi - 10.0) * 2.0 / 3.0;
  EXPECT_NEAR(At(out, 40, 34)[0], kWhite * edge, tol);
  EXPECT_NEAR(At(out, 40, 14)[0], kWhite * edge, tol);
  EXPECT_NEAR(At(out, 40, 24)[0], kWhite, tol);
  // Column 63 is one unit before the far end, column 62 two.
  EXPECT_NEAR(At(out, 63, 24)[0], kWhite * 2.0 / 3.0, tol);
  EXPECT_NEAR(At(out, 62, 24)[0], kWhite, tol);
  // Extended has no end fade.
  EXPECT_NEAR(At(RenderBendIt(host, source, {.bend = 0.0, .distort = 1}), 63, 24)[0], kWhite, tol);
}

TEST(BendItRenderer, TheStripKeepsItsLayerSize) {
  struct Layout {
    const char* name;
    long w, h;
    unsigned down;
    float aspect, field;
  };
  const Layout layouts[] = {{"half resolution", kW / 2, kH / 2, 2, 1.0f, 1.0f},
                            {"pixel aspect 2", kW / 2, kH, 1, 2.0f, 1.0f},
                            {"fields", kW, kH / 2, 1, 1.0f, 0.5f}};
  for (const Layout& layout : layouts) {
    FieldHost host;
    host.xDen = host.yDen = layout.down;
    host.pixelAspect = layout.aspect;
    host.fieldAspect = layout.field;
    host.quality = 0;
    const PixWorld source = Checkered(layout.w, layout.h);
    BendItParams p;
    const PixWorld out = RenderBendIt(host, source, {.bend = 0.0, .prestart = kPrestartStatic}, &p);
    EXPECT_NEAR(p.mHalfWidth, 10.1859f, 1e-4) << layout.name;
    EXPECT_FLOAT_EQ(p.mLength, 32.0f) << layout.name;
    // The full-resolution rows 14 to 34 cover the output rows whose layer row lies within H.
    const double toLayerY = 1.0 / (double(layout.field) / double(layout.down));
    for (long y = 0; y < layout.h; ++y) {
      const bool inside = std::fabs(double(y) * toLayerY - 24.0) < 10.1859;
      EXPECT_EQ(!Clear(out, 0, y), inside) << layout.name << " row " << y;
    }
    for (double bend : {45.0, -100.0})
      for (int prestart : {kPrestartNone, kPrestartBend})
        RenderAndCompare(host, layout.w, layout.h, {.bend = bend, .prestart = prestart},
                         std::string(layout.name) + ", bend " + std::to_string(bend));
  }
}

// Positions strictly between -1.5 and 0.5 take column 0; -1.5 and beyond take nothing. The
// strip runs left from 0.3 pixels, so the mirrored part behind the start samples columns
// 0.6 - x.
TEST(BendItRenderer, NearestPixelTruncatesTowardZero) {
  FieldHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  const double start = 0.3 / double(kW);
  const PixWorld out =
      RenderBendIt(host, source, {.startX = start, .endX = start - 0.5, .bend = 0.0, .prestart = kPrestartMirror});
  for (long y = 16; y <= 32; ++y) {
    for (long x = 0; x <= 2; ++x) EXPECT_EQ(At(out, x, y), At(source, 0, y)) << x << ", " << y;
    for (long x = 3; x < kW; ++x) ASSERT_TRUE(Clear(out, x, y)) << x << ", " << y;
  }
}

TEST(BendItRenderer, OneAndSixteenWorkersGiveTheSamePixels) {
  constexpr long w = 203, h = 157;
  const BendItSettings cases[] = {{.bend = 50.0},
                                  {.startX = 0.2, .startY = 0.7, .endX = 0.9, .endY = 0.3, .bend = -70.0},
                                  {.bend = 5.0, .prestart = kPrestartNone, .distort = 1}};
  for (const BendItSettings& s : cases)
    for (int quality : {0, 2}) {
      auto render = [&](unsigned workers) {
        MPSetProcessorsForTesting(workers);
        FieldHost host;
        host.quality = quality;
        PixWorld out = RenderBendIt(host, SmoothOpaque(w, h), s);
        MPSetProcessorsForTesting(0);
        return out;
      };
      const PixWorld one = render(1), sixteen = render(16);
      EXPECT_TRUE(SameImages(one, sixteen)) << s.bend << " at quality " << quality;
      EXPECT_FALSE(SameImages(one, PixWorld(int(w), int(h)))) << s.bend << " drew nothing";
    }
}

TEST(BendItRenderer, StartOnTheEndDrawsNothing) {
  FieldHost host;
  for (int quality : {0, 2}) {
    host.quality = quality;
    const PixWorld out = RenderBendIt(host, SmoothOpaque(kW, kH), {.endX = 0.5, .bend = 40.0});
    EXPECT_TRUE(SameImages(out, PixWorld(int(kW), int(kH)))) << quality;
  }
}

// Damaged key frames: points at the corners and far outside, full and absurd bends, popup
// items 0 to 255 and values that are not numbers give defined pixels on images of any size,
// without reading or writing outside them (the sanitizer build checks the conversions).
TEST(BendItRenderer, DamagedKeyFramesGiveDefinedPixels) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  std::vector<BendItSettings> cases = {
      {.startX = 0, .startY = 0, .endX = 1, .endY = 1, .bend = 100},
      {.startX = 1, .startY = 1, .endX = 0, .endY = 0, .bend = -100},
      {.startX = 0, .startY = 1, .endX = 1, .endY = 0, .bend = 100, .prestart = kPrestartStatic},
      {.startX = -1e30, .startY = 0.5, .endX = 1e30, .endY = 0.5, .bend = 50},
      {.startX = 0.5, .startY = 0.5, .endX = 1e6, .endY = -1e6, .bend = -100, .prestart = kPrestartMirror},
      {.startX = 1e-30, .startY = 0.5, .endX = -1e12, .endY = 3e12, .bend = 100, .distort = 1},
      {.startX = -40, .startY = 70, .endX = -41, .endY = 70, .bend = 100, .prestart = kPrestartNone},
      // The start 1.2e9 rows down: the layer, behind it, mirrors to row 2.4e9, beyond any
      // whole number the nearest row could be converted to.
      {.startX = 0.5, .startY = 5.3e7, .endX = 0.5, .endY = 1.4e8, .bend = 0, .prestart = kPrestartMirror},
      {.bend = 1e30},
      {.bend = -1e30, .distort = 1},
      {.startX = kNaN},
      {.endY = kNaN, .prestart = kPrestartStatic},
      {.bend = kNaN},
      {.startX = kNaN, .startY = kNaN, .endX = kNaN, .endY = kNaN, .bend = kNaN, .prestart = kPrestartNone}};
  for (int item = 0; item < 256; item += 5) cases.push_back({.bend = 80, .prestart = item, .distort = 255 - item});
  cases.push_back({.bend = -80, .prestart = -1, .distort = -7});
  for (const BendItSettings& s : cases)
    for (int quality : {0, 2})
      for (const auto& [w, h] : {std::pair{37L, 23L}, {1L, 1L}, {0L, 0L}}) {
        FieldHost host;
        host.quality = quality;
        const PixWorld out = RenderBendIt(host, Checkered(w, h), s);
        for (long y = 0; y < h; ++y)
          for (long x = 0; x < w; ++x)
            for (double v : At(out, x, y))
              ASSERT_TRUE(std::isfinite(v) && v >= 0.0 && v <= kWhite)
                  << s.startX << " " << s.bend << " " << s.prestart << " at quality " << quality << ", " << w << " x " << h;
      }
}

}  // namespace
