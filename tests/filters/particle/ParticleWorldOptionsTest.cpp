// The option record of "KRV Vevazidi Radev": what InitOptionsData takes from the parameters
// through the test host (the direction triples, the rounded counts, the fractions, the colours
// of each depth, the opacity curve of every "Opacity Map" item, drawn or not, with and without
// the host's custom curves), and the validation that holds damaged key frames and records to
// finite values inside the parameters' ranges while leaving a sound record as it is.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ParticleWorldHarness.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/common/LegacyCurveRecordBytes.h"
#include "image/PixelConvert.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionSlots.h"

namespace {

using namespace particleworldtest;
using filtertest::HostedFilter;

class ParticleWorldOptionsTest : public filtertest::FilterHostTest {};

// The square root of three, which the tests expect on each axis for a triple of three zeros. Such
// a triple has no squared length to divide by.
constexpr double kRoot3 = 1.7320508075688772;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One run of the filter in the test host: the constructor binds the source layer and runs Setup,
// and the destructor calls Finish. Changes made to `hosted` between two calls of Render show up in
// the second one, so a test can render, alter a parameter and render again. A failed Setup is
// reported but does not stop the test.
struct Hosted {
  explicit Hosted(testhost::HostProfile profile = testhost::HostProfile::AfterEffects()) : hosted(kFilterID, profile) {
    hosted.BindSource(SmallLayer());
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  }
  ~Hosted() { hosted.Finish(); }
  Seen Render() { return RenderOnce(hosted); }
  // Declared before `hosted`, so it is built first and destroyed last; the Finish call in the
  // destructor body still finds both alive.
  Watch watch;
  HostedFilter hosted;
};

// With the default tolerance of 0 the components must be equal, not merely close.
void ExpectPoint(const FX_D_Point& p, double x, double y, double z, double tolerance = 0.0) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
  EXPECT_NEAR(p.z, z, tolerance);
}

// Dividing by the squared length does not give a unit vector: the result is as long as the
// reciprocal of the input's length. (0, 2, 0) has a squared length of 4 and becomes (0, 0.5, 0);
// (1, 1, 0) has 2 and becomes (0.5, 0.5, 0).
TEST_F(ParticleWorldOptionsTest, DirectionTriplesScaleByTheReciprocalOfTheirSquaredLength) {
  struct Case {
    float x, y, z;
    double wx, wy, wz, tolerance;
  };
  // The fourth row has a squared length of 3 · 0.577² = 0.998787, and 0.577 / 0.998787 =
  // 0.5777007. Its expected values are rounded decimals, hence the tolerance; the other rows are
  // compared exactly.
  const Case pinned[] = {
      {0, 2, 0, 0, 0.5, 0, 0},
      {1, 1, 0, 0.5, 0.5, 0, 0},
      {0, 0, 0, kRoot3, kRoot3, kRoot3, 0},
      {0.577f, -0.577f, -0.577f, 0.5777007, -0.5777007, -0.5777007, 1e-7},
      {0, -1, 0, 0, -1, 0, 0},
  };
  for (const Case& c : pinned) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    ExpectPoint(ScaledDirection(c.x, c.y, c.z), c.wx, c.wy, c.wz, c.tolerance);
  }
  // Through the host, whose sliders hold 16.16 values: each component over the squared length.
  const auto fixed = [](double v) { return std::round(v * 65536.0) / 65536.0; };
  // The sliders of a triple have consecutive ids, so first + 1 and first + 2 are its y and z. Each
  // pairing of a triple and a case gets a new host, which keeps one case's sliders out of the
  // next.
  for (uint32_t first : {kGravityXID, kLightXID, kAxisDirectionXID, kRotXDistributionID})
    for (const Case& c : pinned) {
      SCOPED_TRACE(testing::Message() << std::hex << first << std::dec << " " << c.x << " " << c.y << " " << c.z);
      Hosted t;
      t.hosted.SetSlider(first, c.x);
      t.hosted.SetSlider(first + 1, c.y);
      t.hosted.SetSlider(first + 2, c.z);
      const PWOptionsData o = t.Render().options;
      const FX_D_Point& p = first == kGravityXID ? o.gravityDirection
                            : first == kLightXID ? o.lightDirection
                            : first == kAxisDirectionXID ? o.axisDirection
                                                         : o.rotDistribution;
      // The expectation starts from the slider's rounded value, not from the literal: 0.577 ·
      // 65536 = 37814.27 is held as 37814, which reads back as about 0.576996.
      const double x = fixed(c.x), y = fixed(c.y), z = fixed(c.z), s = x * x + y * y + z * z;
      // The zero triple needs its own branch, because x / s would be 0 / 0 here.
      if (s == 0) {
        ExpectPoint(p, kRoot3, kRoot3, kRoot3);
      } else {
        ExpectPoint(p, x / s, y / s, z / s, 1e-7);
      }
    }
  // The defaults.
  Hosted t;
  const PWOptionsData o = t.Render().options;
  ExpectPoint(o.gravityDirection, 0, 1, 0);
  ExpectPoint(o.axisDirection, 0, 1, 0);
  // All three default components have the size v, so the squared length is 3v² and each scaled
  // component comes to 1 / (3v), about 0.5777, with its sign kept.
  const double v = fixed(0.577), k = 1.0 / (3 * v * v);
  ExpectPoint(o.lightDirection, v * k, -v * k, -v * k, 1e-7);
  ExpectPoint(o.rotDistribution, v * k, v * k, v * k, 1e-7);
}

