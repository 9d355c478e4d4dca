// The cylinder renderer against the double-precision trace of CylinderReference.h, sampled
// through the area resampler at the reference's positions and boxes; its set-up, the radius
// that is too small to draw, rays along the axis, where the front and the seam lie, the
// silhouette's fade and the footprint limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "CylinderReference.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/threed/cylinder/CylinderFootprint.h"
#include "filters/threed/cylinder/CylinderTurns.h"
#include "filters/threed/cylinder/KRVCylinderRenderer.h"
#include "params/KeyFrame.h"
#include "resample/ResamplingServices.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace cylindertest;
using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;
using multipasstest::TapHost;

const bool kResamplingInstalled = (InstallResamplingServices(), true);

PixWorld RenderCylinder(TapHost& host, const PixWorld& source, const CylinderSettings& s, long w = 0, long h = 0) {
  KeyFrame key(&host);
  Apply(key, s);
  PixWorld dest(int(w ? w : long(source.GetWidth())), int(h ? h : long(source.GetHeight())));
  KRVCylinderRenderer renderer(&host, key, source, dest, nullptr);
  renderer.Render();
  return dest;
}

// Opaque gentle gradients; `alpha` below 1 makes the layer evenly see-through.
PixWorld Smooth(long w, long h, double alpha = 1.0) {
  return multipasstest::MakeWorld(w, h, [=](long x, long y) {
    const double u = double(x) / double(w), v = double(y) / double(h);
    return Px{alpha, 0.2 + 0.6 * u, 0.3 + 0.5 * v, 0.5 + 0.3 * std::sin(3.0 * u + 2.0 * v)};
  });
}

Px FromPix(const Pix& p) { return {double(p.alpha), double(p.red), double(p.green), double(p.blue)}; }

// The float build's brightening and darkening by the whole level, in the build's units.
Px Shaded(Px c, double level) {
  const double n = std::trunc(std::fabs(level));
  const double k = n / 255.0;
  for (size_t i = 1; i < 4; ++i) {
    double& v = c[i];
    if (level > 0.0 && n > 1.0 && v <= kWhite) v = k > 1.0 ? kWhite : v * (1.0 - k) + k * kWhite;
    if (level < 0.0 && (!kInteger || n > 1.0)) v = k > 1.0 ? (v >= 0.0 ? 0.0 : v) : (v > 0.0 ? v * (1.0 - k) : v);
  }
  return c;
}

// Straight colour top over bottom.
Px Over(const Px& top, const Px& bottom) {
  const double ta = top[0] / kWhite, ba = bottom[0] / kWhite;
  if (ta == 0.0) return bottom;
  if (ta == 1.0 || ba == 0.0) return top;
  const double a = ta + (1.0 - ta) * ba;
  Px out{a * kWhite, 0, 0, 0};
  for (size_t i = 1; i < 4; ++i) out[i] = (ta * top[i] + (1.0 - ta) * ba * bottom[i]) / a;
  return out;
}

struct Layout {
  const char* name;
  long w, h;
  unsigned down;
};

// What the pixel should be, or false where the pixel sits on a decision the two
// computations may take apart: the silhouette, a neighbour's silhouette, the seam, the ends.
bool Expected(const Geometry& g, const CylinderSettings& s, const Image& source, const AreaResample& sampler,
              bool highQuality, double step, long column, long row, Px& want) {
  const double x = double(column) * step, y = double(row) * step;
  const PixelPlan plan = Plan(g, s, x, y, step);
  want = {};
  if (g.nothing) return true;
  // Within a hair of the radius the ray (or a neighbour's) may hit or miss.
  for (double dx : {0.0, 1.0})
    for (double dy : {0.0, 1.0})
      if (std::fabs(AxisDistance(g, V3{x + dx - g.hw, y + dy - g.hh, g.D}) - g.R) < 2e-3) return false;
  if (!plan.drawn) return true;
  auto undecided = [&](const Sample& smp) {
    return 1.0 - std::fabs(smp.turn) < 2e-3 || std::fabs(std::fabs(smp.height) - (g.hh + 8.0)) < 1e-2;
  };
  if (undecided(plan.outerSample) || undecided(plan.innerSample)) return false;
  const double scale = 1.0 / step;
  auto sample = [&](const Sample& smp) {
    const double u = smp.u * scale, v = smp.v * scale;
    Px p{};
    if (highQuality) {
      Pix q;
      sampler.ResamplePix(float(u + 0.5), float(v + 0.5), float(smp.halfWidth), float(smp.halfHeight), q);
      p = FromPix(q);
    } else {
      const double edge = std::min({u - std::floor(u), std::ceil(u) - u, v - std::floor(v), std::ceil(v) - v});
      if (edge < 1e-3) return std::optional<Px>();
      if (u >= 0.0 && v >= 0.0 && u < double(source.w) && v < double(source.h)) p = source.at(long(u), long(v));
    }
    p = Shaded(p, smp.level);
    if (plan.coverage < 1.0) p[0] = kInteger ? std::round(p[0] * plan.coverage) : p[0] * plan.coverage;
    return std::optional<Px>(p);
  };
  Px outer{}, inner{};
  if (plan.outer) {
    const auto p = sample(plan.outerSample);
    if (!p) return false;
    outer = *p;
  }
  if (plan.inner && !(plan.outer && outer[0] == kWhite)) {
    const auto p = sample(plan.innerSample);
    if (!p) return false;
    inner = *p;
  }
  want = Over(outer, inner);
  return true;
}

