// The rain renderer on a bare key frame (no filter) against a reference that replays the
// generator and evaluates every drop's streak over every pixel of a 64 × 48 frame in double:
// drops in front and behind, thin and wide streaks, the matte of the alpha-only mode; the box
// repeating every 50 units of fall; the counts and values a damaged project may hold; drops
// behind the eye; any worker count and any split into row blocks giving the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "compat/Multiprocessing.h"
#include "draw/raster/TestLights.h"
#include "filters/particle/common/WeatherBlend.h"
#include "filters/particle/WeatherReference.h"
#include "filters/particle/rain/RainPass.h"
#include "filters/particle/rain/RainRenderer.h"
#include "image/PixelConvert.h"
#include "image/render/GenericXYProcess.h"

namespace {

using namespace RainFilterNS;
using namespace weathertest;
using drawtest::ValuesKeyFrame;
using multipasstest::TapHost;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct Settings {
  float amount = 4;  // 20 drops
  float angle = 10, spread = 30, size = 2, depth = 1, seed = 7, perspective = 10, opacity = 0.8f;
  Pix32 colour{{255, 200, 120, 40}};
  float travel = 13.7f, streak = 9.0f;
  bool alphaOnly = false;
};

ValuesKeyFrame KeyFrameOf(const Settings& s) {
  ValuesKeyFrame k;
  k.Set(kRainAmountID, s.amount);
  k.Set(kRainAngleID, s.angle);
  k.Set(kAngularSpreadID, s.spread);
  k.Set(kDropSizeID, s.size);
  k.Set(kSourceDepthID, s.depth);
  k.Set(kSeedID, s.seed);
  k.Set(kPerspectiveID, s.perspective);
  k.Set(kOpacityID, s.opacity);
  k.values[kColorID] = ParameterValue::FromColour(s.colour);
  return k;
}

std::vector<Pix> Render(const Settings& s, const PixWorld& source, unsigned workers = 0, bool queue = true) {
  MPSetProcessorsForTesting(workers);
  TapHost host;
  host.withQueue = queue;
  ValuesKeyFrame k = KeyFrameOf(s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  RainParams params(&host, dest);
  params.mTravel = s.travel;
  params.mStreakLength = s.streak;
  params.mAlphaOnly = s.alphaOnly;
  {
    RainRenderer renderer(&host, k, source, dest, params);
    renderer.Render();
  }
  MPSetProcessorsForTesting(0);
  return PixelsOf(dest);
}

// ---- the reference ----

double Wrap50(double v) { return v >= 0 ? std::fmod(v, 50.0) : 50.0 - std::fmod(-v, 50.0); }

// The drop colour on the build's scale, its opacity separately.
Px DropColour(const Settings& s, double* opacity) {
  const Pix32 c = s.colour;
  if constexpr (!kInteger) {
    *opacity = s.opacity;
    return {s.opacity, c.red / 255.0, c.green / 255.0, c.blue / 255.0};
  } else if constexpr (kWhite == 255) {
    *opacity = std::trunc(s.opacity * 255.0 + 0.5);
    return {*opacity, double(c.red), double(c.green), double(c.blue)};
  } else {
    *opacity = std::trunc(s.opacity * 32768.0 + 0.5);
    return {*opacity, double(PixelConvert::EightToSixteen(c.red)), double(PixelConvert::EightToSixteen(c.green)),
            double(PixelConvert::EightToSixteen(c.blue))};
  }
}

std::vector<Px> Reference(const Settings& s, const PixWorld& source) {
  const int w = source.GetWidth(), h = source.GetHeight();
  std::vector<Px> out;
  for (const Pix& p : PixelsOf(source)) {
    Px q = Scaled(p);
    if (s.alphaOnly) q.a = 0;
    out.push_back(q);
  }
  double opacity = 0;
  const Px colour = DropColour(s, &opacity);
  const double F = kInteger ? kWhite : 1.0;
  const double count = double(s.amount) * 5;
  const double angle = s.angle / 10.0, spread = s.spread / 10.0;
  const double width = s.size, plane = s.depth * 50.0;
  const double persp = s.perspective / 100.0, D = ((1.018034 + persp) * (1.018034 + persp) - 0.25) * 25;
  const double cx = std::trunc(w * 0.5), cy = std::trunc(h * 0.5), scale = std::sqrt(double(w * w + h * h)) / 25;
  const double T = s.travel, L = s.streak;
  uint32_t state = uint32_t(std::trunc(s.seed + 0.5)) + 1024u;
  for (int i = 1; i <= count; ++i) {
    int32_t r[5];
    for (int32_t& v : r) v = Draw(state);
    const double a = 0.1 * (angle + spread * (r[0] / 32768.0 - 0.5));
    const double b = 0.1 * spread * (angle + 1) * (r[1] / 32768.0 - 0.5);
    const double X = Wrap50(r[2] * 50.0 / 32768 + a * T) - 25, Y = Wrap50(r[3] * 50.0 / 32768 + T) - 25;
    const double Z = Wrap50(r[4] * 50.0 / 32768 + b * T);
    const bool front = plane > Z;
    if (!(D + Z - b * L > 0)) continue;
    const double k1 = D / (D + Z), k2 = D / (D + Z - b * L);
    const double x1 = X * k1 * scale + cx, y1 = Y * k1 * scale + cy;
    const double x2 = (X - a * L) * k2 * scale + cx, y2 = (Y - L) * k2 * scale + cy;
    double c = k1 * width;
    const double len = std::hypot(x1 - x2, y1 - y2);
    if (!(len > 0)) continue;
    double margin = 2;
    if (c >= 1) {
      margin = std::trunc(c + 1);
    } else {
      c = 1;
    }
    const double j0 = std::floor(std::min(x1, x2) - margin), j1 = std::floor(std::max(x1, x2) + margin) + 1;
    const double i0 = std::floor(std::min(y1, y2) - margin), i1 = std::floor(std::max(y1, y2) + margin) + 1;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (x < j0 || x > j1 || y < i0 || y > i1) continue;
        // Distance from the streak's line in widths, tapered past the head's and the tail's rows.
        const double q = std::fabs((y2 - y1) * x + (x1 - x2) * y - ((x1 - x2) * y1 + (y2 - y1) * x1)) / (c * len);
        if (!(q < 1)) continue;
        double k = 1 - q;
        if (y > y1) k *= std::max(0.0, 1 - (y - y1) / c);
        if (y < y2) k *= std::max(0.0, 1 - (y2 - y) / c);
        if (!(k > 0)) continue;
        Px& p = out[size_t(y * w + x)];
        if (s.alphaOnly) {
          if constexpr (!kInteger) {
            p.a = F - (F - k) * (F - p.a);
          } else {
            const double K = std::trunc(k * F + 0.5), keep = (F - K) * (F - p.a);
            p.a = F - (F == 255 ? std::floor(keep * 32897 / 8388608.0) : std::floor(keep / F));
          }
        } else if (front) {
          Over(p, WeightOf(k, opacity), colour, F);
        } else {
          Under(p, WeightOf(k, opacity), colour, F);
        }
      }
    }
  }
  if (s.alphaOnly) {
    const std::vector<Pix> src = PixelsOf(source);
    for (size_t i = 0; i < out.size(); ++i) out[i].a = out[i].a * double(src[i].alpha) / F;
  }
  return out;
}


