// The passes of Wiggle Edges on maps and images the tests supply, against the effect's
// formulas worked out here in double precision: the impulses (their seeds and random chain
// written out afresh), the alpha-info mattes, every row of the line's option table and the
// final key.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "WiggleEdgesTestSupport.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/distort/DistortReference.h"
#include "platform/math/random/KRVRandomAdvanced.h"

namespace {

using namespace wiggleedgestest;
using multipasstest::TapHost;

// One level of the integer builds, a rounding slack in the float build.
constexpr double kOneLevel = kInteger ? 1.0 / kWhite + 1e-9 : 1e-5;

// ---- impulses ----

double Unit(uint32_t state) { return double(std::bit_cast<float>(0x3F800000u | (state & 0x7FFFFFu))) - 1.0; }

// Amplitude, level and band start as fractions of white in the case table. The test hands
// ReferenceImpulses a copy holding them in map units, because the map it works on is in those
// units too.
struct ImpulseCase {
  double spacing, amplitude, level, band, speed, freeze, spread, seconds;
  int32_t seed;
  float pixelAspect;
  std::function<double(long, long)> weight;  // Scale Amplitude; empty: none
};

// The map after every impulse of the grid, in grid order over the whole frame.
std::vector<double> ReferenceImpulses(const ImpulseCase& c, std::vector<double> map, int w, int h) {
  const double xS = 1.0 / double(c.pixelAspect), yS = 1.0;
  // The grid is centred on the frame and measured in unscaled units, so a width of 64 at pixel
  // aspect 1 gives a centre of 32; spacing 3.3 then reaches int(9.69) = 9 columns to either side,
  // 19 in total.
  const double cx = float(0.5 * w / xS), cy = float(0.5 * h / yS);
  const int nx = int(cx / c.spacing), ny = int(cy / c.spacing);
  const double e = 6 * xS;
  // Freeze holds the time at the last whole multiple of its length: 4.1 s with a freeze of 0.25
  // gives trunc(16.4) = 16 steps, so 4.0 s. Zero must bypass this, as it would be divided by.
  const double tq = c.freeze > 0 ? c.freeze * std::trunc(c.seconds / c.freeze) : c.seconds;
  const double omega = 2 * std::numbers::pi * c.speed;
  // The order of the loops is part of the result: an impulse's strength depends on the map value
  // left by the impulses before it, so swapping rows and columns changes the sums.
  for (int iy = -ny; iy <= ny; ++iy)
    for (int ix = -nx; ix <= nx; ++ix) {
      const double y = (iy * c.spacing + cy) * yS, x = (ix * c.spacing + cx) * xS;
      // The two halves of an axis fold to unsigned numbers differently, so mirrored points get
      // different seeds: row -1 gives 1 and row 1 gives 2, column 1 gives 1 and column -1 gives
      // 25.
      const uint32_t sy = iy <= 0 ? uint32_t(-iy) : uint32_t(2 * iy);
      const uint32_t sx = ix >= 0 ? uint32_t(ix) : uint32_t(-25 * ix);
      // Unsigned arithmetic wraps modulo 2^32 here and in the reseeding below; the chain relies on
      // that, and signed types would make the overflow undefined.
      const uint32_t seed0 = sy * 9571u + uint32_t(c.seed) + sx * 5569u + 123338479u;
      KRVRandomAdvanced r;
      // From here the order and number of draws are fixed. The second draw is discarded, and
      // declarators in one statement are evaluated left to right, so t1 is drawn before t2 and q1
      // before q2.
      r.RandInitFastSync(seed0);
      const uint32_t s1 = r.DrawFast();
      r.DrawFast();
      const uint32_t s3 = r.DrawFast();
      r.RandInitFastSync(s1 + s3);
      const uint32_t t1 = r.DrawFast(), t2 = r.DrawFast();
      r.RandInitFastSync(s1 * t1 * 957531u + s3 * t2 * 55769u + 1832815863u);
      const uint32_t q1 = r.DrawFast(), q2 = r.DrawFast();
      r.RandInitFastSync(s1 * t1 * q1 + s3 * t2 * q2);
      for (int k = 0; k < 5; ++k) r.DrawFast();
      double frequency = omega;
      // The spread takes a draw of its own, made only when it is above zero, so the phase u2 comes
      // from a different draw with and without spread. At 0.4 the factor 1 + 0.4 * (u - 1) runs
      // from 0.6 to just under 1.
      if (c.spread > 0) frequency = omega * (1 + c.spread * (Unit(r.DrawFast()) - 1));
      const double u2 = Unit(r.DrawFast());
      double a = c.amplitude * std::cos(2 * std::numbers::pi * u2 + frequency * tq);
      const long i = long(std::floor(x)), j = long(std::floor(y));
      if (c.weight) a *= (i >= 0 && j >= 0 && i < w && j < h) ? c.weight(i, j) : 0.0;
      // Impulses fade out towards the frame over e pixels: with e = 6, x = 3 gives 0.5. The far
      // sides compare the distance plus one but divide the bare distance, so at w = 64 an x of
      // 59.5 gives 4.5 / 6 = 0.75, while 59 still has full strength.
      double g = 1;
      if (x < e) g = x / e;
      if (y < e) g *= y / e;
      if (w - x + 1 < e) g *= (w - x) / e;
      if (h - y + 1 < e) g *= (h - y) / e;
      g = std::max(0.0, g);
      const double fx = x - i, fy = y - j;
      const long cols[4] = {i, i + 1, i, i + 1}, rows[4] = {j, j, j + 1, j + 1};
      // Bilinear shares of the four pixels around the point, adding up to 1: fx = 0.25 and fy =
      // 0.5 give 0.375, 0.125, 0.375 and 0.125. Shares that fall outside the frame are dropped,
      // not moved to the border.
      const double wts[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      for (int k = 0; k < 4; ++k) {
        if (cols[k] < 0 || cols[k] >= w || rows[k] < 0 || rows[k] >= h) continue;
        double& m = map[size_t(rows[k] * w + cols[k])];
        // The response is 1 where the map equals the level and reaches 0 at twice the band away.
        // With level 0.55 and band 0.17, a map value of 0.72 gives 0.5 and anything from 0.89 up
        // is left alone.
        const double b = 1 - std::fabs(c.level - m) * 0.5 / c.band;
        if (b > 0) m += b * wts[k] * g * a;
      }
    }
  return map;
}

TEST(WiggleEdgesPass, ImpulsesMatchTheReference) {
  constexpr int kW = 64, kH = 48;
  // The reference reads this weight and the pass reads the chooser map below; both are built from
  // the same pattern, so a change to one needs the same change in the other.
  const auto weight = distorttest::StoredWeight([](long x, long y) { return ((x / 8 + y / 6) % 3) / 2.0; });
  const ImpulseCase cases[] = {
      {3.3, 0.2, 0.55, 0.17, 1.0, 0.0, 0.4, 0.0, 0, 1.0f, {}},
      {3.3, 0.2, 0.55, 0.17, 1.0, 0.0, 0.4, 2.37, 0, 1.0f, {}},
      {2.1, 0.35, 0.3, 0.08, 1.7, 0.25, 0.0, 4.1, 811, 1.0f, {}},
      {4.7, 0.5, 0.7, 0.3, 0.6, 0.0, 0.4, 1.25, 31999, 0.9f, {}},
      {2.9, 0.3, 0.55, 0.17, 1.3, 0.0, 0.4, 0.8, 5, 1.0f, weight},
  };
  std::unique_ptr<ChannelProcessMap> chooser = distorttest::MakeWeightMap(kW, kH, [](long x, long y) {
    return ((x / 8 + y / 6) % 3) / 2.0;
  });
  for (const ImpulseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " seed " << c.seed);
    TapHost host;
    host.pixelAspect = c.pixelAspect;
    PixWorld dest(kW, kH);
    WiggleEdgesParams p(&host, dest);
    p.mGridSpacing = float(c.spacing);
    p.mAmplitude = float(c.amplitude * kWhite);
    p.mImpulseLevel = float(c.level * kWhite);
    p.mImpulseBand = float(c.band * kWhite);
    p.mSpeed = float(c.speed);
    p.mFreeze = float(c.freeze);
    p.mCycleSpread = float(c.spread);
    p.mTimeSeconds = float(c.seconds);
    p.mSeed = c.seed;
    if (c.weight) p.mChooserMap = chooser.get();
    // Float32Map takes height before width, and At takes the row first, whereas PixWorld takes
    // width first.
    p.mEdgeMap = std::make_unique<Float32Map>(kH, kW, 0, 0, false, false);
    std::vector<double> start(size_t(kW * kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // The ramp covers about 0.15 to 0.85 of white, so the impulse level of every case lies
        // inside it. The reference starts from the rounded float, the same value the pass reads.
        const float v = float((0.2 + 0.6 * x / (kW - 1) + 0.05 * std::sin(y / 5.0)) * kWhite);
        p.mEdgeMap->At(y, x) = v;
        start[size_t(y * kW + x)] = v;
      }
    // Settings are read back from the record so that the reference uses the values after rounding
    // to float, already scaled by white.
    ImpulseCase scaled = c;
    scaled.amplitude = double(p.mAmplitude), scaled.level = double(p.mImpulseLevel);
    scaled.band = double(p.mImpulseBand), scaled.spacing = double(p.mGridSpacing);
    scaled.speed = double(p.mSpeed), scaled.seconds = double(p.mTimeSeconds), scaled.freeze = double(p.mFreeze);
    const std::vector<double> want = ReferenceImpulses(scaled, start, kW, kH);
    {
      Workers workers(16);
      RunPass(&host, dest, dest, p, eWiggleAddImpulse);
    }
    double moved = 0, off = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const size_t i = size_t(y * kW + x);
        moved = std::max(moved, std::fabs(want[i] - start[i]));
        off = std::max(off, std::fabs(double(p.mEdgeMap->At(y, x)) - want[i]));
      }
    EXPECT_LE(off, 1e-6 * kWhite);
    // Guards against an empty comparison: if the impulses hardly moved the map, the check above
    // would pass without proving anything.
    EXPECT_GT(moved, 0.02 * kWhite);
  }
}

// The random chain gives every grid point its own phase, and the spread keeps the speed
// within 0.6 .. 1 times its value.
TEST(WiggleEdgesPass, ImpulseDrawsDependOnTheGridAndTheSeed) {
  double lowest = 1, highest = 0;
  for (int iy = -20; iy <= 20; ++iy)
    for (int ix = -20; ix <= 20; ++ix) {
      const ImpulseDraws d = DrawImpulse(ix, iy, 3, 0.4);
      lowest = std::min(lowest, d.speedFactor);
      highest = std::max(highest, d.speedFactor);
      EXPECT_EQ(DrawImpulse(ix, iy, 3, 0.0).speedFactor, 1.0);
    }
  // The limits on both sides show that the draws fill the range: a factor below 0.62 needs a draw
  // under 0.05, and one above 0.98 a draw over 0.95.
  EXPECT_GE(lowest, 0.6);
  EXPECT_LT(lowest, 0.62);
  EXPECT_LT(highest, 1.0);
  EXPECT_GT(highest, 0.98);
  EXPECT_NE(DrawImpulse(1, 0, 0, 0).phase, DrawImpulse(0, 1, 0, 0).phase);
  EXPECT_NE(DrawImpulse(1, 0, 0, 0).phase, DrawImpulse(1, 0, 1, 0).phase);
  EXPECT_NE(DrawImpulse(-1, 0, 0, 0).phase, DrawImpulse(1, 0, 0, 0).phase);
  // The quotient 1,000,000 is capped at 4096 and 14.28 is cut to 14. A NaN extent must give 0,
  // since converting NaN to an integer is undefined.
  EXPECT_EQ(GridReach(100.0f, 0.0001f), 4096);
  EXPECT_EQ(GridReach(100.0f, 7.0f), 14);
  EXPECT_EQ(GridReach(0.0f, 7.0f), 0);
  EXPECT_EQ(GridReach(std::nanf(""), 7.0f), 0);
}

// ---- the alpha-info mattes ----

double C01(double v) { return std::clamp(v, 0.0, 1.0); }

// alpha, red, green, blue of one pixel at map value m (a fraction).
Px AlphaInfo(double m, double t, double lineWidth, double co, double oo, int lineKey, int areaKey, int fill) {
  // The width is full at t = 0.5 and shrinks towards 0 at either end; 0.42 with line width 0.03
  // gives 0.0292. The next two lines limit it so that t - 4 * hw and t + 4 * hw stay within 0 ..
  // 1.
  double hw = (1 - 4 * (0.5 - t) * (0.5 - t)) * lineWidth;
  if (t - 4 * hw < 0) hw = t / 4;
  else if (t + 4 * hw > 1) hw = (1 - t) / 4;
  // With this slope a tent falls from 1 to 0 over 2 * hw, so the outer tents peak just where the
  // centre one ends. The small addend keeps the division finite at zero width.
  const double s = 0.5 / (hw + 0.00000001);
  auto tent = [&](double level) { return std::max(0.0, 1 - std::fabs(level - m) * s); };
  double a = 0, r = 0, g = 0, b = 0;
  if (areaKey == 1) b = (t - m) * s;
  if (areaKey == 2) b = (m - t) * s;
  // A line key overrides the fill: the plain line is made whatever the fill says. Green, the sum
  // of centre and outer line, is set in this branch alone and is what the final key reads.
  if (lineKey != 0 || fill == 0) {
    r = C01(tent(t) * co);
    a = C01(C01(tent(t - 2 * hw) * oo) + C01(tent(t + 2 * hw) * oo));
    g = r + a;
  } else if (fill == 1) {
    // Full above the threshold, fading out over 2 * hw below it: m = t - hw gives 0.5.
    const double inside = t - m < 0 ? 1 : 1 - std::min(1.0, (t - m) * s);
    r = inside * co;
    a = tent(t - 2 * hw) * oo;
  } else {
    // Full below t - 2 * hw and down to 0 at t, so the fill lies on the other side of the line; m
    // = t - hw again gives 0.5.
    const double outside = m - t + 2 * hw < 0 ? 1 : 1 - std::min(1.0, (m - t + 2 * hw) * s);
    a = C01(tent(t + 2 * hw) * oo) + C01(outside * oo);
    r = tent(t) * co;
  }
  return {C01(a), C01(r), C01(g), C01(b)};
}

TEST(WiggleEdgesPass, AlphaInfoFollowsTheFormulas) {
  constexpr int kW = 80, kH = 6;
  TapHost host;
  for (int lineKey = 0; lineKey < 3; ++lineKey)
    for (int areaKey = 0; areaKey < 3; ++areaKey)
      for (int fill = 0; fill < 3; ++fill) {
        SCOPED_TRACE(testing::Message() << lineKey << areaKey << fill);
        PixWorld dest(kW, kH);
        WiggleEdgesParams p(&host, dest);
        p.mThreshold = 0.42f;
        p.mLineWidth = 0.03f;
        p.mCenterOpacity = 0.8f;
        p.mOuterOpacity = 1.3f;
        p.iLineKey = lineKey, p.iAreaKey = areaKey, p.iFill = fill;
        p.mEdgeMap = std::make_unique<Float32Map>(kH, kW, 0, 0, false, false);
        // Columns run from -0.05 to 1.05 of white, past both ends, to exercise the limiting. Rows
        // shift by 0.003 and so sample between the column steps of about 0.014, which matters for
        // narrow tents.
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) p.mEdgeMap->At(y, x) = float((x / 79.0 * 1.1 - 0.05 + y * 0.003) * kWhite);
        RunPass(&host, dest, dest, p, eWiggleCreateAlphaInfo);
        double off = 0, lineSeen = 0;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const double m = double(p.mEdgeMap->At(y, x)) / kWhite;
            const Px want = AlphaInfo(m, 0.42f, 0.03f, 0.8f, 1.3f, lineKey, areaKey, fill);
            const Px got = At(dest, x, y);
            for (size_t c = 0; c < 4; ++c) off = std::max(off, std::fabs(got[c] - want[c]));
            lineSeen = std::max(lineSeen, want[1]);
          }
        EXPECT_LE(off, kOneLevel);
        EXPECT_GT(lineSeen, 0.5);
      }
}

