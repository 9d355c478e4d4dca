// The bulge renderer: its profile table against the turned Gaussian worked out in double
// precision and pinned values, the table fill bounded beyond the valid depths, and its
// pixels against the mapping in double.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DistortReference.h"
#include "BulgeReference.h"
#include "filters/distort/bulge/KRVBulgeRenderer.h"

namespace {

using namespace distorttest;

PixWorld RenderBulge(TapHost& host, const PixWorld& source, const BulgeSettings& s, ChannelProcessMap* map = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  return RenderWith<KRVBulgeRenderer>(host, key, source, map);
}

Mapping BulgeMapping(const BulgeSettings& s, long w, long h, const std::function<double(long, long)>& weight = nullptr) {
  const BulgeGeometry g = BulgeGeometryOf(s, w, h);
  return [=](long x, long y) { return BulgeMap(s, g, w, h, x, y, weight); };
}

// "Height" 50 % of a 48-pixel layer: H = 6.
TEST(BulgeRenderer, ProfileTable) {
  struct Pin {
    double depth;
    size_t entry;
    double value, tolerance;
  };
  const Pin pins[] = {{0, 1, 0.84853, 1e-5}, {0, 2, 0.94281, 1e-5}, {-100, 1, 60.855, 1e-3}, {0, 500, 1.0, 0.0},
                      {50, 0, 0.0, 0.0}};
  for (const Pin& pin : pins) {
    TapHost host;
    KeyFrame key(&host);
    Apply(key, BulgeSettings{.depth = pin.depth});
    const PixWorld source = SmoothOpaque(64, 48);
    PixWorld dest(64, 48);
    const KRVBulgeRenderer renderer(&host, key, source, dest, nullptr);
    EXPECT_FLOAT_EQ(renderer.mBulgeHeight, 6.0f);
    EXPECT_NEAR(renderer.mBulgeProfile[pin.entry], pin.value, pin.tolerance) << pin.depth << " " << pin.entry;
    EXPECT_NEAR(BulgeProfileOf(6.0, pin.depth == 0 ? 1e-7 : pin.depth / 100.0)[pin.entry], pin.value, pin.tolerance);
  }
  // The whole table against the double-precision profile, within the valid depths.
  for (double depth : {-100.0, -37.0, 0.0, 50.0, 100.0}) {
    TapHost host;
    KeyFrame key(&host);
    Apply(key, BulgeSettings{.depth = depth, .height = 80});
    const PixWorld source = SmoothOpaque(64, 48);
    PixWorld dest(64, 48);
    const KRVBulgeRenderer renderer(&host, key, source, dest, nullptr);
    std::array<bool, 502> ties;
    const BulgeProfile want = BulgeProfileOf(renderer.mBulgeHeight, depth == 0 ? 1e-7 : depth / 100.0, &ties);
    for (size_t i = 0; i < want.size(); ++i) {
      const double step = ties[i] ? 1.0 / (3.0 * double(i)) : 0.0;
      EXPECT_NEAR(renderer.mBulgeProfile[i], want[i], (2e-5 + step) * std::max(1.0, want[i])) << depth << " entry " << i;
    }
  }
}

// Beyond the valid depths the samples pass more target radii than the table has entries;
// the fill stops at the last entry and the members after the table keep their values.
TEST(BulgeRenderer, DepthsBeyondTheRangeStayInTheTable) {
  for (double depth : {500.0, 1000.0, -500.0, 1e30}) {
    TapHost host;
    KeyFrame key(&host);
    Apply(key, BulgeSettings{.depth = depth, .height = 50, .centerX = 0.25, .centerY = 0.75});
    const PixWorld source = SmoothOpaque(64, 48);
    PixWorld dest(64, 48);
    KRVBulgeRenderer renderer(&host, key, source, dest, nullptr);
    EXPECT_FLOAT_EQ(renderer.mBulgeDepth, float(depth / 100.0)) << depth;
    EXPECT_FLOAT_EQ(renderer.mBulgeHeight, 6.0f) << depth;
    EXPECT_FLOAT_EQ(renderer.mBulgeWidthRatio, 1.0f) << depth;
    EXPECT_FLOAT_EQ(renderer.mBulgeCenterX, -16.0f) << depth;
    EXPECT_FLOAT_EQ(renderer.mBulgeCenterY, 12.0f) << depth;
    EXPECT_FLOAT_EQ(renderer.mProfileStep, 0.048f) << depth;
    renderer.Render();
  }
}

struct BulgeCase {
  const char* name;
  long w, h;
  BulgeSettings s;
};

const BulgeCase kCases[] = {
    {"depth 0", 64, 48, {}},
    {"depth 50", 64, 48, {.depth = 50}},
    {"depth 100", 64, 48, {.depth = 100}},
    {"depth -50", 64, 48, {.depth = -50}},
    {"depth -100", 64, 48, {.depth = -100}},
    {"ellipse", 64, 48, {.depth = 70, .height = 30, .width = 45, .widthFollowsHeight = false}},
    {"width 0", 64, 48, {.depth = 70, .width = 0, .widthFollowsHeight = false}},
    {"height 0", 64, 48, {.depth = 70, .height = 0}},
    {"off centre", 64, 48, {.depth = -60, .height = 40, .centerX = 0.3, .centerY = 0.6}},
    {"large", 64, 48, {.depth = 40, .height = 300}},
};

TEST(BulgeRenderer, MatchesItsMappingAtBothQualities) {
  for (const BulgeCase& c : kCases) {
    TapHost host;
    host.quality = 0;
    const PixWorld checkered = Checkered(c.w, c.h);
    ExpectMatchesMapping(RenderBulge(host, checkered, c.s), multipasstest::Read(checkered),
                         BulgeMapping(c.s, c.w, c.h), false, 0.0, std::string(c.name) + ", nearest");
    host.quality = 2;
    const PixWorld smooth = SmoothOpaque(c.w, c.h);
    ExpectMatchesMapping(RenderBulge(host, smooth, c.s), multipasstest::Read(smooth), BulgeMapping(c.s, c.w, c.h),
                         true, kAreaTolerance, std::string(c.name) + ", best");
  }
}

// Half resolution and pixel aspect 2 cover the same part of the picture as the full-resolution
// square layer (64 x 48 there): resampled exactly within 4H, copied beyond.
TEST(BulgeRenderer, EllipseInLayerSpace) {
  for (const Layout& l : LayoutsOf(64, 48)) {
    TapHost host;
    l.SetUp(host);
    const BulgeSettings s{.depth = 50, .height = 50, .width = 30, .widthFollowsHeight = false};
    const PixWorld out = RenderBulge(host, ClearWithColour(l.w, l.h), s);
    const double sx = l.scaleX, sy = l.scaleY;
    for (long y = 0; y < l.h; ++y)
      for (long x = 0; x < l.w; ++x) {
        // Semi-axes 4H = 24 and 4W = 0.3 x 64 = 19.2 layer units.
        const double ex = (double(x) - l.w / 2.0) / sx / 19.2, ey = (double(y) - l.h / 2.0) / sy / 24.0;
        const double rho = std::hypot(ex, ey);
        if (std::fabs(rho - 1.0) < 1e-4) continue;
        EXPECT_EQ(Resampled(out, x, y), rho < 1.0) << l.name << " (" << x << ", " << y << ")";
      }
  }
  // The pixel straight above the centre at exactly 4H is resampled, its right neighbour copied.
  TapHost host;
  const PixWorld out = RenderBulge(host, ClearWithColour(64, 48), {.depth = 50});
  EXPECT_TRUE(Resampled(out, 32, 0));
  EXPECT_FALSE(Resampled(out, 33, 0));
}

// No "Undistort": the key frame answers 0 and rows always render; a chooser weight of 0 keeps
// the pixel's own position.
TEST(BulgeRenderer, UndistortAndChooserWeight) {
  TapHost host;
  host.quality = 0;
  const BulgeSettings s{.depth = 80};
  const PixWorld source = Checkered(64, 48);
  EXPECT_FALSE(SameImages(RenderBulge(host, source, s), source));
  for (double weight : {0.0, 0.5, 1.0}) {
    auto map = MakeWeightMap(64, 48, [weight](long, long) { return weight; });
    ExpectMatchesMapping(RenderBulge(host, source, s, map.get()), multipasstest::Read(source),
                         BulgeMapping(s, 64, 48, [weight](long, long) { return weight; }), false, 0.0,
                         "weight " + std::to_string(weight));
  }
}

}  // namespace
