// The twirl renderer against its mapping worked out in double precision, the frame it shares
// with the other distortion renderers (the chooser's weight, the undistort shortcut, the
// sampling rule) and the circle's size under pixel aspect and downsampling.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>
#include <string>

#include "DistortReference.h"
#include "TwirlReference.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/distort/twirl/KRVTwirlRenderer.h"
#include "filters/distort/twirl/TwirlTurn.h"
#include "platform/cpu/CpuFeatures.h"

namespace {

using namespace distorttest;

PixWorld RenderTwirl(TapHost& host, const PixWorld& source, const TwirlSettings& s, ChannelProcessMap* map = nullptr,
                     twirl::TurnKernel kernel = twirl::ChooseTurnKernel()) {
  KeyFrame key(&host);
  Apply(key, s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  KRVTwirlRenderer renderer(&host, key, source, dest, map);
  renderer.mTurnKernel = kernel;
  renderer.Render();
  return dest;
}

// The turn kernels the rows may run on this processor.
std::vector<std::pair<const char*, twirl::TurnKernel>> TurnKernels() {
  std::vector<std::pair<const char*, twirl::TurnKernel>> kernels = {{"scalar", &twirl::TurnScalar}};
  if (CpuHasAvx2()) kernels.emplace_back("avx2", &twirl::TurnAvx2);
  return kernels;
}

Mapping TwirlMapping(const TwirlSettings& s, long w, long h, const std::function<double(long, long)>& weight = nullptr) {
  return [=](long x, long y) { return TwirlMap(s, w, h, x, y, weight); };
}

struct TwirlCase {
  const char* name;
  long w, h;
  TwirlSettings s;
};

const TwirlCase kCases[] = {
    {"angle 90", 64, 48, {.angle = 90}},
    {"angle -90", 64, 48, {.angle = -90}},
    {"angle 0", 64, 48, {.angle = 0}},
    {"angle 360", 64, 48, {.angle = 360}},
    {"angle -360 radius 100", 64, 48, {.angle = -360, .radius = 100}},
    {"angle 35999", 64, 48, {.angle = 35999}},
    {"off centre", 64, 48, {.angle = 200, .radius = 40, .centerX = 0.2, .centerY = 0.7}},
    {"undistort 50", 64, 48, {.angle = 180, .undistort = 50}},
    {"undistort -300", 64, 48, {.angle = 90, .undistort = -300}},
    {"radius 20 on 80 x 80", 80, 80, {.angle = 90, .radius = 20}},
};

TEST(TwirlRenderer, MatchesItsMappingAtBothQualities) {
  for (const auto& [kernelName, kernel] : TurnKernels())
    for (const TwirlCase& c : kCases) {
      const std::string name = std::string(c.name) + " (" + kernelName + ")";
      TapHost host;
      host.quality = 0;
      const PixWorld checkered = Checkered(c.w, c.h);
      ExpectMatchesMapping(RenderTwirl(host, checkered, c.s, nullptr, kernel), multipasstest::Read(checkered),
                           TwirlMapping(c.s, c.w, c.h), false, 0.0, name + ", nearest");
      host.quality = 2;
      const PixWorld smooth = SmoothOpaque(c.w, c.h);
      ExpectMatchesMapping(RenderTwirl(host, smooth, c.s, nullptr, kernel), multipasstest::Read(smooth),
                           TwirlMapping(c.s, c.w, c.h), true, kAreaTolerance, name + ", best");
    }
}

// Both kernels against the turn in double over a row's worth of offsets and distances, angles
// up to a hundred turns either way; a turned angle too large for the vector reduction, or not a
// number, still gives the scalar results.
TEST(TwirlRenderer, TurnKernelsAgreeWithDouble) {
  constexpr int kN = 203;
  std::vector<float> dx(kN), d(kN), c(kN), s(kN);
  for (float angleDegrees : {0.0f, 90.0f, -360.0f, 1234.5f, -35999.0f, 35999.0f}) {
    for (float dy : {-17.0f, 0.0f, 0.0f * -1.0f, 3.25f}) {
      const float h = 20.0f;
      const twirl::TurnSettings in{dy, h, 3.0 / (double(h) * -5.0), angleDegrees * float(std::numbers::pi / 180.0)};
      for (int i = 0; i < kN; ++i) {
        dx[size_t(i)] = -39.0f + 0.39f * float(i);
        d[size_t(i)] = std::min(std::sqrt(dx[size_t(i)] * dx[size_t(i)] + dy * dy), 39.99f);
      }
      for (const auto& [name, kernel] : TurnKernels()) {
        kernel(in, dx.data(), d.data(), kN, c.data(), s.data());
        for (int i = 0; i < kN; ++i) {
          const double u = (double(d[size_t(i)]) - h) / h;
          const double turned = std::atan2(double(dy), double(dx[size_t(i)])) -
                                double(in.angle) * (u * u * u / 10.0 + in.slope * double(d[size_t(i)]) + 1.1);
          // The single-precision steps (the arctangent, u^3, the turned angle kept in single)
          // err in proportion to the angles.
          const double allowed = 5e-7 + (std::fabs(turned) + std::fabs(double(in.angle))) * 1.2e-7;
          EXPECT_NEAR(c[size_t(i)], std::cos(turned), allowed) << name << " angle " << angleDegrees << " at " << i;
          EXPECT_NEAR(s[size_t(i)], std::sin(turned), allowed) << name << " angle " << angleDegrees << " at " << i;
        }
      }
    }
  }
  if (!CpuHasAvx2()) return;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float angle : {1e30f, nan}) {
    const twirl::TurnSettings in{2.0f, 20.0f, 3.0 / (20.0 * -5.0), angle};
    std::vector<float> c2(kN), s2(kN);
    twirl::TurnScalar(in, dx.data(), d.data(), kN, c.data(), s.data());
    twirl::TurnAvx2(in, dx.data(), d.data(), kN, c2.data(), s2.data());
    for (int i = 0; i < kN; ++i) {
      EXPECT_EQ(std::isnan(c[size_t(i)]), std::isnan(c2[size_t(i)])) << angle;
      if (!std::isnan(c[size_t(i)])) {
        EXPECT_EQ(c[size_t(i)], c2[size_t(i)]) << angle;
      }
    }
  }
}

TEST(TwirlRenderer, PinnedPositions) {
  // Radius 30 % of 64 x 48 is 21; (42, 24) lies 10 right of the centre and shows (38.75, 16.62).
  const TwirlSettings quarter{.angle = 90};
  EXPECT_NEAR(TwirlRadius(quarter, 64, 48), 21.0, 1e-12);
  TapHost host;
  host.quality = 0;
  const PixWorld checkered = Checkered(64, 48);
  const PixWorld out = RenderTwirl(host, checkered, quarter);
  EXPECT_TRUE(SamePixel(out.Line(24).pixels[42], checkered.Line(16).pixels[38]));

  // On 80 x 80 with radius 20 the point halfway out turns by half the angle.
  struct Pin {
    double angle, x, y;
  };
  for (const Pin& pin : {Pin{90, 47.0710678, 32.9289322}, Pin{360, 30.0, 40.0}}) {
    const TwirlSettings s{.angle = pin.angle, .radius = 20};
    const Mapped m = TwirlMap(s, 80, 80, 50, 40);
    EXPECT_NEAR(m.x, pin.x, 1e-6);
    EXPECT_NEAR(m.y, pin.y, 1e-6);
    // The render shows the same point: at best quality a one-pixel box on the position
    // picture (red and green step by 1/100 per pixel) reads the position back.
    TapHost best;
    const PixWorld positions = multipasstest::MakeWorld(80, 80, [](long x, long y) {
      return Px{1.0, double(x) / 100.0, double(y) / 100.0, 0.5};
    });
    const PixWorld out = RenderTwirl(best, positions, s);
    const Pix& p = out.Line(40).pixels[50];
    const double resolution = (kInteger ? 100.0 / kWhite : 0.0) + 1.0 / 256.0 + 1e-4;
    EXPECT_NEAR(double(p.red) / kWhite * 100.0, pin.x, resolution) << pin.angle;
    EXPECT_NEAR(double(p.green) / kWhite * 100.0, pin.y, resolution) << pin.angle;
  }
}

// Full-resolution square layer 80 x 80 and radius 20 %: the twirled pixels are those within
// 20 layer units of the centre, whatever the pixel aspect and the downsampling.
TEST(TwirlRenderer, CircleIsRoundInLayerSpace) {
  for (const Layout& l : LayoutsOf(80, 80)) {
    TapHost host;
    l.SetUp(host);
    KeyFrame key(&host);
    const TwirlSettings s{.angle = 90, .radius = 20};
    Apply(key, s);
    const PixWorld source = ClearWithColour(l.w, l.h);
    PixWorld dest(int(l.w), int(l.h));
    KRVTwirlRenderer renderer(&host, key, source, dest, nullptr);
    EXPECT_FLOAT_EQ(renderer.mTwirlRadius, 20.0f) << l.name;
    renderer.Render();
    const double sx = l.scaleX, sy = l.scaleY;
    for (long y = 0; y < l.h; ++y)
      for (long x = 0; x < l.w; ++x) {
        const double d = std::hypot((double(x) - l.w / 2.0) / sx, (double(y) - l.h / 2.0) / sy);
        if (std::fabs(d - 20.0) < 1e-3) continue;
        EXPECT_EQ(Resampled(dest, x, y), d < 20.0) << l.name << " (" << x << ", " << y << ")";
      }
    const TwirlSettings scaled{.angle = 90, .radius = 20, .scaleX = sx, .scaleY = sy};
    host.quality = 0;
    const PixWorld checkered = Checkered(l.w, l.h);
    ExpectMatchesMapping(RenderTwirl(host, checkered, scaled), multipasstest::Read(checkered),
                         TwirlMapping(scaled, l.w, l.h), false, 0.0, l.name);
  }
}

// Angle 0 still renders: at best quality every pixel inside the circle goes through the
// resampler, those outside are copied.
TEST(TwirlRenderer, AngleZeroResamplesInsideAndCopiesOutside) {
  TapHost host;
  const TwirlSettings s{.angle = 0};
  const PixWorld out = RenderTwirl(host, ClearWithColour(64, 48), s);
  for (long y = 0; y < 48; ++y)
    for (long x = 0; x < 64; ++x) {
      const double d = std::hypot(double(x) - 32.0, double(y) - 24.0);
      if (std::fabs(d - 21.0) < 1e-3) continue;
      EXPECT_EQ(Resampled(out, x, y), d < 21.0) << x << ", " << y;
    }
}

TEST(TwirlRenderer, UndistortShortcutCopiesOnlyNearOne) {
  struct Case {
    double undistort;
    bool copies;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{100, true}, Case{99.9, true}, Case{100.1, true}, Case{99.7, false}, Case{nan, false}}) {
    TapHost host;
    const PixWorld source = ClearWithColour(64, 48);
    const PixWorld out = RenderTwirl(host, source, {.angle = 90, .undistort = c.undistort});
    EXPECT_EQ(SameImages(out, source), c.copies) << c.undistort;
  }
}