TEST_F(ParticleWorldOptionsTest, CountsRoundHalfAwayFromZeroAndFractionsArePercent) {
  struct Case {
    double frames, divisions;
    int32_t wantFrames, wantDivisions;
  };
  // 2.5 is the telling value: rounding half to even would give 2, where 3 is wanted, while 3.5
  // gives 4 under both rules. The last case sits at the upper ends of the two ranges, 200 and 64.
  for (const Case& c : {Case{2.5, 2.5, 3, 3}, Case{3.5, 3.5, 4, 4}, Case{30.49, 16.51, 30, 17}, Case{200, 64, 200, 64}}) {
    SCOPED_TRACE(c.frames);
    Hosted t;
    t.hosted.SetSlider(kMotionPathFramesID, c.frames);
    t.hosted.SetSlider(kDivisionsID, c.divisions);
    const PWOptionsData o = t.Render().options;
    EXPECT_EQ(o.motionPathFrames, c.wantFrames);
    EXPECT_EQ(o.gridDivisions, c.wantDivisions);
  }
  Hosted t;
  t.hosted.SetSlider(kBounceRandomID, 12.5);
  t.hosted.SetSlider(kBounceSpreadID, 100);
  t.hosted.SetSlider(kDelayReleaseID, 40);
  t.hosted.SetSlider(kGridSizeID, 1.25);
  t.hosted.SetSlider(kDepthID, 7.5);
  // Popup items count from 0 and arrive in the record with the same number, so item 2 here is
  // expected as viewAxis 2.
  t.hosted.SetPopup(kViewAxisID, 2);
  t.hosted.SetPopup(kGridPopupID, kGridWorld);  // the floor grid would set the axis to Y
  t.hosted.SetPopup(kDepthCueID, 2);
  t.hosted.SetPopup(kFloorInteractionID, 3);
  t.hosted.SetPopup(kRenderAnimationID, 1);
  t.hosted.SetCheckbox(kCompositeID, true);
  t.hosted.SetCheckbox(kAxisBoxOnID, true);
  t.hosted.SetCheckbox(kHorizonOnID, false);
  const PWOptionsData o = t.Render().options;
  EXPECT_EQ(o.bounceAmount, 0.65f) << "the default 65";
  EXPECT_EQ(o.bounceRandom, 0.125f);
  EXPECT_EQ(o.bounceSpread, 1.0f);
  // Written as the product because the comparison is exact: in float arithmetic 40 · 0.01 lands
  // one step below the literal 0.4f.
  EXPECT_EQ(o.delayParticleRelease, 40.0f * 0.01f);
  EXPECT_EQ(o.gridSize, 1.25f);
  EXPECT_EQ(o.depth, 7.5f);
  EXPECT_EQ(o.viewAxis, 2);
  EXPECT_EQ(o.depthCue, kDepthCueFog);
  EXPECT_EQ(o.floorInteraction, kFloorBounce);
  EXPECT_EQ(o.renderAnimation, 1);
  // Not set above, so this reads the parameter's default, as do the checks of motionBlur, the
  // three switches joined in one expectation, and useCustomColors.
  EXPECT_EQ(o.renderParticles, 0);
  EXPECT_EQ(o.motionBlur, 2) << "\"Use Host Settings\" by default";
  EXPECT_TRUE(o.compositeWithOriginal);
  EXPECT_TRUE(o.axisBoxOn);
  EXPECT_FALSE(o.horizonOn);
  EXPECT_TRUE(o.positionOn && o.motionPathOn && o.gridOn);
  EXPECT_FALSE(o.useCustomColors);
}

