// Grid Wipe's renderer on bare key frames: the coverage against the direct evaluation in
// double precision over a table of settings, the worked values on a 64 × 48 layer, the copy
// and cleared ends, the tile size at other resolutions and pixel aspects, damaged key-frame
// values and tiny layers, and 1 against 16 workers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "GridWipeReference.h"
#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/gridwipe/GridWipeIds.h"
#include "filters/transition/gridwipe/GridWipeRenderer.h"
#include "params/KeyFrame.h"

namespace {

using namespace GridWipeFilterNS;
using gridwipetest::ReferenceCoverage;
using gridwipetest::Settings;
using multipasstest::Image;
using multipasstest::Px;

// Stands in for the application in every test here. Tests set its inherited pixelAspect, xDen and
// yDen before the renderer is constructed to change the scale factors.
class QuietHost : public multipasstest::TapHost {
 public:
  bool ProgressReport(int, int, bool) override { return false; }
};

// Scope guard for the worker count: the count holds from construction until the destructor passes
// 0, so the guard has to outlive the render it is meant for.
struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

constexpr double kWhiteLevel = double(kBuildWhiteLevel);

// Colours that differ everywhere, alpha 1 or a ramp.
PixWorld Layer(long w, long h, bool opaque = true) {
  // The ramp runs through seven alphas from 0.25 to 1, for example 0.25 + 0.75 * 3 / 6 = 0.625 at
  // (1, 0). It never reaches 0, so a wrong coverage shows at any pixel.
  return multipasstest::MakeWorld(w, h, [w, h, opaque](long x, long y) {
    const double a = opaque ? 1.0 : 0.25 + 0.75 * double((x * 3 + y) % 7) / 6.0;
    return Px{a, double(x) / double(w), double(y) / double(h), double((x + y) % 5) / 4.0};
  });
}

// The centre takes two consecutive ids, x at kCenterID and y right after it. The doubles narrow to
// float here, while the reference keeps them in double, so the two can differ slightly before any
// rendering.
void Apply(const Settings& s, KeyFrame& key) {
  key.SetParamValue(kTilesID, ParameterValue::FromFloat(float(s.tiles)));
  key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(float(s.percent)));
  key.SetParamValue(kCenterID, ParameterValue::FromFloat(float(s.cx)));
  key.SetParamValue(kCenterID + 1, ParameterValue::FromFloat(float(s.cy)));
  key.SetParamValue(kBorderID, ParameterValue::FromFloat(float(s.border)));
  key.SetParamValue(kRotationID, ParameterValue::FromFloat(float(s.rotation)));
  key.SetParamValue(kTransitionTypeID, ParameterValue::FromInt(s.type));
  key.SetParamValue(kReverseTransitionID, ParameterValue::FromInt(s.reverse ? 1 : 0));
}

// The key is filled before the renderer is constructed, because the geometry can already be read
// after construction, without a call to Render.
PixWorld Render(QuietHost& host, const Settings& s, const PixWorld& source) {
  KeyFrame key(&host);
  Apply(s, key);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  GridWipeRenderer renderer(&host, key, &source, &dest, nullptr);
  renderer.Render();
  return dest;
}

// The expected alpha level of a source alpha and a coverage, as each build forms it.
double ExpectedAlpha(double alpha, double f) {
  // Integer builds round half up and stop at white: level 201 at coverage 0.5 gives floor(101.0) =
  // 101. The type of the second argument picks the overload, so a double coverage lands here and a
  // float one in the function below.
  if constexpr (BuildTraits::kIsInteger) return std::min(std::floor(alpha * f + 0.5), kWhiteLevel);
  return alpha * f;
}
// The alpha the build writes for a level and a coverage, in the build's own arithmetic.
double ExpectedAlpha(double alpha, float f) {
  // Adds 0.5, caps and truncates entirely in float, since one caller compares for exact equality.
  // The test against 0 comes before the result is used, so a negative or NaN product gives 0.
  if constexpr (BuildTraits::kIsInteger) return double(std::min(float(alpha) * f + 0.5f, float(kWhiteLevel)) >= 0 ? int(std::min(float(alpha) * f + 0.5f, float(kWhiteLevel))) : 0);
  return double(float(alpha) * f);
}

