// Jaws' renderer on bare key frames: the coverage against the direct evaluation in double
// precision for the three tooth types and both jaws, the worked Spikes values on a 64 × 48
// layer, the ends, damaged key-frame values and tiny layers, and 1 against 16 workers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "JawsReference.h"
#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/jaws/JawsIds.h"
#include "filters/transition/jaws/JawsRenderer.h"
#include "params/KeyFrame.h"

namespace {

using namespace JawsFilterNS;
using jawstest::ReferenceCoverage;
using jawstest::Settings;
using multipasstest::Image;
using multipasstest::Px;

// Host for rendering from bare key frames. It answers each progress call with false, and the tests
// then expect a complete picture.
class QuietHost : public multipasstest::TapHost {
 public:
  bool ProgressReport(int, int, bool) override { return false; }
};

// Forces a worker count for one scope. The destructor sets it back to 0 however the scope is left,
// so a forced count cannot reach the next test.
struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

constexpr double kWhiteLevel = double(kBuildWhiteLevel);

// Red rises with x and green with y, so a pixel taken from the wrong place shows up in the colour
// comparisons. With opaque false the alpha runs from 0.25 to 1 in seven levels: pixel (2, 1) gives
// (6 + 1) % 7 = 0 and so 0.25, pixel (2, 0) gives 6 and so 1. It never reaches 0, so a zero alpha
// in a result is the renderer's doing.
PixWorld Layer(long w, long h, bool opaque = true) {
  return multipasstest::MakeWorld(w, h, [w, h, opaque](long x, long y) {
    const double a = opaque ? 1.0 : 0.25 + 0.75 * double((x * 3 + y) % 7) / 6.0;
    return Px{a, double(x) / double(w), double(y) / double(h), double((x + y) % 5) / 4.0};
  });
}

// Narrows the doubles to float parameters. The centre takes two consecutive ids, x at kCenterID
// and y at the one after it. The damaged-value cases call this first and then set single ids
// again, so they start from a complete key frame.
void Apply(const Settings& s, KeyFrame& key) {
  key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(float(s.percent)));
  key.SetParamValue(kCenterID, ParameterValue::FromFloat(float(s.cx)));
  key.SetParamValue(kCenterID + 1, ParameterValue::FromFloat(float(s.cy)));
  key.SetParamValue(kRotationID, ParameterValue::FromFloat(float(s.rotation)));
  key.SetParamValue(kHeightID, ParameterValue::FromFloat(float(s.height)));
  key.SetParamValue(kWidthID, ParameterValue::FromFloat(float(s.width)));
  key.SetParamValue(kTransitionTypeID, ParameterValue::FromInt(s.type));
}

// The key frame and the destination are made anew for each call, so no state but the host's passes
// from one render to the next.
PixWorld Render(QuietHost& host, const Settings& s, const PixWorld& source) {
  KeyFrame key(&host);
  Apply(s, key);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  JawsRenderer renderer(&host, key, &source, &dest, nullptr);
  renderer.Render();
  return dest;
}

// Integer builds round half up and stop at white: an alpha of 200 at coverage 0.3334 is 66.68, and
// floor(67.18) gives 67. Other builds keep the bare product. The alpha is in the build's own
// levels, not in 0 to 1.
double ExpectedAlpha(double alpha, double f) {
  if constexpr (BuildTraits::kIsInteger) return std::min(std::floor(alpha * f + 0.5), kWhiteLevel);
  return alpha * f;
}

// Whether the reference coverage changes steeply around the pixel (within a hundredth of a
// unit), where single and double precision may pick different sides.
bool Steep(const Settings& s, int w, int h, double ikx, int x, int y) {
  // Moving the centre by dc stands in for moving the pixel the other way. The division by w * ikx
  // and by h cancels the reference's own scaling, so dc is in parameter units. An ordinary flank
  // passes: with the default Spikes, 0.01 along both axes changes the coverage by at most about
  // 0.01 * (1 + 1.25) / 1.6 = 0.014, well under 0.05, so only near-jumps are left out.
  const double here = ReferenceCoverage(s, w, h, ikx, 1, x, y);
  Settings moved = s;
  for (double dc : {-0.01, 0.01}) {
    moved.cx = s.cx + dc / (w * ikx);
    moved.cy = s.cy + dc / h;
    if (std::fabs(ReferenceCoverage(moved, w, h, ikx, 1, x, y) - here) > 0.05) return true;
  }
  return false;
}