// The colour parameter's bytes as the record holds them in this build.
PWGuideColour GuideColour(uint8_t r, uint8_t g, uint8_t b) {
#if defined(KRV_BUILD_FLOAT)
  constexpr float k = 1.0f / 255.0f;  // as the shell's colour control delivers it
  return PixFloat{{1.0f, r * k, g * k, b * k}};
#elif defined(KRV_BUILD_8BIT)
  return Pix32{{255, r, g, b}};
#else
  using PixelConvert::EightToSixteen;
  // Sixteen-bit channels run from 0 to 32768, so 32768 is the opaque alpha.
  return Pix64{{32768, EightToSixteen(r), EightToSixteen(g), EightToSixteen(b)}};
#endif
}

// A custom colour channel byte as a float of this build.
float CustomChannel(uint8_t v) {
#if defined(KRV_BUILD_FLOAT)
  return v * (1.0f / 255.0f);
#elif defined(KRV_BUILD_8BIT)
  // The tests compare these channels exactly, so the scale has to be applied in float, just as
  // written; 128 gives about 0.502.
  return float(v) * 0.003921569f;
#else
  return float(PixelConvert::EightToSixteen(v)) / 32768.0f;
#endif
}

TEST_F(ParticleWorldOptionsTest, ColoursInTheBuildsDepth) {
  Hosted t;
  // PF_Pixel lists alpha first, so this is red 10, green 128, blue 255. The three differ, and a
  // swapped channel would fail the comparison.
  t.hosted.effect.Params().SetColor(t.hosted.IndexOf(kGridColorID), PF_Pixel{255, 10, 128, 255});
  t.hosted.effect.Params().SetColor(t.hosted.IndexOf(kCustomColor1ID + 2), PF_Pixel{255, 255, 128, 1});
  t.hosted.SetCheckbox(kUseCustomColorsID, true);
  const PWOptionsData o = t.Render().options;
  EXPECT_TRUE(o.useCustomColors);
  EXPECT_TRUE(Same(o.gridColor, GuideColour(10, 128, 255)));
  EXPECT_TRUE(Same(o.horizonColor, GuideColour(192, 192, 192)));
  EXPECT_TRUE(Same(o.fogColor, GuideColour(192, 192, 255)));
  // The custom colours have consecutive ids, so kCustomColor1ID + 2 fills entry 2. These entries
  // are floats in every build, unlike the guide colours, which use the build's own pixel type.
  const PixFloat& c = o.customColors[2];
  EXPECT_EQ(c.alpha, CustomChannel(255));
  EXPECT_EQ(c.red, CustomChannel(255));
  EXPECT_EQ(c.green, CustomChannel(128));
  EXPECT_EQ(c.blue, CustomChannel(1));
  // Entry 3 was not set, so this is its default green.
  EXPECT_EQ(o.customColors[3].green, CustomChannel(63));
}

