// The obsolete "KRV Glass" through the test host: its 94 rows and older light group, the
// identifiers its projects store, its answers to the host, and its render: the light read raw,
// the older point rule, the source as the bump, the mix, "Compare" and a light that is not
// finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "LitHeightMapFixture.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/glass/GlassFilter.h"
#include "filters/stylize/glass/GlassFilterObs.h"
#include "filters/stylize/glass/GlassRenderer.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/render/SplitScreenFilter.h"

using namespace GlassFilterObsNS;
using namespace bumpgroupids;

namespace {

class GlassFilterObsTest : public filtertest::FilterHostTest {};

// Null becomes "(none)", so rows without popup items can be compared as strings without building
// one from null.
std::string Text(const char* text) { return text != nullptr ? text : "(none)"; }

TEST_F(GlassFilterObsTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // The rows below are reached by fixed index up to 93, so a table of another size has to end the
  // test here.
  ASSERT_EQ(table.size(), 94u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Glass");
  // The "Compare" group fills rows 2 to 7 in this order, which is not the numeric order of its
  // identifiers.
  const uint32_t compare[] = {0x9B0005, 0x9B0001, 0x9B0003, 0x9B0004, 0x9B0007, 0x9B0006};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(table[2 + i].mParamID, compare[i]) << i;
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;  // decimals shown, or popup items
    const char* items;
  };
  const char* none = nullptr;
  // These 19 rows fill indices 8 to 26, directly before the tracker's first row at 27. The
  // position comes before direction and elevation here, and the light group has no start or end
  // row of its own.
  const Row own[] = {
      {0x850001, "Bump Map", 0, none},
      {0x850002, "Channel", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"},
      {0x850003, "Smoothness", 2, none},
      {0x850004, "Height", 2, none},
      {0x850005, "Displacement", 2, none},
      {0x840003, "Light Type", 2, "Distant|Point"},
      {0x840006, "Light Position", 0, none},
      {0x840005, "Direction", 0, none},
      {0x840004, "Elevation", 2, none},
      {0x84000C, "Ambient", 2, none},
      {0x84000D, "Diffuse", 2, none},
      {0x84000E, "Specular", 2, none},
      {0x84000F, "Specular Spread", 2, none},
      {0x74, "Mix with Original", 1, none},
      {0x840014, "Apply PixelChooser", 0, none},
      {0x840017, "Modify Height", 0, none},
      {0x840018, "Modify Lighting", 0, none},
      {0x840019, "Modify Displacement", 0, none},
      {0x840015, "", 0, none},
  };
  for (size_t i = 0; i < std::size(own); ++i) {
    const AEParamInfo& row = table[8 + i];
    SCOPED_TRACE(testing::Message() << (8 + i) << " " << own[i].name);
    EXPECT_EQ(row.mParamID, own[i].id);
    EXPECT_STREQ(row.mName, own[i].name);
    // The meaning of the number depends on the row: "Channel" has 8 because it lists eight items,
    // while "Smoothness" has 2 for its decimals.
    EXPECT_EQ(row.mNumber, own[i].number);
    EXPECT_EQ(Text(row.mText), Text(own[i].items));
    EXPECT_EQ(row.mFlags, 0x20);  // collapsed, nothing supervised
  }
  // The tracker's 37 rows from 27, the chooser's 30 of variant A from 64.
  EXPECT_EQ(table[27].mParamID, 0x400828u);
  // Checking the first and last row of each block fixes its length: 27 to 63 makes 37 rows, and 64
  // to 93 makes 30.
  EXPECT_EQ(table[63].mParamID, 0x400829u);
  EXPECT_EQ(table[64].mParamID, 0x610021u);
  EXPECT_EQ(table[93].mParamID, 0x61001Cu);
}

// The older light group as fractions; the bump sliders keep their ranges where Final Cut
// widens the current filter's, and only "Displacement" widens.
TEST_F(GlassFilterObsTest, DescriptionsWithTheOlderLightGroup) {
  using distorttest::Range;
  // The callback runs for the describing hosts in turn, and "limited" tells which of the two
  // slider ranges applies to the current one.
  distorttest::ForEachDescribingHost(kFilterID, [](filtertest::HostedFilter&, FilterShell&,
                                                   const ParamDescription& map, bool limited) {
    struct Slider {
      uint32_t id;
      Range valid, slider, limitedSlider;
      float dephault;
    };
    // The valid range may reach beyond the slider: "Height" accepts -200 to 200 while its slider
    // spans -100 to 100, and the elevation accepts 5 while its slider ends at 1. "Specular Spread"
    // starts at 0.001, so zero is outside its range.
    const Slider sliders[] = {
        {kSmoothnessID, {0, 1000}, {0.25f, 25}, {0.25f, 25}, 4},
        {kHeightID, {-200, 200}, {-100, 100}, {-100, 100}, 25},
        {kDisplacementID, {-1000, 1000}, {-100, 100}, {-200, 200}, 25},
        {0x840004, {0, 5}, {0, 1}, {0, 1}, 0.65f},
        {0x84000C, {0, 1}, {0, 1}, {0, 1}, 0.0625f},
        {0x84000D, {0, 1}, {0, 1}, {0, 1}, 0.5f},
        {0x84000E, {0, 1}, {0, 1}, {0, 1}, 0.5f},
        {0x84000F, {0.001f, 0.5f}, {0.004f, 0.25f}, {0.004f, 0.25f}, 0.03125f},
        {0x74, {0, 100}, {0, 100}, {0, 100}, 0},
    };
    for (const Slider& s : sliders)
      distorttest::ExpectDescription(map, s.id, kParamTypeSlider, s.valid, limited ? s.limitedSlider : s.slider,
                                     s.dephault);
    // The position is described as two values under neighbouring identifiers, although the table
    // has a row only for the first. Both defaults are 0.5, which puts the light over the middle of
    // the image.
    EXPECT_FLOAT_EQ(map.Find(0x840006)->mDefaultValue.Float(), 0.5f);
    EXPECT_FLOAT_EQ(map.Find(0x840007)->mDefaultValue.Float(), 0.5f);
    // Without controls: read as their defaults ("Path Type" keeps the bump road).
    EXPECT_EQ(map.Find(0x7A0117)->mDefaultValue.Int(), 0);
    EXPECT_EQ(map.Find(0x840001)->mDefaultValue.Int(), 1);
    // These defaults are not fractions like those of the sliders above: 100, 50 and 5 are stored
    // as they stand.
    EXPECT_FLOAT_EQ(map.Find(0x84000A)->mDefaultValue.Float(), 100.0f);
    EXPECT_FLOAT_EQ(map.Find(0x840010)->mDefaultValue.Float(), 50.0f);
    EXPECT_FLOAT_EQ(map.Find(0x840011)->mDefaultValue.Float(), 5.0f);
    struct Word {
      uint32_t id;
      uint8_t type;
      uint32_t word;
    };
    // Popup defaults count from 0, so 4 in "Channel" is the fifth item, "Luminance", and 0 in the
    // light type is "Distant".
    const Word words[] = {{kChannelID, kParamTypePopup, 4},  {0x840003, kParamTypePopup, 0},
                          {0x840017, kParamTypeCheckbox, 1}, {0x840018, kParamTypeCheckbox, 1},
                          {0x840019, kParamTypeCheckbox, 0}};
    for (const Word& w : words) distorttest::ExpectDescription(map, w.id, w.type, std::nullopt, std::nullopt, 0, w.word);
  });
}

// Projects of the older filter hold the header and controls 8 to 20 under small identifiers;
// the rest keep their own.
TEST_F(GlassFilterObsTest, HostAnswersAndStoredIdentifiers) {
  SetCurrentParamDesciption(kFilterID, true, true);
  GlassFilter filter;
  // Each pair is a row's index and the identifier stored for it. Row 10 is "Smoothness", whose own
  // identifier is 0x850003 but which is stored as 13; row 14, the light position, is stored as 2.
  // The small numbers do not follow row order, so they cannot be computed from the index. Index 94
  // is one past the last row and gives 0.
  const std::pair<short, int> storage[] = {
      {1, 0x840013}, {2, 0x9B0005}, {7, 0x9B0006}, {8, 9},         {9, 10},       {10, 13},
      {11, 11},      {12, 12},      {13, 1},       {14, 2},        {15, 3},       {16, 4},
      {17, 5},       {18, 6},       {19, 7},       {20, 8},        {21, 0x74},    {22, 0x840014},
      {27, 0x400828}, {64, 0x610021}, {93, 0x61001C}, {94, 0}};
  for (auto [control, want] : storage) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
  EXPECT_EQ(filter.MapControlID(94), 0);
  EXPECT_EQ(filter.GetNumberOfParams(), 94);
  EXPECT_EQ(filter.GetMyOutFlags(), PF_OutFlags(0x200004));
  EXPECT_EQ(filter.GetOutFlags2(), PF_OutFlags2(0));
  EXPECT_TRUE(filter.HasSplitScreenAuto());
  EXPECT_FALSE(filter.SupportsAELights());
  EXPECT_TRUE(filter.HasMotionTracker());
  EXPECT_STREQ(filter.GetFilterName(), "KRV Glass");
  EXPECT_STREQ(filter.GetPresetMatchName(), "KRV Glass");
  char about[256] = {};
  char currentAbout[256] = {};
  EXPECT_EQ(filter.About(about), 0);
  {
    SetCurrentParamDesciption(GlassFilterNS::kFilterID, true, true);
    GlassFilterNS::GlassFilter current;
    current.About(currentAbout);
    EXPECT_STREQ(current.GetPresetMatchName(), "KRV Glass");
  }
  // The about text is checked against the current filter's own, so a change of wording there is
  // followed here and only the prefix is fixed.
  EXPECT_EQ(std::string(about), std::string("Obsolete ") + currentAbout);
  std::string items;
  // The return value is the number of items written into the string, here three.
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Light Position");

  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
  // The filter's own bits 0x200004 are contained in this value; the other bits are added outside
  // GetMyOutFlags.
  EXPECT_EQ(hosted.dispatcher.LastOut().out_flags, PF_OutFlags(0x4208014));
  EXPECT_EQ(hosted.dispatcher.LastOut().out_flags2 & 0x4, 0);  // no host lights
  ASSERT_EQ(hosted.dispatcher.ParamsSetup(), 0);
  // The same mapping as in the table above, now seen through the parameters that the host was
  // given: row 10 under 13 and row 14 under 2.
  EXPECT_EQ(hosted.StoredID(kSmoothnessID), 13u);
  EXPECT_EQ(hosted.StoredID(0x840006), 2u);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  // The record the project keeps under 13 is the "Smoothness" row's.
  int stored13 = -1;
  // The search runs on after a match, so a second row stored under 13 further down would replace
  // the index and fail the comparison. If no row matches, the index stays -1.
  for (int i = 0; i < 94; ++i)
    if (hosted.effect.Params().Declared(i).uu.id == 13) stored13 = i;
  EXPECT_EQ(stored13, hosted.IndexOf(kSmoothnessID));
  // Values a project holds under those identifiers come back into their rows.
  hosted.SetSlider(kSmoothnessID, 7.5);
  hosted.SetSlider(kHeightID, -12.5);
  hosted.SetSlider(0x84000C, 0.25);
  hosted.SetPopup(0x840003, 1);
  // The values are read through the shell by the filter's full identifiers, so this also shows
  // that the small stored numbers do not leak into parameter lookups.
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_FLOAT_EQ(shell.GetParamFloat(kSmoothnessID), 7.5f);
    EXPECT_FLOAT_EQ(shell.GetParamFloat(kHeightID), -12.5f);
    EXPECT_FLOAT_EQ(shell.GetParamFloat(0x84000C), 0.25f);
    EXPECT_EQ(shell.GetParameterPopup(0x840003), 1);
  });
  hosted.Finish();
  // The identifiers match the popup items by position: "None" drives nothing and is 0,
  // "PixelChooser" drives 0x610005 and "Light Position" drives 0x840006.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Light Position", {0, 0x610005, 0x840006});
}

