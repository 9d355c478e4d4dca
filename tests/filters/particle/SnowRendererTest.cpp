// The snow renderer on a bare key frame against a reference that replays the generator and
// evaluates every flake (and every copy of it under motion blur) over every pixel of a 64 × 48
// frame in double: flakes in front and behind, the sway, the copies of a fractional count, the
// radius cap; flakes at the eye at "Perspective" 0; damaged counts and opacities; any worker
// count and any split into row blocks giving the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "compat/Multiprocessing.h"
#include "draw/raster/TestLights.h"
#include "filters/particle/WeatherReference.h"
#include "filters/particle/snow/SnowPass.h"
#include "filters/particle/snow/SnowRenderer.h"
#include "image/render/GenericXYProcess.h"
#include "platform/math/MathConstants.h"

namespace {

using namespace SnowFilterNS;
using namespace weathertest;
using drawtest::ValuesKeyFrame;
using multipasstest::TapHost;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct Settings {
  float amount = 8;  // 20 flakes
  float amplitude = 3, size = 2, depth = 1, seed = 5, perspective = 33.3f, offset = 170, opacity = 0.7f;
  bool motionBlur = false;
  float streak = 0, phaseStep = 0, travel = 37.5f, phase = 1.1f;
  int quality = 1;
};

ValuesKeyFrame KeyFrameOf(const Settings& s) {
  ValuesKeyFrame k;
  k.Set(kSnowAmountID, s.amount);
  k.Set(kAmplitudeID, s.amplitude);
  k.Set(kFlakeSizeID, s.size);
  k.Set(kSourceDepthID, s.depth);
  k.Set(kSeedID, s.seed);
  k.Set(kPerspectiveID, s.perspective);
  k.Set(kAngularOffsetID, s.offset);
  k.Set(kOpacityID, s.opacity);
  return k;
}

void Fill(SnowParams& p, const Settings& s) {
  p.mMotionBlur = s.motionBlur;
  p.mStreakLength = s.streak;
  p.mPhaseStep = s.phaseStep;
  p.mTravel = s.travel;
  p.mPhase = s.phase;
}

std::vector<Pix> Render(const Settings& s, const PixWorld& source, unsigned workers = 0) {
  MPSetProcessorsForTesting(workers);
  TapHost host;
  host.quality = s.quality;
  ValuesKeyFrame k = KeyFrameOf(s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  SnowParams params(&host, dest);
  Fill(params, s);
  {
    SnowRenderer renderer(&host, k, source, dest, params);
    renderer.Render();
  }
  MPSetProcessorsForTesting(0);
  return PixelsOf(dest);
}

float Wrap(float v, float p) { return v >= 0 ? std::fmod(v, p) : p - std::fmod(-v, p); }

// The flakes' geometry in single precision as the renderer forms it; the discs and blends in
// double over every pixel.
std::vector<Px> Reference(const Settings& s, const PixWorld& source, int* copies = nullptr) {
  const int w = source.GetWidth(), h = source.GetHeight();
  std::vector<Px> out;
  for (const Pix& p : PixelsOf(source)) out.push_back(Scaled(p));
  const double F = kInteger ? kWhite : 1.0;
  const double opacity = kInteger ? std::trunc(s.opacity * F + 0.5) : s.opacity;
  const Px white{opacity, F, F, F};
  const float W = float(w), H = float(h), cx = 0.5f * W, cy = 0.5f * H;
  const float dir = float((90.0 - s.offset) * double(kPi180));
  const float c = std::cos(dir), sn = std::sin(dir);
  const float size = float(s.size * 2.0), amp = s.amplitude, plane = (2 * s.depth - 1) * W;
  const float persp = (s.perspective / 100 * 0.75f + 0.25f) * 2;
  const float ax = float(std::cos(double(dir) + std::numbers::pi / 2) * amp);
  const float ay = float(-amp * std::sin(double(dir) + std::numbers::pi / 2));
  auto disc = [&](double r, double x, double y, bool front, double alpha) {
    const double f = r >= 0.5 ? r : 0.5, r2 = f * f;
    const double j0 = std::floor(float(x - f)), j1 = std::floor(float(x + f)) + 1;
    const double i0 = std::floor(float(y - f)), i1 = std::floor(float(y + f)) + 1;
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j) {
        if (j < j0 || j > j1 || i < i0 || i > i1) continue;
        const double d2 = (x - j) * (x - j) + (y - i) * (y - i);
        if (!(d2 < r2)) continue;
        const double k = (1 - d2 / r2) * (1 - d2 / r2);
        Px& p = out[size_t(i * w + j)];
        if (front) Over(p, WeightOf(k, alpha), white, F);
        else Under(p, WeightOf(k, alpha), white, F);
      }
    if (copies != nullptr) ++*copies;
  };
  uint32_t state = uint32_t(std::trunc(s.seed + 0.5)) + 1024u;
  for (int i = 1; i <= s.amount * 2.5f; ++i) {
    float u[4];
    for (float& v : u) v = float(Draw(state)) * (1.0f / 32767.0f) * 2.0f - 1.0f;
    const float z = W * u[2];
    const float near = 2.0f * W * persp;
    if (!(z + near > 0)) continue;
    const float k = near / (z + near);
    const float radius = std::min(k * size, 320.0f);
    if (!(radius > 0.5f)) continue;
    const bool front = plane > z;
    float x = Wrap(u[0] * W + s.travel * c, 2 * W) - W, y = Wrap(u[1] * H + -s.travel * sn, 2 * H) - H;
    float xe = x + c * s.streak, ye = y + -sn * s.streak;
    if (amp > 0) {
      const double phi0 = double(u[3]) * std::numbers::pi + s.phase, phi1 = s.phaseStep + phi0;
      const float w0 = float(std::cos(phi0)), w1 = float(std::cos(phi1));
      x += ax * w0;
      y += ay * w0;
      xe += ax * w1;
      ye += ay * w1;
    }
    const float p0x = x * k + cx, p0y = y * k + cy, p1x = xe * k + cx, p1y = ye * k + cy;
    if (!s.motionBlur) {
      disc(radius, p0x, p0y, front, opacity);
      continue;
    }
    double d = std::hypot(float(p1x - p0x), float(p1y - p0y)) / radius;
    if (s.quality == 2) d *= 1.5;
    const double n = d < 1 ? 1 : std::min(32.0, d);
    for (int j = 0; j < n; ++j) {
      const double t = j / n;
      disc(radius, p0x * (1 - t) + p1x * t, p0y * (1 - t) + p1y * t, front, opacity / n);
    }
  }
  return out;
}


TEST(SnowRenderer, FlakesMatchTheReference) {
  struct Case {
    const char* name;
    Settings s;
  };
  std::vector<Case> cases;
  cases.push_back({"in front, swaying", {}});
  Settings behind;
  behind.depth = 0;
  cases.push_back({"behind", behind});
  Settings half;
  half.depth = 0.5f;
  half.size = 6;
  cases.push_back({"large, half in front", half});
  Settings blurred;
  blurred.motionBlur = true;
  blurred.streak = 30;
  blurred.phaseStep = 0.4f;
  cases.push_back({"copies", blurred});
  Settings best = blurred;
  best.quality = 2;
  cases.push_back({"copies at best quality", best});
  Settings opaque;
  opaque.opacity = 1;
  cases.push_back({"opaque", opaque});
  const PixWorld source = Source();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Px> want = Reference(c.s, source);
    EXPECT_LE(MaxDifference(Render(c.s, source), want), Tolerance());
    EXPECT_GT(MaxDifference(PixelsOf(source), want), 0.0) << "some flake lands in the frame";
  }
}