// Largest alpha difference from the reference, pixels on the front's inner edge left out;
// the colours must equal the source's.
double CompareWithReference(const Settings& s, const Image& source, const Image& out, double ikx = 1,
                            double iky = 1) {
  double worst = 0;
  for (long y = 0; y < out.h; ++y)
    for (long x = 0; x < out.w; ++x) {
      // Colours are checked before the edge pixels are skipped, so they must match there as well.
      for (int k = 1; k < 4; ++k) EXPECT_EQ(out.at(x, y)[k], source.at(x, y)[k]) << x << "," << y;
      const auto cov = ReferenceCoverage(s, int(out.w), int(out.h), ikx, iky, int(x), int(y));
      // At the inner edge the coverage can jump from 0 to 1: just outside it, half is about 0, yet
      // a tile's middle has offset 0 and stays whole. Float and double may fall on different
      // sides, so no value can be demanded.
      if (cov.edge) continue;
      worst = std::max(worst, std::fabs(out.at(x, y)[0] - ExpectedAlpha(source.at(x, y)[0], cov.f)));
    }
  return worst;
}

// In integer builds both sides are whole levels, and a tiny difference near a half can move the
// rounding by one level.
const double kTolerance = BuildTraits::kIsInteger ? 1.0 : 1e-3;

TEST(GridWipeRenderer, CoverageMatchesTheDirectEvaluation) {
  QuietHost host;
  const PixWorld source = Layer(97, 61, false);
  // Read back from the world, so the expected values start from the levels the build stored and
  // not from the doubles Layer asked for.
  const Image in = multipasstest::Read(source);
  // The tile counts reach both extremes on 97 columns: 0.01 gives a tile 9700 wide, and 100 gives
  // one 0.97 wide. In the latter an offset is at most 0.485, less than the 1.5 falloff, so no
  // pixel between the two fronts reaches 0.
  struct Case {
    Settings s;
    const char* what;
  } cases[] = {
      {{8, 0.5, 0.5, 0.5, 75, 0, 1, false}, "radial"},
      {{8, 0.5, 0.5, 0.5, 75, 0, 1, true}, "radial reversed"},
      {{10, 0.3, 0.5, 0.5, 75, 0, 0, false}, "doors"},
      {{10, 0.3, 0.5, 0.5, 75, 45, 0, true}, "doors turned, reversed"},
      {{6, 0.45, 0.3, 0.7, 100, 30, 2, false}, "rectangular off centre"},
      {{6, 0.7, 0.3, 0.7, 40, -120, 2, true}, "rectangular reversed"},
      {{3.5, 0.15, 0.1, 0.9, 200, 720, 1, false}, "early, wide border"},
      {{20, 0.85, 0.9, 0.2, 30, 15, 1, false}, "late, thin border"},
      {{0.01, 0.5, 0.5, 0.5, 75, 10, 2, false}, "one huge tile"},
      {{100, 0.5, 0.5, 0.5, 75, 10, 1, false}, "tiles below a pixel"},
  };
  for (const Case& c : cases) {
    const Image out = multipasstest::Read(Render(host, c.s, source));
    EXPECT_LE(CompareWithReference(c.s, in, out), kTolerance) << c.what;
  }
}