// The chooser alone supervises: the switches and the light rows stay enabled whatever the
// chooser and the light type.
TEST_F(GlassFilterObsTest, SupervisionLeavesTheOwnRowsAlone) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // Both light types are tried, so a rule that disabled the position for "Distant" or the
  // direction for "Point" would show up in one of the two passes.
  for (int type : {0, 1}) {
    hosted.SetPopup(0x840003, type);
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(0x840003)), 0);
    for (uint32_t id : {0x840017u, 0x840018u, 0x840019u, 0x840006u, 0x840005u, 0x840004u})
      EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id << " " << type;
  }
  hosted.Finish();
}

// The twin's bump defaults through the renderer's older conversion: "Smoothness" 4 blurs by
// 4 × 0.5625 × 0.7037037 per pass; "Height" ±25 with "Displacement" 25 refracts by +6.25, the
// negative height flagged.
TEST_F(GlassFilterObsTest, TheBumpDefaultsThroughTheOlderConversion) {
  SetCurrentParamDesciption(kFilterID, true, true);
  GlassFilter filter;
  const float smoothness = filter.GetDefaultValue(kSmoothnessID).Float();
  const float height = filter.GetDefaultValue(kHeightID).Float();
  const float displacement = filter.GetDefaultValue(kDisplacementID).Float();
  EXPECT_EQ(smoothness, 4.0f);
  // Only the height changes sign between the passes; the displacement stays positive in both.
  for (const float sign : {1.0f, -1.0f}) {
    SCOPED_TRACE(sign);
    TestKeyFrame k;
    k.SetParamValue(kChannelID, filter.GetDefaultValue(kChannelID));
    k.SetParamValue(kSmoothnessID, ParameterValue::FromFloat(smoothness));
    k.SetParamValue(kHeightID, ParameterValue::FromFloat(sign * height));
    k.SetParamValue(kDisplacementID, ParameterValue::FromFloat(displacement));
    ScriptedHost host;
    const PixWorld world(4, 4);
    GlassFilterNS::GlassParams p;
    p.mBumpWorld = &world;
    p.mLightParams = lithmtest::Unlit();
    // This flag selects the older conversion that the expected numbers below belong to.
    p.mCompatibility = true;
    // Constructing the renderer writes the converted settings back into p, so the checks read p
    // and no render is needed.
    GlassFilterNS::GlassRenderer renderer(&host, k, world, world, p);
    EXPECT_EQ(p.mChannel, GlassFilterNS::kGlassLuminance);
    // The stored value is 4 × 0.5625 = 2.25, and 2.25 × 0.7037037 gives the 1.5833333 expected
    // here.
    EXPECT_NEAR(p.mSmoothness * 0.7037037f, 1.5833333f, 1e-6);
    // Height and refraction come out the same for +25 and -25; the sign survives only in
    // mHeightNegated, so code that reads the height alone cannot tell the two apart.
    EXPECT_EQ(p.mHeight, 25.0f);
    EXPECT_EQ(p.mRefraction, 6.25f);
    EXPECT_EQ(p.mHeightNegated, sign < 0);
  }
}

