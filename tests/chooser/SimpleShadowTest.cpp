/*
 * Exercises SimpleShadow on small images in its two modes. In explicit mode the source alpha, or
 * an input map, is shifted and optionally blurred into a matte, which the tests read directly or
 * let the shadow composite into the destination. In plain mode Render() writes the shadow's colour
 * and scaled alpha straight to the destination. MatteRun and PlainRun bundle the host, the
 * destination and, for the first, the matte that one shadow works on. Throughout, a Vector2 offset
 * holds the vertical shift in x and the horizontal one in y, while LongPoint is horizontal first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ChooserTestSupport.h"
#include "chooser/MatteServices.h"
#include "chooser/SimpleShadow.h"
#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "pixelops/blur/SpreadBlur.h"
#include "pixelops/channel/ChannelTestSupport.h"
#include "pixelops/mix/ProcessMapCompositor.h"
#include "platform/streams/LException.h"

// The shadow's offsets, rows and blurs on small images, against values worked out by hand
// and a brute-force tent.
namespace {

using namespace ChooserTest;

constexpr double kPixelFull = double(kBuildWhiteLevel);

// A source whose alpha rises along its rows from just above 0 to 1, colour grey.
PixWorld Ramp(int width, int height) {
  // No two pixels are meant to share an alpha and none is 0, so a read from the wrong place shows
  // up and a clear result means outside the source. In a 7 x 5 image the values run from 1/35 to
  // 1.
  PixWorld image(width, height);
  const double step = 1.0 / double(width * height);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      image.Line(r).pixels[c] = MakePix<Pix>(double(r * width + c + 1) * step, 0.5, 0.5, 0.5);
  return image;
}

// Takes the row first and gives 0 outside the image, so the tests can write a shifted read such as
// A(source, r - 3, c - 2) with no bounds check of their own.
double A(const PixWorld& image, int r, int c) {
  if (r < 0 || c < 0 || r >= image.GetHeight() || c >= image.GetWidth()) return 0.0;
  return double(image.Line(r).pixels[c].alpha) / kPixelFull;
}

const PixFloat kBlack = [] {
  PixFloat c;
  c.alpha = 1, c.red = c.green = c.blue = 0;
  return c;
}();

// The matte of an explicit-mode shadow of source into a destination of the same size.
struct MatteRun {
  MatteHost host;
  PixWorld destination;
  ProcessMapCompositor matte;
  // PixWorld takes width before height, but the matte takes rows before columns, hence the swapped
  // arguments.
  MatteRun(const PixWorld& source, int quality) : destination(int(source.GetWidth()), int(source.GetHeight())),
                                                  matte(int(source.GetHeight()), int(source.GetWidth()), false) {
    host.quality = quality;
  }
  // The shadow is handed the address of this run's host, so the run has to outlive it. Opacity is
  // 100 and the whole-pixel offset is zero, which leaves the offset, softness and quality to each
  // test.
  SimpleShadow Shadow(const PixWorld& source, Vector2 offset, float softness = 0.0f, BlurQuality q = 5) {
    return SimpleShadow(&host, source, destination, kBlack, offset, LongPoint{}, 100.0f, softness, true, nullptr, q,
                        1.0f);
  }
  double At(int r, int c) const { return Fraction(matte.Row(r)[c]); }
};

// Matte levels hold the source alpha converted to the 1024 scale (truncated).
double Level(double alpha) {
  // An alpha of 0.3 becomes 307.2 and is cut to 307/1024. The tiny addition keeps a product that
  // should be whole from dropping a level through floating-point error. Float builds keep the
  // alpha as it is.
  if constexpr (BuildTraits::kIsInteger) return std::floor(alpha * 1024.0 + 1e-9) / 1024.0;
  return alpha;
}

TEST(SimpleShadowMatte, NoOffsetNoSoftnessGivesTheSourceAlpha) {
  const PixWorld source = Ramp(7, 5);
  MatteRun run(source, 2);
  SimpleShadow shadow = run.Shadow(source, Vector2{0, 0});
  EXPECT_EQ(shadow.SoftnessFixed(), 0);
  EXPECT_FALSE(shadow.Interpolates());
  shadow.RenderToProcessMap(source, &run.matte, nullptr);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 7; ++c) EXPECT_NEAR(run.At(r, c), Level(A(source, r, c)), 1e-6) << r << "," << c;
}

TEST(SimpleShadowMatte, FractionalOffsetInterpolatesAtHighQualityOnly) {
  const PixWorld source = Ramp(6, 8);
  {
    MatteRun run(source, 2);
    SimpleShadow shadow = run.Shadow(source, Vector2{3.5f, 0});
    // Row r reads from r - 3.5, split into the whole step -4 and a fraction of 0.5. Each row is
    // therefore the mean of source rows r - 4 and r - 3.
    EXPECT_EQ(shadow.ReadOffset().v, -4);
    EXPECT_EQ(shadow.ReadOffset().h, 0);
    // Row 3 is the first to receive anything: it mixes source row 0 with the empty row above it,
    // giving half of that row.
    EXPECT_EQ(shadow.FirstRow(), 3);
    EXPECT_TRUE(shadow.Interpolates());
    shadow.RenderToProcessMap(source, &run.matte, nullptr);
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(run.At(2, c), 0.0);
      EXPECT_NEAR(run.At(3, c), 0.5 * A(source, 0, c), 1.0 / 1024.0) << c;
      EXPECT_NEAR(run.At(5, c), 0.5 * (A(source, 1, c) + A(source, 2, c)), 1.0 / 1024.0) << c;
    }
  }
  {
    MatteRun run(source, 0);
    SimpleShadow shadow = run.Shadow(source, Vector2{3.5f, 0});
    // At quality 0 the offset itself is rounded, 3.5 to 4, so row 4 is an unmixed copy of source
    // row 0 and row 3 stays clear.
    EXPECT_EQ(shadow.Offset().x, 4.0f);
    EXPECT_FALSE(shadow.Interpolates());
    shadow.RenderToProcessMap(source, &run.matte, nullptr);
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(run.At(3, c), 0.0);
      EXPECT_NEAR(run.At(4, c), Level(A(source, 0, c)), 1e-6);
      EXPECT_NEAR(run.At(7, c), Level(A(source, 3, c)), 1e-6);
    }
  }
}

TEST(SimpleShadowMatte, NegativeOffsetMovesUpAndLeft) {
  const PixWorld source = Ramp(6, 5);
  MatteRun run(source, 2);
  SimpleShadow shadow = run.Shadow(source, Vector2{-2, -2});
  // Nothing can start before the destination's edge, so the first row and column stay at 0 and the
  // read position moves instead. The last two rows and columns read past the source and come out
  // clear.
  EXPECT_EQ(shadow.FirstRow(), 0);
  EXPECT_EQ(shadow.FirstColumn(), 0);
  EXPECT_EQ(shadow.ReadOffset().h, 2);
  EXPECT_EQ(shadow.ReadOffset().v, 2);
  EXPECT_FALSE(shadow.Interpolates());
  shadow.RenderToProcessMap(source, &run.matte, nullptr);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(run.At(r, c), Level(A(source, r + 2, c + 2)), 1e-6) << r << "," << c;
}

TEST(SimpleShadowMatte, MapToMapReadsTheInMap) {
  const PixWorld source = Ramp(5, 4);
  MatteRun run(source, 2);
  // The maps take rows, then columns. The second is one column too wide for the source and serves
  // the failure check below.
  ProcessMap in(4, 5, false, true), wrong(4, 6, false, true);
  // These values are multiples of 1/16, exact on the 1024 scale too, so the moved cells can be
  // compared without a tolerance.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) in.Row(r)[c] = Cell((r + c) / 16.0);
  SimpleShadow shadow = run.Shadow(source, Vector2{1, 2});
  shadow.RenderToProcessMap(source, &run.matte, &in);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) {
      const double want = r >= 1 && c >= 2 ? Fraction(in.Row(r - 1)[c - 2]) : 0.0;
      EXPECT_EQ(run.At(r, c), want) << r << "," << c;
    }
  // An input map or a matte whose size differs from the source's is refused with an exception;
  // here the map has 6 columns for 5, and the next matte 3 rows for 4.
  EXPECT_THROW(shadow.RenderToProcessMap(source, &run.matte, &wrong), LException);
  ProcessMapCompositor small(3, 5, false);
  EXPECT_THROW(shadow.RenderToProcessMap(source, &small, nullptr), LException);
}

// Quality 5 blurs once at 1.35 x 80 x softness, quality 6 twice at 0.95 x 80 x softness,
// each widened by 1.54 inside the map's blur.
TEST(SimpleShadowMatte, BlurQualities) {
  constexpr int kW = 21, kH = 19;
  PixWorld source(kW, kH);
  source.Fill(source.Box(), MakePix<Pix>(0, 0, 0, 0));
  for (int r = 6; r < 12; ++r)
    for (int c = 5; c < 14; ++c) source.Line(r).pixels[c] = MakePix<Pix>(1, 0, 0, 0);
  // The unblurred alpha in row order: entry i is row i / kW, column i % kW, the same mapping used
  // to read the matte back.
  std::vector<double> alpha;
  for (int r = 0; r < kH; ++r)
    for (int c = 0; c < kW; ++c) alpha.push_back(A(source, r, c));
  const float softness = 0.02f;
  for (BlurQuality q : {5, 6}) {
    MatteRun run(source, 2);
    SimpleShadow shadow = run.Shadow(source, Vector2{0, 0}, softness, q);
    shadow.RenderToProcessMap(source, &run.matte, nullptr);
    std::vector<double> want = alpha;
    // With softness 0.02 this gives 1.54 x 1.6 x 1.35 = 3.33 for quality 5 and 1.54 x 1.6 x 0.95 =
    // 2.34 for quality 6.
    const double radius = 1.54 * 80.0 * double(softness) * (q == 5 ? 1.35 : 0.95);
    for (int pass = 0; pass < (q == 5 ? 1 : 2); ++pass) {
      // The tent is separable, so each pass is one convolution along each axis.
      want = ChannelTest::Convolve(want, kW, kH, radius, true, true);
      want = ChannelTest::Convolve(want, kW, kH, radius, true, false);
    }
    // Integer builds round to matte levels during the blur, so a drift of three levels is
    // accepted.
    const double tolerance = BuildTraits::kIsInteger ? 3.0 / 1024.0 : 1e-5;
    for (size_t i = 0; i < want.size(); ++i) ASSERT_NEAR(Fraction(run.matte.Row(int(i) / kW)[i % kW]), want[i], tolerance) << q << " " << i;
  }
  // Below 1/16384 the fixed-point softness is 0: no blur.
  MatteRun run(source, 2);
  // 16384 / 20000 is 0.82, which is cut to 0. The source holds only alphas 0 and 1, so the
  // untouched matte must match exactly.
  SimpleShadow shadow = run.Shadow(source, Vector2{0, 0}, 1.0f / 20000.0f, 5);
  EXPECT_EQ(shadow.SoftnessFixed(), 0);
  shadow.RenderToProcessMap(source, &run.matte, nullptr);
  for (size_t i = 0; i < alpha.size(); ++i) EXPECT_EQ(Fraction(run.matte.Row(int(i) / kW)[i % kW]), alpha[i]);
}

// Other qualities blur the matte with the spread blur of radius 80 x softness, over the whole
// matte: its two kernels' passes.
TEST(SimpleShadowMatte, QualityThreeSpreadsTheMatte) {
  InstallMatteServices();
  const PixWorld source = Ramp(17, 13);
  // Both mattes come from the same source. The sharp one is the input from which the expected blur
  // is computed by hand.
  MatteRun sharp(source, 2), soft(source, 2);
  sharp.Shadow(source, Vector2{0, 0}).RenderToProcessMap(source, &sharp.matte, nullptr);
  soft.Shadow(source, Vector2{0, 0}, 0.05f, 3).RenderToProcessMap(source, &soft.matte, nullptr);
  // Built only for its kernel: the radius 4 is 80 x 0.05, matching the softness given to the
  // shadow.
  SpreadBlur kernels(nullptr, soft.destination, soft.destination, 4.0f, 4.0f, ShortRect{0, 0, 13, 17}, 3, 0.0f, 0, 0,
                     nullptr, nullptr, nullptr, 0);
  const ConvolutionKernel& k = kernels.FirstKernel();
  // Only the first k.length weights are taken, as the array may hold more than the kernel uses.
  const std::vector<int> taps(k.weights.begin(), k.weights.begin() + k.length);
  // A single tap would leave the matte as it was, and the comparison below would then prove
  // nothing about blurring.
  ASSERT_GT(taps.size(), 1u);
  ProcessMap across(13, 17, false, true);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 17; ++x) {
      // The first pass runs along the rows. In integer builds its result is rounded to whole cells
      // before the second pass reads it, since the intermediate map cannot hold fractions.
      const double v = RenormalisedAt(sharp.matte, taps, false, x, y);
      across.Row(y)[x] = BuildTraits::kIsInteger ? MapCell(std::lround(v)) : MapCell(v);
    }
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 17; ++x)
      ASSERT_NEAR(double(soft.matte.Row(y)[x]), RenormalisedAt(across, taps, true, x, y),
                  BuildTraits::kIsInteger ? 1.01 : 1e-5)
          << x << "," << y;
}

TEST(SimpleShadowMatte, AnAbortBeforeTheBlurKeepsTheSharpMatte) {
  const PixWorld source = Ramp(6, 6);
  MatteRun run(source, 2);
  // The abort is set before rendering starts, so the matte must be written without heeding it and
  // only the blur skipped. With softness 0.5, a blur that still ran would change the values
  // plainly.
  run.host.abort = true;
  SimpleShadow shadow = run.Shadow(source, Vector2{0, 0}, 0.5f, 5);
  shadow.RenderToProcessMap(source, &run.matte, nullptr);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(run.At(r, c), Level(A(source, r, c)), 1e-6);
}

TEST(SimpleShadow, FixedPointSoftnessSaturates) {
  const PixWorld source(2, 2), destination(2, 2);
  // Only the constructor's conversion is tested, so no host is needed and nothing is rendered.
  auto fixed = [&](float softness) {
    return SimpleShadow(nullptr, source, destination, kBlack, Vector2{}, LongPoint{}, 100, softness, true, nullptr, 5, 1)
        .SoftnessFixed();
  };
  EXPECT_EQ(fixed(std::numeric_limits<float>::quiet_NaN()), 0);
  // The fixed-point form has 14 fractional bits, so 1.0 is 16384. 1e10 would need about 1.6e14,
  // far beyond 32 bits, and is held at the limit of 536870911; NaN becomes 0.
  EXPECT_EQ(fixed(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::max() >> 2);
  EXPECT_EQ(fixed(1e10f), std::numeric_limits<int32_t>::max() >> 2);
  EXPECT_EQ(fixed(1.0f), 16384);
}

TEST(SimpleShadowMatte, OneAndSixteenWorkersAgree) {
  const PixWorld source = Ramp(37, 29);
  std::vector<double> results[2];
  for (int i = 0; i < 2; ++i) {
    // Set anew on each turn and in force until its end, so the whole render runs with this worker
    // count.
    Workers workers(i == 0 ? 1 : 16);
    MatteRun run(source, 2);
    // Fractions on both axes and a blur bring in reads from neighbouring rows, where a split of
    // the 29 rows among workers could show. The results must be equal to the last bit.
    SimpleShadow shadow = run.Shadow(source, Vector2{2.25f, -1.5f}, 0.05f, 5);
    shadow.RenderToProcessMap(source, &run.matte, nullptr);
    results[i] = Fractions(run.matte);
  }
  EXPECT_EQ(results[0], results[1]);
}

// ---- plain mode ----

struct PlainRun {
  MatteHost host;
  PixWorld destination;
  explicit PlainRun(int quality, int w = 8, int h = 8) : destination(w, h) { host.quality = quality; }
  // Renders without a matte. The total shift is offset plus whole, with whole given horizontal
  // first. The flag is read before Render(), as interpolation is already settled when the shadow
  // is built.
  void Render(const PixWorld& source, Vector2 offset, LongPoint whole, float opacity, bool* interpolated = nullptr) {
    PixFloat colour = kBlack;
    // Full red cannot be confused with the grey of the ramp, so a colour copied from the source
    // would be noticed.
    colour.red = 1.0f;
    SimpleShadow shadow(&host, source, destination, colour, offset, whole, opacity, 0.0f, false, nullptr, 5, 1.0f);
    if (interpolated) *interpolated = shadow.Interpolates();
    shadow.Render();
  }
  double At(int r, int c) const { return A(destination, r, c); }
};

TEST(SimpleShadowPlain, WholePixelShiftWithOpacity) {
  const PixWorld source = Ramp(8, 8);
  PlainRun run(0);
  run.Render(source, Vector2{3, 2}, LongPoint{0, 0}, 50.0f);
  const double step = BuildTraits::kIsInteger ? 1.0 / kPixelFull : 1e-6;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      EXPECT_NEAR(run.At(r, c), 0.5 * A(source, r - 3, c - 2), step) << r << "," << c;
      // The colour is expected at every pixel, even in the three rows and two columns the shadow
      // leaves with alpha 0.
      EXPECT_EQ(run.destination.Line(r).pixels[c].red, MakePix<Pix>(1, 1, 0, 0).red);
    }
}

TEST(SimpleShadowPlain, InterpolationNeedsHighQualityAndAPositiveFraction) {
  const PixWorld source = Ramp(8, 8);
  const double step = BuildTraits::kIsInteger ? 1.0 / kPixelFull : 1e-6;
  bool interpolated = false;
  PlainRun high(2);
  // The vertical shift is 2.5 - 3 = -0.5, cut to 0 with a fraction of +0.5 left over, so row r is
  // the mean of source rows r and r + 1.
  high.Render(source, Vector2{2.5f, 0}, LongPoint{0, -3}, 100.0f, &interpolated);
  EXPECT_TRUE(interpolated);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_NEAR(high.At(r, c), 0.5 * A(source, r, c) + 0.5 * A(source, r + 1, c), step) << r << "," << c;
  PlainRun low(1);
  // The same shift at quality 1 loses its fraction: -0.5 is cut towards zero and the image does
  // not move.
  low.Render(source, Vector2{2.5f, 0}, LongPoint{0, -3}, 100.0f, &interpolated);
  EXPECT_FALSE(interpolated);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(low.At(r, c), A(source, r, c));
  PlainRun negative(2);
  // A shift of 2.5 is cut to 2 and leaves 2 - 2.5 = -0.5. With no positive fraction on either axis
  // there is no interpolation, even at quality 2. Explicit mode differs: at low quality it rounds
  // 3.5 up to 4.
  negative.Render(source, Vector2{2.5f, 0}, LongPoint{0, 0}, 100.0f, &interpolated);
  EXPECT_FALSE(interpolated);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(negative.At(r, c), A(source, r - 2, c));
}

// Fractions of opposite sign at high quality: the positive one interpolates, the negative
// one extrapolates from the truncated shift. A ramp linear in rows and columns therefore
// lands exactly where the offset puts it, wherever all four neighbours lie in the source.
TEST(SimpleShadowPlain, FractionsOfOppositeSignMoveALinearRampToTheOffset) {
  constexpr int kSize = 12;
  // The highest value, at row 11 and column 11, is 0.04 + 0.33 + 0.44 = 0.81, so the source itself
  // never reaches the limits of alpha.
  auto ramp = [](double r, double c) { return 0.04 + 0.03 * r + 0.04 * c; };
  PixWorld source(kSize, kSize);
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) source.Line(r).pixels[c] = MakePix<Pix>(ramp(r, c), 0, 0, 0);
  // The fraction is the truncated shift minus the exact one. In the last case the shift is 1 + 0.5
  // = 1.5 down and -3 + 1.75 = -1.25 across, leaving 1 - 1.5 = -0.5 and -1 + 1.25 = 0.25.
  const struct {
    const char* what;
    Vector2 offset;  // vertical, horizontal
    LongPoint whole;  // horizontal, vertical
    double y, x;  // the fractions the shift leaves
  } cases[] = {
      {"up a quarter, right two and a half", Vector2{-1.25f, 2.5f}, LongPoint{0, 0}, 0.25, -0.5},
      {"down one and a half, left three quarters", Vector2{1.5f, -0.75f}, LongPoint{0, 0}, -0.5, 0.75},
      {"with a whole-pixel offset", Vector2{0.5f, 1.75f}, LongPoint{-3, 1}, -0.5, 0.25},
  };
  const double scale = BuildTraits::kIsInteger ? 256.0 : 1.0;
  // Integer builds: the rounding of the alpha and its sum, and weights in 1/256 over
  // neighbours at most 0.07 apart.
  const double tolerance = BuildTraits::kIsInteger ? 2.5 / kPixelFull + 1e-3 : 1e-5;
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    MatteHost host;
    host.quality = 2;
    PixWorld destination(kSize, kSize);
    SimpleShadow shadow(&host, source, destination, kBlack, t.offset, t.whole, 100.0f, 0.0f, false, nullptr, 5, 1.0f);
    EXPECT_TRUE(shadow.Interpolates());
    const ByteInterpMatrix& w = shadow.Weights();
    const double weightTolerance = BuildTraits::kIsInteger ? 1.0 : 1e-6;
    // For the first case, x = -0.5 and y = 0.25 give 1.125, -0.375, 0.375 and -0.125. They add up
    // to 1 although two are negative, so a flat area keeps its alpha.
    EXPECT_NEAR(double(w.w0), (1 - t.x) * (1 - t.y) * scale, weightTolerance);
    EXPECT_NEAR(double(w.w1), t.x * (1 - t.y) * scale, weightTolerance);
    EXPECT_NEAR(double(w.w2), (1 - t.x) * t.y * scale, weightTolerance);
    // The wider tolerance leaves room for the rounding of the other three weights.
    EXPECT_NEAR(double(w.w3), t.x * t.y * scale, 3 * weightTolerance);
    shadow.Render();
    const double down = double(t.whole.v) + double(t.offset.x), right = double(t.whole.h) + double(t.offset.y);
    const int shiftDown = int(down), shiftRight = int(right);
    // These limits keep all four neighbours inside the source. With a shift of -1, row r reads
    // rows r + 1 and r + 2, so the last row checked is 9.
    for (int r = std::max(0, shiftDown); r < std::min(kSize, kSize - 1 + shiftDown); ++r)
      for (int c = std::max(0, shiftRight); c < std::min(kSize, kSize - 1 + shiftRight); ++c)
        ASSERT_NEAR(A(destination, r, c), ramp(r - down, c - right), tolerance) << r << "," << c;
  }
}

// Extrapolating across an edge of the alpha overshoots both ways; the shadow's alpha stays
// inside 0 .. 1 before the opacity scales it.
TEST(SimpleShadowPlain, ExtrapolatedAlphaStaysInRange) {
  constexpr int kSize = 12;
  PixWorld source(kSize, kSize);
  source.Fill(source.Box(), MakePix<Pix>(0, 0, 0, 0));
  for (int r = 0; r < kSize; ++r)
    for (int c = 4; c < 8; ++c) source.Line(r).pixels[c] = MakePix<Pix>(1, 0, 0, 0);
  // Half opacity reveals the order of the steps: 1.5 limited to 1 and then halved is 0.5, whereas
  // halving first would give 0.75, which no later limit would catch.
  for (const float opacity : {100.0f, 50.0f}) {
    SCOPED_TRACE(opacity);
    PlainRun run(2, kSize, kSize);
    bool interpolated = false;
    // Up a half (fraction 0.5), right two and a half (fraction -0.5): column c reads
    // 1.5 A(c - 2) - 0.5 A(c - 1), which is -0.5 at column 5 and 1.5 at column 9.
    run.Render(source, Vector2{-0.5f, 2.5f}, LongPoint{0, 0}, opacity, &interpolated);
    ASSERT_TRUE(interpolated);
    const double full = double(opacity) / 100.0;
    const double tolerance = BuildTraits::kIsInteger ? 1.0 / kPixelFull : 1e-6;
    // The last row is left out because its lower neighbour lies outside the source and would halve
    // the result. Columns 6 to 9 should be full: 6 to 8 compute to 1, and 9 is brought down from
    // 1.5.
    for (int r = 0; r < kSize - 1; ++r)
      for (int c = 0; c < kSize; ++c)
        ASSERT_NEAR(run.At(r, c), c >= 6 && c <= 9 ? full : 0.0, tolerance) << r << "," << c;
  }
}

#if !defined(KRV_BUILD_FLOAT)
TEST(SimpleShadowPlain, IntegerOpacityIsOnTheScaleOf256) {
  PixWorld source(2, 2);
  source.Fill(source.Box(), MakePix<Pix>(1, 0, 0, 0));
  PlainRun half(0, 2, 2), full(0, 2, 2);
  half.Render(source, Vector2{}, LongPoint{}, 50.0f);
  full.Render(source, Vector2{}, LongPoint{}, 100.0f);
  // 50 % is 128: (full x 128) >> 8.
  EXPECT_EQ(int64_t(half.destination.Line(1).pixels[1].alpha), (int64_t(kBuildWhiteLevel) * 128) >> 8);
  // 100 % is 256 on this scale, not 255, so the multiply and shift return the white level
  // unchanged.
  EXPECT_EQ(int64_t(full.destination.Line(1).pixels[1].alpha), int64_t(kBuildWhiteLevel));
}
#endif

// ---- the composite ----

TEST(SimpleShadowComposite, GammaShapesTheShadowAlpha) {
  PixWorld source(6, 6);
  source.Fill(source.Box(), MakePix<Pix>(0, 0, 0, 0));
  // A single faint pixel, so its shadow at (2, 2) falls where the source is clear and can be read
  // by itself.
  source.Line(0).pixels[0] = MakePix<Pix>(0.25, 0, 0, 0);
  MatteHost host;
  PixWorld destination(6, 6);
  SimpleShadow shadow(&host, source, destination, kBlack, Vector2{2, 2}, LongPoint{}, 100.0f, 0.0f, true, nullptr, 5,
                      2.0f);
  // The second argument is full opacity on the build's own scale: 256 for integers, 1 for floats.
  shadow.RenderWithProcessMap(source, BuildTraits::kIsInteger ? 256.0f : 1.0f);
  // Matte 0.25 at (2, 2), where the source is clear: alpha 0.25^(1/2).
  const double tolerance = std::is_same_v<Pix, Pix32> ? 1.5 / 255.0 : 1e-4;
  EXPECT_NEAR(A(destination, 2, 2), 0.5, tolerance);
  // Gamma keeps 0 at 0, so a place without matte stays clear.
  EXPECT_EQ(A(destination, 3, 3), 0.0);
  // The source lies over its own (empty) shadow at the origin.
  EXPECT_NEAR(A(destination, 0, 0), 0.25, 1.0 / 255.0);
}

}  // namespace
