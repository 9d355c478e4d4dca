/*
 * Builds box and triangle blurs over small images and compares their answers, pixel by pixel, with
 * weighted sums that read every neighbour directly. A blur is constructed with its largest radii
 * and an edge rule, and initialize() has to build its tables before the first query. getBlurInt
 * takes whole radii and returns premultiplied colour; getBlur and getBlurPrecise take fractional
 * radii and divide the colour by alpha. Further tests compare tables built in different numbers of
 * row bands, images stored bottom up, non-finite input, progress reports and accuracy at the far
 * corner of a large frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "VariableBlurReference.h"
#include "pixelops/blur/BlurWorlds.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/varblur/VariablePWBoxBlur.h"
#include "pixelops/varblur/VariablePWTriangleBlur.h"

using namespace VariableBlurReference;
using BlurWorlds::RandomWorld;

namespace {

constexpr double kTolerance = 2e-6;

// The wanted sums are premultiplied, so only results of getBlurInt can be passed here, not those
// of getBlur.
void ExpectNear(const PixFloat& got, const Sum& want, double tolerance, const char* what, long x, long y) {
  EXPECT_NEAR(got.alpha, want.a, tolerance) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.red, want.r, tolerance) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.green, want.g, tolerance) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.blue, want.b, tolerance) << what << " at " << x << "," << y;
}

// Exact equality, with no tolerance. A NaN in either pixel makes it false, so matching NaNs do not
// pass.
bool Same(const PixFloat& a, const PixFloat& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The group runner is shared by the whole program. Resetting it in TearDown rather than at the end
// of the test also covers an ASSERT that leaves the test early, so later tests do not inherit the
// threads.
struct SerialGroups : ::testing::Test {
  void TearDown() override { RowJobs::SetGroupRunner(nullptr); }
};

}  // namespace

// Every position, radii from negative through past the limit, both edge rules, against the
// direct box and tent sums.
TEST(VariableBlur, IntegerQueriesMatchDirectSums) {
  const PixWorld image = RandomWorld(23, 17, 3, false);
  for (int transparent : {0, 1}) {
    VariablePWBoxBlur box(nullptr, image, 6, 4, transparent);
    VariablePWTriangleBlur tent(nullptr, image, 6, 4, transparent);
    box.initialize();
    tent.initialize();
    const int radii[][2] = {{0, 0}, {1, 0}, {0, 3}, {2, 2}, {6, 4}, {9, 9}, {-3, 1}};
    for (auto [rx, ry] : radii) {
      // Radii outside the range are limited, not refused: for {9, 9} the box stops at 6 and 4, and
      // -3 acts as 0. A tent of radius r has half-width r + 1, so radius 0 leaves the centre pixel
      // alone with weight 1.
      const long bx = std::clamp(rx, 0, 6), by = std::clamp(ry, 0, 4);
      // The tent's pads are max + 3, so f reaches max + 2.
      const long f = std::clamp(rx + 1, 1, 8), g = std::clamp(ry + 1, 1, 6);
      for (long y = 0; y < 17; ++y)
        for (long x = 0; x < 23; ++x) {
          ExpectNear(box.getBlurInt(int(x), int(y), rx, ry), Box(image, x, y, bx, by, transparent), kTolerance,
                     "box", x, y);
          ExpectNear(tent.getBlurInt(int(x), int(y), rx, ry), Tent(image, x, y, f, g, transparent), kTolerance,
                     "tent", x, y);
        }
    }
  }
}

TEST(VariableBlur, ZeroRadiusGivesThePixelBack) {
  const PixWorld image = RandomWorld(9, 7, 5, true);
  VariablePWBoxBlur box(nullptr, image, 3, 3, 1);
  VariablePWTriangleBlur tent(nullptr, image, 3, 3, 1);
  box.initialize();
  tent.initialize();
  for (long y = 0; y < 7; ++y)
    for (long x = 0; x < 9; ++x) {
      const Sum p = Premultiplied(image, x, y, true);
      ExpectNear(box.getBlurInt(int(x), int(y), 0, 0), p, 1e-6, "box", x, y);
      ExpectNear(tent.getBlurInt(int(x), int(y), 0, 0), p, 1e-6, "tent", x, y);
      // getBlur divides by alpha and so returns the stored colour, where getBlurInt above returns
      // it multiplied. A source pixel with alpha 0 would have no colour to recover, so the image
      // must not hold one.
      const PixFloat back = box.getBlur(int(x), int(y), 0.0f, 0.0f);
      const Pix& want = At(image, x, y);
      const double s = 1.0 / double(kBuildWhiteLevel);
      EXPECT_NEAR(back.red, double(want.red) * s, 1e-6);
      EXPECT_NEAR(back.blue, double(want.blue) * s, 1e-6);
    }
}

TEST(VariableBlur, EdgesFadeWhenTransparentAndRepeatWhenClamped) {
  PixWorld image(8, 6);
  for (long y = 0; y < 6; ++y)
    for (long x = 0; x < 8; ++x) At(image, x, y) = Pix::Yellow;
  // The maximum is larger than the radius asked for because getBlur stops at half the pad. A box
  // maximum of 4 has a pad of 5 and allows 2.5; a maximum of 2 would stop at 1.5 and spoil the 9 /
  // 25 below.
  VariablePWBoxBlur faded(nullptr, image, 4, 4, 1), repeated(nullptr, image, 4, 4, 0);
  faded.initialize();
  repeated.initialize();
  const PixFloat corner = faded.getBlur(0, 0, 2.0f, 2.0f);
  EXPECT_NEAR(corner.alpha, 9.0 / 25.0, 1e-6);  // 3 x 3 of the 5 x 5 box inside
  EXPECT_NEAR(corner.red, 1.0, 1e-6);           // un-premultiplied colour stays
  EXPECT_NEAR(corner.blue, 0.0, 1e-6);
  const PixFloat clamped = repeated.getBlur(0, 0, 2.0f, 2.0f);
  EXPECT_NEAR(clamped.alpha, 1.0, 1e-6);
  EXPECT_NEAR(clamped.green, 1.0, 1e-6);
}

TEST(VariableBlur, TransparentNeighbourhoodIsTransparent) {
  PixWorld image(12, 5);  // cleared to transparent
  // One white pixel keeps the image from being empty but lies out of reach of the queries at 2, 2.
  // Their alpha is 0, so dividing by it must be avoided and the result must equal Transparent
  // exactly.
  At(image, 11, 4) = Pix::White;
  VariablePWBoxBlur box(nullptr, image, 3, 2, 1);
  VariablePWTriangleBlur tent(nullptr, image, 3, 2, 1);
  box.initialize();
  tent.initialize();
  for (float r : {0.0f, 1.0f, 1.4f}) {
    EXPECT_TRUE(Same(box.getBlur(2, 2, r, r), PixFloat::Transparent));
    EXPECT_TRUE(Same(tent.getBlur(2, 2, r, r), PixFloat::Transparent));
    EXPECT_TRUE(Same(box.getBlurPrecise(2, 2, r, r), PixFloat::Transparent));
  }
}

// getBlur moves half-way per unit of fraction and stops at half the pads; getBlurPrecise
// steps diagonally and reaches the whole pads.
TEST(VariableBlur, FractionalRadiiInterpolateWithinTheirLimits) {
  const PixWorld image = RandomWorld(15, 11, 8, true);
  VariablePWBoxBlur box(nullptr, image, 6, 6, 0);
  box.initialize();
  auto premul = [](const PixFloat& p) { return p; };
  const PixFloat b0 = premul(box.getBlurInt(7, 5, 1, 2)), b1 = box.getBlurInt(7, 5, 2, 2),
                 b2 = box.getBlurInt(7, 5, 1, 3);
  // The fractions 0.5 and 0.25 are halved to 0.25 and 0.125, and each axis adds its own difference
  // from the result at radii 1, 2. The mix is made on premultiplied values; only then is the
  // colour divided by the mixed alpha.
  const PixFloat got = box.getBlur(7, 5, 1.5f, 2.25f);
  const double a = b0.alpha + 0.25 * (b1.alpha - b0.alpha) + 0.125 * (b2.alpha - b0.alpha);
  const double r = b0.red + 0.25 * (b1.red - b0.red) + 0.125 * (b2.red - b0.red);
  EXPECT_NEAR(got.alpha, a, 1e-6);
  EXPECT_NEAR(got.red, r / a, 1e-5);

  // Half pad is 3.5: 10 acts as 3.5 in getBlur, as the pad 7 (clamped to 6) in the precise form.
  EXPECT_TRUE(Same(box.getBlur(7, 5, 10.0f, 10.0f), box.getBlur(7, 5, 3.5f, 3.5f)));
  const PixFloat wide = box.getBlurPrecise(7, 5, 10.0f, 10.0f), widest = box.getBlurInt(7, 5, 6, 6);
  EXPECT_NEAR(wide.alpha, widest.alpha, 1e-6);
  EXPECT_NEAR(wide.green, widest.green / widest.alpha, 1e-5);
}

TEST(VariableBlur, BottomUpImageReadsUpright) {
  const PixWorld upright = RandomWorld(10, 7, 11, false);
  // Filled through Logical, this image shows the same picture as upright with its rows stored in
  // the other order. Code that walks memory instead of asking for a row would read it upside down.
  BottomUpImage stored(10, 7);
  for (long y = 0; y < 7; ++y)
    for (long x = 0; x < 10; ++x) stored.Logical(x, y) = At(upright, x, y);
  const PixWorld flipped(static_cast<const XIImage*>(&stored));
  for (int transparent : {0, 1}) {
    VariablePWTriangleBlur a(nullptr, upright, 3, 3, transparent), b(nullptr, flipped, 3, 3, transparent);
    VariablePWBoxBlur c(nullptr, upright, 3, 3, transparent), d(nullptr, flipped, 3, 3, transparent);
    a.initialize(), b.initialize(), c.initialize(), d.initialize();
    for (long y = 0; y < 7; ++y)
      for (long x = 0; x < 10; ++x) {
        ASSERT_TRUE(Same(a.getBlur(int(x), int(y), 1.5f, 0.5f), b.getBlur(int(x), int(y), 1.5f, 0.5f)));
        ASSERT_TRUE(Same(c.getBlurInt(int(x), int(y), 2, 1), d.getBlurInt(int(x), int(y), 2, 1)));
      }
  }
}

// The build runs in row bands that carry their sums into the next: every split, down to
// bands of a few rows and counts that do not divide the height, gives the same tables.
TEST_F(SerialGroups, TablesDoNotDependOnTheThreads) {
  const PixWorld image = RandomWorld(61, 47, 13, false);
  RowJobs::SetGroupRunner(&ThreadPerGroup);
  for (int transparent : {0, 1}) {
    VariablePWTriangleBlur one(nullptr, image, 5, 7, transparent);
    VariablePWBoxBlur boxOne(nullptr, image, 5, 7, transparent);
    // The group count must be set before initialize(), which is where the work is split.
    one.SetGroupCount(1), boxOne.SetGroupCount(1);
    one.initialize(), boxOne.initialize();
    // 47 is prime, so none of these counts divides the height, and 64 groups are more than there
    // are rows.
    for (int groups : {2, 3, 7, 16, 64}) {
      SCOPED_TRACE(testing::Message() << groups << " groups, transparent " << transparent);
      VariablePWTriangleBlur many(nullptr, image, 5, 7, transparent);
      VariablePWBoxBlur boxMany(nullptr, image, 5, 7, transparent);
      many.SetGroupCount(groups), boxMany.SetGroupCount(groups);
      many.initialize(), boxMany.initialize();
      // The tables must use the same fixed-point scale, or the same sums would be rounded
      // differently.
      EXPECT_EQ(one.FractionBits(), many.FractionBits());
      for (long y = 0; y < 47; ++y)
        for (long x = 0; x < 61; ++x)
          for (int r : {0, 2, 5, 7}) {
            // For r = 0 the vertical radius is -1, and r = 7 exceeds the horizontal maximum of 5,
            // so limited radii are compared as well. Exact equality would expose sums whose last
            // bits depend on how the rows were grouped.
            ASSERT_TRUE(Same(one.getBlurInt(int(x), int(y), r, r - 1), many.getBlurInt(int(x), int(y), r, r - 1)));
            ASSERT_TRUE(
                Same(boxOne.getBlurInt(int(x), int(y), r, r - 1), boxMany.getBlurInt(int(x), int(y), r, r - 1)));
          }
    }
  }
}

// A NaN or infinite source value counts as nothing (as a transparent pixel would) instead of
// spreading through every sum below and to the right of it.
TEST(VariableBlur, NonFiniteSourceValuesCountAsNothing) {
  // The test is not a template, so the lines below are still compiled in the integer builds and
  // must stay valid there; they are only skipped at run time.
  if constexpr (BuildTraits::kIsInteger) GTEST_SKIP() << "integer pixels are always finite";
  PixWorld image = RandomWorld(20, 14, 4, true);
  PixWorld clean = RandomWorld(20, 14, 4, true);
  At(image, 3, 2).red = std::numeric_limits<float>::quiet_NaN();
  At(image, 5, 4).alpha = std::numeric_limits<float>::infinity();
  // Only the bad channel is cleared. The pixel at 3, 2 still adds its alpha, green and blue, while
  // alpha 0 at 5, 4 removes the colour too, since colour is summed multiplied by alpha.
  At(clean, 3, 2).red = 0.0f;
  At(clean, 5, 4).alpha = 0.0f;
  VariablePWBoxBlur box(nullptr, image, 3, 3, 0), boxClean(nullptr, clean, 3, 3, 0);
  VariablePWTriangleBlur tent(nullptr, image, 3, 3, 0), tentClean(nullptr, clean, 3, 3, 0);
  box.initialize(), boxClean.initialize(), tent.initialize(), tentClean.initialize();
  for (long y = 0; y < 14; ++y)
    for (long x = 0; x < 20; ++x) {
      const PixFloat b = box.getBlurInt(int(x), int(y), 2, 2), t = tent.getBlurInt(int(x), int(y), 2, 2);
      ASSERT_TRUE(std::isfinite(b.alpha) && std::isfinite(b.red)) << x << "," << y;
      ASSERT_TRUE(std::isfinite(t.alpha) && std::isfinite(t.red)) << x << "," << y;
      ASSERT_TRUE(Same(b, boxClean.getBlurInt(int(x), int(y), 2, 2))) << x << "," << y;
      ASSERT_TRUE(Same(t, tentClean.getBlurInt(int(x), int(y), 2, 2))) << x << "," << y;
    }
}

TEST(VariableBlur, ProgressRunsToTheEnd) {
  struct Recorder : PassProgress {
    std::vector<double> seen;
    void progress(long done, long total, double, double) override { seen.push_back(double(done) / total); }
  } recorder;
  const PixWorld image = RandomWorld(6, 6, 2, true);
  VariablePWTriangleBlur tent(&recorder, image, 2, 2, 0);
  tent.initialize();
  // An ASSERT, because back() on an empty vector is undefined. Only the last report has to be
  // complete; the steps before it are not checked.
  ASSERT_FALSE(recorder.seen.empty());
  EXPECT_DOUBLE_EQ(recorder.seen.back(), 1.0);
}

// The far corner of a 4K frame: integrated twice in doubles the tent sums there lose about
// 8e-3; the fixed-point tables keep every corner exact to the quantisation.
TEST(VariableBlur, FourKFarCornerStaysExact) {
  const long w = 3840, h = 2160;
  PixWorld image(static_cast<int>(w), static_cast<int>(h));
  // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same picture on every
  // run.
  uint32_t s = 12345;
  for (long y = 0; y < h; ++y) {
    Pix* row = image.Line(int(y)).pixels;
    for (long x = 0; x < w; ++x) {
      s = s * 1664525u + 1013904223u;
      const auto level = [&](int shift) { return double((s >> shift) & 0xFF) / 255.0; };
      const double white = double(kBuildWhiteLevel);
      using C = decltype(row[x].alpha);
      row[x].alpha = C(std::lround(level(24) * white));
      row[x].red = C(std::lround(level(16) * white));
      row[x].green = C(std::lround(level(8) * white));
      row[x].blue = C(std::lround(level(2) * white));
    }
  }
  // Running sums are largest at the bottom right and smallest at 0, 0. The probes near the border
  // also make the edge rule take part.
  const long probes[][2] = {{w - 1, h - 1}, {w - 2, h - 1}, {w - 1, h - 3}, {0, 0}, {w / 2, h / 2}, {w - 1, 0}};
  {
    // The inner block frees the tent's tables before the box builds its own, so the two large sets
    // are never held together.
    auto tent = std::make_unique<VariablePWTriangleBlur>(nullptr, image, 3, 3, 0);
    tent->initialize();
    for (auto [x, y] : probes)
      for (int r : {0, 1, 3}) {
        ExpectNear(tent->getBlurInt(int(x), int(y), r, r), Tent(image, x, y, r + 1, r + 1, false), 1e-6, "tent",
                   x, y);
      }
  }
  {
    // The box takes the transparent edge rule and the tent the clamped one, so both are tried at
    // this size.
    auto box = std::make_unique<VariablePWBoxBlur>(nullptr, image, 3, 3, 1);
    box->initialize();
    for (auto [x, y] : probes)
      for (int r : {0, 1, 3})
        ExpectNear(box->getBlurInt(int(x), int(y), r, r), Box(image, x, y, r, r, true), 1e-6, "box", x, y);
  }
}