// The older point rule, with the integer third of the size.
TEST(GlassObsoleteLight, PointLightPlacement) {
  struct Case {
    int32_t w, h;
    float e, px, py;
    float x, y, z;
  };
  // The position is scaled by width and height, and z is the elevation times (w + h) / 3 plus
  // 0.001. For 720 × 480 the third is 400, and 400 × 0.65 + 0.001 = 260.001. For 2 × 2 it is 4 / 3
  // = 1, so elevation 5 gives 5.001. The added 0.001 keeps z above zero even with no image or no
  // elevation.
  const Case cases[] = {
      {720, 480, 0.65f, 0.5f, 0.5f, 360, 240, 260.001f},
      {0, 0, 0.65f, 0.5f, 0.5f, 0, 0, 0.001f},          // no image
      {1920, 1080, 0.0f, 0.25f, 1.0f, 480, 1080, 0.001f},  // elevation 0
      {100, 102, 1.0f, 0.0f, 0.0f, 0, 0, 67.001f},       // 202 / 3 drops the remainder
      {2, 2, 5.0f, 1.0f, 1.0f, 2, 2, 5.001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " e " << c.e);
    const Vector3 v = GlassFilterNS::ObsoletePointLight(c.w, c.h, c.e, c.px, c.py);
    EXPECT_FLOAT_EQ(v.x, c.x);
    EXPECT_FLOAT_EQ(v.y, c.y);
    // The comparison allows four units in the last place, about 0.0001 near 260, so losing the
    // added 0.001 would still be noticed.
    EXPECT_FLOAT_EQ(v.z, c.z);
  }
}