void ExpectMatchesReference(const Layout& layout, const CylinderSettings& s, bool highQuality, const std::string& what,
                            double alpha = 1.0) {
  TapHost host;
  host.quality = highQuality ? 2 : 0;
  host.xDen = host.yDen = layout.down;
  const PixWorld source = Smooth(layout.w, layout.h, alpha);
  const PixWorld got = RenderCylinder(host, source, s);
  const Image have = multipasstest::Read(got), in = multipasstest::Read(source);
  const double step = double(layout.down);
  const Geometry g = GeometryOf(s, double(layout.w) * step, double(layout.h) * step);
  const AreaResample sampler(&host, source, true);
  // Float: the 2e-3; the integer builds shade by n/256 in fixed point where the
  // reference takes n/255, and truncate.
  const double tolerance = kInteger ? kWhite * 0.008 + 1.0 : 2e-3;
  int misses = 0, compared = 0, covered = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      Px want;
      if (!Expected(g, s, in, sampler, highQuality, step, x, y, want)) continue;
      ++compared;
      if (want[0] > 0.0) ++covered;
      const Px& p = have.at(x, y);
      for (size_t c = 0; c < 4; ++c) {
        const double e = c == 0 ? std::fabs(p[0] - want[0]) : std::fabs(p[c] * p[0] - want[c] * want[0]) / kWhite;
        if (e > tolerance && misses++ < 6)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is " << p[c] << ", wants "
                        << want[c] << " (alpha " << p[0] << ", wants " << want[0] << ")";
      }
    }
  EXPECT_EQ(misses, 0) << what;
  EXPECT_GT(compared, have.w * have.h * 3 / 4) << what;
  EXPECT_GT(covered, 0) << what;
}

const struct Case {
  const char* name;
  CylinderSettings s;
  double alpha = 1.0;
} kCases[] = {
    {"defaults", {}},
    {"outside, turned about three axes", {.rotationX = 30, .rotationY = 20, .rotationZ = 10, .render = kOutside}},
    {"inside, turned", {.rotationX = -25, .rotationY = 40, .render = kInside}},
    {"full, half transparent", {.rotationX = 35, .rotationY = 120}, 0.5},
    {"inside, half transparent", {.rotationY = 70, .render = kInside}, 0.5},
    {"lit", {.rotationY = 30, .lightDirection = 30, .lightDepth = 0.3, .diffuse = 0.8, .specular = 0.7, .roughness = 0.05}},
    {"dark light", {.rotationZ = 50, .ambient = 0.1, .diffuse = 0.3, .specular = 0.0}},
    {"small, far and moved", {.radius = 0.4, .positionX = 0.3, .positionZ = 1.0, .offsetY = 0.6, .rotationX = 15, .lens = 70}},
    {"tilted, ends in view", {.radius = 0.6, .rotationX = 60, .lens = 90}},
    {"eye inside", {.positionZ = -2.4, .rotationY = 10}},
    {"wide lens, large", {.radius = 1.8, .rotationY = -60, .lens = 150}},
};

TEST(KRVCylinderRenderer, MatchesTheTraceAtBestQuality) {
  for (const Layout& layout : {Layout{"square", 96, 72, 1}, Layout{"half resolution", 48, 36, 2}})
    for (const Case& c : kCases)
      ExpectMatchesReference(layout, c.s, true, std::string(layout.name) + ", " + c.name, c.alpha);
}