// Largest alpha difference from the reference; colours must equal the source's.
double CompareWithReference(const Settings& s, const Image& in, const Image& out, double ikx = 1) {
  double worst = 0;
  for (long y = 0; y < out.h; ++y)
    for (long x = 0; x < out.w; ++x) {
      // The colours are compared before the steep pixels are skipped, so they are checked at every
      // pixel, and exactly, since the wipe may change the alpha only.
      for (int k = 1; k < 4; ++k) EXPECT_EQ(out.at(x, y)[k], in.at(x, y)[k]) << x << "," << y;
      if (Steep(s, int(out.w), int(out.h), ikx, int(x), int(y))) continue;
      const double f = ReferenceCoverage(s, int(out.w), int(out.h), ikx, 1, int(x), int(y));
      worst = std::max(worst, std::fabs(out.at(x, y)[0] - ExpectedAlpha(in.at(x, y)[0], f)));
    }
  return worst;
}

// One level covers a product near a half that single and double precision round to different
// sides. Without rounding, the plain float error is bounded instead.
const double kTolerance = BuildTraits::kIsInteger ? 1.0 : 2e-3;

TEST(JawsRenderer, CoverageMatchesTheDirectEvaluation) {
  QuietHost host;
  const PixWorld source = Layer(97, 61, false);
  const Image in = multipasstest::Read(source);
  // The sign of the reference's pos separates "apart" from "interlocked". On this 97 × 61 layer
  // the first case has A = 30.5 and reach 12.125 + 1.6 = 13.73, so pos = 15.25 - 3.43 = 11.8 and
  // the jaws are parted. At 0.05 it is 1.53 - 6.52 = -5, and near the jaw line both jaws add to
  // the coverage.
  struct Case {
    Settings s;
    const char* what;
  } cases[] = {
      // percent, cx, cy, rotation, height, width, type
      {{0.5, 0.5, 0.5, 0, 0.125, 10, 0}, "spikes apart"},
      {{0.05, 0.5, 0.5, 0, 0.125, 10, 0}, "spikes interlocked, both jaws"},
      {{0.2, 0.4, 0.6, 30, 0.3, 15, 0}, "spikes turned"},
      {{0.5, 0.5, 0.5, 0, 0.125, 10, 1}, "robojaw apart"},
      {{0.03, 0.5, 0.5, 0, 0.2, 12, 1}, "robojaw interlocked, both jaws"},
      {{0.3, 0.3, 0.7, -75, 0.1, 20, 1}, "robojaw turned"},
      {{0.5, 0.5, 0.5, 0, 0.125, 10, 2}, "block apart"},
      {{0.04, 0.5, 0.5, 0, 0.15, 10, 2}, "block interlocked, both jaws"},
      {{0.25, 0.6, 0.4, 90, 0.05, 6, 2}, "block turned upright"},
      {{0.1, 0.5, 0.5, 720, 1, 2, 0}, "tall narrow spikes"},
      {{0.1, 0.5, 0.5, 10, 0, 50, 2}, "flat wide blocks"},
  };
  for (const Case& c : cases) {
    const Image out = multipasstest::Read(Render(host, c.s, source));
    EXPECT_LE(CompareWithReference(c.s, in, out), kTolerance) << c.what;
  }
}