TEST(GlassObsoleteLight, ALightThatIsNotFiniteComesFromAbove) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    int32_t type;
    Vector3 v;
    bool replaced;
  };
  // One component that is not finite is enough, with either light type. A position of NaN spoils x
  // and y while z stays finite, and an infinite elevation spoils only z. The last two cases are
  // finite and must pass through, one of them a point far from unit length.
  const Case cases[] = {{1, {nan, 3, 4}, true},       {1, {1, inf, 4}, true},   {0, {0, 0, -inf}, true},
                        {1, GlassFilterNS::ObsoletePointLight(720, 480, 0.65f, nan, nan), true},
                        {1, GlassFilterNS::ObsoletePointLight(720, 480, inf, 0.5f, 0.5f), true},
                        {1, {360, 240, 260.001f}, false}, {0, {0.6f, 0, 0.8f}, false}};
  for (const Case& c : cases) {
    KRVLightParams light{};
    light.mLightType = c.type;
    light.mLightVector = c.v;
    GlassFilterNS::LightFromAboveWhereNotFinite(light);
    SCOPED_TRACE(testing::Message() << c.v.x << " " << c.v.y << " " << c.v.z);
    if (c.replaced) {
      // The type is reset together with the vector: (0, 0, 1) is meant as a direction, and a light
      // left as a point would take it for a place near the image's corner.
      EXPECT_EQ(light.mLightType, 0);
      EXPECT_EQ(light.mLightVector.x, 0.0f);
      EXPECT_EQ(light.mLightVector.y, 0.0f);
      EXPECT_EQ(light.mLightVector.z, 1.0f);
    } else {
      EXPECT_EQ(light.mLightType, c.type);
      // Comparing bytes demands that a finite vector is left exactly as it was, neither normalized
      // nor rounded.
      EXPECT_EQ(std::memcmp(&light.mLightVector, &c.v, sizeof(Vector3)), 0);
    }
  }
}

