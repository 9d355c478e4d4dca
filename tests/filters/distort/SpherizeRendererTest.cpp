// The sphere renderer: its depth exponent and radii, its pixels against the mapping worked
// out in double precision (nearest exactly, best quality against the brute-force box
// average), the rim's fade and its straight-colour blend with the integer forms on a small
// fixture, radii of 0, the wipe mode, the workers and bad key frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>
#include <array>
#include <string>

#include "DistortReference.h"
#include "SpherizeReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/spherize/SpherizeRenderer.h"
#include "filters/distort/spherize/SpherizeRim.h"

namespace {

using namespace distorttest;

PixWorld RenderSphere(TapHost& host, const PixWorld& source, const SpherizeSettings& s,
                      ChannelProcessMap* map = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  SpherizeRenderer renderer(&host, key, source, dest, map, s.wipe);
  renderer.Render();
  return dest;
}

// Every pixel against the mapping: outside the source (or nothing with the clip), inside the
// sample at the mapped point with the rim applied. Nearest samples exactly (skipped within
// 0.01 of a pixel edge); best quality against the box average.
void ExpectMatchesSphere(const PixWorld& got, const Image& source, const SpherizeSettings& s, bool highQuality,
                         const std::string& what, const std::function<double(long, long)>& weight = nullptr) {
  const Image have = multipasstest::Read(got);
  const SphereGeometry g = SphereGeometryOf(s, have.w, have.h);
  // The rim's arithmetic: float to a few units of the last place, whole levels truncated in
  // the integer builds (and the 8-bit blend divides by 256 where the reference takes 255).
  const double rimTolerance = kInteger ? (kWhite == 255.0 ? 3.0 : 8.0) : 2e-4;
  int misses = 0, compared = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const SphereMapped m = SphereMap(s, g, x, y, weight ? weight(x, y) : 1.0);
      if (m.undecided) continue;
      const Px& q = source.at(x, y);
      Px want{};
      double allowed = 0.0;
      if (!m.inside) {
        if (!s.clip) want = q;
      } else {
        Px p{};
        if (!highQuality) {
          const bool own = m.x == double(x) && m.y == double(y);
          if (!own && NearPixelEdge(m.x, m.y)) continue;
          if (m.x >= 0.0 && m.x < double(source.w) && m.y >= 0.0 && m.y < double(source.h))
            p = source.at(long(m.x), long(m.y));
        } else {
          p = AreaAverage(source, m.x + 0.5, m.y + 0.5, 0.5, 0.5);
          const bool inBounds = m.x >= 0.0 && m.y >= 0.0 && m.x + 1.0 <= double(source.w) && m.y + 1.0 <= double(source.h);
          allowed = inBounds ? kAreaTolerance : kAreaTolerance + kWhite / 256.0;
        }
        if (m.rim < 1.0) {
          allowed += rimTolerance;
          if (s.clip) p[0] *= m.rim;
          else p = OverInStraightColour(p, q, m.rim);
        }
        want = p;
      }
      ++compared;
      const Px& h = have.at(x, y);
      for (size_t c = 0; c < 4; ++c) {
        const bool weighted = c > 0 && allowed > 0.0;
        const double e = weighted ? std::fabs(h[c] * h[0] - want[c] * want[0]) / kWhite : std::fabs(h[c] - want[c]);
        if (e > allowed && misses++ < 6)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is " << h[c] << ", wants "
                        << want[c] << " (point " << m.x << ", " << m.y << ", rim " << m.rim << ")";
      }
    }
  EXPECT_EQ(misses, 0) << what;
  EXPECT_GT(compared, have.w * have.h / 4) << what;
}