// The rows give every pixel exactly GridCoverage of its turned coordinates (x summed column
// by column, the rotation's products in double precision).
TEST(GridWipeRenderer, RowsGiveEachPixelItsCoverage) {
  QuietHost host;
  host.pixelAspect = 0.9f;
  const PixWorld source = Layer(173, 101);
  const Image in = multipasstest::Read(source);
  for (int type = 0; type < 3; ++type)
    for (double tiles : {0.5, 7.0, 40.0}) {
      // Filled by position in the order of the Settings members; only type 1 runs reversed.
      Settings s{tiles, 0.45, 0.4, 0.6, 60, 33, type, type == 1};
      KeyFrame key(&host);
      Apply(s, key);
      PixWorld dest(173, 101);
      GridWipeRenderer renderer(&host, key, &source, &dest, nullptr);
      renderer.Render();
      const GridGeometry& g = renderer.Geometry();
      const Image out = multipasstest::Read(dest);
      const float ikx = renderer.mInverseScaleX, iky = renderer.mInverseScaleY;
      int differ = 0;
      for (int y = 0; y < 101; ++y) {
        const float dy = float(y) * iky - g.cy;
        // x has to be summed as the renderer does: float(col) * ikx rounds differently, and the
        // comparison below allows no tolerance.
        float x = 0.0f;
        for (int col = 0; col < 173; ++col, x += ikx) {
          // The subtraction happens in float and only its result is widened. The products are then
          // formed in double and narrowed once; another order could change the last bits.
          const double dx = double(x - g.cx);
          const float u = float(dx * g.cosine - double(dy) * g.sine);
          const float v = float(dx * g.sine + double(dy) * g.cosine);
          const float f = GridCoverage(g, u, v);
          // Both branches are float, which selects the float overload of ExpectedAlpha. Mismatches
          // are counted, so a failure gives one message per setting and not one per pixel.
          differ += out.at(col, y)[0] != ExpectedAlpha(in.at(col, y)[0], g.reverse ? 1.0f - f : f);
        }
      }
      EXPECT_EQ(differ, 0) << type << " " << tiles;
    }
}

TEST(GridWipeRenderer, WorkedValuesOnA64By48Layer) {
  QuietHost host;
  const PixWorld source = Layer(64, 48);
  Settings radial;  // Radial, rotation 0, border 75, tiles 8, 0.5
  KeyFrame key(&host);
  Apply(radial, key);
  {
    PixWorld dest(64, 48);
    GridWipeRenderer renderer(&host, key, &source, &dest, nullptr);
    // The centre is (32, 24), so the farthest corner is hypot(32, 24) = 40 away. The border is
    // 0.75 * 64 = 48, the outer front (48 + 40) * 0.5 = 44 and the inner one 44 - 48 = -4. Radial
    // compares squared distances, hence 1936, and -16 because the inner front keeps its sign. The
    // tile is 64 / 8 = 8.
    const GridGeometry& g = renderer.Geometry();
    EXPECT_FLOAT_EQ(g.extent, 40);
    EXPECT_FLOAT_EQ(g.outer, 1936);
    EXPECT_FLOAT_EQ(g.inner, -16);
    EXPECT_FLOAT_EQ(g.tile, 8);
  }
  struct Probe {
    int x, y;
    double alpha;
  };
  auto check = [&](const Settings& s, std::initializer_list<Probe> probes) {
    const Image out = multipasstest::Read(Render(host, s, source));
    for (const Probe& p : probes) {
      // Integer builds compare whole levels, so 0.5 admits only equality.
      const double tolerance = BuildTraits::kIsInteger ? 0.5 : 1e-4;
      EXPECT_NEAR(out.at(p.x, p.y)[0], ExpectedAlpha(kWhiteLevel, p.alpha), tolerance)
          << p.x << "," << p.y << " reverse " << s.reverse << " type " << s.type;
    }
  };
  // Traced for (62, 28): the offsets from the centre are 30 and 4, so m = 916 and half = (916 +
  // 16) / 1952 * 4 = 1.90984. Across, 30 lies 2 from its tile's middle, which gives (1.90984 + 1.5
  // - 2) / 1.5 = 0.93989; down, 4 is the middle itself and gives 1. At (10, 10) both directions
  // fall off, and the two factors of 0.61749 multiply to 0.38129.
  check(radial, {{32, 24, 0}, {36, 28, 1}, {62, 24, 0}, {62, 28, 0.93989}, {10, 10, 0.38129}, {0, 0, 0.29266}});
  Settings reversed = radial;
  reversed.reverse = true;
  // At one half, 1 - p leaves the fronts where they were, so each value is one minus its
  // counterpart above: 1 - 0.93989 = 0.06011.
  check(reversed, {{32, 24, 1}, {62, 28, 0.06011}, {0, 0, 0.70734}});
  Settings doors = radial;
  doors.type = 0;
  doors.percent = 0.3;
  // Doors measures only the vertical distance, so the extent is 24 and the fronts are 72 * 0.3 =
  // 21.6 and -26.4. At (10, 40) the distance is 16, half = 42.4 / 48 * 4 = 3.5333, and the
  // vertical offset of 4 leaves (5.0333 - 4) / 1.5 = 0.68889.
  check(doors, {{10, 24, 0}, {10, 28, 1}, {10, 40, 0.68889}});
}