GraphData CurveOf(const std::function<float(int)>& sample) {
  GraphData g;
  // The end is inclusive: a curve has 257 samples, indices 0 to 256.
  for (int i = 0; i <= 256; ++i) g.mData[i] = sample(i);
  return g;
}

GraphData Preset(int32_t kind) {
  GraphData g;
  g.Init(kind);
  return g;
}

// Items 0 to 8 map to the preset curves 14 to 22 by adding 14. Item 9, "Custom", does not follow
// this rule and is tested separately below.
TEST_F(ParticleWorldOptionsTest, EachOpacityItemGivesItsPresetCurve) {
  for (int item = 0; item < 9; ++item) {
    SCOPED_TRACE(item);
    Hosted t;
    t.hosted.SetPopup(kOpacityMapID, item);
    // The choice of curve also prints a line, for example "inMap 3  ret  17", which is checked
    // along with the curve. The capture has to begin before the render and be collected right
    // after it, before the next item starts its own.
    testing::internal::CaptureStdout();
    const PWOptionsData o = t.Render().options;
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Same(o.opacityCurve, Preset(item + 14)));
    const std::string line = "inMap " + std::to_string(item) + "  ret  " + std::to_string(item + 14) + "\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
  }
  EXPECT_EQ(PWOpacityMapToPresetCurves(3), 17);
}

TEST_F(ParticleWorldOptionsTest, TheCustomCurveIsTheDrawnOneWhereTheHostKeepsIt) {
  // The curve's parameter index is looked up through a short-lived host that is set up and
  // finished before the real ones start.
  const int curveIndex = [] {
    HostedFilter probe{uint32_t(kFilterID)};
    EXPECT_EQ(probe.dispatcher.Setup(), 0);
    const int index = probe.IndexOf(kOpacityCurveID);
    probe.Finish();
    return index;
  }();
  {
    // The default: "Custom", showing curve 16 until the user draws.
    Hosted t;
    EXPECT_TRUE(legacyrecordtest::SameCurve(t.Render().options.opacityCurve, Preset(16)));
    // A sawtooth of 0, 1/6, … 1 repeated every seven samples: all values lie within 0 to 1, so
    // validation has nothing to limit, and the shape is easy to tell from curve 16.
    const GraphData drawn = CurveOf([](int i) { return float(i % 7) / 6.0f; });
    legacyrecordtest::SetControlCurve(t.hosted, curveIndex, drawn);
    EXPECT_TRUE(legacyrecordtest::SameCurve(t.Render().options.opacityCurve, drawn));
    // No data at all: every sample 1.
    PF_ParamDef record = t.hosted.effect.Params().ValueAt(curveIndex, t.hosted.dispatcher.Time());
    record.u.arb_d.value = nullptr;
    t.hosted.effect.Params().SetRecord(curveIndex, record);
    const GraphData ones = CurveOf([](int) { return 1.0f; });
    EXPECT_TRUE(legacyrecordtest::SameCurve(t.Render().options.opacityCurve, ones));
  }
  {
    // Without custom curves the default is "Fade In-Out Round", and "Custom" (from a damaged
    // project) is curve 16 too, the drawn curve never asked for.
    Hosted t(testhost::HostProfile::AfterEffects(12, 9));
    EXPECT_TRUE(Same(t.Render().options.opacityCurve, Preset(16)));
    GraphData curve;
    // The callback only raises a flag and leaves its curve alone, so a call to it would be noticed
    // even if the resulting curve happened to match.
    bool asked = false;
    ChooseOpacityCurve(kOpacityCustom, false, [&asked](GraphData&) { asked = true; }, curve);
    EXPECT_TRUE(Same(curve, Preset(16)));
    EXPECT_FALSE(asked);
  }
}