TEST(SpherizeRenderer, DepthExponentAndRadii) {
  struct Case {
    double depth, k;
  };
  // Depth 0 pinches slightly, -100 % is held at -98 %, +100 % passes.
  const Case cases[] = {{0, 0.4805}, {-100, std::pow(0.98, 0.5 / M_PI)}, {100, 1.0}, {50, std::pow(0.5, 0.5 / M_PI)},
                        {0.5, 0.4805}, {-37, std::pow(0.37, 0.5 / M_PI)}};
  for (const Case& c : cases) {
    TapHost host;
    KeyFrame key(&host);
    Apply(key, SpherizeSettings{.depth = c.depth, .height = 50, .width = 30});
    const PixWorld source = SmoothOpaque(64, 48);
    PixWorld dest(64, 48);
    const SpherizeRenderer r(&host, key, source, dest, nullptr, false);
    EXPECT_NEAR(r.mDepthK, c.k, 1e-4) << c.depth;
    EXPECT_NEAR(r.mDepthK, SphereK(c.depth), 1e-6) << c.depth;
    EXPECT_EQ(r.mDepthExponent < 0.0f, c.depth < 0.5) << c.depth;
    EXPECT_FLOAT_EQ(r.mRadiusY, 12.0f);
    EXPECT_FLOAT_EQ(r.mRadiusX, 12.0f);  // width follows height
    EXPECT_FLOAT_EQ(r.mRimWidth, 0.5f / 12.0f * 2.0f);
  }
}

const struct SphereCase {
  const char* name;
  long w, h;
  SpherizeSettings s;
} kCases[] = {
    {"defaults", 64, 48, {}},
    {"bulge 50", 64, 48, {.depth = 50}},
    {"bulge 100", 64, 48, {.depth = 100}},
    {"pinch -50", 64, 48, {.depth = -50}},
    {"pinch -100", 64, 48, {.depth = -100, .height = 80}},
    {"ellipse clipped", 64, 48, {.depth = 70, .height = 60, .width = 35, .widthFollowsHeight = false, .clip = true}},
    {"off centre", 65, 47, {.depth = -60, .height = 70, .centerX = 0.3, .centerY = 0.6}},
    {"beyond the frame", 64, 48, {.depth = 40, .height = 300}},
    {"undistort 40", 64, 48, {.depth = 80, .undistort = 40}},
    {"undistort 100 clipped", 64, 48, {.depth = 80, .undistort = 100, .clip = true}},
    {"wipe at 60", 64, 48, {.depth = 60, .height = 40, .centerX = 0.2, .centerY = 0.7, .undistort = 60, .wipe = true}},
};

TEST(SpherizeRenderer, MatchesItsMappingAtBothQualities) {
  for (const SphereCase& c : kCases) {
    TapHost host;
    host.quality = 0;
    const PixWorld checkered = Checkered(c.w, c.h);
    ExpectMatchesSphere(RenderSphere(host, checkered, c.s), multipasstest::Read(checkered), c.s, false,
                        std::string(c.name) + ", nearest");
    host.quality = 2;
    const PixWorld smooth = SmoothOpaque(c.w, c.h);
    ExpectMatchesSphere(RenderSphere(host, smooth, c.s), multipasstest::Read(smooth), c.s, true,
                        std::string(c.name) + ", best");
  }
}

// Half resolution and pixel aspect 2 keep the sphere round in full-resolution square units.
TEST(SpherizeRenderer, RoundInSquareUnits) {
  for (const Layout& l : LayoutsOf(64, 48)) {
    TapHost host;
    host.quality = 0;
    l.SetUp(host);
    SpherizeSettings s{.depth = 60, .height = 70, .clip = true};
    s.scaleX = l.scaleX;
    s.scaleY = l.scaleY;
    s.inverseAspect = 1.0 / l.aspect;
    const PixWorld source = Checkered(l.w, l.h);
    ExpectMatchesSphere(RenderSphere(host, source, s), multipasstest::Read(source), s, false, l.name);
  }
}

TEST(SpherizeRenderer, ChooserWeight) {
  TapHost host;
  host.quality = 0;
  const SpherizeSettings s{.depth = 80, .height = 80, .undistort = 20};
  const PixWorld source = Checkered(64, 48);
  for (double weight : {0.0, 0.5, 1.0}) {
    auto map = MakeWeightMap(64, 48, [weight](long, long) { return weight; });
    ExpectMatchesSphere(RenderSphere(host, source, s, map.get()), multipasstest::Read(source), s, false,
                        "weight " + std::to_string(weight), [weight](long, long) { return weight; });
  }
}

