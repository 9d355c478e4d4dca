/*
 * Runs the colour strips of PixelFilter over small generated images and compares the pixels with
 * formulas computed here in double, or with the result of another route through the same filter.
 * Settings carries one set of adjustments, Apply hands it to a filter, RunStrip builds the filter
 * and runs one strip type, and CheckStrip adds the image, the formula and the comparison. The
 * settings or the lookup table must be in the filter before the strip runs. The same tests serve
 * the float and the integer builds: kFloatBuild picks the rounding, the tolerance and, for table
 * lookups, whether pixels change at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "FilterTestSupport.h"
#include "params/ParamsTestHost.h"
#include "pixelops/filter/PixelFilter.h"

// The colour strips of the pixel filter against their formulas written out per pixel, on
// the queue and over a limit rectangle, in each depth.
namespace {

using namespace FilterTest;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fractions of full in, the build's channel value out: the float build keeps the value,
// the integer builds round it and limit it to the channel.
double Expected(double f) {
  if constexpr (kFloatBuild) return f;
  // NaN has to be caught before the clamp, whose comparisons are false for NaN and would hand it
  // on.
  if (std::isnan(f)) return 0;
  // Halves round up. With a full of 255, a fraction of 0.5 gives 127.5 and becomes 128, while 1.4
  // gives 357 and is limited to 255.
  return std::clamp(std::floor(f * kFull + 0.5), 0.0, kFull);
}
double Fraction(FilterTest::Channel c) { return double(c) / kFull; }

// The integer builds may be one channel step off. The float tolerance is 2e-5 up to a magnitude of
// 1 and grows with the value beyond that, so 100 allows 0.002. A failed ASSERT leaves only this
// helper, so the caller's loop still goes on to the other channels.
void ExpectChannel(double got, double fraction, const std::string& where) {
  const double want = Expected(fraction);
  const double tolerance = kFloatBuild ? 2e-5 * std::max(1.0, std::fabs(want)) : 1.0;
  ASSERT_TRUE(std::isfinite(got)) << where;
  ASSERT_NEAR(got, want, tolerance) << where;
}

// --- the formulas, straight ---

double Limited(double s) { return std::isnan(s) ? 0 : std::clamp(s, -100.0, 100.0); }
// Limiting first keeps the divisor at 1 or more. The gain is 1 at 0, 201 at 100 and 1/201 at -100.
double Gain(double b) { return (Limited(b) + 101) / (101 - Limited(b)); }
// The slope of the contrast line: 1 at 0, 2 at 50, 0.4 at -60 and 0 at -100.
double ContrastK(double c) {
  c = Limited(c);
  // The next formula would divide by 0 here, so full contrast has a fixed steep slope. Settings
  // above 100 arrive limited and end here too.
  if (c == 100) return 9997.864;
  if (c > 0) return 100 / (100 - c);
  return (c + 100) / 100;
}
// Contrast turns around 0.5 and the gain then scales the whole result. With b = 0 and c = 50, a
// value of 0.75 becomes 0.5 + 0.25 * 2 = 1.
double BrightnessContrast(double v, double b, double c) { return Gain(b) * (0.5 - (0.5 - v) * ContrastK(c)); }

// Range 1 scales the distance from full, so full itself stays put; range 3 scales the value, so 0
// stays put; range 2 shifts. For v = 0.25 and x = 85 they give 0.625, 0.5 and about 0.583.
double Balance(double v, double x, int range) {
  // With x at 0 each range returns the value it was given.
  if (std::isnan(x)) x = 0;
  switch (range) {
    case 1: return 1 - (1 - v) / std::pow(2.0, x / 85);
    case 2: return v + x / 255;
    case 3: return v * std::pow(2.0, x / 85);
    default: return v;
  }
}

// Selectors 0 to 3 pick luma, red, green or blue, and 4 to 7 one minus the same four: selector 5
// on a red of 0.2 measures 0.8. The luma weights add up to 256, so white measures 1.
double Measure(int selector, double r, double g, double b) {
  const double luma = (77 * r + 150 * g + 29 * b) / 256;
  const double plain[] = {luma, r, g, b};
  // Must come before the indexing below, as the array has only four entries.
  if (selector < 0 || selector > 7) return luma;
  return selector >= 4 ? 1 - plain[selector - 4] : plain[selector];
}
// Loop 0 mirrors, loop 1 wraps, and other values leave the scaled measure unfolded. A repeat of 1
// returns before the folding, so a float measure such as 1.4 passes unchanged.
double Looped(double t, double repeat, int loop) {
  if (repeat == 1) return t;
  t = double(float(t) * float(repeat));  // as the strip multiplies: wrapping jumps at integers
  if (loop == 0) {
    // fmod keeps the sign of its first argument, hence the separate branch for negatives. A t of
    // -0.3 becomes 1.7 and is mirrored to 0.3, just as 0.3 stays 0.3.
    t = t >= 0 ? std::fmod(t, 2.0) : 2 - std::fmod(-t, 2.0);
    return t >= 1 ? 2 - t : t;
  }
  // Using floor rather than truncation lets negatives wrap upwards: -1.3 gives 0.7.
  if (loop == 1) return t - std::floor(t);
  return t;
}

// --- images ---

PixWorld Source(int w, int h) {
  PixWorld src(w, h);
  FillWorld(src, RampPixel);
  if constexpr (kFloatBuild) {  // values beyond 0..1 reach the float strips
    const float extra[] = {-0.3f, 1.4f, 2.6f, -1.2f, 0.5f};
    // Overwrites green in the first five pixels of the second row, so a source must be at least 5
    // wide and 2 high.
    for (int i = 0; i < 5; ++i) At(src, i, 1).green = extra[i];
  }
  return src;
}
// Destinations are filled with this before a run, and a pixel still equal to it counts as not
// written.
const Pix kMark = Make(0.5, 0.25, 0.5, 0.75);

// One set of adjustments, neutral as constructed apart from the three opaque black colours, so a
// test changes only what it is about.
struct Settings {
  Settings() {
    for (PixFloat& c : colours) c.alpha = 1, c.red = c.green = c.blue = 0;
  }
  float brightness = 0, contrast = 0;
  PixFloat colours[3];
  // On a scale where 256 is full, so 128 puts the middle colour at a measure of 0.5.
  float midpoint = 128;
  ToneSource tone;
  // In the order red, green, blue.
  float balance[3] = {0, 0, 0};
  int toneRange = 0;
  float outBlack = 0, outWhite = 1;  // fractions of full
};

// Hands over every setting whichever strip is to run. The output ends are scaled here from
// fractions to the build's channel units.
void Apply(PixelFilter& f, const Settings& s) {
  f.SetBrightnessContrast(s.brightness, s.contrast);
  f.SetColours(s.colours[0], s.colours[1], s.colours[2]);
  f.SetMidpoint(s.midpoint);
  f.SetToneSource(s.tone);
  f.SetColorBalance(s.balance[0], s.balance[1], s.balance[2], s.toneRange);
  f.SetLevels(0, float(kFull), 1, float(s.outBlack * kFull), float(s.outWhite * kFull), 0, 0);
}

// Uses a new filter for each run, so no setting carries over between strips. The result is true
// when the host asked to stop and false when the strip ran through. Without a limit the work goes
// to the queue.
bool RunStrip(const PixWorld& src, const PixWorld& dst, unsigned type, const Settings& s, const ShortRect* limit = nullptr,
         Host* host = nullptr) {
  PixelFilter f(src, dst, dst, 0, PixelFilter::kLevelsKind, false, 0, limit);
  Apply(f, s);
  return f.DoProcessingForFloat(host, type);
}

// Every pixel of the strip's result against the formula (fractions of the source pixel in,
// fractions out, one per channel: alpha, red, green, blue).
using PixelFormula = std::function<void(const double (&in)[4], double (&out)[4])>;

void CheckStrip(unsigned type, const Settings& s, const PixelFormula& formula, const std::string& name) {
  const PixWorld src = Source(23, 19);
  PixWorld dst(23, 19);
  // With the mark in place first, a pixel the strip skipped shows up as a mismatch.
  FillWorld(dst, [](int, int) { return kMark; });
  EXPECT_FALSE(RunStrip(src, dst, type, s));
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 23; ++x) {
      const Pix p = At(src, x, y), d = At(dst, x, y);
      const double in[4] = {Fraction(p.alpha), Fraction(p.red), Fraction(p.green), Fraction(p.blue)};
      // Starts as a copy of the source, so a formula that sets only the colours also demands an
      // unchanged alpha.
      double out[4] = {in[0], in[1], in[2], in[3]};
      formula(in, out);
      const std::string where = name + " at " + std::to_string(x) + "," + std::to_string(y);
      ExpectChannel(double(d.alpha), out[0], where + " alpha");
      ExpectChannel(double(d.red), out[1], where + " red");
      ExpectChannel(double(d.green), out[2], where + " green");
      ExpectChannel(double(d.blue), out[3], where + " blue");
    }
}

// Alpha comes first, as in the arrays the formulas use.
PixFloat Colour(float a, float r, float g, float b) {
  PixFloat c;
  c.alpha = a, c.red = r, c.green = g, c.blue = b;
  return c;
}

// Brightness limited to -100..100 (101 would divide by 0), contrast limited and 100 steep
// but finite, NaN settings counting as 0.
TEST(PixelFilterStrips, BrightnessContrastMatchesTheFormula) {
  // The contrast of 99.5 gives a slope of 200, the ordinary formula close to its limit, while 100
  // and 150 take the fixed slope.
  const float cases[][2] = {{0, 0},     {30, 50},   {-40, -60}, {20, 100}, {0, 99.5f},
                            {101, 0},   {-150, 150}, {float(kNaN), 40}, {60, float(kNaN)}};
  for (const auto& c : cases) {
    Settings s;
    s.brightness = c[0], s.contrast = c[1];
    CheckStrip(PixelFilter::kBrightnessContrastStrip, s,
               [&](const double(&in)[4], double(&out)[4]) {
                 // Index 0 is alpha, which brightness and contrast leave alone.
                 for (int k = 1; k < 4; ++k) out[k] = BrightnessContrast(in[k], c[0], c[1]);
               },
               "b/c " + std::to_string(c[0]) + "/" + std::to_string(c[1]));
  }
}

TEST(PixelFilterStrips, ColourCorrectionSpreadsOverTheOutputRange) {
  // The second case has equal output ends, so every colour must come out as 0.5. The third has
  // them reversed, which inverts the image, and the last spans the full range and so equals plain
  // brightness and contrast.
  const float cases[][4] = {{10, 20, 0.1f, 0.8f}, {0, 0, 0.5f, 0.5f}, {-30, -50, 0.9f, 0.2f}, {40, 100, 0, 1}};
  for (const auto& c : cases) {
    Settings s;
    s.brightness = c[0], s.contrast = c[1], s.outBlack = c[2], s.outWhite = c[3];
    CheckStrip(PixelFilter::kColorCorrectionStrip, s,
               [&](const double(&in)[4], double(&out)[4]) {
                 for (int k = 1; k < 4; ++k)
                   out[k] = BrightnessContrast(in[k], c[0], c[1]) * (double(c[3]) - c[2]) + c[2];
               },
               "correction " + std::to_string(c[0]));
  }
}

TEST(PixelFilterStrips, ColourBalanceByToneRange) {
  // Ranges 0 and 4 lie outside the three tone ranges and must leave the colours alone even with
  // non-zero values. At -255 the power is 2^-3, so range 1 stretches the distance from full
  // eightfold: 0.9 becomes 0.2.
  struct Case {
    float values[3];
    int range;
  } const cases[] = {{{40, -60, 100}, 1}, {{40, -60, 100}, 2}, {{40, -60, 100}, 3}, {{-255, 255, 0}, 1},
                     {{90, 90, 90}, 0},   {{90, 90, 90}, 4},   {{float(kNaN), 30, -30}, 3}};
  for (const Case& c : cases) {
    Settings s;
    std::copy(c.values, c.values + 3, s.balance);
    s.toneRange = c.range;
    CheckStrip(PixelFilter::kColorBalanceStrip, s,
               [&](const double(&in)[4], double(&out)[4]) {
                 for (int k = 1; k < 4; ++k) out[k] = Balance(in[k], c.values[k - 1], c.range);
               },
               "balance range " + std::to_string(c.range));
  }
}

// Every measure, and repeats folded by mirroring, wrapping or not at all.
TEST(PixelFilterStrips, TintMixesTheTwoColoursByTheMeasure) {
  // Selector 9 is out of range and measures luma.
  struct Case {
    int selector;
    float repeat;
    int loop;
  } const cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0},   {5, 1, 0},  {6, 1, 0},
                     {7, 1, 0}, {9, 1, 0}, {0, 2.5f, 0}, {5, 3, 1}, {2, -1.3f, 1}, {6, 1.7f, 2}, {1, float(kNaN), 0}};
  for (const Case& c : cases) {
    Settings s;
    s.colours[0] = Colour(1, 0.1f, 0.9f, 0.3f);
    s.colours[1] = Colour(1, 0.8f, 0.2f, 0.6f);
    s.tone = ToneSource{c.selector, c.repeat, c.loop};
    CheckStrip(PixelFilter::kTintStrip, s,
               [&](const double(&in)[4], double(&out)[4]) {
                 // The NaN case counts as a repeat of 1, so its measure is not folded.
                 const double repeat = std::isnan(c.repeat) ? 1 : c.repeat;
                 const double t = Looped(Measure(c.selector, in[1], in[2], in[3]), repeat, c.loop);
                 // A measure of 0 gives the first colour and 1 the second. The mix is not limited,
                 // so in the float build a measure of 1.4 goes past the second colour, to a red of
                 // 1.08.
                 out[1] = 0.1 + (0.8 - 0.1) * t;
                 out[2] = 0.9 + (0.2 - 0.9) * t;
                 out[3] = 0.3 + (0.6 - 0.3) * t;
               },
               "tint selector " + std::to_string(c.selector) + " repeat " + std::to_string(c.repeat));
  }
}

// All four channels from the three colours; midpoints at both limits stay finite (a
// midpoint of 256 leaves 1 - m = 0 for measures above 1).
TEST(PixelFilterStrips, TritoneAroundTheMidpoint) {
  for (float stored : {128.0f, 64.0f, 200.0f, 0.0f, 256.0f, 400.0f}) {
    for (int selector : {0, 2, 7}) {
      Settings s;
      s.colours[0] = Colour(0.9f, 0.0f, 0.1f, 0.2f);
      s.colours[1] = Colour(1.0f, 0.5f, 0.4f, 0.6f);
      s.colours[2] = Colour(0.7f, 1.0f, 0.95f, 0.8f);
      s.midpoint = stored;
      s.tone.selector = selector;
      // A stored 64 becomes 0.25, 0 becomes 1e-7 so that the division by m holds, and 400 is
      // limited to 1.
      const double m = std::clamp(stored / 256.0, 1e-7, 1.0);
      CheckStrip(PixelFilter::kTritoneStrip, s,
                 [&](const double(&in)[4], double(&out)[4]) {
                   const double t = Measure(selector, in[1], in[2], in[3]);
                   for (int k = 0; k < 4; ++k) {
                     // These repeat the three colours set above, alpha first; both places have to
                     // change together.
                     const double dark[] = {0.9, 0.0, 0.1, 0.2}, mid[] = {1.0, 0.5, 0.4, 0.6},
                                  light[] = {0.7, 1.0, 0.95, 0.8};
                     // Below m the mix runs from dark to mid, above it from mid to light, and both
                     // sides meet in mid at t = m. With m = 0.5 and t = 0.75, red is (0.25 * 1 +
                     // 0.25 * 0.5) / 0.5 = 0.75.
                     if (t <= m) {
                       out[k] = (t * mid[k] + (m - t) * dark[k]) / m;
                     } else {
                       const double u = t - m;
                       out[k] = (u * light[k] + (1 - m - u) * mid[k]) / std::max(1 - m, 1e-7);
                     }
                   }
                 },
                 "tritone midpoint " + std::to_string(stored) + " selector " + std::to_string(selector));
    }
  }
}

// The adjustment colours start as opaque black: a tint is then black with the source alpha.
TEST(PixelFilterStrips, ColoursStartOpaqueBlack) {
  const PixWorld src = Source(6, 4);
  PixWorld dst(6, 4);
  // Apply is left out on purpose here, because the filter's own starting colours are what is
  // checked.
  PixelFilter f(src, dst, dst, 0, PixelFilter::kLevelsKind, false, 0, nullptr);
  f.DoProcessingForFloat(nullptr, PixelFilter::kTintStrip);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      Pix want = Make(0, 0, 0, 0);
      want.alpha = At(src, x, y).alpha;
      ASSERT_TRUE(SamePixel(At(dst, x, y), want)) << x << "," << y;
    }
}

// Table lookups (float build) and multi-tone leave the destination; an unknown type too.
TEST(PixelFilterStrips, StripsThatDoNothing) {
  const PixWorld src = Source(7, 70);
  for (unsigned type : {unsigned(PixelFilter::kMultiToneStrip), 10u, 1000u}) {
    PixWorld dst(7, 70);
    FillWorld(dst, [](int, int) { return kMark; });
    EXPECT_FALSE(RunStrip(src, dst, type, Settings{}));
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 7; ++x) ASSERT_TRUE(SamePixel(At(dst, x, y), kMark)) << type;
  }
  PixWorld dst(7, 70), levelled(7, 70);
  FillWorld(dst, [](int, int) { return kMark; });
  // This filter runs the table lookup and the one below the levels strip. Both need the same table
  // for their results to be comparable.
  PixelFilter f(src, dst, dst, 0, PixelFilter::kLevelsKind, false, 0, nullptr);
  f.MakeLGLookup(0.1f * float(kFull), 0.8f * float(kFull), 1.8f, 0, float(kFull), kOutputAllColours, 0, 0);
  f.DoProcessingForFloat(nullptr, PixelFilter::kTableLookupStrip);
  PixelFilter g(src, levelled, levelled, 0, PixelFilter::kLevelsKind, false, 0, nullptr);
  g.MakeLGLookup(0.1f * float(kFull), 0.8f * float(kFull), 1.8f, 0, float(kFull), kOutputAllColours, 0, 0);
  g.DoProcessingForFloat(nullptr, PixelFilter::kLevelsStrip);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 7; ++x) {
      // The integer builds look the channel table up; the float build's lookup is empty.
      if constexpr (kFloatBuild) ASSERT_TRUE(SamePixel(At(dst, x, y), kMark));
      else ASSERT_TRUE(SamePixel(At(dst, x, y), At(levelled, x, y)));
    }
}

// Table blends: the levels kind's filtered line mixed over the source by the amount; any
// other kind filters nothing.
TEST(PixelFilterStrips, TableBlendMixesTheFilteredLine) {
  const PixWorld src = Source(31, 140);
  PixWorld levelled(31, 140);
  {
    // Builds the fully filtered image that the blends below are measured against, so its lookup
    // arguments must match theirs.
    PixelFilter g(src, levelled, levelled, 0, PixelFilter::kLevelsKind, false, 0, nullptr);
    g.MakeLGLookup(0.2f * float(kFull), 0.9f * float(kFull), 0.6f, 0, float(kFull), kOutputAllColours, 0, 0);
    g.DoProcessingForFloat(nullptr, PixelFilter::kLevelsStrip);
  }
  for (short kind : {PixelFilter::kLevelsKind, short(3)}) {
    // An amount of 7 is limited to 1, and NaN counts as 1, a full blend.
    for (float amount : {1.0f, 0.0f, 0.25f, 7.0f, float(kNaN)}) {
      PixWorld dst(31, 140);
      PixelFilter f(src, dst, dst, 0, kind, false, 0, nullptr);
      f.MakeLGLookup(0.2f * float(kFull), 0.9f * float(kFull), 0.6f, 0, float(kFull), kOutputAllColours, 0, 0);
      f.SetBlendAmount(amount);
      EXPECT_FALSE(f.DoProcessingForFloat(nullptr, PixelFilter::kTableBlendStrip));
      const double a = std::isnan(amount) ? 1.0 : std::clamp(double(amount), 0.0, 1.0);
      for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 31; ++x) {
          // For the other kind the filtered line is the source itself, so every amount must give
          // the source back.
          const Pix s = At(src, x, y), l = kind == PixelFilter::kLevelsKind ? At(levelled, x, y) : s, d = At(dst, x, y);
          for (auto c : {&Pix::alpha, &Pix::red, &Pix::green, &Pix::blue}) {
            // A source of 100 and a filtered value of 200 at an amount of 0.25 give 125. Alpha is
            // mixed like the colours.
            double want = double(s.*c) + (double(l.*c) - double(s.*c)) * a;
            if constexpr (!kFloatBuild) want = std::floor(want + 0.5);
            ASSERT_NEAR(double(d.*c), want, kFloatBuild ? 1e-6 : 1.0) << kind << " amount " << amount;
          }
        }
    }
  }
}

#if !defined(KRV_BUILD_FLOAT)
// The channel-shifting kind fills each output channel by its selector.
TEST(PixelFilterStrips, TableBlendShiftsChannels) {
  constexpr long S = kBuildWhiteLevel;
  const PixWorld src = Source(13, 90);
  PixWorld dst(13, 90);
  PixelFilter f(src, dst, dst, 0, PixelFilter::kShiftChannelsKind, false, 0, nullptr);
  f.SetChannelFrom(0, 3);  // red from blue
  f.SetChannelFrom(1, 0);  // green from luma
  f.SetChannelFrom(2, 8);  // blue from full minus red
  f.SetChannelFrom(3, 5);  // alpha full
  EXPECT_FALSE(f.DoProcessingForFloat(nullptr, PixelFilter::kTableBlendStrip));
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 13; ++x) {
      const Pix p = At(src, x, y), d = At(dst, x, y);
      ASSERT_EQ(long(d.red), long(p.blue));
      // The shift drops the fraction instead of rounding: a red of 255 alone gives 19635 / 256 =
      // 76.7 and is stored as 76. The comparison is exact, so a rounded luma would fail.
      ASSERT_EQ(long(d.green), (77L * p.red + 150L * p.green + 29L * p.blue) >> 8);
      ASSERT_EQ(long(d.blue), S - long(p.red));
      ASSERT_EQ(long(d.alpha), S);
    }
}
#endif

// The counter is atomic because strips on the queue may report from several threads at once. The
// stop flag is plain and has to be set before the run starts.
struct CountingHost : ParamsTestHost {
  std::atomic<int> calls{0};
  bool stop = false;
  bool ProgressReport(int, int, bool) override {
    ++calls;
    return stop;
  }
};

Settings Busy() {
  Settings s;
  s.brightness = 25, s.contrast = -35;
  s.colours[0] = Colour(1, 0.2f, 0.3f, 0.9f);
  s.colours[1] = Colour(0.5f, 0.9f, 0.6f, 0.1f);
  s.colours[2] = Colour(1, 1, 1, 0.4f);
  s.midpoint = 90;
  s.tone = ToneSource{5, 2.0f, 0};
  s.balance[0] = 35, s.balance[1] = -20, s.balance[2] = 70;
  s.toneRange = 3;
  s.outBlack = 0.15f, s.outWhite = 0.85f;
  return s;
}

// Over a limit rectangle each strip runs its own operation on the calling thread (not the
// levels strip), equal to the queue's result inside and leaving the rest; a rectangle of
// the whole image runs the queue.
TEST(PixelFilterStrips, LimitRectangleMatchesTheQueue) {
  const unsigned types[] = {PixelFilter::kTableBlendStrip,  PixelFilter::kBrightnessContrastStrip,
                            PixelFilter::kTritoneStrip,     PixelFilter::kTintStrip,
                            PixelFilter::kColorBalanceStrip, PixelFilter::kColorCorrectionStrip};
  const PixWorld src = Source(70, 150);
  // The order is top, left, bottom, right with the last two exclusive, while images take the width
  // first. The limit covers rows 9 to 130 and columns 5 to 60.
  const ShortRect limit{9, 5, 131, 61}, whole{0, 0, 150, 70};
  for (unsigned type : types) {
    PixWorld queued(70, 150), limited(70, 150), wholeRect(70, 150);
    FillWorld(limited, [](int, int) { return kMark; });
    CountingHost queueHost, rectHost, wholeHost;
    // The queue's run without a limit is the reference for both of the others.
    EXPECT_FALSE(RunStrip(src, queued, type, Busy(), nullptr, &queueHost));
    EXPECT_FALSE(RunStrip(src, limited, type, Busy(), &limit, &rectHost));
    EXPECT_FALSE(RunStrip(src, wholeRect, type, Busy(), &whole, &wholeHost));
    EXPECT_GT(queueHost.calls.load(), 0) << type;
    EXPECT_EQ(rectHost.calls.load(), 0) << type;  // the calling thread reports no progress
    EXPECT_GT(wholeHost.calls.load(), 0) << type;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 70; ++x) {
        const bool inside = y >= limit.top && y < limit.bottom && x >= limit.left && x < limit.right;
        ASSERT_TRUE(SamePixel(At(limited, x, y), inside ? At(queued, x, y) : kMark)) << type << " " << x << "," << y;
        ASSERT_TRUE(SamePixel(At(wholeRect, x, y), At(queued, x, y))) << type;
      }
  }
}

TEST(PixelFilterStrips, BrightnessContrastBoundRectOnly) {
  const PixWorld src = Source(40, 30);
  PixWorld queued(40, 30), limited(40, 30);
  FillWorld(limited, [](int, int) { return kMark; });
  const ShortRect limit{-4, 30, 12, 55};  // reaches past the image: clipped
  RunStrip(src, queued, PixelFilter::kBrightnessContrastStrip, Busy());
  // Built by hand because RunStrip would go through DoProcessingForFloat, and this entry point is
  // called directly. The settings still have to be applied first.
  PixelFilter f(src, limited, limited, 0, PixelFilter::kLevelsKind, false, 0, &limit);
  Apply(f, Busy());
  f.DoBrightnessContrastBoundRectOnly();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // What is left of the rectangle after clipping: rows 0 to 11 and columns 30 to 39. The
      // image's own edges supply the other two bounds.
      const bool inside = y < 12 && x >= 30;
      ASSERT_TRUE(SamePixel(At(limited, x, y), inside ? At(queued, x, y) : kMark)) << x << "," << y;
    }
  PixWorld untouched(40, 30);
  FillWorld(untouched, [](int, int) { return kMark; });
  PixelFilter none(src, untouched, untouched, 0, PixelFilter::kLevelsKind, false, 0, nullptr);
  none.DoBrightnessContrastBoundRectOnly();  // without a rectangle: nothing
  EXPECT_TRUE(SamePixel(At(untouched, 3, 3), kMark));
}

TEST(PixelFilterStrips, HostStopEndsTheStrips) {
  const PixWorld src = Source(8, 300);
  for (unsigned type : {PixelFilter::kTintStrip, PixelFilter::kTableBlendStrip, PixelFilter::kColorBalanceStrip}) {
    PixWorld dst(8, 300);
    CountingHost host;
    // Set before the run, so the first progress call already asks to stop; the filter passes that
    // on as true.
    host.stop = true;
    EXPECT_TRUE(RunStrip(src, dst, type, Busy(), nullptr, &host)) << type;
  }
}

// Source and destination of different sizes: only the rows and columns both have.
TEST(PixelFilterStrips, DifferentSizesStayInsideBothImages) {
  const PixWorld src = Source(9, 70);
  for (unsigned type : {PixelFilter::kTintStrip, PixelFilter::kTableBlendStrip, PixelFilter::kColorCorrectionStrip}) {
    PixWorld dst(15, 80);
    FillWorld(dst, [](int, int) { return kMark; });
    RunStrip(src, dst, type, Busy());
    // Columns 9 to 14 and rows 70 to 79 exist only in the destination and must keep the mark.
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 15; ++x)
        if (x >= 9 || y >= 70) {
          ASSERT_TRUE(SamePixel(At(dst, x, y), kMark)) << type;
        }
  }
}


// Balance values far beyond their range still give finite colours (2^(x / 85) would
// overflow the float, and 0 × infinity is no colour).
TEST(PixelFilterStrips, HugeBalanceValuesStayFinite) {
  const PixWorld src = Source(23, 19);
  // These two ranges use the power. Balance is no reference here, since its own pow overflows at
  // an exponent of about 11.8 million, so only finiteness is asked for.
  for (int range : {1, 3}) {
    Settings s;
    s.balance[0] = 1e9f, s.balance[1] = -1e9f, s.balance[2] = std::numeric_limits<float>::infinity();
    s.toneRange = range;
    PixWorld dst(23, 19);
    RunStrip(src, dst, PixelFilter::kColorBalanceStrip, s);
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 23; ++x)
        for (auto c : {&Pix::red, &Pix::green, &Pix::blue}) ASSERT_TRUE(std::isfinite(double(At(dst, x, y).*c))) << range;
  }
}

// The line and pixel lookups and the alpha line: the channel table in the integer builds,
// nothing in the float build.
TEST(PixelFilterStrips, LookupAndAlphaLines) {
  const PixWorld src = Source(9, 2);
  PixWorld dst(9, 2), levelled(9, 2);
  FillWorld(dst, [](int, int) { return kMark; });
  PixelFilter f(src, levelled, levelled, 0, PixelFilter::kLevelsKind, false, 0, nullptr);
  // The table must exist before the strip and the three line calls below, which all read it.
  f.MakeLGLookup(0.3f * float(kFull), 0.7f * float(kFull), 0.5f, 0.1f * float(kFull), float(kFull), kOutputAllColours,
                 0, 0);
  f.DoProcessingForFloat(nullptr, PixelFilter::kLevelsStrip);
  f.LookupLine(src.Line(0).pixels, dst.Line(0).pixels, 9);
  // Without a count the lookup handles one pixel, here column 4.
  f.LookupLine(src.Line(1).pixels + 4, dst.Line(1).pixels + 4);
  // Touches alpha alone, in the first three pixels of the row.
  f.MakeAlphaLine(src.Line(1).pixels, dst.Line(1).pixels, 3);
  for (int x = 0; x < 9; ++x) {
    if constexpr (kFloatBuild) {
      ASSERT_TRUE(SamePixel(At(dst, x, 0), kMark));
      ASSERT_TRUE(SamePixel(At(dst, x, 1), kMark));
    } else {
      ASSERT_TRUE(SamePixel(At(dst, x, 0), At(levelled, x, 0))) << x;
      Pix want = x == 4 ? At(levelled, 4, 1) : kMark;
      // The alpha line takes alpha through the same table as the colours.
      if (x < 3) {
        // Puts the source alpha into red and looks that up, which yields the table's value for
        // alpha. Only this value goes into the expected pixel; its colours keep the mark.
        Pix asColour = At(src, x, 1), out = kMark;
        asColour.red = asColour.alpha;
        f.LookupLine(&asColour, &out);
        want.alpha = out.red;
      }
      ASSERT_TRUE(SamePixel(At(dst, x, 1), want)) << x;
    }
  }
}

}  // namespace