// ---- the line ----

double ColourLevel(uint8_t b) {
  // In the build with white at 32768, 255 is a special case because (255 * 257) >> 1 is 32767, one
  // level short of white.
  if constexpr (BuildTraits::kWhite == 32768) return (b == 255 ? 32768.0 : double((b * 257) >> 1)) / 32768.0;
  return b / 255.0;
}

PixFloat Fractions(Pix32 c) {
  return PixFloat{{c.alpha / 255.0f, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f}};
}

PixFloat Levels(Pix32 c) {
  auto l = [](uint8_t b) { return float(ColourLevel(b) * kWhite); };
  return PixFloat{{l(c.alpha), l(c.red), l(c.green), l(c.blue)}};
}

TEST(WiggleEdgesPass, TheLineFollowsItsOptionTable) {
  constexpr int kW = 21, kH = 10;
  const Pix32 centre{{255, 200, 100, 50}}, outer{{255, 10, 220, 90}};
  const double cc[3] = {ColourLevel(200), ColourLevel(100), ColourLevel(50)};
  const double oc[3] = {ColourLevel(10), ColourLevel(220), ColourLevel(90)};
  TapHost host;
  for (int fill = 0; fill < 3; ++fill)
    for (int lineKey = 0; lineKey < 3; ++lineKey)
      for (int areaKey = 0; areaKey < 2; ++areaKey) {
        SCOPED_TRACE(testing::Message() << "fill " << fill << " key " << lineKey << " area " << areaKey);
        PixWorld info(kW, kH), working(kW, kH);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            // Alpha and red, the outer and centre mattes, add up to as much as 0.7 + 0.9 = 1.6, so
            // the limiting of their sum is reached. Blue carries the area key.
            info.Line(y).pixels[x] = MakePix({(x % 7) / 6.0 * 0.7, (y % 5) / 4.0 * 0.9, 0.3, ((x + y) % 4) / 3.0});
            working.Line(y).pixels[x] = MakePix({((x * 3 + y) % 9) / 8.0, x / 20.0, y / 9.0, 0.4});
          }
        // Both images are copied first because the pass writes to both: the line replaces the
        // mattes in info, and working gets its new alpha.
        const PixWorld infoBefore(kW, kH), workingBefore(kW, kH);
        info.CopyTo(infoBefore);
        working.CopyTo(workingBefore);
        WiggleEdgesParams p(&host, info);
        p.iFill = fill, p.iLineKey = lineKey, p.iAreaKey = areaKey;
        p.mSourceOpacity = 0.7f;
        p.mCenterColor = Fractions(centre), p.mOuterColor = Fractions(outer);
        p.mCenterLevels = Levels(centre), p.mOuterLevels = Levels(outer);
        RunPass(&host, working, info, p, eWiggleApplyLine);
        // The option table: the line's form and whether it is laid.
        const int form = fill == 0 ? (lineKey == 0 ? 1 : 0) : fill == 1 ? (lineKey == 0 ? 2 : 3) : (lineKey == 0 ? 4 : 5);
        double off = 0;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            const Px in = At(infoBefore, x, y), src = At(workingBefore, x, y);
            const double ao = in[0], ac = in[1], key = in[3];
            Px w = src;
            w[0] = src[0] * 0.7f * (areaKey != 0 ? key : 1.0);
            Px want;
            if (form == 0) {
              // A line key without a fill lays no line; the result is the source with its alpha
              // scaled by opacity and area key.
              want = w;
            } else {
              double A;
              double col[3];
              if (form == 3) {
                A = ac;
                for (int c = 0; c < 3; ++c) col[c] = cc[c];
              } else if (form == 5) {
                A = ao;
                for (int c = 0; c < 3; ++c) col[c] = oc[c];
              } else {
                // Form 4 limits the sum before dividing, the others only on output. With mattes
                // 0.7 and 0.9, form 1 divides red by 1.6 and gives about 0.46, form 4 divides by 1
                // and gives about 0.73. The small addend below avoids 0 / 0 where both mattes are
                // empty.
                A = form == 4 ? std::min(1.0, ao + ac) : ao + ac;
                for (int c = 0; c < 3; ++c) col[c] = (cc[c] * ac + oc[c] * ao) / (A + 0.000001);
              }
              want = {C01(A), col[0], col[1], col[2]};
            }
            const Px got = At(info, x, y), gotWorking = At(working, x, y);
            for (size_t c = 0; c < 4; ++c) {
              off = std::max(off, std::fabs(got[c] - want[c]));
              off = std::max(off, std::fabs(gotWorking[c] - w[c]));
            }
          }
        EXPECT_LE(off, kOneLevel);
      }
}

