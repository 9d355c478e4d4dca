/*
 * Runs damaged light settings through the row path and lit layers turned near edge-on through the
 * full render. The first test changes one fixture's settings, builds the light, then limits,
 * computes and applies each row in turn; the second renders a whole scene and reads back its
 * pixels. Applied rows are not compared with expected colours, so writes outside a row show only
 * in sanitizer runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "LitDveSupport.h"

using namespace litdve;
using namespace resampletest;

// Light geometry that is not finite or far too large, a light on the face plane and layers
// seen at the horizon: every row stays within the row, every light value within its range,
// and rendering the rows touches nothing outside them (the sanitizer runs check the
// conversions).
namespace {

constexpr int kW = 40, kH = 30;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The damage function edits the fixture's settings before Build, so the bad numbers pass through
// everything Build derives from them.
struct DamagedCase {
  const char* name;
  std::function<void(LightFixture&)> damage;
};

void LightEveryRow(LightFixture& f) {
  ThreeDSpotLight& light = f.Build();
  std::vector<float> ys(kW + 1), xs(kW + 1), values(kW, -1.0f);
  std::vector<Pix> src(kW, MakePixel(1, 0.5, 0.5, 0.5)), dst(kW), ref(kW, MakePixel(1, 0.25, 0.25, 0.25));
  for (int row = 0; row < kH; ++row) {
    f.LimitRow(row);
    const int first = light.LineFirst(row), end = light.LineEnd(row);
    // An unlit row's limits are not checked, yet the row still goes through the compute and apply
    // calls below.
    if (light.LineLit(row)) {
      EXPECT_GE(first, 0);
      EXPECT_LE(end, kW);
    }
    for (int x = 0; x <= kW; ++x) xs[size_t(x)] = float(x), ys[size_t(x)] = float(row);
    // ComputeLightForLine writes only inside the row's limits, so pixels outside them keep this
    // zero and pass the range check.
    std::fill(values.begin(), values.end(), 0.0f);
    light.ComputeLightForLine(ys.data(), xs.data(), row, values.data());
    // There is no upper bound here: an infinite value passes both checks and goes on into the
    // applier.
    for (float v : values) {
      EXPECT_FALSE(std::isnan(v));
      EXPECT_GE(v, 0.0f);
    }
    light.ApplyLightToLine(src.data(), dst.data(), nullptr, values.data(), row);
    light.ApplyLightToLine(src.data(), dst.data(), ref.data(), values.data(), row);
  }
}

TEST(ThreeDLightDamagedGeometry, RowsAndValuesStayInRange) {
  const DamagedCase cases[] = {
      {"light position not a number", [](LightFixture& f) { f.spot[0].mLightX = kNaN; }},
      {"light height infinite", [](LightFixture& f) { f.spot[0].mLightHeight = kInf; }},
      {"light height -infinite", [](LightFixture& f) { f.spot[0].mLightHeight = -kInf; }},
      {"light far away", [](LightFixture& f) { f.spot[0].mLightHeight = 1e30f; }},
      {"aim far away", [](LightFixture& f) { f.spot[0].mTargetX = 1e30f; }},
      {"aim not a number", [](LightFixture& f) { f.spot[0].mTargetY = kNaN; }},
      {"eye not a number", [](LightFixture& f) { f.spot[0].mEyeDistance = kNaN; }},
      {"cone not a number", [](LightFixture& f) { f.spot[0].mConeAngle = kNaN; }},
      {"cone wider than a half turn", [](LightFixture& f) { f.spot[0].mConeAngle = 400; }},
      {"intensity far beyond full", [](LightFixture& f) { f.apply[0].mIntensity = 1e30f; }},
      {"intensity not a number", [](LightFixture& f) { f.apply[0].mIntensity = kNaN; }},
      {"specular far beyond full", [](LightFixture& f) {
         // Type 0 is a point light, whose whole row uses the flat formula, the one that adds the
         // specular term.
         f.spot[0].mLightType = 0;
         f.apply[0].mSpecularAmount = 1e30f;
         f.apply[0].mSpecularExponent = kNaN;
       }},
      {"light on the face plane", [](LightFixture& f) {
         f.spot[0].mLightHeight = 0;
         f.spot[0].mLightType = 0;
       }},
      {"strip of infinite width", [](LightFixture& f) {
         // By the reference's atan2(0.5 * w * stripWidth, distance), an infinite width gives a
         // half-angle of a quarter turn.
         f.spot[0].mLightType = 2;
         f.spot[0].mStripWidth = kInf;
         f.spot[0].mStripDirection = kNaN;
       }},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int mode : {0, 3, 12, 21}) {
      // A new fixture for each mode keeps one run's damage and built light out of the next.
      LightFixture f(kW, kH, LightSetup{});
      f.apply[0].mMode = mode;
      f.apply[0].mAmbient = 60;
      c.damage(f);
      LightEveryRow(f);
    }
  }
}

// Layers turned to the horizon, lit, through the DVE.
TEST(ThreeDLightDamagedGeometry, LayersAtTheHorizonRender) {
  PixWorld source(kW, kH);
  FillRandom(source, 4);
  // At 90 degrees the layer is edge-on to a straight view; the neighbours approach that from both
  // sides, and 120 is well past it.
  for (float angle : {89.0f, 89.99f, 90.0f, 90.01f, 120.0f}) {
    SCOPED_TRACE(angle);
    LitScene s(kW, kH, 70);
    s.SetFloat(Matrix4::kRotationX, angle);
    LightSetup l;
    l.type = 1;
    SetLight(s, 0, l);
    LightSetup strip;
    strip.type = 2;
    // With its aim on the layer, the strip takes its axis from the turned face, so the steep angle
    // reaches that calculation too.
    strip.aimOnLayer = true;
    SetLight(s, 1, strip);
    const PixWorld lit = RenderLit(s, source);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Fractions p = ToFractions(At(lit, x, y));
        // A failed ASSERT leaves the whole test, so the remaining angles are not rendered.
        ASSERT_FALSE(std::isnan(p.r) || std::isnan(p.a)) << x << "," << y;
      }
  }
}

}  // namespace