// The rows give every pixel exactly JawsCoverage of its turned coordinates.
TEST(JawsRenderer, RowsGiveEachPixelItsCoverage) {
  QuietHost host;
  host.pixelAspect = 0.9f;
  const PixWorld source = Layer(173, 101, false);
  const Image in = multipasstest::Read(source);
  for (int type = 0; type < 3; ++type) {
    Settings s{0.08, 0.4, 0.6, 33, 0.2, 9, type};
    KeyFrame key(&host);
    Apply(s, key);
    PixWorld dest(173, 101);
    JawsRenderer renderer(&host, key, &source, &dest, nullptr);
    renderer.Render();
    const JawsGeometry& g = renderer.Geometry();
    const Image out = multipasstest::Read(dest);
    int differ = 0;
    for (int y = 0; y < 101; ++y) {
      const float dy = float(y) * renderer.mInverseScaleY - g.cy;
      float x = 0.0f;
      // x is summed in float column by column, and u and v are formed in double and then narrowed.
      // The comparison is exact, so the same operations are needed in the same order; col *
      // mInverseScaleX could round differently.
      for (int col = 0; col < 173; ++col, x += renderer.mInverseScaleX) {
        const double dx = double(x - g.cx);
        const float u = float(dx * g.cosine - double(dy) * g.sine);
        const float v = float(dx * g.sine + double(dy) * g.cosine);
        const float f = JawsCoverage(g, u, v);
        const double a = in.at(col, y)[0];
        // The same rounding as ExpectedAlpha, but carried out in single precision, as an exact
        // match needs.
        const double want = BuildTraits::kIsInteger ? std::min(std::floor(float(a) * f + 0.5f), float(kWhiteLevel))
                                                    : double(float(a) * f);
        // Mismatches are counted so that a failure gives one message per tooth type, not one per
        // pixel.
        differ += out.at(col, y)[0] != want;
      }
    }
    EXPECT_EQ(differ, 0) << type;
  }
}

TEST(JawsRenderer, WorkedSpikesOnA64By48Layer) {
  QuietHost host;
  const PixWorld source = Layer(64, 48);
  Settings s;  // Spikes, "Center" in the middle, "Rotation" 0, "Height" 0.125, "Width" 10, 0.5
  KeyFrame key(&host);
  Apply(s, key);
  PixWorld dest(64, 48);
  JawsRenderer renderer(&host, key, &source, &dest, nullptr);
  const JawsGeometry& g = renderer.Geometry();
  // The geometry is read before Render(), so it must be complete without a picture. The width is
  // 10 % of 64 = 6.4, the height 0.125 * 64 = 8, and the band hypot(6.4, 8) / 6.4 = 1.6008. With
  // extent 24 and reach 9.6008, pos is 0.5 * 24 - 0.25 * 9.6008 = 9.5998.
  EXPECT_NEAR(g.toothWidth, 6.4, 1e-5);
  EXPECT_NEAR(g.toothHeight, 8, 1e-5);
  EXPECT_NEAR(g.band, 1.6008, 1e-4);
  EXPECT_NEAR(g.pos, 9.5998, 1e-4);
  EXPECT_FLOAT_EQ(g.extent, 24);
  renderer.Render();
  const Image out = multipasstest::Read(dest);
  // Row 33 lies 9 below the line, short of pos, and row 47 lies 23 below, past pos + reach = 19.2.
  // At (34, 37) the depth is 13 - 9.5998 = 3.4002 and the tooth edge 2 * 1.25 = 2.5, so the
  // coverage is 0.9002 / 1.6008 = 0.56235. At (35, 36) the edge 3.75 is beyond the depth 2.4,
  // which gives 0.
  struct Probe {
    int x, y;
    double alpha;
  } probes[] = {{32, 33, 0}, {32, 36, 1}, {35, 36, 0}, {34, 37, 0.56235}, {32, 47, 1}};
  const double tolerance = BuildTraits::kIsInteger ? 0.5 : 1e-4 * kWhiteLevel;
  for (const Probe& p : probes)
    EXPECT_NEAR(out.at(p.x, p.y)[0], ExpectedAlpha(kWhiteLevel, p.alpha), tolerance) << p.x << "," << p.y;
  // Just after the start the teeth still overlap: the middle of the jaw line stays covered.
  Settings early = s;
  // Here pos = 0.48 - 0.49 * 9.6008 = -4.22. At (30, 25) the depth is 5.22 and the edge 2.5, so
  // one jaw alone already saturates.
  early.percent = 0.02;
  const Image start = multipasstest::Read(Render(host, early, source));
  EXPECT_EQ(start.at(32, 24)[0], kWhiteLevel);
  EXPECT_EQ(start.at(30, 25)[0], kWhiteLevel);
}