TEST(KRVCylinderRenderer, MatchesTheTraceAtDraftQuality) {
  for (const Case& c : kCases) ExpectMatchesReference({"square", 96, 72, 1}, c.s, false, c.name, c.alpha);
}

TEST(KRVCylinderRenderer, SetUpFromTheKeyFrame) {
  TapHost host;
  KeyFrame key(&host);
  Apply(key, {.radius = 1.0, .rotationX = 90.0, .lens = 60.0, .lightDepth = 1.0, .roughness = 0.075});
  const PixWorld source = Smooth(64, 40);
  PixWorld dest(64, 40);
  const KRVCylinderRenderer r(&host, key, source, dest, nullptr);
  EXPECT_FLOAT_EQ(r.mCylinder.R, float(1.0001 * 32.0 / M_PI));
  EXPECT_FLOAT_EQ(r.mCylinder.D, float(64.0 / (2.0 * std::tan(M_PI / 6.0 + 1e-4))));
  // Turned 90 degrees about x the axis points away from the eye.
  EXPECT_NEAR(r.mCylinder.axis.z, -1.0, 1e-12);
  EXPECT_NEAR(r.mLight.z, -1.0, 1e-12);
  EXPECT_FLOAT_EQ(r.mShininess, 1.0f / (0.075f + 0.0001f));
  EXPECT_FLOAT_EQ(r.mUsableHalfWidth, 31.5f);
  EXPECT_FALSE(r.mSkip);
}

// "Radius" 0 leaves R = 0.0001 hw / pi: above 1/2048 on a layer 32 wide, not on one 30 wide.
// What it draws is the column under the axis, faded by its tiny coverage: once with the outer
// surface alone, about twice with the inner one under it.
TEST(KRVCylinderRenderer, RadiusZeroDrawsOnlyOnWideEnoughLayers) {
  for (long w : {32L, 30L})
    for (int render : {kOutside, kFull}) {
    TapHost host;
    KeyFrame key(&host);
    Apply(key, {.radius = 0.0, .render = render});
    const PixWorld source = Smooth(w, 24);
    PixWorld dest(int(w), 24);
    KRVCylinderRenderer r(&host, key, source, dest, nullptr);
    EXPECT_EQ(r.mSkip, w == 30) << w;
    EXPECT_NEAR(r.mCylinder.R, 0.0001 * double(w) / 2.0 / M_PI, 1e-9) << w;
    r.Render();
    const Image out = multipasstest::Read(dest);
    double most = 0.0;
    for (long y = 0; y < out.h; ++y)
      for (long x = 0; x < out.w; ++x) {
        if (x != w / 2) {
          EXPECT_EQ(out.at(x, y)[0], 0.0) << w << " pixel " << x << ", " << y;
        }
        most = std::max(most, out.at(x, y)[0]);
      }
    // 8-bit alpha times Q rounds to 0; 16-bit keeps about 11 of 32768.
    if (w == 30 || kWhite == 255.0) {
      EXPECT_EQ(most, 0.0) << w;
    } else {
      EXPECT_GT(most, 0.0);
      EXPECT_LT(most, kWhite * (render == kFull ? 0.0007 : 0.00035));
    }
  }
}

TEST(KRVCylinderRenderer, RayAlongTheAxisStaysTransparent) {
  TapHost host;
  const PixWorld source = Smooth(64, 48);
  const Image out = multipasstest::Read(RenderCylinder(host, source, {.rotationX = 90.0}));
  EXPECT_EQ(out.at(32, 24), (Px{0, 0, 0, 0}));
  // Through the open far end the tube's wall shows around it.
  EXPECT_EQ(out.at(35, 24)[0], 0.0);
  EXPECT_GT(out.at(44, 24)[0], 0.0);
}