// With the clip the outermost rim pixels keep a quarter of their alpha: on a 1000-pixel-high
// layer at "Height" 100 the top pixel of the centre column lies at r = 1.
TEST(SpherizeRenderer, ClipFadesTheRimToAQuarter) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = SmoothOpaque(40, 1000);
  const PixWorld out = RenderSphere(host, source, {.depth = 50, .height = 100, .clip = true});
  const Image img = multipasstest::Read(out);
  EXPECT_NEAR(img.at(20, 0)[0], kWhite * 0.25, kInteger ? 1.0 : 1e-3);
  EXPECT_EQ(img.at(0, 0)[0], 0.0);
  EXPECT_EQ(img.at(20, 500)[0], kWhite);
}

// A radius of 0 leaves nothing inside: the source everywhere, or nothing with the clip; no
// pixel takes a value that is not a number. On an even-sized layer the centre pixel (and with
// "Width" 0 the centre column) lies at a normalised radius of 0, where the rim width would be
// infinite.
TEST(SpherizeRenderer, ZeroRadiusHoldsNoPixel) {
  const SpherizeSettings cases[] = {
      {.height = 0},
      {.height = 0, .width = 50, .widthFollowsHeight = false},
      {.height = 50, .width = 0, .widthFollowsHeight = false},
      {.depth = 70, .height = 0, .width = 0, .widthFollowsHeight = false},
  };
  for (const SpherizeSettings& base : cases)
    for (bool clip : {false, true})
      for (int quality : {0, 2}) {
        SpherizeSettings s = base;
        s.clip = clip;
        TapHost host;
        host.quality = quality;
        const PixWorld source = Checkered(64, 48);
        const PixWorld out = RenderSphere(host, source, s);
        const Image got = multipasstest::Read(out), src = multipasstest::Read(source);
        for (long y = 0; y < got.h; ++y)
          for (long x = 0; x < got.w; ++x)
            for (size_t c = 0; c < 4; ++c) {
              const double want = clip ? 0.0 : src.at(x, y)[c];
              ASSERT_EQ(got.at(x, y)[c], want) << "height " << s.height << " width " << s.width << " clip " << clip
                                               << " at (" << x << ", " << y << ") channel " << c;
            }
      }
}

// "Undistort" 100 % renders every row (no copy): each pixel samples its own place, and the
// rim and the clip still apply.
TEST(SpherizeRenderer, UndistortFullStillClipsAndBlends) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(64, 48);
  const PixWorld clipped = RenderSphere(host, source, {.depth = 80, .undistort = 100, .clip = true});
  EXPECT_FALSE(SameImages(clipped, source));
  const Image got = multipasstest::Read(clipped), src = multipasstest::Read(source);
  EXPECT_EQ(got.at(0, 0)[0], 0.0);
  EXPECT_EQ(got.at(32, 24), src.at(32, 24));
  EXPECT_EQ(got.at(36, 20), src.at(36, 20));
}

// Wipe mode at "Undistort" 100 %: the centre sits in the middle and the ellipse encloses the
// frame, so no pixel is clipped and every pixel short of the rim shows its own source pixel;
// without wipe mode the same key frame clips outside the ellipse.
TEST(SpherizeRenderer, WipeAtFullEnclosesTheFrame) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(64, 48);
  const SpherizeSettings s{.depth = 60, .height = 20, .centerX = 0.1, .centerY = 0.9, .undistort = 100, .clip = true, .wipe = true};
  KeyFrame key(&host);
  Apply(key, s);
  PixWorld dest(64, 48);
  SpherizeRenderer r(&host, key, source, dest, nullptr, true);
  EXPECT_FLOAT_EQ(r.mOffsetX, 0.0f);
  EXPECT_FLOAT_EQ(r.mOffsetY, 0.0f);
  EXPECT_NEAR(r.mRadiusX, 40.0, 1e-4);  // the half diagonal of 32 x 24
  EXPECT_NEAR(r.mRadiusY, 40.0, 1e-4);
  r.Render();
  const Image got = multipasstest::Read(dest), src = multipasstest::Read(source);
  const double rimStart = 1.0 - 0.75 * r.mRimWidth;
  for (long y = 0; y < 48; ++y)
    for (long x = 0; x < 64; ++x) {
      ASSERT_GT(got.at(x, y)[0], 0.0) << x << ", " << y;
      if (std::hypot(double(x - 32), double(y - 24)) / 40.0 < rimStart - 1e-4)
        ASSERT_EQ(got.at(x, y), src.at(x, y)) << x << ", " << y;
    }
  SpherizeSettings plain = s;
  plain.wipe = false;
  const Image filterLike = multipasstest::Read(RenderSphere(host, source, plain));
  EXPECT_EQ(filterLike.at(63, 0)[0], 0.0);
}