// "Amplitude" 0, "Snow Speed" 1 at 180° over one step at 24 frames per second (5.3333 pixels)
// and draft quality: n = 4/3, so each flake is two copies of 0.75 × its opacity.
TEST(SnowRenderer, AFractionalCountOfCopies) {
  Settings s;
  s.amplitude = 0;
  s.motionBlur = true;
  s.streak = 5.33333f;
  s.amount = 4;
  int copies = 0;
  const PixWorld source = Source();
  const std::vector<Px> want = Reference(s, source, &copies);
  EXPECT_EQ(copies % 2, 0);
  EXPECT_GT(copies, 0);
  EXPECT_LE(MaxDifference(Render(s, source), want), Tolerance());
  // One flake on a clear layer: its centre alpha is the sum of the copies' blends.
  Settings one = s;
  one.amount = 0.4f;
  one.opacity = 1;
  PixWorld clear(kW, kH);
  const std::vector<Px> single = Reference(one, clear);
  EXPECT_LE(MaxDifference(Render(one, clear), single), SingleTolerance());
}

TEST(SnowRenderer, NothingToDrawCopiesTheSource) {
  const PixWorld source = Source();
  const std::vector<Pix> src = PixelsOf(source);
  Settings few, clear, nanCount, infCount, nanOpacity;
  few.amount = 0.3f;
  clear.opacity = 0;
  nanCount.amount = kNaN;
  infCount.amount = kInf;
  nanOpacity.opacity = kNaN;
  for (const Settings& s : {few, clear, nanCount, infCount, nanOpacity}) EXPECT_TRUE(SameBits(Render(s, source), src));
}