// Unturned, the front shows the layer's left half: the centre column samples about column
// W/4, and the seam lies toward -x.
TEST(KRVCylinderRenderer, FrontShowsTheLeftHalf) {
  TapHost host;
  host.quality = 0;
  const long w = 128, h = 32;
  const PixWorld source = multipasstest::MakeWorld(w, h, [w](long x, long) { return Px{1.0, (double(x) + 0.5) / double(w), 0, 0}; });
  const Image out = multipasstest::Read(RenderCylinder(host, source, {.ambient = 0.5, .specular = 0.0}));
  EXPECT_NEAR(out.at(w / 2, h / 2)[1] / kWhite * double(w), double(w) / 4.0 + 0.5, 1.5);
  const Image inside = multipasstest::Read(RenderCylinder(host, source, {.render = kInside, .specular = 0.0}));
  EXPECT_NEAR(inside.at(w / 2, h / 2)[1] / kWhite * double(w), 3.0 * double(w) / 4.0 + 0.5, 1.5);
}

// The pixels along the middle row: the outermost drawn ones on each side are faded, the
// middle opaque; on an opaque layer "Full" shows the inner surface only under the faded rim.
TEST(KRVCylinderRenderer, SilhouetteIsFaded) {
  TapHost host;
  const PixWorld source = Smooth(96, 40);
  const Image full = multipasstest::Read(RenderCylinder(host, source, {.specular = 0.0}));
  const Image outside = multipasstest::Read(RenderCylinder(host, source, {.render = kOutside, .specular = 0.0}));
  long first = -1, last = -1;
  for (long x = 0; x < full.w; ++x)
    if (full.at(x, 20)[0] > 0.0) {
      if (first < 0) first = x;
      last = x;
    }
  ASSERT_GE(first, 0);
  EXPECT_LT(full.at(first, 20)[0], kWhite);
  EXPECT_LT(full.at(last, 20)[0], kWhite);
  EXPECT_EQ(full.at(48, 20)[0], kWhite);
  for (long x = 0; x < full.w; ++x) {
    if (outside.at(x, 20)[0] == kWhite) {
      EXPECT_EQ(full.at(x, 20), outside.at(x, 20)) << x;
    } else {
      EXPECT_GE(full.at(x, 20)[0], outside.at(x, 20)[0]) << x;
    }
  }
}

// A "Render" value beyond the items (a damaged project) draws as "Full".
TEST(KRVCylinderRenderer, RenderBeyondItsItemsDrawsFull) {
  TapHost host;
  const PixWorld source = Smooth(48, 36, 0.6);
  const CylinderSettings turned{.rotationX = 20, .rotationY = 130};
  const Image full = multipasstest::Read(RenderCylinder(host, source, turned));
  for (int item : {3, 255, -1}) {
    CylinderSettings s = turned;
    s.render = item;
    const Image other = multipasstest::Read(RenderCylinder(host, source, s));
    EXPECT_TRUE(other.p == full.p) << item;
  }
}

// The row's angles against atan2 all around the circle, on the axes and at the origin.
TEST(KRVCylinderRenderer, RowTurnsFollowTheArctangent) {
  std::vector<float> y, x;
  for (int k = 0; k <= 720; ++k) {
    const double a = double(k) * M_PI / 360.0 - M_PI;
    for (double r : {1e-3, 1.0, 5e3}) {
      y.push_back(float(r * std::sin(a)));
      x.push_back(float(r * std::cos(a)));
    }
  }
  for (auto [yy, xx] : {std::pair{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}}) {
    y.push_back(yy);
    x.push_back(xx);
  }
  std::vector<float> turns(y.size());
  cylinder::RowTurns(y.data(), x.data(), turns.data(), y.size());
  for (size_t i = 0; i < y.size(); ++i)
    EXPECT_NEAR(turns[i], std::atan2(double(y[i]), double(x[i])) / M_PI, 3e-7) << y[i] << ", " << x[i];
}

// Distances that are not finite count as the largest footprint; the others are limited.
TEST(KRVCylinderRenderer, FootprintLimits) {
  using namespace cylinder;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float f, across, along;
  } rows[] = {{0.1f, 0.5f, 0.2593994140625f}, {0.5f, 0.5f, 0.2593994140625f}, {3.0f, 3.0f, 3.0f * 0.518798828125f},
              {32.0f, 32.0f, 16.6015625f},     {40.0f, 32.0f, 16.6015625f},     {inf, 32.0f, 16.6015625f},
              {nan, 32.0f, 16.6015625f},       {-inf, 32.0f, 16.6015625f}};
  for (const auto& r : rows) {
    EXPECT_EQ(AcrossFootprint(r.f), r.across) << r.f;
    EXPECT_EQ(AlongHalfSize(r.f), r.along) << r.f;
  }
}

}  // namespace