constexpr int kW = 48, kH = 36;

// An opaque test picture whose brightness rises and falls along both axes, so that used as a bump
// it has slopes to refract by. The value v stays between 0.1 and 0.9, which keeps the colours
// clear of black and white.
testhost::LayerSource Hills() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    const float v = 0.5f + 0.4f * std::sin(float(x) * 0.4f) * std::cos(float(y) * 0.3f);
    return PF_PixelFloat{1.0f, v, 0.8f * v, 1.0f - v};
  };
  return layer;
}

using Setting = std::function<void(filtertest::HostedFilter&)>;

struct Result {
  PF_Err err = 0;
  std::vector<Pix> pixels;
};

// Runs one filter from setup to finish and returns its error and pixels. A stopAt of 0 means no
// abort; a positive value makes the host abort at that call.
Result Render(int32_t filterId, const Setting& set, int64_t stopAt = 0) {
  // The braces matter: with parentheses the line would be parsed as the declaration of a function.
  filtertest::HostedFilter hosted{uint32_t(filterId)};
  hosted.BindSource(Hills());
  // ASSERT_EQ cannot be used here, because it returns without a value and this function returns a
  // Result.
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  // The abort is armed only after setup and settings, so it is the render that meets it, and it is
  // disarmed again before the filter is finished.
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  testhost::OwnedWorld out;
  Result r;
  r.err = hosted.Render(out);
  hosted.host.Abort().Never();
  // The pixels are taken out before the world is released on the next line; the other order would
  // read released memory.
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

Result RenderTwin(const Setting& set, int64_t stopAt = 0) { return Render(kFilterID, set, stopAt); }

// The expected picture, computed straight from the layer's function in row order, so pixel (x, y)
// stands at y × kW + x. The channels are put in the order alpha, red, green, blue.
std::vector<Pix> SourcePixels() {
  std::vector<Pix> pixels;
  const testhost::LayerSource layer = Hills();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const PF_PixelFloat p = layer.mPixel(0, x, y);
      const auto level = [](float u) {
        // An integer build rounds to the nearest level, while a float build keeps the value. The
        // branch has to be "if constexpr": with a plain "if" the two returns could deduce
        // different types and the lambda would not compile.
        if constexpr (BuildTraits::kIsInteger)
          return BuildTraits::Channel(std::lround(double(u) * kBuildWhiteLevel));
        else
          return u;
      };
      pixels.push_back(Pix{{level(p.alpha), level(p.red), level(p.green), level(p.blue)}});
    }
  return pixels;
}