TEST(GridWipeRenderer, TheEndsCopyOrClearAndKeepTheColours) {
  QuietHost host;
  const PixWorld source = Layer(31, 17, false);
  const Image in = multipasstest::Read(source);
  // Both directions expect the same ends: 0 copies and 1 clears. Reversing the percentage before
  // testing for the ends would swap them.
  for (bool reverse : {false, true}) {
    Settings s;
    s.reverse = reverse;
    s.percent = 0;
    const Image copy = multipasstest::Read(Render(host, s, source));
    EXPECT_EQ(copy.p, in.p);
    s.percent = 1;
    const Image cleared = multipasstest::Read(Render(host, s, source));
    for (size_t i = 0; i < in.p.size(); ++i) {
      EXPECT_EQ(cleared.p[i][0], 0.0);
      for (int k = 1; k < 4; ++k) EXPECT_EQ(cleared.p[i][k], in.p[i][k]);
    }
  }
}

// Early in the transition the inner edge has not left the centre: nothing is fully cleared
// except between the squares, and the squares at the centre keep their middle.
TEST(GridWipeRenderer, EarlyNoPixelLeavesThroughTheInnerEdge) {
  QuietHost host;
  Settings s;
  s.percent = 0.05;
  const PixWorld source = Layer(64, 48);
  KeyFrame key(&host);
  Apply(s, key);
  PixWorld dest(64, 48);
  GridWipeRenderer renderer(&host, key, &source, &dest, nullptr);
  // The inner front is 88 * 0.05 - 48 = -43.6, or -1900.96 squared with its sign. A squared
  // distance is never negative, so no pixel can lie inside it.
  EXPECT_LT(renderer.Geometry().inner, 0.0f);
  renderer.Render();
  const Image out = multipasstest::Read(dest);
  EXPECT_GT(out.at(36, 28)[0], 0.0);  // a tile's middle near the centre
}

TEST(GridWipeRenderer, TilesKeepTheirSizeRelativeToTheFrame) {
  Settings s;
  s.tiles = 10;
  // Each row describes a frame 720 units wide: 720 columns, 360 at half resolution, or 360 of
  // aspect 2. Ten tiles therefore measure 72 units in each.
  struct Case {
    int width;
    int xDen;
    float aspect;
  } cases[] = {{720, 1, 1.0f}, {360, 2, 1.0f}, {360, 1, 2.0f}};
  for (const Case& c : cases) {
    QuietHost host;
    host.xDen = unsigned(c.xDen);
    host.pixelAspect = c.aspect;
    const PixWorld source = Layer(c.width, 4);
    KeyFrame key(&host);
    Apply(s, key);
    PixWorld dest(c.width, 4);
    GridWipeRenderer renderer(&host, key, &source, &dest, nullptr);
    EXPECT_FLOAT_EQ(renderer.Geometry().tile, 72.0f) << c.width << " " << c.xDen << " " << c.aspect;
  }
  // At half resolution the picture is the full one sampled at every other column.
  QuietHost full, half;
  half.xDen = 2;
  half.yDen = 2;
  const PixWorld big = Layer(200, 120), small = Layer(100, 60);
  s.tiles = 5;
  s.rotation = 30;
  const Image a = multipasstest::Read(Render(full, s, big));
  const Image b = multipasstest::Read(Render(half, s, small));
  // The factors 2, 2 place column x of the small layer at 2x in full-frame units, the same
  // positions the loop below samples from the full render.
  EXPECT_LE(CompareWithReference(s, multipasstest::Read(small), b, 2, 2), kTolerance);
  int agree = 0;
  for (long y = 0; y < 60; ++y)
    for (long x = 0; x < 100; ++x) agree += std::fabs(a.at(2 * x, 2 * y)[0] - b.at(x, y)[0]) <= kTolerance;
  // More than 5700 of the 6000 samples must agree; the rest leaves room for pixels at a jump in
  // coverage.
  EXPECT_GT(agree, 6000 * 95 / 100);
}