// The chooser's weight: 0 keeps the pixel's own position, 1 the full displacement, and a half
// (level 512 of 1024 in the integer builds) halves it; a map smaller than the image weighs 1
// where it has no cell. The base prepares the map's float table from 1 to 0.
TEST(TwirlRenderer, ChooserWeightBlendsTheDisplacement) {
  const TwirlSettings s{.angle = 120, .radius = 40};
  struct Case {
    const char* name;
    std::function<double(long, long)> weight;
  };
  const Case cases[] = {
      {"weight 0", [](long, long) { return 0.0; }},
      {"weight 1", [](long, long) { return 1.0; }},
      {"weight one half", [](long, long) { return 0.5; }},
      {"weights by column", [](long x, long) { return double(x % 5) / 4.0; }},
  };
  for (const Case& c : cases) {
    for (int quality : {0, 2}) {
      TapHost host;
      host.quality = quality;
      const PixWorld source = quality == 2 ? SmoothOpaque(64, 48) : Checkered(64, 48);
      auto map = MakeWeightMap(64, 48, c.weight);
      ExpectMatchesMapping(RenderTwirl(host, source, s, map.get()), multipasstest::Read(source),
                           TwirlMapping(s, 64, 48, c.weight), quality == 2, kAreaTolerance,
                           std::string(c.name) + (quality == 2 ? ", best" : ", nearest"));
      const std::vector<float>& table = map->MapToFloatTable();
      ASSERT_GE(table.size(), 2u);
      EXPECT_EQ(table.front(), 1.0f);
      EXPECT_EQ(kInteger ? table.back() : table[1], 0.0f);
    }
  }
  if constexpr (kInteger) {
    TapHost host;
    host.quality = 0;
    auto map = MakeWeightMap(64, 48, [](long, long) { return 0.0; });
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) map->Row(y)[x] = 512;
    const PixWorld source = Checkered(64, 48);
    ExpectMatchesMapping(RenderTwirl(host, source, s, map.get()), multipasstest::Read(source),
                         TwirlMapping(s, 64, 48, [](long, long) { return 0.5; }), false, 0.0, "level 512");
  }
  TapHost host;
  host.quality = 0;
  auto small = MakeWeightMap(40, 30, [](long, long) { return 0.0; });
  const PixWorld source = Checkered(64, 48);
  ExpectMatchesMapping(RenderTwirl(host, source, s, small.get()), multipasstest::Read(source),
                       TwirlMapping(s, 64, 48, [](long x, long y) { return x < 40 && y < 30 ? 0.0 : 1.0; }), false, 0.0,
                       "smaller map");
}