// The tolerance for equal pictures: one level in integer builds, 0.00001 in float builds. Most
// checks for a difference ask for more than ten times this, so rounding alone cannot satisfy them.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

TEST_F(GlassFilterObsTest, TheRenderRoad) {
  const std::vector<Pix> source = SourcePixels();
  const Result twin = RenderTwin([](filtertest::HostedFilter&) {});
  ASSERT_EQ(twin.err, 0);
  // The default settings must visibly change the picture; without this, the later comparisons
  // could pass on a filter that does nothing.
  EXPECT_GT(centredtest::Largest(twin.pixels, source), 10 * kLevel);
  // The older formulas: not the current filter's picture at the same settings.
  const Result current = Render(GlassFilterNS::kFilterID, [](filtertest::HostedFilter& h) {
    h.SetSlider(kSmoothnessID, 4);
    h.SetSlider(kHeightID, 25);
  });
  EXPECT_GT(centredtest::Largest(twin.pixels, current.pixels), 10 * kLevel);
  // "Mix with Original" 100 gives the source back.
  const Result mixed = RenderTwin([](filtertest::HostedFilter& h) { h.SetSlider(0x74, 100); });
  EXPECT_LE(centredtest::Largest(mixed.pixels, source), kLevel);
  // Without a "Bump Map" the layer itself is the bump.
  const Result ownBump = RenderTwin([](filtertest::HostedFilter& h) {
    // Binding a copy of the source as the "Bump Map" must give the same picture as binding
    // nothing.
    h.effect.Params().BindLayer(h.IndexOf(kBumpLayerID), std::make_shared<testhost::LayerSource>(Hills()));
  });
  EXPECT_LE(centredtest::Largest(ownBump.pixels, twin.pixels), kLevel);
  // The row the project stores under 13 reaches the render as "Smoothness".
  const Result sharp = RenderTwin([](filtertest::HostedFilter& h) { h.SetSlider(kSmoothnessID, 0.25); });
  // Smoothness 0.25 is the low end of the slider, against the default 4, so the blur of the bump
  // differs clearly if the value arrives.
  EXPECT_GT(centredtest::Largest(sharp.pixels, twin.pixels), kLevel);
  // An abort before the work answers 517.
  EXPECT_EQ(RenderTwin([](filtertest::HostedFilter&) {}, 1).err, PF_Interrupt_CANCEL);
}

// "Compare" at wipe 50: the source on the left half, the twin's picture on the right.
TEST_F(GlassFilterObsTest, CompareSplitsSourceAndEffect) {
  const std::vector<Pix> source = SourcePixels();
  const Result twin = RenderTwin([](filtertest::HostedFilter&) {});
  // Only the mode and the wipe differ from the plain render above, so the right half can be
  // compared with it pixel by pixel.
  const Result split = RenderTwin([](filtertest::HostedFilter& h) {
    h.SetPopup(compare::kModeID, compare::kCompare);
    h.SetSlider(compare::kWipeID, 50);
  });
  ASSERT_EQ(split.err, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = size_t(y * kW + x);
      // With a width of 48 the border falls exactly between columns 23 and 24: column 23 still
      // shows the source and column 24 already the effect.
      const Pix& want = x < kW / 2 ? source[i] : twin.pixels[i];
      // The first wrong pixel ends the test and names its place, instead of up to 1728 failures
      // being reported for one fault.
      ASSERT_TRUE(centredtest::Largest({split.pixels[i]}, {want}) <= kLevel) << x << "," << y;
    }
}

}  // namespace