// "Perspective" 0: the factor grows without bound toward the nearest flakes, and a flake at
// exactly z = -W divides by zero; those are skipped, the others capped at 320 pixels.
TEST(SnowRenderer, FlakesAtTheEyeAreSkipped) {
  const PixWorld source = Source();
  for (float seed : {0.0f, 1.0f, 77.0f, 31999.0f}) {
    Settings s;
    s.perspective = 0;
    s.amount = 32000;  // the most flakes, 80,000
    s.seed = seed;
    s.motionBlur = true;
    s.streak = 3;
    for (const Pix& p : Render(s, source)) {
      const Px q = Scaled(p);
      ASSERT_TRUE(std::isfinite(q.a) && std::isfinite(q.r) && q.a >= 0 && q.a <= (kInteger ? kWhite : 1.0));
    }
  }
  // A count above the valid range's is cut to it.
  Settings most, beyond;
  most.amount = 32000;
  beyond.amount = 4e9f;
  EXPECT_TRUE(SameBits(Render(most, source), Render(beyond, source)));
  Settings s;
  s.seed = kNaN;
  Settings zero;
  zero.seed = 0;
  EXPECT_TRUE(SameBits(Render(s, source), Render(zero, source)));
  s.travel = kInf;
  EXPECT_TRUE(SameBits(Render(s, source), PixelsOf(source)));
}

TEST(SnowRenderer, AnyWorkerCountAndAnySplitGiveTheSameBits) {
  Settings s;
  s.amount = 40;
  s.depth = 0.5f;
  s.motionBlur = true;
  s.streak = 12;
  const PixWorld source = Source();
  const std::vector<Pix> one = Render(s, source, 1);
  EXPECT_TRUE(SameBits(one, Render(s, source, 16)));
  for (int groups : {1, 48}) {
    SCOPED_TRACE(groups);
    MPSetProcessorsForTesting(16);
    TapHost host;
    host.quality = s.quality;
    ValuesKeyFrame k = KeyFrameOf(s);
    PixWorld dest(kW, kH);
    SnowParams params(&host, dest);
    Fill(params, s);
    { SnowRenderer fill(&host, k, source, dest, params); }
    GenericXYProcess process(&host, &source, &dest, false, groups);
    SnowPass pass(&host, source, dest, params, true);
    process.Process(pass, kModeRowBlocks);
    MPSetProcessorsForTesting(0);
    EXPECT_TRUE(SameBits(one, PixelsOf(dest)));
  }
}

}  // namespace