TEST(WiggleEdgesPass, TheFinalKeyCutsOrKeepsTheLine) {
  constexpr int kW = 17, kH = 9;
  TapHost host;
  for (int lineKey : {1, 2}) {
    PixWorld dest(kW, kH);
    WiggleEdgesParams p(&host, dest);
    p.iLineKey = lineKey;
    p.mAlphaInfo = std::make_unique<PixWorld>(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Green is the only matte channel that varies, so a pass reading another one would fail.
        p.mAlphaInfo->Line(y).pixels[x] = MakePix({0.9, 0.1, (x % 6) / 5.0, 0.2});
        dest.Line(y).pixels[x] = MakePix({(y % 4) / 3.0, 0.3, 0.6, x / 16.0});
      }
    const PixWorld before(kW, kH);
    dest.CopyTo(before);
    RunPass(&host, dest, dest, p, eWiggleApplyFinalKeying);
    double off = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Px b = At(before, x, y), got = At(dest, x, y);
        const double k = At(*p.mAlphaInfo, x, y)[2];
        // The two keys are complementary and act on alpha alone: alpha 1/3 with k = 0.4 gives 0.2
        // for key 1 and 0.133 for key 2.
        const double want = b[0] * (lineKey == 1 ? 1 - k : k);
        off = std::max(off, std::fabs(got[0] - want));
        for (size_t c = 1; c < 4; ++c) off = std::max(off, std::fabs(got[c] - b[c]));
      }
    EXPECT_LE(off, kOneLevel) << lineKey;
  }
}

// The map shown as grey: unlimited in the float build, rounded and limited in the others.
TEST(WiggleEdgesPass, ShowMapWritesTheMapAsOpaqueGrey) {
  constexpr int kW = 9, kH = 3;
  TapHost host;
  PixWorld dest(kW, kH);
  WiggleEdgesParams p(&host, dest);
  p.mEdgeMap = std::make_unique<Float32Map>(kH, kW, 0, 0, false, false);
  // The first column is -0.1 and the last 1.1, so both ends show whether the build limits the
  // grey. Rows are alike, which is why checking row 1 is enough.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) p.mEdgeMap->At(y, x) = float((x * 0.15 - 0.1) * kWhite);
  RunPass(&host, dest, dest, p, eWiggleShowMap);
  for (int x = 0; x < kW; ++x) {
    const Px got = At(dest, x, 1);
    const double m = x * 0.15 - 0.1;
    EXPECT_EQ(got[0], 1.0);
    EXPECT_NEAR(got[1], kInteger ? C01(m) : m, kOneLevel) << x;
    EXPECT_EQ(got[1], got[3]);
  }
}

}  // namespace