// "Rotation" 0 splits into an upper and a lower jaw: far from the line both stay, and the gap
// runs along the middle row; 90 splits into a left and a right jaw.
TEST(JawsRenderer, RotationChoosesTheJawLine) {
  QuietHost host;
  const PixWorld source = Layer(64, 48);
  Settings s;
  s.percent = 0.5;
  const Image flat = multipasstest::Read(Render(host, s, source));
  s.rotation = 90;
  const Image upright = multipasstest::Read(Render(host, s, source));
  // Row 24 is the jaw line itself, at distance 0 and inside the gap. Rows 0 and 47 are 24 and 23
  // away, past the 19.2 where full coverage begins.
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(flat.at(x, 24)[0], 0.0) << x;
    EXPECT_EQ(flat.at(x, 0)[0], kWhiteLevel) << x;
    EXPECT_EQ(flat.at(x, 47)[0], kWhiteLevel) << x;
  }
  for (int y = 0; y < 48; ++y) EXPECT_EQ(upright.at(32, y)[0], 0.0) << y;
}

TEST(JawsRenderer, TheEndsCopyOrClearAndKeepTheColours) {
  QuietHost host;
  const PixWorld source = Layer(31, 17, false);
  const Image in = multipasstest::Read(source);
  for (int type = 0; type < 3; ++type) {
    Settings s;
    s.type = type;
    s.percent = 0;
    EXPECT_EQ(multipasstest::Read(Render(host, s, source)).p, in.p);
    // 1.5 must end like 1. Only the alpha is cleared; the colours stay as they were even under
    // zero alpha.
    for (double p : {1.0, 1.5}) {
      s.percent = p;
      const Image cleared = multipasstest::Read(Render(host, s, source));
      for (size_t i = 0; i < in.p.size(); ++i) {
        EXPECT_EQ(cleared.p[i][0], 0.0);
        for (int k = 1; k < 4; ++k) EXPECT_EQ(cleared.p[i][k], in.p[i][k]);
      }
    }
  }
}