// Damaged key-frame values and layers below one parameter unit give a defined picture:
// alphas between 0 and the source's, colours untouched.
TEST(GridWipeRenderer, DamagedValuesAndTinyLayersRenderADefinedPicture) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int w, h;
    float aspect;
    float tiles, border, rotation, percent, cx;
  } cases[] = {
      {1, 1, 1.0f, 10, 75, 45, 0.5f, 0.5f},   {1, 9, 0.9f, 10, 75, 45, 0.5f, 0.5f},
      {9, 9, 1.0f, 0, 75, 45, 0.5f, 0.5f},    {9, 9, 1.0f, -5, 75, 45, 0.5f, 0.5f},
      {9, 9, 1.0f, 10, 0, 45, 0.5f, 0.5f},    {9, 9, 1.0f, 10, 1e30f, 45, 0.5f, 0.5f},
      {9, 9, 1.0f, 10, 75, nan, 0.5f, 0.5f},  {9, 9, 1.0f, nan, nan, 1e30f, nan, nan},
      {9, 9, 1.0f, 1e30f, 75, -1e30f, 3.0f, -7.0f},
  };
  for (const Case& c : cases) {
    for (int type = 0; type < 3; ++type) {
      QuietHost host;
      host.pixelAspect = c.aspect;
      const PixWorld source = Layer(c.w, c.h, false);
      KeyFrame key(&host);
      Settings s;
      s.type = type;
      // Sound settings go in first and the damaged values replace some of them afterwards; the
      // other order would overwrite the damage.
      Apply(s, key);
      key.SetParamValue(kTilesID, ParameterValue::FromFloat(c.tiles));
      key.SetParamValue(kBorderID, ParameterValue::FromFloat(c.border));
      key.SetParamValue(kRotationID, ParameterValue::FromFloat(c.rotation));
      key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(c.percent));
      key.SetParamValue(kCenterID, ParameterValue::FromFloat(c.cx));
      PixWorld dest(c.w, c.h);
      GridWipeRenderer renderer(&host, key, &source, &dest, nullptr);
      renderer.Render();
      const Image in = multipasstest::Read(source), out = multipasstest::Read(dest);
      for (size_t i = 0; i < in.p.size(); ++i) {
        // A NaN alpha fails both comparisons, so this also rejects a result that is not a number.
        EXPECT_TRUE(out.p[i][0] >= 0 && out.p[i][0] <= in.p[i][0]) << c.w << "x" << c.h << " type " << type;
        for (int k = 1; k < 4; ++k) EXPECT_EQ(out.p[i][k], in.p[i][k]);
      }
    }
  }
  // Values inside the valid ranges are untouched.
  GridSettings inside;
  inside.tiles = 0.01f;
  inside.border = 200;
  // Almost a hundred full turns, equal in direction to 1 degree. The exact comparison below
  // requires it to come back unwrapped.
  inside.rotation = -35999;
  inside.percentDone = 0.25f;
  inside.centerX = 0;
  inside.centerY = 1;
  const GridSettings limited = LimitGridSettings(inside);
  EXPECT_EQ(limited.tiles, inside.tiles);
  EXPECT_EQ(limited.border, inside.border);
  EXPECT_EQ(limited.rotation, inside.rotation);
  EXPECT_EQ(limited.percentDone, inside.percentDone);
  EXPECT_EQ(limited.centerX, inside.centerX);
  EXPECT_EQ(limited.centerY, inside.centerY);
}

// The comparison is exact, with varying alpha and with neither 211 nor 157 divisible by 16, for
// all three types in both directions.
TEST(GridWipeRenderer, OneAndSixteenWorkersAgree) {
  const PixWorld source = Layer(211, 157, false);
  for (int type = 0; type < 3; ++type)
    for (bool reverse : {false, true}) {
      Settings s;
      s.type = type;
      s.reverse = reverse;
      s.rotation = 33;
      s.percent = 0.4;
      QuietHost host;
      // The returned world is complete before the guard inside the lambda is destroyed, so the
      // whole render runs under the chosen count.
      PixWorld one = [&] {
        Workers w(1);
        return Render(host, s, source);
      }();
      PixWorld sixteen = [&] {
        Workers w(16);
        return Render(host, s, source);
      }();
      EXPECT_EQ(multipasstest::Read(one).p, multipasstest::Read(sixteen).p) << type << " " << reverse;
    }
}

}  // namespace
