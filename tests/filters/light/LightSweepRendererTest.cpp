// The light sweep renderer against a direct per-pixel evaluation in double precision (float
// within 1e-5; the integer builds mirror the rounding of the light amount and of the blends),
// hand-worked values on a grey frame, the shortcuts without light and damaged values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "../blur/MultiPassReference.h"
#include "LightHostedRenders.h"
#include "filters/light/lightsweep/KRVLightSweepRenderer.h"
#include "filters/light/lightsweep/LightSweepWideRow.h"
#include "params/KeyFrame.h"

namespace {

using namespace lightsweep;
using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::MakeWorld;
using multipasstest::Px;
using multipasstest::Read;

// The centre is a fraction of the frame, the angle is in degrees and the intensities are
// percentages. Left alone, the fields give a white linear sweep, added along a vertical line
// through the middle, without edge light.
struct Sweep {
  double x = 0.5, y = 0.25;
  float angle = 0.0f, width = 50.0f, sweep = 100.0f, edge = 0.0f;
  int32_t cone = kConeLinear, reception = kReceptionAdd;
  Pix32 colour{{255, 255, 255, 255}};
};

// Renders once into a new frame of the source's size, at the resolution the host reports. The row
// kernel has to be replaced between construction and Render; nullptr leaves all rows to the pixel
// loop, which is how the two paths are compared.
PixWorld RenderSweep(multipasstest::TapHost& host, const PixWorld& source, const Sweep& s,
                     SweepRowKernel rowKernel = ChooseSweepRowKernel()) {
  KeyFrame key(&host);
  key.SetParamValue(kLightCenterXID, ParameterValue::FromFloat(float(s.x)));
  key.SetParamValue(kLightCenterYID, ParameterValue::FromFloat(float(s.y)));
  key.SetParamValue(kLightAngleID, ParameterValue::FromFloat(s.angle));
  key.SetParamValue(kConeWidthID, ParameterValue::FromFloat(s.width));
  key.SetParamValue(kSweepIntensityID, ParameterValue::FromFloat(s.sweep));
  key.SetParamValue(kEdgeIntensityID, ParameterValue::FromFloat(s.edge));
  key.SetParamValue(kLightConeID, ParameterValue::FromInt(s.cone));
  key.SetParamValue(kLightReceptionID, ParameterValue::FromInt(s.reception));
  key.SetParamValue(kLightColorID, ParameterValue::FromColour(s.colour));
  PixWorld dest(source.GetWidth(), source.GetHeight());
  KRVLightSweepParams params(&host, dest);
  KRVLightSweepRenderer renderer(&host, key, source, dest, params);
  renderer.mRowKernel = rowKernel;
  renderer.Render();
  return dest;
}

double ByteLevel(uint8_t v) {
  if (!kInteger) return double(float(v) * 0.003921569f);
  if (kWhite == 255.0) return v;
  // In the deeper integer build 250 becomes 64250 >> 1 = 32125. By the same formula 255 would give
  // 32767, one short of white, so it is mapped to 32768 separately.
  return v == 255 ? 32768.0 : double((unsigned(v) * 257u) >> 1);
}

// Halves go up for either sign: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double RoundHalfUp(double v) { return std::floor(v + 0.5); }

// The alpha of a bilinear sample: weights in 256ths of the position's 256ths, neighbours
// outside the image transparent, the integer builds' sum rounded to a level.
double SampleAlpha(const Image& in, double x, double y) {
  // Position (1.5, 2.25) becomes 384 and 576, so pixel (1, 2) with fractions 128 and 64. Then d =
  // 32 and the weights are 96, 96, 32 and 32. They add up to 256 for any fractions, because what
  // the shift drops from d cancels out.
  const long fixedX = long(float(x) * 256.0f), fixedY = long(float(y) * 256.0f);
  const long h = fixedX >> 8, v = fixedY >> 8, fx = fixedX & 0xFF, fy = fixedY & 0xFF, d = (fx * fy) >> 8;
  // Only the right and bottom limits are tested below, as the caller clamps positions to the
  // image. In the last column or row the fraction is 0, so the neighbour beyond it has no weight
  // anyway.
  const long hs[4] = {h, h + 1, h, h + 1}, vs[4] = {v, v, v + 1, v + 1};
  const long weights[4] = {256 - fx - fy + d, fx - d, fy - d, d};
  double sum = 0.0;
  for (int i = 0; i < 4; ++i)
    if (hs[i] < in.w && vs[i] < in.h) sum += double(weights[i]) * in.at(hs[i], vs[i])[0];
  return kInteger ? std::floor((sum + 128.0) / 256.0) : sum / 256.0;
}

// Steps 1 to 8 for every pixel, in double but for the positions the renderer forms in single.
Image Reference(const Image& in, const Sweep& s, double dX) {
  Image out(in.w, in.h);
  const float cx = float(s.x) * float(in.w), cy = float(s.y) * float(in.h);
  // Angle 0 gives a = -90 degrees and the normal (-1, 0), so the distance is |x - cx| and the band
  // is vertical. The edge step is then (0, 2) at full resolution, which puts the sample two rows
  // above. Angle 90 gives a horizontal band sampled two columns to the right.
  const float a = -(s.angle + 90.0f) * float(M_PI / 180.0);
  const double nx = std::sin(a), ny = std::cos(a);
  const double ex = double(std::cos(a)) * 2.0 * dX, ey = -double(std::sin(a)) * 2.0 * dX;
  // Distance from the centre line to the band's border in pixels: width 8 gives 16 at full
  // resolution and 8 at half.
  const double W = double(float(s.width * 2.0f * float(dX)));
  const float sweep = s.sweep / 100.0f;
  // An edge intensity of 50 is already a factor of 1, and 100 is a factor of 2, unlike the sweep,
  // where 100 is 1.
  const double E = double(s.edge * 0.02f);
  const double lr = ByteLevel(s.colour.red), lg = ByteLevel(s.colour.green), lb = ByteLevel(s.colour.blue);
  for (long y = 0; y < in.h; ++y)
    for (long x = 0; x < in.w; ++x) {
      const Px p = in.at(x, y);
      Px& o = out.at(x, y);
      const double alpha = p[0];
      // Transparent pixels pass through with their colour whatever the reception, Cutout included.
      // This also keeps a zero alpha out of the divisions in blend.
      if (alpha == 0.0) {
        o = p;
        continue;
      }
      const double d = std::fabs(double(float(double(float(x) - cx) * nx + double(float(y) - cy) * ny)));
      // The border itself counts as outside, so width 0 puts every pixel here and 1 / W is never
      // formed. Cutout clears only the alpha of such a pixel and leaves its colour.
      if (d >= W) {
        o = p;
        if (s.reception == kReceptionCutout) o[0] = 0.0;
        continue;
      }
      // The light amount in single precision, as the renderer keeps its fields.
      const float t = 1.0f - float(d) * (1.0f / float(W));
      // Halfway to the border, at t = 0.5, linear and smooth both give 0.5 and sharp gives 0.25.
      // All three give 1 on the centre line.
      const float w = s.cone == kConeLinear ? t : s.cone == kConeSmooth ? t * t * (3.0f - 2.0f * t) : t * t;
      float e = 0.0f;
      if (E > 0.0) {
        const double px = std::clamp(double(float(x - ex)), 0.0, double(in.w - 1));
        const double py = std::clamp(double(float(y - ey)), 0.0, double(in.h - 1));
        // Only a rise counts: alpha 1 over a sample of 0.25 gives 0.75, while a fall is cut to 0
        // in the next step and never darkens the sweep.
        const float rise = float((alpha - SampleAlpha(in, px, py)) / kWhite);
        e = w * float(E) * std::max(0.0f, rise);
      }
      double L = double((w * float(sweep) + e) * float(alpha));
      // The integer builds limit the amount to white before rounding. In float only the sharp cone
      // is limited, so an intensity of 200 reaches 2 on the centre line with the linear and smooth
      // cones but stays at 1 with the sharp one.
      if (kInteger) L = RoundHalfUp(std::clamp(L, 0.0, kWhite));
      else if (s.cone == kConeSharp) L = std::clamp(L, 0.0, 1.0);
      const double one = kWhite;
      // Weights source and light colour by ws and wl and divides by the new alpha A, since the
      // stored colours are not multiplied by alpha. In the integer builds weights and A are both
      // in levels, so the quotient is a level again, rounded and held to white.
      auto blend = [&](double A, double ws, double wl) {
        Px r{A, (ws * p[1] + wl * lr) / A, (ws * p[2] + wl * lg) / A, (ws * p[3] + wl * lb) / A};
        if (kInteger)
          for (int c = 1; c < 4; ++c) r[c] = std::min(RoundHalfUp(r[c]), kWhite);
        return r;
      };
      const Px light{L, lr, lg, lb};
      // Add joins the alphas as L + alpha - L * alpha but keeps the source's full weight, so
      // colours can pass white in float. Opaque grey 0.5 under white light with L = 0.5 keeps
      // alpha 1 and becomes 0.5 + 0.5 = 1.0.
      if (s.reception == kReceptionAdd) {
        if (L <= 0.0) o = p;
        else if (kInteger) o = blend(std::min(L + alpha - RoundHalfUp(L * alpha / one), one), alpha, L);
        else o = blend(L + alpha - L * alpha, alpha, L);
      } else if (s.reception == kReceptionComposite) {
        if (L == 0.0) o = p;
        else if (L == one) o = light;
        else {
          // Composite lays the light over the source, which keeps only the share the light leaves.
          // Opaque grey 0.5 with L = 0.5 gives 0.5 * 0.5 + 0.5 = 0.75. The integer builds round
          // this share before the blend, so its place in the order affects the result.
          const double c = kInteger ? RoundHalfUp((one - L) * alpha / one) : (1.0 - L) * alpha;
          o = alpha == one ? blend(one, one - L, L) : blend(L + c, c, L);
          if (alpha == one) o[0] = alpha;
        }
      } else {
        o = light;
      }
    }
  return out;
}

// Colour waves over an alpha that rises and falls, with transparent holes and an opaque band.
Px Picture(long x, long y, long w, long h) {
  // The holes are tested first, so they also pierce the opaque band, which covers three rows: 21
  // to 23 at a height of 40. They keep a colour, so a renderer that clears it is noticed.
  if ((x + 2 * y) % 11 == 0) return {0.0, 0.3, 0.6, 0.9};
  if (y > h / 2 && y < h / 2 + 4) return {1.0, 0.8, 0.4, 0.2};
  return multipasstest::Smooth(x, y, w, h);
}

void ExpectMatches(const PixWorld& got, const Image& want, const std::string& what) {
  // Float relative to the values (the add may exceed 1); the integer builds exactly.
  const Image have = Read(got);
  int misses = 0;
  for (long y = 0; y < want.h; ++y)
    for (long x = 0; x < want.w; ++x)
      for (int c = 0; c < 4; ++c) {
        const double g = have.at(x, y)[c], e = want.at(x, y)[c];
        // Counting every miss but printing the first five keeps a broad failure readable. The
        // tolerance grows with values above 1, which the float build allows.
        const double tolerance = kInteger ? 0.0 : 1e-5 * std::max(1.0, std::fabs(e));
        if (std::fabs(g - e) > tolerance && misses++ < 5)
          ADD_FAILURE() << what << " at (" << x << ", " << y << ") channel " << c << ": " << g << " want " << e;
      }
}

TEST(LightSweepRenderer, MatchesDirectEvaluationForEveryProfileAndReception) {
  const long w = 48, h = 40;
  const PixWorld source = MakeWorld(w, h, [&](long x, long y) { return Picture(x, y, w, h); });
  const Image in = Read(source);
  struct Case {
    const char* name;
    float angle, width, sweep, edge;
  };
  const Case cases[] = {
      {"tilted band with edge light", -30.0f, 8.0f, 80.0f, 60.0f},
      {"vertical band, sweep only", 0.0f, 6.0f, 100.0f, 0.0f},
      {"steep band, strong light", 70.0f, 5.0f, 200.0f, 100.0f},
      {"edge light alone", 135.0f, 10.0f, 0.0f, 150.0f},
  };
  multipasstest::TapHost host;
  for (const Case& c : cases)
    for (int32_t cone = kConeLinear; cone <= kConeSharp; ++cone)
      for (int32_t reception = kReceptionAdd; reception <= kReceptionCutout; ++reception) {
        Sweep s;
        s.x = 0.4;
        s.y = 0.55;
        s.angle = c.angle;
        s.width = c.width;
        s.sweep = c.sweep;
        s.edge = c.edge;
        s.cone = cone;
        s.reception = reception;
        s.colour = Pix32{{255, 255, 250, 240}};
        ExpectMatches(RenderSweep(host, source, s), Reference(in, s, 1.0),
                      std::string(c.name) + " cone " + std::to_string(cone) + " reception " + std::to_string(reception));
      }
}

// An opaque mid-grey frame under white light, 50 pixels beside a vertical centre line
// (t = 0.5) and on it, in 0 .. 1 units.
TEST(LightSweepRenderer, HandWorkedValuesOnGrey) {
  const PixWorld grey = MakeWorld(640, 480, [](long, long) { return Px{1.0, 0.5, 0.5, 0.5}; });
  multipasstest::TapHost host;
  struct Case {
    int32_t cone, reception;
    float sweep;
    long x;
    double alpha, colour;  // colour < 0: the light's white
  };
  // With width 50 the border lies 100 pixels from the centre line at column 320. Column 370
  // therefore has t = 0.5 and an amount of 0.5, or 0.25 for the sharp cone; column 320 has the
  // full amount. Adding the sharp light to the grey gives 0.5 + 0.25 = 0.75, and compositing it
  // gives 0.75 * 0.5 + 0.25 = 0.625.
  const Case cases[] = {
      {kConeLinear, kReceptionAdd, 100, 370, 1.0, 1.0},      {kConeSmooth, kReceptionAdd, 100, 370, 1.0, 1.0},
      {kConeSharp, kReceptionAdd, 100, 370, 1.0, 0.75},      {kConeLinear, kReceptionComposite, 100, 370, 1.0, 0.75},
      {kConeSharp, kReceptionComposite, 100, 370, 1.0, 0.625}, {kConeLinear, kReceptionCutout, 100, 370, 0.5, -1},
      {kConeSharp, kReceptionCutout, 100, 370, 0.25, -1},    {kConeLinear, kReceptionAdd, 100, 320, 1.0, 1.5},
      {kConeSharp, kReceptionComposite, 100, 320, 1.0, -1},  {kConeLinear, kReceptionCutout, 200, 320, 2.0, -1},
      {kConeSmooth, kReceptionCutout, 200, 320, 2.0, -1},    {kConeSharp, kReceptionCutout, 200, 320, 1.0, -1},
  };
  for (const Case& c : cases) {
    Sweep s;
    s.cone = c.cone;
    s.reception = c.reception;
    s.sweep = c.sweep;
    const Image out = Read(RenderSweep(host, grey, s));
    const Px got = out.at(c.x, 200);
    const double colour = c.colour < 0.0 ? 1.0 : c.colour;
    // The integer builds keep amounts and channels within white.
    const double level = kInteger ? kWhite : 1.0;
    const double tolerance = kInteger ? 1.5 : 1e-5;
    const std::string what = "cone " + std::to_string(c.cone) + " reception " + std::to_string(c.reception) +
                             " sweep " + std::to_string(c.sweep) + " column " + std::to_string(c.x);
    // The integer builds cap the expected value at white, so an alpha of 2.0 is expected as white
    // there. In float the factor 1e9 puts the cap out of reach.
    EXPECT_NEAR(got[0], std::min(c.alpha * level, kWhite * (kInteger ? 1.0 : 1e9)), tolerance) << what;
    for (int k = 1; k < 4; ++k)
      EXPECT_NEAR(got[k], std::min(colour * level, kWhite * (kInteger ? 1.0 : 1e9)), tolerance) << what;
  }
}

TEST(LightSweepRenderer, WithoutLightCopiesOrClears) {
  const long w = 32, h = 24;
  const PixWorld source = MakeWorld(w, h, [&](long x, long y) { return Picture(x, y, w, h); });
  const Image in = Read(source);
  multipasstest::TapHost host;
  struct Case {
    const char* name;
    float width, sweep, edge;
  };
  const Case cases[] = {{"cone width 0", 0.0f, 100.0f, 50.0f}, {"both intensities 0", 50.0f, 0.0f, 0.0f}};
  for (const Case& c : cases)
    for (int32_t reception = kReceptionAdd; reception <= kReceptionCutout; ++reception) {
      Sweep s;
      s.width = c.width;
      s.sweep = c.sweep;
      s.edge = c.edge;
      s.reception = reception;
      const Image out = Read(RenderSweep(host, source, s));
      for (size_t i = 0; i < in.p.size(); ++i) {
        // Cutout without light must give zero in all four channels, colour included, unlike a
        // pixel outside a lit band, where only the alpha is cleared.
        const Px want = reception == kReceptionCutout ? Px{} : in.p[i];
        ASSERT_EQ(out.p[i], want) << c.name << " reception " << reception << " pixel " << i;
      }
    }
}

// The edge light shows only where the alpha rises along the band: an alpha step across rows
// lit by a vertical band whose edge sample lies two rows above.
TEST(LightSweepRenderer, EdgeLightOnlyWhereAlphaRises) {
  const long w = 40, h = 40;
  const PixWorld source = MakeWorld(w, h, [](long, long y) { return Px{y < 20 ? 0.25 : 1.0, 0.2, 0.2, 0.2}; });
  multipasstest::TapHost host;
  Sweep s;
  s.x = 0.5;
  s.width = 100.0f;
  // With the sweep off and Cutout chosen, the output alpha is the edge light alone. Column 20 lies
  // on the centre line, so the cone does not weaken it.
  s.sweep = 0.0f;
  s.edge = 50.0f;
  s.reception = kReceptionCutout;
  const Image out = Read(RenderSweep(host, source, s));
  for (long y = 0; y < h; ++y) {
    // Rows 20 and 21 have alpha 1 and sample rows 18 and 19 with 0.25. Row 22 samples row 20,
    // already 1, so nothing rises; rows 0 and 1 are clamped to row 0 and find their own alpha.
    const bool rising = y == 20 || y == 21;
    if (rising) EXPECT_GT(out.at(20, y)[0], 0.0) << "row " << y;
    else EXPECT_EQ(out.at(20, y)[0], 0.0) << "row " << y;
  }
}

// At half resolution the band and the edge step halve in pixels: the half-size frame of a
// half-size source matches every second pixel of the full render.
TEST(LightSweepRenderer, HalfResolutionMatchesFullResolutionAtHalfSize) {
  const long w = 96, h = 64;
  auto picture = [](double u, double v) {
    return Px{std::fabs(u - 0.5) < 0.3 && std::fabs(v - 0.5) < 0.3 ? 1.0 : 0.4, 0.3 + 0.5 * u, 0.5, 0.6 * v};
  };
  const PixWorld full = MakeWorld(w, h, [&](long x, long y) { return picture(double(x) / w, double(y) / h); });
  const PixWorld half =
      MakeWorld(w / 2, h / 2, [&](long x, long y) { return picture(double(2 * x) / w, double(2 * y) / h); });
  Sweep s;
  s.angle = 20.0f;
  s.width = 12.0f;
  s.sweep = 60.0f;
  s.edge = 0.0f;
  s.x = 0.5;
  s.y = 0.5;
  multipasstest::TapHost fullHost, halfHost;
  // A denominator of 2 in both directions makes the renderer work at scale 0.5, so width 12
  // reaches 12 pixels from the centre line here and 24 in the full render.
  halfHost.xDen = halfHost.yDen = 2;
  const Image a = Read(RenderSweep(fullHost, full, s)), b = Read(RenderSweep(halfHost, half, s));
  EXPECT_DOUBLE_EQ(Reference(Read(half), s, 0.5).at(10, 10)[0], b.at(10, 10)[0]);
  double worst = 0.0;
  for (long y = 0; y < h / 2; ++y)
    for (long x = 0; x < w / 2; ++x) worst = std::max(worst, std::fabs(a.at(2 * x, 2 * y)[0] - b.at(x, y)[0]));
  // One full-resolution pixel of the band's falloff at most.
  EXPECT_LT(worst, kWhite * 2.0 / (2.0 * 12.0 * 2.0) + (kInteger ? 1.0 : 0.0));
}

// Damaged projects: popup values outside the items write nothing, and intensities that are not
// numbers reach no integer conversion (the sanitizer build checks that).
TEST(LightSweepRenderer, DamagedValues) {
  const long w = 24, h = 16;
  const PixWorld source = MakeWorld(w, h, [&](long x, long y) { return Picture(x, y, w, h); });
  multipasstest::TapHost host;
  for (const int32_t bad : {3, 255, -1}) {
    for (const bool cone : {true, false}) {
      Sweep s;
      (cone ? s.cone : s.reception) = bad;
      const Image out = Read(RenderSweep(host, source, s));
      for (const Px& p : out.p) ASSERT_EQ(p, Px{}) << (cone ? "cone " : "reception ") << bad;
    }
  }
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Each float setting alone not finite, then all of them, with the edge light on.
  const std::function<void(Sweep&, float)> damage[] = {
      [](Sweep& s, float v) { s.x = double(v); },  [](Sweep& s, float v) { s.y = double(v); },
      [](Sweep& s, float v) { s.angle = v; },      [](Sweep& s, float v) { s.width = v; },
      [](Sweep& s, float v) { s.sweep = v; },      [](Sweep& s, float v) { s.edge = v; },
      [](Sweep& s, float v) { s.x = s.y = double(v), s.angle = s.width = s.sweep = s.edge = v; },
  };
  for (size_t which = 0; which < std::size(damage); ++which)
    for (const float v : {nan, inf, -inf})
      for (int32_t cone = kConeLinear; cone <= kConeSharp; ++cone)
        for (int32_t reception = kReceptionAdd; reception <= kReceptionCutout; ++reception) {
          Sweep s;
          s.cone = cone;
          s.reception = reception;
          // Set before the damage is applied, so that the case which damages the edge intensity
          // itself can overwrite it.
          s.edge = 50.0f;
          damage[which](s, v);
          const Image out = Read(RenderSweep(host, source, s));
          if (kInteger)
            for (const Px& p : out.p)
              for (double c : p) ASSERT_TRUE(c >= 0.0 && c <= kWhite) << "setting " << which << " = " << v;
        }
}

// Random pixels with the alphas that take the pixel loop's early returns (0, -0, 1, negative,
// above 1, denormal, not a number).
PixWorld RandomPixels(long w, long h) {
  PixWorld source{int(w), int(h)};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float specialAlphas[] = {0.0f, -0.0f, 1.0f, -0.3f, 1.7f, 1e-40f, std::numeric_limits<float>::quiet_NaN()};
  for (long y = 0; y < h; ++y) {
    Pix* row = source.Line(int(y)).pixels;
    for (long x = 0; x < w; ++x) {
      // Seven of the sixteen picks take a special alpha, the rest a random one. Red may exceed 1
      // and blue may fall below 0, so colours outside the usual range go through both paths too.
      // The fixed seed repeats the same picture on each run.
      const unsigned pick = random() % 16;
      row[x].alpha = pick < 7 ? specialAlphas[pick] : unit(random);
      row[x].red = unit(random) * 1.2f;
      row[x].green = unit(random);
      row[x].blue = unit(random) - 0.1f;
    }
  }
  return source;
}

// The vector rows against the pixel loop, bit for bit, in a width that leaves a tail for the
// loop, with edge samples clamped at every border.
TEST(LightSweepRenderer, VectorRowsEqualThePixelLoopBitForBit) {
  const SweepRowKernel kernel = ChooseSweepRowKernel();
  if (kernel == nullptr) GTEST_SKIP() << "no vector rows in this build or on this processor";
  // 61 is odd, so rows of 2, 4, 8 or 16 pixels at a time all leave a remainder: with 8 it is 5
  // pixels.
  const long w = 61, h = 23;
  const PixWorld source = RandomPixels(w, h);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Pix32 tinted{{255, 255, 250, 240}};
  const std::pair<const char*, Sweep> cases[] = {
      {"tilted band with edge light", {.x = 0.4, .y = 0.55, .angle = -30, .width = 8, .sweep = 80, .edge = 60}},
      {"vertical band, edge two rows up", {.x = 0.5, .y = 0.5, .angle = 0, .width = 6, .sweep = 100, .edge = 50}},
      {"steep band, strong light", {.x = 0.3, .y = 0.2, .angle = 70, .width = 5, .sweep = 200, .edge = 100}},
      {"edge light alone, samples below and right",
       {.x = 0.7, .y = 0.6, .angle = 135, .width = 10, .sweep = 0, .edge = 150}},
      {"band wider than the frame", {.angle = 181.3f, .width = 400, .sweep = 50, .edge = 50}},
      {"sweep only", {.x = 0.5, .y = 0.5, .angle = 45, .width = 12, .sweep = 60, .edge = 0}},
      {"angle not a number", {.x = 0.5, .y = 0.5, .angle = nan, .width = 12, .sweep = 60, .edge = 40}},
      {"centre at infinity", {.x = double(inf), .y = 0.5, .angle = 10, .width = 12, .sweep = 60, .edge = 40}},
  };
  multipasstest::TapHost host;
  for (const auto& [name, settings] : cases)
    for (int32_t cone = kConeLinear; cone <= kConeSharp; ++cone)
      for (int32_t reception = kReceptionAdd; reception <= kReceptionCutout; ++reception) {
        Sweep s = settings;
        s.cone = cone;
        s.reception = reception;
        s.colour = tinted;
        lighttest::ExpectSameBits(RenderSweep(host, source, s, kernel), RenderSweep(host, source, s, nullptr),
                       std::string(name) + " cone " + std::to_string(cone) + " reception " + std::to_string(reception));
      }
  // A frame larger than the caches, whose rows are stored past them.
  const long bigW = 2051, bigH = kSweepBypassCacheBytes / long(sizeof(Pix)) / bigW + 1;
  const PixWorld big = RandomPixels(bigW, bigH);
  Sweep s;
  s.angle = -30.0f;
  s.width = 900.0f;
  s.sweep = 50.0f;
  s.edge = 50.0f;
  s.cone = kConeSmooth;
  lighttest::ExpectSameBits(RenderSweep(host, big, s, kernel), RenderSweep(host, big, s, nullptr), "frame past the caches");
}

TEST(LightSweepRenderer, OneAndManyWorkersAgree) {
  const long w = 64, h = 200;
  const PixWorld source = MakeWorld(w, h, [&](long x, long y) { return Picture(x, y, w, h); });
  Sweep s;
  s.angle = -30.0f;
  s.width = 20.0f;
  s.edge = 80.0f;
  s.cone = kConeSmooth;
  multipasstest::TapHost one, many;
  // Without the queue the rows are not shared out. The results are compared exactly, so a pixel
  // may not depend on which rows were worked on together.
  one.withQueue = false;
  EXPECT_EQ(Read(RenderSweep(one, source, s)).p, Read(RenderSweep(many, source, s)).p);
}

}  // namespace