TEST(RainRenderer, DropsMatchTheReference) {
  struct Case {
    const char* name;
    Settings s;
  };
  std::vector<Case> cases;
  cases.push_back({"in front", {}});
  Settings behind;
  behind.depth = 0;
  cases.push_back({"behind", behind});
  Settings thin;
  thin.size = 0.4f;
  cases.push_back({"thin", thin});
  Settings wide;
  wide.size = 6;
  wide.amount = 8;
  wide.depth = 0.5f;
  cases.push_back({"wide, half in front", wide});
  Settings opaque;
  opaque.opacity = 1;
  cases.push_back({"opaque", opaque});
  // Tails behind the eye: the full spread at the steepest angle, the nearest viewer and a
  // streak of "Rain Speed" 10 over a frame at 24 frames per second.
  Settings extreme;
  extreme.angle = 60;
  extreme.spread = 100;
  extreme.perspective = 0;
  extreme.streak = 33.333f;
  extreme.amount = 20;
  cases.push_back({"tails behind the eye", extreme});
  const PixWorld source = Source();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Pix> got = Render(c.s, source);
    const std::vector<Px> want = Reference(c.s, source);
    EXPECT_LE(MaxDifference(got, want), Tolerance());
    EXPECT_GT(MaxDifference(PixelsOf(source), want), 0.0) << "some drop lands in the frame";
  }
}

