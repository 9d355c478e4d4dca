/*
 * Checks the flips and mirrors of Flipper on small random images against expectations computed
 * independently in the test. Plain flips (modes 0 to 2) must move pixels exactly, so they are
 * compared bit for bit with a copy taken beforehand. Mirrors (modes 3 to 6) blend pixels, so
 * ReferenceTaps lists for each position along the mirrored axis which source pixels contribute and
 * with what weight, and the test sums them and compares within a tolerance. The remaining tests
 * cover rejected input, mirroring in place and worked axis and seam values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../../image/queue/QueueTestSupport.h"
#include "../ResampleTestSupport.h"
#include "platform/streams/LException.h"
#include "resample/flip/Flipper.h"

using namespace resampletest;

namespace {

// A quality of 1 selects the draft path, where the reference drops the fractional part of the
// doubled axis.
struct DraftHost : ScriptedHost {
  int GetQuality() override { return 1; }
};

void RunFlip(Host* host, const PixWorld& src, const PixWorld& dst, int mode, float seam = 0, float position = 0) {
  FlipperDataBlock data;
  data.mode = mode;
  data.seamWidth = seam;
  data.axisPosition = position;
  Flipper flipper(host, src, dst, data);
  flipper.Render();
}

// Integer builds may differ by slightly more than one step of 1/kFull, which leaves room for
// rounding a blended value either way.
double Tol() { return BuildTraits::kIsInteger ? 1.01 / kFull : 1e-5; }

// A failed ASSERT here leaves only this helper, so the calling loops go on and may report further
// pixels.
void ExpectPixelNear(const Pix& got, const Fractions& want, int x, int y) {
  const Fractions g = ToFractions(got);
  ASSERT_NEAR(g.a, want.a, Tol()) << x << "," << y;
  ASSERT_NEAR(g.r, want.r, Tol()) << x << "," << y;
  ASSERT_NEAR(g.g, want.g, Tol()) << x << "," << y;
  ASSERT_NEAR(g.b, want.b, Tol()) << x << "," << y;
}

TEST(Flipper, FlipsMoveEveryPixelToItsReflectedPlace) {
  ScriptedHost host;
  // The one-pixel-wide and one-pixel-high sizes, and the odd ones, include pixels that are their
  // own reflection; 8x8 has none.
  const int sizes[][2] = {{7, 5}, {1, 6}, {6, 1}, {8, 8}};
  for (const auto& size : sizes)
    for (int mode = 0; mode < 3; ++mode)
      for (bool inPlace : {false, true}) {
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " mode " << mode << (inPlace ? " in place" : ""));
        const int w = size[0], h = size[1];
        PixWorld src(w, h), original(w, h), dst(w, h);
        FillRandom(src, uint32_t(w * 31 + mode));
        // The copy must be taken before the flip, because the in-place run overwrites src.
        original.Duplicate(src);
        RunFlip(&host, src, inPlace ? src : dst, mode);
        const PixWorld& out = inPlace ? src : dst;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            // Mode 0 reverses x, mode 1 reverses y and mode 2 reverses both.
            const int sx = mode == 1 ? x : w - 1 - x;
            const int sy = mode == 0 ? y : h - 1 - y;
            ASSERT_TRUE(Same(At(out, x, y), At(original, sx, sy))) << x << "," << y;
          }
      }
}

TEST(Flipper, InvalidModesAreRejectedWithoutTouchingTheDestination) {
  ScriptedHost host;
  PixWorld src(4, 4), dst(4, 4), other(5, 4);
  FillWith(dst, MakePixel(1, 0.5, 0.5, 0.5));
  for (int mode : {7, 8, 100, -1}) {
    FlipperDataBlock data;
    data.mode = mode;
    // The constructor itself must throw; Render is never reached.
    EXPECT_THROW(Flipper(&host, src, dst, data), LException) << mode;
  }
  FlipperDataBlock data;
  EXPECT_THROW(Flipper(&host, src, other, data), LException);
  EXPECT_TRUE(Same(At(dst, 2, 2), MakePixel(1, 0.5, 0.5, 0.5)));
}

// The mirror by its definition: the axis A = position·D/2 (negated when the high side is kept)
// + D/2 - 1/2; a position x on the far side shows the source at 2A - x, interpolated between
// the two pixels around it; the pixels on each side nearest the axis form the seam and mix the
// pixel with its reflection by a weight ramping toward one half at the axis.
std::vector<std::vector<std::pair<int, double>>> ReferenceTaps(int D, bool keepLow, double seam, double position,
                                                               bool draft) {
  double offset = position * 0.5 * D;
  if (!keepLow) offset = -offset;
  // For example, D = 100 and position 0.5 give 25 + 50 - 0.5 = 74.5 when the low side is kept, and
  // 24.5 when the high side is.
  const double A = offset + 0.5 * D - 0.5;
  // Twice the axis is held in 2/256 steps of a pixel, and in draft quality in whole pixels.
  double twoA = std::floor(2 * A) + (int((A - std::floor(A)) * 256) * 2 % 256) / 256.0;
  // With D = 21, the high side kept and position -0.3, A is 13.15: the doubled axis is 26 + 76/256
  // at full quality and 26 in draft. A whole number makes t zero below, so each draft reflection
  // reads a single pixel.
  if (draft) twoA = std::floor(2 * A);
  auto sample = [&](double x, double scale) {
    std::vector<std::pair<int, double>> taps;
    const double m = twoA - x, k = std::floor(m), t = m - k;
    // Taps outside the image are dropped without rescaling the rest, so a reflection reaching past
    // the edge fades to transparent.
    if (k >= 0 && k < D) taps.push_back({int(k), scale * (1 - t)});
    if (t > 0 && k + 1 >= 0 && k + 1 < D) taps.push_back({int(k) + 1, scale * t});
    return taps;
  };
  // The seam can take at most half the pixels, rounded up. A seam of 0 gives n = 0, so the
  // division by the seam width below is never evaluated.
  const int n = std::min((D + 1) / 2, int(std::ceil(seam)));
  std::vector<double> weight(size_t(std::max(n, 0)));
  for (int i = 0; i < n; ++i)
    weight[size_t(i)] = std::clamp((std::ceil(seam) + i - n + (seam - std::floor(seam))) / (2 * seam), 0.0, 0.5);
  // Pixels of each side ranked by their distance from the axis.
  std::vector<int> kept, far;
  for (int x = 0; x < D; ++x) {
    // A pixel exactly on the axis belongs to neither side and keeps its own value, as pixel 5 does
    // for D = 11 and position 0.
    if (x == A) continue;
    ((x < A) == keepLow ? kept : far).push_back(x);
  }
  // Ranking from the axis outwards lets index n - 1 - j give the nearest pixel the last and
  // largest weight.
  auto byDistance = [A](int a, int b) { return std::fabs(a - A) < std::fabs(b - A); };
  std::sort(kept.begin(), kept.end(), byDistance);
  std::sort(far.begin(), far.end(), byDistance);
  std::vector<std::vector<std::pair<int, double>>> out(static_cast<size_t>(D));
  for (int x = 0; x < D; ++x) out[size_t(x)] = {{x, 1.0}};
  for (size_t j = 0; j < far.size(); ++j) {
    const int x = far[j];
    if (int(j) < n) {
      // On the far side the weight belongs to the pixel itself and the remainder to its
      // reflection; on the kept side below the roles are swapped. At a weight of one half both
      // sides show the same mix.
      out[size_t(x)] = sample(x, 1 - weight[size_t(n - 1 - int(j))]);
      out[size_t(x)].push_back({x, weight[size_t(n - 1 - int(j))]});
    } else {
      out[size_t(x)] = sample(x, 1.0);
    }
  }
  for (size_t j = 0; j < kept.size() && int(j) < n; ++j) {
    const int x = kept[j];
    const double w = weight[size_t(n - 1 - int(j))];
    out[size_t(x)] = sample(x, w);
    out[size_t(x)].push_back({x, 1 - w});
  }
  return out;
}

struct MirrorCase {
  int mode;
  int width, height;
  float seam, position;
};

TEST(Flipper, MirrorsMatchTheirDefinition) {
  ScriptedHost best;
  DraftHost draft;
  // The cases include seams wider than the image (40 on 16 rows) and axes at the borders. Width 9
  // with position -1 puts the axis at -0.5, so nothing is kept and pixels beyond the seam are
  // expected to be transparent.
  const MirrorCase cases[] = {
      {3, 12, 5, 0, 0},      {3, 12, 5, 3, 0},     {4, 11, 4, 2.5f, 0},   {3, 100, 2, 4, 0.5f},
      {4, 100, 2, 4, 0.5f},  {3, 20, 3, 3, 0.25f}, {4, 21, 3, 1.5f, -0.3f}, {5, 4, 14, 2, 0},
      {6, 3, 16, 3.5f, 0.03125f}, {5, 5, 16, 40, 0.2f}, {6, 6, 10, 0, -1},     {3, 9, 3, 2, 1},
      {3, 9, 2, 2, -1},      {5, 3, 9, 1, 0.33f}};
  for (const MirrorCase& c : cases)
    for (Host* host : {static_cast<Host*>(&best), static_cast<Host*>(&draft)}) {
      const bool isDraft = host == &draft;
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.width << "x" << c.height << " seam " << c.seam
                                      << " position " << c.position << (isDraft ? " draft" : ""));
      PixWorld src(c.width, c.height), dst(c.width, c.height);
      FillRandom(src, uint32_t(c.width * 13 + c.height));
      // The half-grey fill exposes pixels that the mirror fails to write, including those that
      // should become transparent.
      FillWith(dst, MakePixel(0.5, 0.5, 0.5, 0.5));
      FlipperDataBlock data;
      data.mode = c.mode;
      data.seamWidth = c.seam;
      data.axisPosition = c.position;
      Flipper flipper(host, src, dst, data);
      flipper.Render();
      // Modes 3 and 4 mirror along x, 5 and 6 along y; of each pair, the odd mode keeps the low
      // side.
      const bool horizontal = c.mode <= 4;
      const int D = horizontal ? c.width : c.height;
      const auto taps = ReferenceTaps(D, c.mode == 3 || c.mode == 5, c.seam, c.position, isDraft);
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
          Fractions want{0, 0, 0, 0};
          for (const auto& [k, w] : taps[size_t(horizontal ? x : y)]) {
            const Fractions s = ToFractions(horizontal ? At(src, k, y) : At(src, x, k));
            // Each channel is summed with the same tap weights; colour is not weighted by alpha
            // here.
            want.a += w * s.a, want.r += w * s.r, want.g += w * s.g, want.b += w * s.b;
          }
          ExpectPixelNear(At(dst, x, y), want, x, y);
        }
    }
}

// Mirroring an image onto itself reads the pixels as they were before.
TEST(Flipper, MirrorsInPlaceMatchMirrorsIntoAnotherImage) {
  ScriptedHost host;
  for (int mode = 3; mode <= 6; ++mode) {
    PixWorld src(13, 11), dst(13, 11);
    FillRandom(src, uint32_t(mode));
    // The separate destination has to be rendered first, since the next call replaces the source.
    RunFlip(&host, src, dst, mode, 2.5f, 0.25f);
    RunFlip(&host, src, src, mode, 2.5f, 0.25f);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 13; ++x) ASSERT_TRUE(Same(At(src, x, y), At(dst, x, y))) << mode << " " << x << "," << y;
  }
}

TEST(Flipper, MirrorAxisExamples) {
  ScriptedHost host;
  PixWorld src(100, 2), dst(100, 2);
  FillRandom(src, 3);
  FlipperDataBlock data;
  data.mode = 3;
  data.axisPosition = 0.5f;
  Flipper left(&host, src, dst, data);
  EXPECT_FLOAT_EQ(left.Axis(), 74.5f);
  // The doubled axis is 149, so pixel 74 reflects onto pixel 75, the first one on the far side.
  EXPECT_EQ(left.DoubledAxis() - 74, 75);
  EXPECT_EQ(left.SubPixelStep(), 0);
  EXPECT_TRUE(left.SeamWeights().empty());
  left.Render();
  for (int x = 75; x < 100; ++x) ASSERT_TRUE(Same(At(dst, x, 1), At(src, 149 - x, 1))) << x;
  for (int x = 0; x < 75; ++x) ASSERT_TRUE(Same(At(dst, x, 1), At(src, x, 1))) << x;
  data.mode = 4;
  Flipper right(&host, src, dst, data);
  // Keeping the high side negates the offset of 25, giving -25 + 49.5.
  EXPECT_FLOAT_EQ(right.Axis(), 24.5f);
  // An even width mirrored about its centre with no seam: the halves are exact reflections.
  data.mode = 3;
  data.axisPosition = 0;
  Flipper centre(&host, src, dst, data);
  // The axis is 49.5, halfway between pixels 49 and 50, so x pairs with 99 - x without
  // interpolation.
  EXPECT_TRUE(centre.ExactCentre());
  centre.Render();
  for (int x = 0; x < 50; ++x) ASSERT_TRUE(Same(At(dst, 99 - x, 0), At(src, x, 0))) << x;
  // Seam weights ramp up to an even mix next to the axis.
  data.seamWidth = 4.5f;
  Flipper seam(&host, src, dst, data);
  // A width of 4.5 rounds up to five weights, 0.5/9, 1.5/9 and so on up to 4.5/9.
  ASSERT_EQ(seam.SeamWeights().size(), 5u);
  EXPECT_FLOAT_EQ(seam.SeamWeights().back(), 0.5f);
  EXPECT_FLOAT_EQ(seam.SeamWeights().front(), 0.5f / 9.0f);
}

}  // namespace