// ---- validation ----

// Key frames bound to the filter's descriptions, outside any host call.
class KeyFrames {
 public:
  // The filter's descriptions are made current before the filter is built, and the filter is then
  // held for as long as the fixture reads key frames.
  KeyFrames() {
    SetCurrentParamDesciption(unsigned(kFilterID), true, true);
    mFilter = std::make_unique<ParticleWorldFilter>();
  }
  // Each call starts from a new key frame, so values set by one call do not reach the next. `set`
  // damages the key before anything is read, and validation comes last, after the curve and the
  // other fields are filled in.
  PWOptionsData Read(const std::function<void(KeyFrame&)>& set) {
    KeyFrame key(&mHost);
    set(key);
    PWOptionsData o;
    ResetOptions(o);
    // Custom curves are off and the callback is empty, so item 9 gives curve 16 here.
    ChooseOpacityCurve(key.GetParamValue(kOpacityMapID).Bits(), false, [](GraphData&) {}, o.opacityCurve);
    ReadOptionParameters(key, o);
    ValidateOptions(o);
    return o;
  }

 private:
  std::unique_ptr<ParticleWorldFilter> mFilter;
  multipasstest::TapHost mHost;
};

// Each range is written as two comparisons that must both hold; a NaN fails both, so these checks
// also catch values that are not numbers. The directions need only be finite, since a sound record
// may hold components far beyond 1.
void ExpectFiniteAndInRange(const PWOptionsData& o) {
  for (float v : o.opacityCurve.mData) EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
  for (const PixFloat& c : o.customColors)
    for (float v : {c.alpha, c.red, c.green, c.blue}) EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
#if defined(KRV_BUILD_FLOAT)
  // Only the float build can hold a NaN or an infinity in the guide colours, as the other builds
  // store them as integers.
  for (const PixFloat& c : {o.horizonColor, o.positionColor, o.motionPathColor, o.gridColor, o.fogColor})
    for (float v : {c.alpha, c.red, c.green, c.blue}) EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
#endif
  EXPECT_TRUE(o.motionPathFrames >= 2 && o.motionPathFrames <= 200) << o.motionPathFrames;
  EXPECT_TRUE(o.gridDivisions >= 2 && o.gridDivisions <= 64) << o.gridDivisions;
  EXPECT_TRUE(o.gridSize >= 0.01f && o.gridSize <= 20.0f) << o.gridSize;
  EXPECT_TRUE(o.depth >= 1.0f && o.depth <= 1000.0f) << o.depth;
  // Percent sliders of 0 to 100 are stored as fractions of 0 to 1.
  for (float v : {o.bounceAmount, o.bounceRandom, o.bounceSpread, o.delayParticleRelease})
    EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << v;
  for (int32_t v : {o.viewAxis, o.motionBlur, o.renderParticles, o.renderAnimation, o.depthCue})
    EXPECT_TRUE(v >= 0 && v <= 2) << v;
  EXPECT_TRUE(o.floorInteraction >= 0 && o.floorInteraction <= 3);
  for (const FX_D_Point& p : {o.gravityDirection, o.lightDirection, o.axisDirection, o.rotDistribution})
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

// Takes only some components of each direction, so damaged values also meet untouched defaults
// within one triple.
constexpr uint32_t kFloatParams[] = {kMotionPathFramesID, kDivisionsID,        kGridSizeID,     kDepthID,
                                     kBounceAmountID,     kBounceRandomID,     kBounceSpreadID, kDelayReleaseID,
                                     kGravityXID,         kGravityXID + 1,     kLightXID + 2,   kAxisDirectionXID,
                                     kRotXDistributionID, kRotXDistributionID + 1};

TEST_F(ParticleWorldOptionsTest, DamagedKeyFramesGiveFiniteFieldsInsideTheRanges) {
  KeyFrames frames;
  // As a float, 2147483647 becomes 2147483648, one more than an int32_t can hold, so the counts
  // must be limited before they are converted to integers.
  const float hostile[] = {kNaN, kInf, -kInf, 1e30f, -1.0f, 2147483647.0f, -2147483648.0f};
  for (float v : hostile) {
    SCOPED_TRACE(v);
    ExpectFiniteAndInRange(frames.Read([&](KeyFrame& key) {
      for (uint32_t id : kFloatParams) key.SetParamValue(id, ParameterValue::FromFloat(v));
      // Popups are read as integers, so the float's bit pattern is stored: -1.0f is 0xBF800000, a
      // large negative item, and 1e30f a large positive one.
      for (uint32_t id : {kViewAxisID, kMotionBlurID, kDepthCueID, kFloorInteractionID, kRenderParticlesID})
        key.SetParamValue(id, ParameterValue::FromBits(std::bit_cast<uint32_t>(v)));
      key.SetParamValue(kOpacityMapID, ParameterValue::FromBits(3));
    }));
  }
}

// Checks each damaged value by reading a second key frame with the value it should stand for and
// comparing the whole records, so a side effect on another field would show as well.
TEST_F(ParticleWorldOptionsTest, ADamagedValueReadsAsTheValueItIsLimitedTo) {
  KeyFrames frames;
  struct Case {
    uint32_t id;
    // `stands` is in the parameter's own units, before any scaling: 100 for a bounce amount is the
    // fraction 1.
    float damaged, stands;
  };
  // A finite value goes to the nearer end of its range, but a NaN or positive infinity takes the
  // default: a depth of -5 reads as 1, while an infinite depth reads as 4, not as the upper limit
  // of 1000.
  const Case cases[] = {
      {kDepthID, kNaN, 4},          {kDepthID, -5, 1},          {kDepthID, kInf, 4},
      {kDivisionsID, 1e30f, 64},    {kDivisionsID, -1, 2},      {kDivisionsID, kNaN, 16},    {kDivisionsID, kInf, 16},
      {kMotionPathFramesID, 2147483647.0f, 200},                {kMotionPathFramesID, -1, 2},
      {kGridSizeID, 0, 0.01f},      {kGridSizeID, kNaN, 0.4f},  {kBounceAmountID, 1e6f, 100},
      {kBounceSpreadID, -kInf, 0},  {kDelayReleaseID, kNaN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " " << c.damaged);
    const auto with = [&c](float v) {
      // `v` is captured by value because it is a parameter of the outer lambda and is gone once
      // that returns; `c` outlives both reads and can be held by reference.
      return [&c, v](KeyFrame& key) { key.SetParamValue(c.id, ParameterValue::FromFloat(v)); };
    };
    ExpectSameFields(frames.Read(with(c.damaged)), frames.Read(with(c.stands)));
  }
  // An "Opacity Map" item past the list reads as "Custom".
  for (uint32_t item : {10u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    ExpectSameFields(frames.Read([item](KeyFrame& key) { key.SetParamValue(kOpacityMapID, ParameterValue::FromBits(item)); }),
                     frames.Read([](KeyFrame& key) { key.SetParamValue(kOpacityMapID, ParameterValue::FromBits(9)); }));
  // A direction component that is not a number takes its slider's default; the others stay.
  const PWOptionsData o = frames.Read([](KeyFrame& key) {
    key.SetParamValue(kGravityXID, ParameterValue::FromFloat(0.5f));
    key.SetParamValue(kGravityXID + 1, ParameterValue::FromFloat(kNaN));
  });
  ExpectPoint(o.gravityDirection, 0, 1, 0);
}

TEST_F(ParticleWorldOptionsTest, ASoundRecordIsLeftAsItIs) {
  KeyFrames frames;
  const PWOptionsData defaults = frames.Read([](KeyFrame&) {});
  // Every field at an end of its range, the triples beyond 1 as an older record holds them.
  PWOptionsData edge = defaults;
  edge.motionPathFrames = 200;
  edge.gridDivisions = 2;
  edge.gridSize = 0.01f;
  edge.depth = 1000.0f;
  edge.bounceAmount = 1.0f;
  edge.bounceRandom = 0.0f;
  edge.viewAxis = 2;
  edge.floorInteraction = 3;
  edge.customColors[1] = PixFloat{{0.0f, 1.0f, 0.0f, 1.0f}};
  // 1e300 is finite, but its square overflows a double. A check based on the squared length would
  // therefore reject a component that has to be kept.
  edge.gravityDirection = FX_D_Point{0, 1e300, -3};
  // These are the values a zero triple is scaled to, so validation must accept components above 1.
  edge.lightDirection = FX_D_Point{kRoot3, kRoot3, kRoot3};
  // Alternates 0 and 1, putting every sample at one end of its range.
  for (int i = 0; i < 257; ++i) edge.opacityCurve.mData[i] = float(i & 1);
  for (const PWOptionsData& sound : {defaults, edge}) {
    PWOptionsData checked = sound;
    ValidateOptions(checked);
    ExpectSameFields(checked, sound);
  }
}

// Two outcomes are checked: finite values and integers are brought to the nearer end of their
// range, as with -1 frames becoming 2, while floats that are not finite take a default, as with a
// NaN grid size becoming 0.4.
TEST_F(ParticleWorldOptionsTest, AHostileRecordTakesItsParametersDefaults) {
  PWOptionsData o;
  // Gives the fields not damaged below a defined starting value before the record is validated.
  ResetOptions(o);
  for (float& v : o.opacityCurve.mData) v = kNaN;
  // The channels are in the order alpha, red, green, blue, so the 2.0 is blue, the one finite
  // value, and is limited to 1.
  for (PixFloat& c : o.customColors) c = PixFloat{{kNaN, kInf, -kInf, 2.0f}};
  o.motionPathFrames = -1;
  o.gridDivisions = 2147483647;
  o.gridSize = kNaN;
  o.depth = 0.0f;
  o.bounceAmount = kNaN;
  o.delayParticleRelease = kInf;
  o.viewAxis = -7;
  o.motionBlur = 99;
  o.gravityDirection = FX_D_Point{std::nan(""), HUGE_VAL, -HUGE_VAL};
  ValidateOptions(o);
  ExpectFiniteAndInRange(o);
  EXPECT_EQ(o.motionPathFrames, 2);
  EXPECT_EQ(o.gridDivisions, 64);
  EXPECT_EQ(o.gridSize, 0.4f);
  EXPECT_EQ(o.depth, 1.0f);
  EXPECT_EQ(o.bounceAmount, 0.65f);
  EXPECT_EQ(o.delayParticleRelease, 0.0f);
  EXPECT_EQ(o.viewAxis, 0);
  EXPECT_EQ(o.motionBlur, 2);
  EXPECT_EQ(o.opacityCurve.mData[10], 0.0f);
  // Custom Color 1's default channels for those not finite; a finite one is limited.
  EXPECT_EQ(o.customColors[0].alpha, 1.0f);
  EXPECT_EQ(o.customColors[0].red, 1.0f);
  EXPECT_EQ(o.customColors[0].green, 1.0f);
  EXPECT_EQ(o.customColors[0].blue, 1.0f);
  // Green was negative infinity in both entries, yet entry 0 gives 1 and entry 4 gives 0: each
  // colour falls back to its own default, not to a shared one.
  EXPECT_EQ(o.customColors[4].green, 0.0f);
  ExpectPoint(o.gravityDirection, 0, 1, 0);
}

}  // namespace