TEST(RainRenderer, ALoneDropMatchesItsOwnArithmetic) {
  const PixWorld source = Source();
  for (float depth : {1.0f, 0.0f}) {
    Settings s;
    s.amount = 0.2f;  // one drop
    s.size = 12;
    s.depth = depth;
    s.seed = 3;
    const std::vector<Px> want = Reference(s, source);
    EXPECT_GT(MaxDifference(PixelsOf(source), want), 0.0);
    EXPECT_LE(MaxDifference(Render(s, source), want), SingleTolerance()) << depth;
  }
}

TEST(RainRenderer, AlphaOnlyMakesAMatteAndKeepsTheColours) {
  Settings s;
  s.alphaOnly = true;
  s.amount = 6;
  const PixWorld source = Source();
  const std::vector<Pix> got = Render(s, source);
  const std::vector<Pix> src = PixelsOf(source);
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].red, src[i].red);
    ASSERT_EQ(got[i].green, src[i].green);
    ASSERT_EQ(got[i].blue, src[i].blue);
  }
  const std::vector<Px> want = Reference(s, source);
  double worst = 0;
  for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::fabs(double(got[i].alpha) - want[i].a));
  // The integer builds' product with the source alpha rounds in its own way.
  EXPECT_LE(worst, kInteger ? 3.0 : 1e-5);
  // No drops or no opacity: the source with every alpha 0.
  for (Settings none : {Settings{}, Settings{}}) {
    none.alphaOnly = true;
    none.amount = 0.1f;
    for (const Pix& p : Render(none, source)) ASSERT_EQ(p.alpha, 0);
  }
}