// The rim blend's integer forms on hand-worked pixels (alpha, red, green, blue in the build's
// levels); in float the straight-colour formula. Over an opaque source pixel a channel is
// Q + ((P - Q) f) >> bits; over a partly clear one L = ((full - f) Q.alpha) >> bits weighs it.
TEST(SpherizeRenderer, RimBlendLevels) {
  using Levels = std::array<int32_t, 4>;
  struct Case {
    Levels p, q;
    float fraction;
    Levels want;
  };
  const Case cases8[] = {
      {{200, 100, 50, 0}, {255, 20, 250, 0}, 0.5f, {255, 51, 171, 0}},
      {{200, 100, 50, 0}, {128, 20, 250, 0}, 0.5f, {177, 65, 136, 0}},
      {{200, 100, 50, 0}, {0, 20, 250, 0}, 0.5f, {100, 100, 50, 0}},
      {{200, 100, 50, 0}, {128, 20, 250, 0}, 0.004f, {128, 20, 250, 0}},
      {{255, 100, 50, 0}, {128, 20, 250, 0}, 1.0f, {255, 100, 50, 0}},
  };
  const Case cases16[] = {
      {{25600, 12800, 6400, 0}, {32768, 2560, 32000, 0}, 0.5f, {32768, 6560, 22000, 0}},
      {{25600, 12800, 6400, 0}, {16384, 2560, 32000, 0}, 0.5f, {22784, 8312, 17617, 0}},
      {{25600, 12800, 6400, 0}, {0, 2560, 32000, 0}, 0.5f, {12800, 12800, 6400, 0}},
      {{25600, 12800, 6400, 0}, {16384, 2560, 32000, 0}, 0.00003f, {16384, 2560, 32000, 0}},
      {{32768, 12800, 6400, 0}, {16384, 2560, 32000, 0}, 1.0f, {32768, 12800, 6400, 0}},
  };
  // Levels as the build's pixel: as they stand in the integer builds, over 255 in float.
  auto make = [](const Levels& v) {
    const double scale = kInteger ? 1.0 : 1.0 / 255.0;
    Pix p{};
    p.alpha = decltype(p.alpha)(v[0] * scale);
    p.red = decltype(p.red)(v[1] * scale);
    p.green = decltype(p.green)(v[2] * scale);
    p.blue = decltype(p.blue)(v[3] * scale);
    return p;
  };
  if constexpr (kInteger) {
    for (const Case& c : kWhite == 255.0 ? std::span<const Case>(cases8) : std::span<const Case>(cases16)) {
      const Pix got = spherize::OverSource(make(c.p), make(c.q), c.fraction);
      const Levels have{int32_t(got.alpha), int32_t(got.red), int32_t(got.green), int32_t(got.blue)};
      EXPECT_EQ(have, c.want) << c.p[0] << " over " << c.q[0] << " at " << c.fraction;
    }
  } else {
    for (const Case& c : cases8) {
      auto unit = [](const Levels& v) { return Px{v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0}; };
      const Pix got = spherize::OverSource(make(c.p), make(c.q), c.fraction);
      const Px want = OverInStraightColour(unit(c.p), unit(c.q), c.fraction);
      const Px have{got.alpha, got.red, got.green, got.blue};
      for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(have[k], want[k], 1e-6) << k;
    }
  }
}

// Render keeps the undistort fraction the constructor read: a key frame changed in between
// does not reach the pixels.
TEST(SpherizeRenderer, RenderKeepsTheConstructorsFraction) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(64, 48);
  const SpherizeSettings s{.depth = 80, .height = 80, .undistort = 30};
  KeyFrame key(&host);
  Apply(key, s);
  PixWorld dest(64, 48);
  SpherizeRenderer r(&host, key, source, dest, nullptr, false);
  SetFloat(key, kSphereUndistortID, 100.0f);
  r.Render();
  EXPECT_FLOAT_EQ(r.mMix, 0.3f);
  ExpectMatchesSphere(dest, multipasstest::Read(source), s, false, "undistort changed after construction");
}