// Damaged key-frame values and layers below one parameter unit give a defined picture:
// alphas between 0 and the source's, colours untouched; "Width" 0 and below reads as 2 and
// 1e30 as 50, so such teeth are those of the range's ends.
TEST(JawsRenderer, DamagedValuesAndTinyLayersRenderADefinedPicture) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int w, h;
    float aspect;
    float width, height, rotation, percent, cx;
  } cases[] = {
      {1, 1, 1.0f, 10, 0.125f, 0, 0.5f, 0.5f},   {1, 9, 0.9f, 10, 0.125f, 0, 0.3f, 0.5f},
      {19, 13, 1.0f, 0, 0.125f, 0, 0.3f, 0.5f},  {19, 13, 1.0f, -5, 0.125f, 0, 0.3f, 0.5f},
      {19, 13, 1.0f, 1e30f, 0.125f, 0, 0.3f, 0.5f}, {19, 13, 1.0f, 10, nan, 0, 0.3f, 0.5f},
      {19, 13, 1.0f, 10, 0.125f, 1e30f, 0.3f, 0.5f}, {19, 13, 1.0f, nan, nan, nan, nan, nan},
      {19, 13, 1.0f, -1e30f, 1e30f, -1e30f, 0.01f, -7.0f},
  };
  for (const Case& c : cases) {
    for (int type = 0; type < 3; ++type) {
      QuietHost host;
      host.pixelAspect = c.aspect;
      const PixWorld source = Layer(c.w, c.h, false);
      KeyFrame key(&host);
      Settings s;
      s.type = type;
      Apply(s, key);
      // These calls come after Apply because they must override its valid values.
      key.SetParamValue(kWidthID, ParameterValue::FromFloat(c.width));
      key.SetParamValue(kHeightID, ParameterValue::FromFloat(c.height));
      key.SetParamValue(kRotationID, ParameterValue::FromFloat(c.rotation));
      key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(c.percent));
      key.SetParamValue(kCenterID, ParameterValue::FromFloat(c.cx));
      PixWorld dest(c.w, c.h);
      JawsRenderer renderer(&host, key, &source, &dest, nullptr);
      renderer.Render();
      const Image in = multipasstest::Read(source), out = multipasstest::Read(dest);
      for (size_t i = 0; i < in.p.size(); ++i) {
        // Both comparisons are false for a NaN alpha, so this also rejects not-a-number results.
        EXPECT_TRUE(out.p[i][0] >= 0 && out.p[i][0] <= in.p[i][0]) << c.w << "x" << c.h << " type " << type;
        for (int k = 1; k < 4; ++k) EXPECT_EQ(out.p[i][k], in.p[i][k]);
      }
    }
  }
  // Out of range values render as the range's ends.
  const PixWorld source = Layer(64, 48, false);
  // Whole pictures are compared exactly, so a damaged width has to be limited before any geometry
  // is derived from it.
  for (auto [damaged, end] : {std::pair{0.0f, 2.0f}, {-5.0f, 2.0f}, {1e30f, 50.0f}}) {
    QuietHost host;
    Settings a, b;
    a.percent = b.percent = 0.2;
    a.width = damaged;
    b.width = end;
    EXPECT_EQ(multipasstest::Read(Render(host, a, source)).p, multipasstest::Read(Render(host, b, source)).p)
        << damaged;
  }
  // Values inside the valid ranges are untouched.
  JawsSettings inside;
  inside.width = 2;
  inside.height = 1;
  // Almost a hundred turns backwards must come through as given, not reduced to a single turn.
  inside.rotation = -35999;
  inside.percentDone = 0.25f;
  inside.centerX = 0;
  inside.centerY = 1;
  const JawsSettings limited = LimitJawsSettings(inside);
  EXPECT_EQ(limited.width, inside.width);
  EXPECT_EQ(limited.height, inside.height);
  EXPECT_EQ(limited.rotation, inside.rotation);
  EXPECT_EQ(limited.percentDone, inside.percentDone);
  EXPECT_EQ(limited.centerX, inside.centerX);
  EXPECT_EQ(limited.centerY, inside.centerY);
  // Not a number reads as the default.
  JawsSettings broken;
  // NaN fails every ordered comparison, so it has no nearer end of the range to go to and needs a
  // result of its own.
  broken.width = broken.height = broken.rotation = nan;
  const JawsSettings read = LimitJawsSettings(broken);
  EXPECT_EQ(read.width, 10.0f);
  EXPECT_EQ(read.height, 0.125f);
  EXPECT_EQ(read.rotation, 0.0f);
}

TEST(JawsRenderer, OneAndSixteenWorkersAgree) {
  const PixWorld source = Layer(211, 157, false);
  for (int type = 0; type < 3; ++type) {
    Settings s;
    s.type = type;
    s.rotation = 33;
    s.percent = 0.1;
    QuietHost host;
    // The forced count lives only inside the lambda, so each render has its own and the comparison
    // runs after both are released.
    PixWorld one = [&] {
      Workers w(1);
      return Render(host, s, source);
    }();
    PixWorld sixteen = [&] {
      Workers w(16);
      return Render(host, s, source);
    }();
    EXPECT_EQ(multipasstest::Read(one).p, multipasstest::Read(sixteen).p) << type;
  }
}

}  // namespace