TEST(RainRenderer, TheBoxRepeatsEveryFiftyUnitsOfFall) {
  Settings s;
  s.angle = 0;
  s.spread = 0;
  s.amount = 10;
  const PixWorld source = Source();
  const std::vector<Pix> a = Render(s, source);
  s.travel += 50;
  const std::vector<Pix> b = Render(s, source);
  double worst = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const Px p = Scaled(a[i]), q = Scaled(b[i]);
    worst = std::max({worst, std::fabs(p.a - q.a), std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
  }
  EXPECT_LE(worst / (kInteger ? kWhite : 1.0), 1.0 / 255);
}

TEST(RainRenderer, NothingToDrawCopiesTheSource) {
  const PixWorld source = Source();
  const std::vector<Pix> src = PixelsOf(source);
  Settings few, clear, zeroStreak, nanCount, infCount, nanOpacity;
  few.amount = 0.1f;
  clear.opacity = 0;
  zeroStreak.streak = 0;
  nanCount.amount = kNaN;
  infCount.amount = kInf;
  nanOpacity.opacity = kNaN;
  for (const Settings& s : {few, clear, zeroStreak, nanCount, infCount, nanOpacity})
    EXPECT_TRUE(SameBits(Render(s, source), src));
}

TEST(RainRenderer, DamagedValuesRenderClean) {
  const PixWorld source = Source();
  Settings s;
  s.seed = kNaN;  // the seed 0
  Settings zero;
  zero.seed = 0;
  EXPECT_TRUE(SameBits(Render(s, source), Render(zero, source)));
  s.seed = kInf;
  Render(s, source);
  // A count above the valid range's is cut to it.
  Settings most, beyond;
  most.amount = 32000;
  beyond.amount = 4e9f;
  EXPECT_TRUE(SameBits(Render(most, source), Render(beyond, source)));
  s.seed = 7;
  s.travel = kInf;
  EXPECT_TRUE(SameBits(Render(s, source), PixelsOf(source)));
}

TEST(RainRenderer, AnyWorkerCountAndAnySplitGiveTheSameBits) {
  Settings s;
  s.amount = 30;
  s.depth = 0.5f;
  const PixWorld source = Source();
  const std::vector<Pix> one = Render(s, source, 1);
  EXPECT_TRUE(SameBits(one, Render(s, source, 16)));
  EXPECT_TRUE(SameBits(one, Render(s, source, 4, false)));
  for (int groups : {1, 48}) {
    SCOPED_TRACE(groups);
    MPSetProcessorsForTesting(16);
    TapHost host;
    ValuesKeyFrame k = KeyFrameOf(s);
    PixWorld dest(kW, kH);
    RainParams params(&host, dest);
    params.mTravel = s.travel;
    params.mStreakLength = s.streak;
    { RainRenderer fill(&host, k, source, dest, params); }
    GenericXYProcess process(&host, &source, &dest, false, groups);
    RainPass pass(&host, source, dest, params, true);
    process.Process(pass, kModeRowBlocks);
    MPSetProcessorsForTesting(0);
    EXPECT_TRUE(SameBits(one, PixelsOf(dest)));
  }
}

TEST(RainRenderer, AStreakBesideTheBandDrawsNothingAtItsEdge) {
  // A level streak wholly right of the frame, whose line crosses the last column.
  MPSetProcessorsForTesting(1);
  TapHost host;
  ValuesKeyFrame k = KeyFrameOf(Settings{});
  const PixWorld source = Source();
  PixWorld dest(kW, kH);
  source.CopyTo(dest);
  RainParams params(&host, dest);
  { RainRenderer fill(&host, k, source, dest, params); }
  RainPass pass(&host, source, dest, params, false);
  const ShortRect band{0, 0, int16_t(kH), int16_t(kW)};
  pass.SubDrawDroppy(3.0f, 120.0f, 10.0f, 90.0f, 10.0f, true, params.mDrawColor, band);
  MPSetProcessorsForTesting(0);
  EXPECT_TRUE(SameBits(PixelsOf(dest), PixelsOf(source)));
}

TEST(RainRenderer, AStopEndsTheBands) {
  Settings s;
  s.amount = 200;  // 1000 drops: polls at 32, 128, 160, ...
  const PixWorld source = Source();
  MPSetProcessorsForTesting(1);
  TapHost host;
  host.stopFrom = 0;
  host.withQueue = false;
  ValuesKeyFrame k = KeyFrameOf(s);
  PixWorld dest(kW, kH);
  RainParams params(&host, dest);
  params.mTravel = s.travel;
  params.mStreakLength = s.streak;
  {
    RainRenderer renderer(&host, k, source, dest, params);
    renderer.Render();
  }
  MPSetProcessorsForTesting(0);
  EXPECT_GE(host.polls.load(), 1);
  EXPECT_FALSE(SameBits(PixelsOf(dest), Render(s, source)));
}

}  // namespace

