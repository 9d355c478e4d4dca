// Damaged settings reaching the glue renderer the way a damaged project hands them over: the
// host's 16.16 sliders cannot carry NaN, so the values go straight into the key frame the
// setup reads (refraction, light) or into the record it filled (stroke widths, brush points).
// A record the setup left unfilled and layers one pixel wide render too. Every case runs with
// the current stroke setup and with the obsolete filter's older one, which reads "Blob
// Influence" as a fraction and "Wobble Speed" as an angle and lights by the compatibility
// shader. Every render returns normally with finite samples; what paints nothing leaves the
// output transparent. Run under the sanitizers this also checks that no non-finite value
// reaches an integer conversion and that the record's arrays are freed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "GlueGunTestFilter.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "filters/stylize/gluegun/GlueGunRenderer.h"
#include "filters/stylize/gluegun/GlueGunSetup.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "lighting/LightGroupIDs.h"
#include "params/KeyFrame.h"

namespace gluetest {
namespace {

using namespace gluegunids;

constexpr int32_t kSecond = 3000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Damage {
  const char* name;
  int32_t width = 64, height = 48;
  // Before the setup, on the key frame it reads.
  std::function<void(KeyFrame&)> keyFrame;
  // After the setup, on the record it filled.
  std::function<void(GlueGunParams&)> record;
  bool zeroLocalStep = false;
  bool paintsNothing = false;
};

void SetFloat(KeyFrame& key, uint32_t id, float value) { key.SetParamValue(id, ParameterValue::FromFloat(value)); }

int64_t Dabs(const GlueGunParams& p) { return p.mDabCounts != nullptr ? p.mDabCounts[0] : 0; }

void EveryDab(GlueGunParams& p, const std::function<void(GlueGunDab&)>& f) {
  for (int64_t i = 0; i < Dabs(p); ++i) f(p.mDabs[size_t(i)]);
}

void EverySample(GlueGunParams& p, const std::function<void(GlueGunStrokeSample&)>& f) {
  for (int64_t i = 0; i < (p.mSampleCounts != nullptr ? p.mSampleCounts[0] : 0); ++i) f(p.mSamples[size_t(i)]);
}

void StrokeWidth(GlueGunParams& p, float width) {
  EveryDab(p, [&](GlueGunDab& d) { d.mStrokeWidth = width; });
  EverySample(p, [&](GlueGunStrokeSample& s) { s.mStrokeWidth = width; });
}

struct Outcome {
  int status = -1;
  int64_t dabs = 0;
  bool finite = true;
  bool transparent = true;
};

// Every float the stroke setups read from the key frame, and "Paint Action" Wobbly so that the
// wobble settings count.
void EveryStrokeSetting(KeyFrame& k, float value) {
  for (uint32_t id : {kStrokeWidthID, kDensityID, kTimeSpanID, kReflectionAmountID, kBlobInfluenceID, kWobbleWidthID,
                      kWobbleHeightID, kWobbleSpeedID, kRandomSeedID, lightgroup::kElevationID,
                      lightgroup::kDirectionID, lightgroup::kAmbientID, lightgroup::kDiffuseID, lightgroup::kSpecularID,
                      lightgroup::kSpecularSpreadID, lightgroup::kIntensityID, lightgroup::kMetallicID,
                      lightgroup::kNoiseID})
    SetFloat(k, id, value);
  k.SetParamValue(kPaintActionID, ParameterValue::FromInt(1));
}

Outcome RenderDamaged(const Damage& d, bool obsolete) {
  GlueHost host(d.width, d.height);
  testhost::EffectSettings& s = host.effect.Settings();
  s.mTimeScale = kSecond;
  s.mTimeStep = 100;
  s.mLocalTimeStep = d.zeroLocalStep ? 0 : 100;
  s.mTotalTime = 10 * kSecond;
  // The brush across the layer over the first second, painted at 1 s.
  host.SetPoint(kBrushPositionID, 0.2 * d.width, 0.5 * d.height, 0);
  host.SetPoint(kBrushPositionID, 0.8 * d.width, 0.5 * d.height, kSecond);
  host.SetSlider(kStrokeWidthID, 25);
  Outcome o;
  host.RenderAt(kSecond, [&](FilterShell& f, const PixWorld& dest) {
    if (d.keyFrame) d.keyFrame(*f.GetKeyFrame());
    GlueGunParams params;
    if (obsolete) {
      GlueGunFilterObsNS::GlueGunSetup setup;
      setup.mNumStrokes = 1;
      o.status = setup.GlueGunParamSetup(&f, dest, params, nullptr);
    } else {
      GlueGunFilterNS::GlueGunSetup setup;
      setup.mNumStrokes = 1;
      o.status = setup.GlueGunParamSetup(&f, dest, params, nullptr);
    }
    o.dabs = Dabs(params);
    if (d.record) d.record(params);
    const PixWorld source(dest.GetWidth(), dest.GetHeight());
    for (int32_t y = 0; y < source.GetHeight(); ++y)
      for (int32_t x = 0; x < source.GetWidth(); ++x) {
        Pix& p = source.Line(y).pixels[x];
        p.alpha = kBuildWhiteLevel;
        p.red = p.green = p.blue = decltype(p.red)(kBuildWhiteLevel / 2);
      }
    GlueGunFilterNS::GlueGunRenderer renderer(f.GetHost(), *f.GetKeyFrame(), source, dest, 1, params);
    renderer.Render();
    for (int32_t y = 0; y < dest.GetHeight(); ++y)
      for (int32_t x = 0; x < dest.GetWidth(); ++x) {
        const Pix& p = dest.Line(y).pixels[x];
        for (double c : {double(p.alpha), double(p.red), double(p.green), double(p.blue)}) {
          o.finite = o.finite && std::isfinite(c);
          o.transparent = o.transparent && c == 0.0;
        }
      }
    return PF_Err(0);
  });
  return o;
}

TEST_F(GlueFilterTest, DamagedSettingsRenderFiniteAndPaintNothingWhenMeaningless) {
  const Damage cases[] = {
      {"NaN stroke width", 64, 48, {}, [](GlueGunParams& p) { StrokeWidth(p, kNaN); }, false, true},
      {"1e30 stroke width", 64, 48, {}, [](GlueGunParams& p) { StrokeWidth(p, 1e30f); }},
      {"NaN brush point", 64, 48, {},
       [](GlueGunParams& p) {
         EveryDab(p, [](GlueGunDab& d) { d.mPosX = d.mPosY = d.mPrevX = d.mPrevY = kNaN; });
         EverySample(p, [](GlueGunStrokeSample& s) { s.mX = s.mY = kNaN; });
       },
       false, true},
      {"NaN brush point, record not set up", 64, 48, {},
       [](GlueGunParams& p) {
         p.mIsSetUp = false;
         EveryDab(p, [](GlueGunDab& d) { d.mPosX = d.mPosY = d.mPrevX = d.mPrevY = kNaN; });
       },
       false, true},
      {"NaN reflection amount", 64, 48, [](KeyFrame& k) { SetFloat(k, kReflectionAmountID, kNaN); }},
      {"1e30 reflection amount", 64, 48, [](KeyFrame& k) { SetFloat(k, kReflectionAmountID, 1e30f); }},
      {"NaN elevation", 64, 48, [](KeyFrame& k) { SetFloat(k, lightgroup::kElevationID, kNaN); }},
      {"NaN specular spread", 64, 48, [](KeyFrame& k) { SetFloat(k, lightgroup::kSpecularSpreadID, kNaN); }},
      {"NaN light settings together", 64, 48,
       [](KeyFrame& k) {
         SetFloat(k, kReflectionAmountID, kNaN);
         SetFloat(k, lightgroup::kElevationID, kNaN);
         SetFloat(k, lightgroup::kSpecularSpreadID, kNaN);
       }},
      {"NaN stroke and light settings", 64, 48, [](KeyFrame& k) { EveryStrokeSetting(k, kNaN); }},
      {"+inf stroke and light settings", 64, 48, [](KeyFrame& k) { EveryStrokeSetting(k, kInf); }},
      {"-inf stroke and light settings", 64, 48, [](KeyFrame& k) { EveryStrokeSetting(k, -kInf); }},
      {"zero local time step", 64, 48, {}, {}, true, true},
      {"1 x 1", 1, 1},
      {"1 x 1, NaN settings", 1, 1, [](KeyFrame& k) { EveryStrokeSetting(k, kNaN); }},
      {"1 x 480", 1, 480},
  };
  for (const bool obsolete : {false, true})
    for (const Damage& d : cases) {
      SCOPED_TRACE(std::string(d.name) + (obsolete ? ", older setup" : ""));
      const Outcome o = RenderDamaged(d, obsolete);
      EXPECT_EQ(o.status, 0);
      EXPECT_TRUE(o.finite);
      if (d.paintsNothing) EXPECT_TRUE(o.transparent);
      // Each damage acts on a record the setup filled, except the one it leaves unfilled.
      if (!d.zeroLocalStep && d.width > 1) EXPECT_GT(o.dabs, 0);
    }
}

}  // namespace
}  // namespace gluetest