// A whole-number position reads exactly that source pixel at both qualities; a point outside
// the source is transparent on the nearest path.
TEST(TwirlRenderer, SamplingRuleOnWholePositions) {
  const PixWorld source = Checkered(16, 12);
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    KeyFrame key(&host);
    PixWorld dest(16, 12);
    KRVTwirlRenderer renderer(&host, key, source, dest, nullptr);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        Pix p;
        distort::SampleSource(renderer, float(x), float(y), p);
        EXPECT_TRUE(SamePixel(p, source.Line(y).pixels[x])) << quality << ": " << x << ", " << y;
      }
    if (quality == 0) {
      for (const auto& [x, y] : {std::pair{-0.01f, 3.0f}, {16.0f, 3.0f}, {2.0f, 12.0f}, {2.0f, -0.5f},
                                 {std::numeric_limits<float>::quiet_NaN(), 1.0f}, {1e30f, 1.0f}}) {
        Pix p;
        distort::SampleSource(renderer, x, y, p);
        EXPECT_TRUE(SamePixel(p, Pix::Transparent)) << x << ", " << y;
      }
      // The truncating variant reads column and row 0 from just above -1.
      EXPECT_TRUE(SamePixel(distort::TruncatedSourcePixel(renderer, -0.99f, -0.5f), source.Line(0).pixels[0]));
      EXPECT_TRUE(SamePixel(distort::TruncatedSourcePixel(renderer, -1.0f, 0.0f), Pix::Transparent));
    }
  }
}

TEST(TwirlRenderer, RadiusZeroAndEmptyImages) {
  TapHost host;
  const PixWorld source = ClearWithColour(20, 10);
  EXPECT_TRUE(SameImages(RenderTwirl(host, source, {.angle = 90, .radius = 0}), source));
  for (const auto& [w, h] : {std::pair{1L, 1L}, {0L, 0L}, {5L, 0L}}) {
    const PixWorld tiny = SmoothOpaque(w, h);
    const PixWorld out = RenderTwirl(host, tiny, {.angle = 90});
    EXPECT_EQ(out.GetWidth(), tiny.GetWidth());
  }
}

}  // namespace