namespace {

// The drawer visits only the columns near each row's stretch of the streak. Every pixel of the
// streak's whole box, tested as the drawer's float arithmetic tests it, must come out the same:
// steep, shallow, level and upright streaks, thin and wide ones, ends far outside the frame.
TEST(RainRenderer, TheDrawnColumnsMissNoPixelOfTheBox) {
  struct Case {
    float c, x1, y1, x2, y2;
  };
  const Case cases[] = {
      {2.0f, 150.3f, 180.7f, 140.1f, 20.2f},      // steep, falling left
      {3.7f, 280.5f, 140.75f, 20.5f, 60.25f},     // shallow
      {2.5f, 10.0f, 100.5f, 290.0f, 100.5f},      // level: the distance is the same along a row
      {1.5f, 77.5f, 190.0f, 77.5f, 5.0f},         // upright
      {0.4f, 33.3f, 150.9f, 60.1f, 11.4f},        // thinner than a pixel
      {30.0f, 160.0f, 170.0f, 120.0f, 30.0f},     // wide
      {2.2f, -4400.0f, 2500.0f, 4390.0f, -2300.0f},  // long, both ends far outside
      {2.0f, 151.0f, 99.0f, 150.0f, 98.99999f},   // nearly level
      {1.0f, 5000.0f, 100.0f, -5000.0f, 100.2f},  // a hair off level, far across
  };
  constexpr int kWide = 300, kTall = 200;
  const Pix colour = ToPix({0.6, 0.9, 0.2, 0.4});
  const float opacity = float(colour.alpha);
  for (const Case& t : cases) {
    for (const ShortRect band : {ShortRect{0, 0, kTall, kWide}, ShortRect{37, 0, 101, kWide}}) {
      SCOPED_TRACE(testing::Message() << t.x1 << "," << t.y1 << " to " << t.x2 << "," << t.y2 << " width " << t.c
                                      << ", band from row " << band.top);
      const PixWorld source = Source(kWide, kTall);
      PixWorld dest(kWide, kTall);
      source.CopyTo(dest);
      TapHost host;
      ValuesKeyFrame k = KeyFrameOf(Settings{});
      RainParams params(&host, dest);
      { RainRenderer fill(&host, k, source, dest, params); }
      RainPass pass(&host, source, dest, params, false);
      pass.SubDrawDroppy(t.c, t.x1, t.y1, t.x2, t.y2, true, colour, band);

      // Every pixel of the box, widened by the margin, inside the band.
      std::vector<Pix> want = PixelsOf(source);
      const float len = std::sqrt((t.x1 - t.x2) * (t.x1 - t.x2) + (t.y1 - t.y2) * (t.y1 - t.y2));
      const float c = t.c >= 1.0f ? t.c : 1.0f, invC = 1.0f / c;
      const float margin = t.c >= 1.0f ? std::trunc(t.c + 1.0f) : 2.0f;
      const float u = (t.y2 - t.y1) / (c * len), m = (t.x1 - t.x2) / (c * len), d = -(m * t.y1 + u * t.x1);
      const int x0 = std::max(int(std::floor(std::min(t.x1, t.x2) - margin)), int(band.left));
      const int xEnd = std::min(int(std::floor(std::max(t.x1, t.x2) + margin)) + 1, band.right - 1);
      const int y0 = std::max(int(std::floor(std::min(t.y1, t.y2) - margin)), int(band.top));
      const int yEnd = std::min(int(std::floor(std::max(t.y1, t.y2) + margin)) + 1, band.bottom - 1);
      int touched = 0;
      for (int y = y0; y <= yEnd; ++y) {
        const float fy = float(y);
        for (int x = x0; x <= xEnd; ++x) {
          const float mi = m * fy;
          const float q = std::fabs(u * float(x) + mi + d);
          if (!(q < 1.0f)) continue;
          // The ends taper over one width past the head's and the tail's rows.
          const float headTaper = fy > t.y1 ? 1.0f - (fy - t.y1) * invC : 1.0f;
          const float tailTaper = fy < t.y2 ? 1.0f - (t.y2 - fy) * invC : 1.0f;
          if (headTaper <= 0.0f || tailTaper <= 0.0f) continue;
          const float cover = (1.0f - q) * headTaper * tailTaper;
          if (!(cover > 0.0f)) continue;
          Pix& p = want[size_t(y) * kWide + size_t(x)];
          weatherblend::Over(p, weatherblend::Weight(cover, opacity, &p), colour);
          ++touched;
        }
      }
      EXPECT_GT(touched, 0);
      EXPECT_TRUE(SameBits(PixelsOf(dest), want));
    }
  }
}

}  // namespace