TEST(SpherizeRenderer, OneAndSixteenWorkersGiveTheSamePixels) {
  const SpherizeSettings s{.depth = 60, .height = 70, .width = 40, .centerX = 0.4, .undistort = 15,
                           .widthFollowsHeight = false};
  for (int quality : {0, 2})
    for (bool clip : {false, true}) {
      PixWorld outs[2] = {PixWorld(203, 157), PixWorld(203, 157)};
      const unsigned workers[2] = {1, 16};
      for (int i = 0; i < 2; ++i) {
        MPSetProcessorsForTesting(workers[i]);
        TapHost host;
        host.quality = quality;
        SpherizeSettings c = s;
        c.clip = clip;
        const PixWorld source = SmoothOpaque(203, 157);
        auto map = MakeWeightMap(203, 157, [](long x, long y) { return double((x + 2 * y) % 9) / 8.0; });
        outs[i] = RenderSphere(host, source, c, map.get());
        MPSetProcessorsForTesting(0);
      }
      EXPECT_TRUE(SameImages(outs[0], outs[1])) << "quality " << quality << " clip " << clip;
    }
}

// Values at and beyond the valid ranges, values that are not numbers, and images of one pixel
// or none: every pixel a number within the build's range, nothing read or written outside.
TEST(SpherizeRenderer, BadKeyFramesGiveDefinedPixels) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Value {
    uint32_t id;
    float value;
  };
  struct Case {
    const char* name;
    std::vector<Value> values;
  };
  const Case cases[] = {
      {"depth 100", {{kSphereDepthID, 100}}},
      {"depth -100", {{kSphereDepthID, -100}}},
      {"depth 1000", {{kSphereDepthID, 1000}}},
      {"depth -1e30", {{kSphereDepthID, -1e30f}}},
      {"height 1000", {{kSphereHeightID, 1000}}},
      {"height -50", {{kSphereHeightID, -50}}},
      {"width 0", {{kSphereFollowsID, 0}, {kSphereWidthID, 0}}},
      {"height 1e30", {{kSphereHeightID, 1e30f}}},
      {"undistort 1000", {{kSphereUndistortID, 1000}}},
      {"undistort -1000", {{kSphereUndistortID, -1000}}},
      {"NaN sliders", {{kSphereDepthID, kNaN}, {kSphereHeightID, kNaN}, {kSphereWidthID, kNaN}, {kSphereUndistortID, kNaN}}},
      {"NaN centre", {{kSphereCenterID, kNaN}, {kSphereCenterID + 1, kNaN}}},
      {"centre far", {{kSphereCenterID, 1e30f}, {kSphereCenterID + 1, -1e30f}}},
  };
  for (const Case& c : cases)
    for (bool wipe : {false, true})
      for (bool clip : {false, true})
        for (int quality : {0, 2})
          for (const auto& [w, h] : {std::pair{37L, 23L}, {1L, 1L}, {0L, 0L}}) {
            TapHost host;
            host.quality = quality;
            KeyFrame key(&host);
            Apply(key, SpherizeSettings{.height = 50, .undistort = 40, .clip = clip});
            for (const Value& v : c.values) {
              if (v.id == kSphereFollowsID) SetInt(key, v.id, int(v.value));
              else SetFloat(key, v.id, v.value);
            }
            const PixWorld source = Checkered(w, h);
            auto map = MakeWeightMap(w, h, [](long x, long) { return double(x % 3) / 2.0; });
            for (ChannelProcessMap* m : {static_cast<ChannelProcessMap*>(nullptr), map.get()}) {
              PixWorld out(static_cast<int>(w), static_cast<int>(h));
              SpherizeRenderer r(&host, key, source, out, m, wipe);
              r.Render();
              for (int y = 0; y < int(h); ++y)
                for (int x = 0; x < int(w); ++x) {
                  const Pix& p = out.Line(y).pixels[x];
                  for (double v : {double(p.alpha), double(p.red), double(p.green), double(p.blue)})
                    ASSERT_TRUE(std::isfinite(v) && v >= 0.0 && v <= kWhite * 1.5)
                        << c.name << " wipe " << wipe << " clip " << clip << " quality " << quality << " at (" << x
                        << ", " << y << ")";
                }
            }
          }
}

}  // namespace
