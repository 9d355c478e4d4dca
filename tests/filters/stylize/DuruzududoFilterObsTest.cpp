// The obsolete "KRV Duruzududo" through the test host: its 86 rows and descriptions, the
// identifiers its projects store, its answers and supervision, the older light (the surface
// terms held to a sum of 1, the direction from "Light Position"), and its render: one flat
// blob on an opaque layer lit by the older lighting formula worked out here, the current
// renderer's compatibility road run by hand, damaged key-frame values and odd layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LitHeightMapFixture.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/light/LightHostedRenders.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/duruzududo/DuruzududoFilter.h"
#include "filters/stylize/duruzududo/DuruzududoFilterObs.h"
#include "filters/stylize/duruzududo/DuruzududoRenderer.h"
#include "image/BuildPixel.h"
#include "lighting/KRVLightUI.h"
#include "lighting/LightGroupIDs.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

using namespace DuruzududoFilterObsNS;
using namespace bumpgroupids;

namespace {

using filtertest::HostedFilter;

class DuruzududoFilterObsTest : public filtertest::FilterHostTest {};

constexpr uint32_t kMixID = 0x74, kModifyHeightID = 0x840017, kModifyLightingID = 0x840018,
                   kModifyDisplacementID = 0x840019;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr int kW = 48, kH = 36;

testhost::LayerSource Layer(std::function<PF_PixelFloat(int32_t, int32_t)> pixel, int width = kW,
                            int height = kH) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [pixel](int32_t, int32_t x, int32_t y) { return pixel(x, y); };
  return layer;
}

// Opaque colours, every channel different.
PF_PixelFloat OpaqueHill(int32_t x, int32_t y) {
  const float v = 0.5f + 0.4f * std::sin(float(x) * 0.4f) * std::cos(float(y) * 0.3f);
  return PF_PixelFloat{1.0f, v, 0.8f * v, 1.0f - v};
}

// The same colours over hills of alpha: the twin's blobs.
PF_PixelFloat AlphaHill(int32_t x, int32_t y) {
  PF_PixelFloat p = OpaqueHill(x, y);
  p.alpha = 0.5f + 0.45f * std::sin(float(x) * 0.31f + 0.4f) * std::cos(float(y) * 0.27f);
  return p;
}

TEST_F(DuruzududoFilterObsTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 86u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Duruzududo");
  const char* none = nullptr;
  const stylizetest::OwnRowExpectation own[] = {
      {0x850001, "Blob Layer", 0, none},
      {0x850002, "Channel", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"},
      {0x850003, "Smoothness", 2, none},
      {0x850005, "Displacement", 2, none},
      {0x850006, "Cut Off", 2, none},
      {0x850007, "Boost Depth", 0, none},
      {0x840006, "Light Position", 0, none},
      {0x84000C, "Ambient", 2, none},
      {0x84000D, "Diffuse", 2, none},
      {0x84000E, "Specular", 2, none},
      {0x84000F, "Specular Spread", 2, none},
      {0x74, "Mix with Original", 1, none},
      {0x840014, "Apply PixelChooser", 0, none},
      {0x840017, "Modify Blob Height", 0, none},
      {0x840018, "Modify Lighting", 0, none},
      {0x840019, "Modify Displacement", 0, none},
      {0x840015, "", 0, none},
  };
  stylizetest::ExpectOwnRows(table, 2, own);
  // "Blob Layer" defaults to the effect's own layer.
  EXPECT_EQ(table[2].mHasDefault, 1);
  EXPECT_EQ(int32_t(table[2].mDefault), -1);
  // The tracker's 37 rows from 19, the chooser's 30 of variant A from 56.
  EXPECT_EQ(table[19].mParamID, 0x400828u);
  EXPECT_EQ(table[55].mParamID, 0x400829u);
  EXPECT_EQ(table[56].mParamID, 0x610021u);
  EXPECT_EQ(table[85].mParamID, 0x61001Cu);
}

// The twin's values, the light group as fractions; no host widens a slider.
TEST_F(DuruzududoFilterObsTest, DescriptionsWithTheOlderLightGroup) {
  using distorttest::Range;
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter& hosted, FilterShell&, const ParamDescription& map,
                                                   bool limited) {
    struct Slider {
      uint32_t id;
      Range valid, slider;
      float dephault;
    };
    const Slider sliders[] = {
        {kSmoothnessID, {0, 1000}, {0.25f, 25}, 8},
        {kDisplacementID, {-1024, 1024}, {-100, 100}, -10},
        {kCutOffID, {0, 100}, {0, 100}, 10},
        {0x84000C, {0, 1}, {0, 1}, 0.1f},
        {0x84000D, {0, 1}, {0, 1}, 0.4f},
        {0x84000E, {0, 1}, {0, 1}, 0.5f},
        {0x84000F, {0.001f, 0.5f}, {0.004f, 0.25f}, 0.0125f},
        {kMixID, {0, 100}, {0, 100}, 0},
    };
    for (const Slider& s : sliders)
      distorttest::ExpectDescription(map, s.id, kParamTypeSlider, s.valid, s.slider, s.dephault);
    EXPECT_FLOAT_EQ(map.Find(0x840006)->mDefaultValue.Float(), 0.3f);
    EXPECT_FLOAT_EQ(map.Find(0x840007)->mDefaultValue.Float(), 0.4f);
    struct Word {
      uint32_t id;
      uint8_t type;
      uint32_t word;
    };
    // "Light Type" Point without a control; "Show Overlay Controls" described, never shown.
    const Word words[] = {{kChannelID, kParamTypePopup, 3},          {0x840003, kParamTypePopup, 1},
                          {kBoostDepthID, kParamTypeCheckbox, 0},     {0x84002E, kParamTypeCheckbox, 1},
                          {kModifyHeightID, kParamTypeCheckbox, 1},   {kModifyLightingID, kParamTypeCheckbox, 1},
                          {kModifyDisplacementID, kParamTypeCheckbox, 0}};
    for (const Word& w : words) distorttest::ExpectDescription(map, w.id, w.type, std::nullopt, std::nullopt, 0, w.word);
    // The groups the twin no longer shows read their defaults.
    EXPECT_EQ(map.Find(0x840001)->mDefaultValue.Int(), 1);
    EXPECT_FLOAT_EQ(map.Find(0x84000A)->mDefaultValue.Float(), 100.0f);
    EXPECT_FLOAT_EQ(map.Find(0x840011)->mDefaultValue.Float(), 5.0f);
    // The effect's own layer; Final Cut has no such default.
    EXPECT_EQ(hosted.Declared(kBumpLayerID).u.ld.dephault, limited ? 0 : -1);
    for (uint32_t id : {0x84002Eu, 0x9B0005u, 0x840003u, 0x840004u, 0x84002Fu, 0x840011u})
      EXPECT_FALSE(hosted.Has(id)) << std::hex << id;
  });
}

// Projects of the older filter hold the header and controls 2, 4 and 7 to 12 under small
// identifiers; "Channel", "Displacement", "Cut Off" and the rest keep their own.
TEST_F(DuruzududoFilterObsTest, StoredIdentifiersAndReadBack) {
  SetCurrentParamDesciption(kFilterID, true, true);
  {
    DuruzududoFilter filter;
    const std::pair<short, int> storage[] = {
        {1, 0x840013}, {2, 1},  {3, 0x850002}, {4, 2},        {5, 0x850005},     {6, 0x850006},
        {7, 8},        {8, 3},  {9, 4},        {10, 5},       {11, 6},           {12, 7},
        {13, 0x74},    {14, 0x840014}, {18, 0x840015}, {19, 0x400828}, {56, 0x610021}, {85, 0x61001C},
        {86, 0}};
    for (auto [control, want] : storage) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
    const std::span<const AEParamInfo> table = sParamArray();
    for (short control = 0; control < 86; ++control)
      EXPECT_EQ(filter.MapControlID(control), int(table[size_t(control)].mParamID)) << control;
    EXPECT_EQ(filter.MapControlID(86), 0);
  }

  HostedFilter hosted(kFilterID);
  hosted.BindSource(Layer(AlphaHill));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  EXPECT_EQ(hosted.effect.Params().Count(), 86);
  // A project's records under the older identifiers come back into their rows.
  const auto storedAs = [&](uint32_t stored) {
    for (int i = 0; i < hosted.effect.Params().Count(); ++i)
      if (hosted.effect.Params().Declared(i).uu.id == int32_t(stored)) return i;
    return -1;
  };
  const std::pair<uint32_t, uint32_t> rows[] = {{1, kBumpLayerID},
                                                {2, kSmoothnessID},
                                                {8, kBoostDepthID},
                                                {3, lightgroup::kPositionID},
                                                {4, lightgroup::kAmbientID},
                                                {5, lightgroup::kDiffuseID},
                                                {6, lightgroup::kSpecularID},
                                                {7, lightgroup::kSpecularSpreadID},
                                                {0x850002, kChannelID},
                                                {0x850005, kDisplacementID},
                                                {0x850006, kCutOffID}};
  for (auto [stored, id] : rows) EXPECT_EQ(storedAs(stored), hosted.IndexOf(id)) << std::hex << stored;
  hosted.effect.Params().SetFixed(storedAs(2), 3.5);
  hosted.effect.Params().SetFixed(storedAs(4), 0.25);
  hosted.effect.Params().SetFixed(storedAs(7), 0.125);
  hosted.effect.Params().SetCheckbox(storedAs(8), true);
  hosted.effect.Params().SetFixed(storedAs(0x850005), -40);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_FLOAT_EQ(shell.GetParamFloat(kSmoothnessID), 3.5f);
    EXPECT_FLOAT_EQ(shell.GetParamFloat(lightgroup::kAmbientID), 0.25f);
    EXPECT_FLOAT_EQ(shell.GetParamFloat(lightgroup::kSpecularSpreadID), 0.125f);
    EXPECT_TRUE(shell.IsParameterChecked(kBoostDepthID));
    EXPECT_FLOAT_EQ(shell.GetParamFloat(kDisplacementID), -40.0f);
  });
  hosted.Finish();
}

TEST_F(DuruzududoFilterObsTest, AnswersToTheHost) {
  SetCurrentParamDesciption(kFilterID, true, true);
  char about[256] = {};
  char currentAbout[256] = {};
  {
    DuruzududoFilter filter;
    EXPECT_EQ(filter.GetNumberOfParams(), 86);
    EXPECT_EQ(filter.GetMyOutFlags(), PF_OutFlags(0x200004));
    EXPECT_EQ(filter.GetOutFlags2(), PF_OutFlags2(0));
    EXPECT_FALSE(filter.HasSplitScreenAuto());
    EXPECT_FALSE(filter.SupportsAELights());
    EXPECT_TRUE(filter.HasMotionTracker());
    EXPECT_TRUE(filter.UsesNewPCScheme());
    EXPECT_STREQ(filter.GetFilterName(), "KRV Duruzududo");
    EXPECT_STREQ(filter.GetPresetMatchName(), "KRV Duruzududo");
    EXPECT_STREQ(filter.GetFilterCategory(), "KRV Stylize");
    EXPECT_EQ(filter.About(about), 0);
    std::string items;
    EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 3);
    EXPECT_EQ(items, "None|PixelChooser|Light Position");
  }
  {
    SetCurrentParamDesciption(DuruzududoFilterNS::kFilterID, true, true);
    DuruzududoFilterNS::DuruzududoFilter current;
    current.About(currentAbout);
    EXPECT_STREQ(current.GetPresetMatchName(), "KRV Duruzududo");
  }
  EXPECT_EQ(std::string(about), std::string("Obsolete ") + currentAbout);

  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
  EXPECT_EQ(hosted.dispatcher.LastOut().out_flags, PF_OutFlags(0x4208014));
  EXPECT_EQ(hosted.dispatcher.LastOut().out_flags2 & 0x1004, 0);
  ASSERT_EQ(hosted.dispatcher.ParamsSetup(), 0);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  hosted.Finish();
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Light Position", {0, 0x610005, 0x840006});
}

// The chooser alone supervises: with the chooser off the switches and the light rows stay as
// they are, and a call without an effect reference reaches nothing.
TEST_F(DuruzududoFilterObsTest, SupervisionByTheChooserOnly) {
  HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  for (const int chooser : {1, 0}) {
    stylizetest::ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
    for (uint32_t id : {0x840014u, kModifyHeightID, kModifyLightingID, kModifyDisplacementID, 0x840015u, 0x840006u,
                        0x84000Cu, 0x84000Fu})
      EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id << " " << chooser;
  }
  stylizetest::ExpectNothingReachesTheHostWithoutAnEffect(hosted, [](FilterShell& shell) {
    return dynamic_cast<DuruzududoFilter&>(shell).HandleUserChangedSupervisorParameter();
  });
  hosted.Finish();
}

// The sum is taken in single precision: the defaults 0.1 + 0.4 + 0.5 make exactly 1 there
// (1.0000000075 in double) and stay; any larger sum divides each term by it.
TEST(DuruzududoObsoleteLight, SurfaceTermsAreHeldToASumOfOne) {
  ASSERT_GT(double(0.1f) + double(0.4f) + double(0.5f), 1.0);
  struct Case {
    float a, d, s;
    float wantA, wantD, wantS;
  };
  const float third = 1.0f / 3.0f;
  const Case cases[] = {
      {0.1f, 0.4f, 0.5f, 0.1f, 0.4f, 0.5f},    {1, 1, 1, third, third, third},
      {0.5f, 0.5f, 1, 0.25f, 0.25f, 0.5f},     {0.25f, 0.25f, 0.5f, 0.25f, 0.25f, 0.5f},
      {0, 0, 0, 0, 0, 0},                      {2, 0, 0, 1, 0, 0},
      {0.6f, 0.3f, 0.2f, 0.6f / 1.1f, 0.3f / 1.1f, 0.2f / 1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.d << " " << c.s);
    KRVLightParams light{};
    light.mAmbient = c.a;
    light.mDiffuse = c.d;
    light.mSpecular = c.s;
    DuruzududoFilterNS::SurfaceTermsWithinOne(light);
    EXPECT_FLOAT_EQ(light.mAmbient, c.wantA);
    EXPECT_FLOAT_EQ(light.mDiffuse, c.wantD);
    EXPECT_FLOAT_EQ(light.mSpecular, c.wantS);
    if (c.a == 0.1f) {
      EXPECT_EQ(light.mAmbient, 0.1f);
      EXPECT_EQ(light.mSpecular, 0.5f);
    }
  }
}

// The direction toward the light: (x, y, 1 − 2·√(x² + y²)) from the centre, unit length,
// worked out here in double.
TEST(DuruzududoObsoleteLight, DirectionFromLightPosition) {
  struct Case {
    float px, py;
    double x, y, z;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 0, 0, 1},                          // over the centre
      {1.0f, 0.5f, 1, 0, 0},                          // grazing
      {0.75f, 0.5f, 0.44721, 0, 0.89443},             // (0.25, 0, 0.5) made unit
      {0.3f, 0.4f, -0.33540, -0.16770, 0.92703},      // the default
      {0.5f, 0.0f, 0, -1, 0},                         // grazing from above
      {1.0f, 1.0f, 0.61013, 0.61013, -0.50545},       // from behind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
    const Vector3 v = DuruzududoFilterNS::LightDirectionFromPosition(c.px, c.py);
    EXPECT_NEAR(v.x, c.x, 1e-4);
    EXPECT_NEAR(v.y, c.y, 1e-4);
    EXPECT_NEAR(v.z, c.z, 1e-4);
    // The direct formula in double.
    const double x = double(c.px) - 0.5, y = double(c.py) - 0.5, z = 1 - 2 * std::hypot(x, y);
    const double length = std::sqrt(x * x + y * y + z * z);
    EXPECT_NEAR(v.x, x / length, 1e-6);
    EXPECT_NEAR(v.y, y / length, 1e-6);
    EXPECT_NEAR(v.z, z / length, 1e-6);
  }
  // A zero length cannot arise from finite fractions; what is not finite stays so, for the
  // render to light from above.
  const Vector3 damaged = DuruzududoFilterNS::LightDirectionFromPosition(float(kNaN), 0.5f);
  EXPECT_FALSE(std::isfinite(damaged.x) && std::isfinite(damaged.y) && std::isfinite(damaged.z));
}

using Setting = std::function<void(HostedFilter&)>;

std::vector<Pix> Render(const testhost::LayerSource& source, const Setting& set) {
  const lighttest::Stopped s = lighttest::RenderStoppingAt(kFilterID, source, 0, set);
  EXPECT_EQ(s.err, 0);
  return s.pixels;
}

void PlaceLight(HostedFilter& h, double px, double py) {
  h.effect.Params().SetPoint(h.IndexOf(lightgroup::kPositionID), px * kW, py * kH);
}

void SurfaceTerms(HostedFilter& h, double a, double d, double s) {
  h.SetSlider(lightgroup::kAmbientID, a);
  h.SetSlider(lightgroup::kDiffuseID, d);
  h.SetSlider(lightgroup::kSpecularID, s);
}

// The host keeps sliders in 16.16 fixed point, dropping what lies below a step.
double Fixed(double v) { return std::trunc(v * 65536.0) / 65536.0; }

// The older lighting formula on a surface facing the viewer, lit from l (unit), worked out in
// double: t = a + l.z·d + s·l.z^p, V = 512 t − 256 plus a dither in [−1, 1), K = V truncated;
// a positive K above 1 moves each channel toward white by K/255, a negative one toward black.
// Every colour the dither can give is a candidate.
std::vector<double> FlatLitCandidates(double c, double a, double d, double s, double spread, double lz) {
  const double t = a + std::max(lz, 0.0) * d + (lz >= 0 ? s * std::pow(lz, 1.0 / spread) : 0.0);
  std::vector<double> out;
  for (int step = 0; step < 128; ++step) {
    const double v = t * 512 - 256 + step / 64.0 - 1;
    const double k = std::trunc(v);
    if (v > 0) {
      const double f = k / 255;
      out.push_back(k <= 1 ? c : f > 1 ? 1.0 : c * (1 - f) + f);
    } else if (v < 0) {
      const double f = -k / 255;
      out.push_back(f > 1 ? 0.0 : c * (1 - f));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

struct FlatCase {
  const char* name;
  double px, py;  // "Light Position"
  double a, d, s;  // as the host holds them
  double wantA, wantD, wantS;  // after the sum rule
  double lz;  // the light direction's z
};

// A new instance on an opaque layer: "Channel" "Alpha" makes one flat blob over the whole
// layer, every pixel opaque and lit facing the viewer; the light's height follows "Light
// Position" and the surface terms read raw, held to a sum of 1.
TEST_F(DuruzududoFilterObsTest, OneFlatBlobOnAnOpaqueLayer) {
  const double third = 1.0 / 3.0;
  const FlatCase cases[] = {
      {"defaults", 0.3, 0.4, Fixed(0.1), Fixed(0.4), 0.5, Fixed(0.1), Fixed(0.4), 0.5, 0.92703},
      {"over the centre", 0.5, 0.5, Fixed(0.1), Fixed(0.4), 0.5, Fixed(0.1), Fixed(0.4), 0.5, 1},
      {"grazing", 1, 0.5, Fixed(0.1), Fixed(0.4), 0.5, Fixed(0.1), Fixed(0.4), 0.5, 0},
      {"three quarters across", 0.75, 0.5, Fixed(0.1), Fixed(0.4), 0.5, Fixed(0.1), Fixed(0.4), 0.5, 0.89443},
      {"every term full", 0.3, 0.4, 1, 1, 1, third, third, third, 0.92703},
      {"terms over 1", 0.3, 0.4, 0.5, 0.5, 1, 0.25, 0.25, 0.5, 0.92703},
  };
  const testhost::LayerSource layer = Layer(OpaqueHill);
  const double white = double(kBuildWhiteLevel);
  const double tolerance = BuildTraits::kIsInteger ? 1.01 : 1e-5 * white;
  for (const FlatCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool defaults = std::string(c.name) == "defaults";
    const std::vector<Pix> got = Render(layer, [&](HostedFilter& h) {
      if (defaults) return;  // a new instance
      PlaceLight(h, c.px, c.py);
      SurfaceTerms(h, c.a, c.d, c.s);
    });
    int failures = 0;
    for (int y = 0; y < kH && failures < 5; ++y)
      for (int x = 0; x < kW && failures < 5; ++x) {
        const Pix& p = got[size_t(y * kW + x)];
        const PF_PixelFloat src = layer.mPixel(0, x, y);
        if (double(p.alpha) != white) {
          ++failures;
          ADD_FAILURE() << "not opaque at " << x << "," << y;
          continue;
        }
        const double channels[3] = {double(p.red), double(p.green), double(p.blue)};
        const double sources[3] = {src.red, src.green, src.blue};
        for (int k = 0; k < 3; ++k) {
          const double level = BuildTraits::kIsInteger ? std::nearbyint(sources[k] * white) / white : sources[k];
          const std::vector<double> want =
              FlatLitCandidates(level, c.wantA, c.wantD, c.wantS, 0.0125, c.lz);
          double nearest = 1e9;
          for (double w : want) nearest = std::min(nearest, std::fabs(channels[k] - w * white));
          if (nearest > tolerance) {
            ++failures;
            ADD_FAILURE() << "at " << x << "," << y << " channel " << k << ": " << channels[k] / white;
            break;
          }
        }
      }
  }
}

// What the test fills by hand: the light group's values as the twin's project holds them, read
// raw, the surface terms and the direction by the older rules as the cases give them.
struct HandRun {
  double px = 0.75, py = 0.25;
  double a = 0.125, d = 0.375, s = 0.5;  // a sum of exactly 1: kept
  double wantA = 0.125, wantD = 0.375, wantS = 0.5;
  double smoothness = 8, displacement = -10, cutOff = 10;
  bool boost = false;
};

std::vector<Pix> RenderByHand(const testhost::LayerSource& layer, const HandRun& c) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, [&](int x, int y) {
    const PF_PixelFloat p = layer.mPixel(0, x, y);
    return PixFloat{{p.alpha, p.red, p.green, p.blue}};
  });
  KRVLightGroupValues values;
  values.lightOn = true;
  values.lightType = 1;
  values.elevation = 70;
  values.direction = -45;
  values.positionX = float(c.px);
  values.positionY = float(c.py);
  values.intensity = 100;
  values.colour = 0xFFFFFFFFu;
  values.ambient = float(c.a);
  values.diffuse = float(c.d);
  values.specular = float(c.s);
  values.specularSpread = 0.0125f;
  values.metallic = 50;
  values.noise = 5;
  DuruzududoFilterNS::DuruzududoParams p;
  KRVLightUI::FillLightParams(p.mLightParams, values, source, 1, 1, true);
  p.mLightParams.mAmbient = float(c.wantA);
  p.mLightParams.mDiffuse = float(c.wantD);
  p.mLightParams.mSpecular = float(c.wantS);
  const double x = c.px - 0.5, y = c.py - 0.5, z = 1 - 2 * std::hypot(x, y);
  const double length = std::sqrt(x * x + y * y + z * z);
  p.mLightParams.mLightVector = {float(x / length), float(y / length), float(z / length)};
  p.mBlobWorld = &source;
  p.mHighQuality = true;
  p.mCompatibility = true;
  TestKeyFrame k;
  k.SetParamValue(kChannelID, ParameterValue::FromInt(DuruzududoFilterNS::kBlobAlpha));
  k.SetParamValue(kSmoothnessID, ParameterValue::FromFloat(float(c.smoothness)));
  k.SetParamValue(kDisplacementID, ParameterValue::FromFloat(float(c.displacement)));
  k.SetParamValue(kCutOffID, ParameterValue::FromFloat(float(c.cutOff)));
  k.SetParamValue(kBoostDepthID, ParameterValue::FromInt(c.boost ? 1 : 0));
  const lithmtest::Rendered r = lithmtest::RenderThrough<DuruzududoFilterNS::DuruzududoRenderer>(p, k, source);
  std::vector<Pix> pixels;
  for (int row = 0; row < kH; ++row) pixels.insert(pixels.end(), r.out->Line(row).pixels, r.out->Line(row).pixels + kW);
  return pixels;
}

// One step of the older lighting formula, in build units, and a rounding.
const double kLightingStep = double(kBuildWhiteLevel) / 255.0 + (BuildTraits::kIsInteger ? 1.0 : 1e-6);

// The twin renders the current renderer's compatibility road over the layer's own alpha with
// the light the test works out: raw surface terms held to 1, the direction from "Light
// Position"; "Boost Depth" reaches the older shader's square flag.
TEST_F(DuruzududoFilterObsTest, TheCompatibilityRoadRunByHand) {
  const testhost::LayerSource layer = Layer(AlphaHill);
  struct Case {
    const char* name;
    HandRun run;
  };
  HandRun boosted;
  boosted.boost = true;
  HandRun scaled;
  scaled.a = 0.5, scaled.d = 0.5, scaled.s = 1, scaled.wantA = 0.25, scaled.wantD = 0.25, scaled.wantS = 0.5;
  HandRun behind;
  behind.px = 1, behind.py = 1, behind.displacement = 40, behind.cutOff = 30, behind.smoothness = 2;
  const Case cases[] = {{"plain", HandRun{}}, {"Boost Depth", boosted}, {"terms over 1", scaled},
                        {"from behind, deeper", behind}};
  std::vector<Pix> previous;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HandRun& run = c.run;
    const std::vector<Pix> got = Render(layer, [&](HostedFilter& h) {
      h.effect.Settings().mQuality = PF_Quality_HI;
      PlaceLight(h, run.px, run.py);
      SurfaceTerms(h, run.a, run.d, run.s);
      h.SetSlider(kSmoothnessID, run.smoothness);
      h.SetSlider(kDisplacementID, run.displacement);
      h.SetSlider(kCutOffID, run.cutOff);
      h.SetCheckbox(kBoostDepthID, run.boost);
    });
    const std::vector<Pix> want = RenderByHand(layer, run);
    // The direction worked out in double may round a lighting step apart.
    EXPECT_LE(centredtest::Largest(got, want), kLightingStep);
    if (!previous.empty()) EXPECT_NE(centredtest::Largest(got, previous), 0.0);
    previous = got;
  }
}

// The twin with its key frame damaged before the render: the host's 16.16 values cannot carry
// what a damaged project may, so the values go straight into the key frame.
class DamagedKeyFrame : public DuruzududoFilter {
 public:
  static std::function<void(KeyFrame&)>& Damage() {
    static std::function<void(KeyFrame&)> sDamage;
    return sDamage;
  }
  static FilterShell* Create() { return new DamagedKeyFrame; }
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    if (Damage() && GetKeyFrame() != nullptr) Damage()(*GetKeyFrame());
    return DuruzududoFilter::Render(source, dest);
  }
};

class DuruzududoObsDamaged : public DuruzududoFilterObsTest {
 protected:
  void SetUp() override {
    DuruzududoFilterObsTest::SetUp();
    // The declared filters first, once, so that none replaces this one afterwards.
    sAEFilterMgr()->Init();
    AERegistry::RegisterFilter(kFilterID, &DamagedKeyFrame::Create, nullptr);
  }
  void TearDown() override {
    DamagedKeyFrame::Damage() = nullptr;
    AERegistry::RegisterFilter(kFilterID, &TAEFilterRegistrar<DuruzududoFilter>::CreateFilter, nullptr);
    DuruzududoFilterObsTest::TearDown();
  }
};

void SetFloat(KeyFrame& k, uint32_t id, double v) { k.SetParamValue(id, ParameterValue::FromFloat(float(v))); }

// A "Light Position" that is not finite lights the blobs from straight above, as the centre
// does; NaN and infinities in every float parameter render without a fault.
TEST_F(DuruzududoObsDamaged, ALightPositionThatIsNotFiniteLightsFromAbove) {
  const testhost::LayerSource layer = Layer(AlphaHill);
  const std::vector<Pix> above = Render(layer, [](HostedFilter& h) { PlaceLight(h, 0.5, 0.5); });
  const std::vector<Pix> slanted = Render(layer, [](HostedFilter&) {});
  ASSERT_GT(centredtest::Largest(above, slanted), 10.0 * (BuildTraits::kIsInteger ? 1.0 : 1.0 / 255));
  for (const std::pair<double, double> position : {std::pair{kNaN, 0.5}, {0.5, kNaN}, {kInf, 0.5}, {-kInf, kInf}}) {
    SCOPED_TRACE(testing::Message() << position.first << ", " << position.second);
    DamagedKeyFrame::Damage() = [position](KeyFrame& k) {
      SetFloat(k, lightgroup::kPositionID, position.first);
      SetFloat(k, lightgroup::kPositionYID, position.second);
    };
    EXPECT_EQ(centredtest::Largest(Render(layer, [](HostedFilter&) {}), above), 0.0);
  }
  const uint32_t floats[] = {kSmoothnessID,           kDisplacementID,       kCutOffID,
                             lightgroup::kAmbientID,  lightgroup::kDiffuseID, lightgroup::kSpecularID,
                             lightgroup::kSpecularSpreadID, lightgroup::kPositionID, lightgroup::kElevationID,
                             0x84000A,                0x840010,              0x840011,
                             kMixID};
  for (const double value : {kNaN, kInf, -kInf, 1e30}) {
    SCOPED_TRACE(value);
    DamagedKeyFrame::Damage() = [&](KeyFrame& k) {
      for (uint32_t id : floats) SetFloat(k, id, value);
    };
    EXPECT_EQ(Render(layer, [](HostedFilter&) {}).size(), size_t(kW * kH));
  }
}

// Without a "Blob Layer", with one without pixels or one the host cannot give, the layer's own
// alpha shapes the blobs; layers of one pixel render.
TEST_F(DuruzududoFilterObsTest, BlobLayersMissingOrRefusedAndTinyLayers) {
  const testhost::LayerSource layer = Layer(AlphaHill);
  const std::vector<Pix> own = Render(layer, [](HostedFilter&) {});
  const auto bind = [](const testhost::LayerSource& blobs) {
    return [blobs](HostedFilter& h) {
      h.effect.Params().BindLayer(h.IndexOf(kBumpLayerID), std::make_shared<testhost::LayerSource>(blobs));
    };
  };
  EXPECT_EQ(centredtest::Largest(Render(layer, bind(Layer(AlphaHill))), own), 0.0);
  EXPECT_EQ(centredtest::Largest(Render(layer, bind(Layer(AlphaHill, 0, 0))), own), 0.0);
  // A flat blob layer: another picture than the layer's own alpha.
  EXPECT_GT(centredtest::Largest(Render(layer, bind(Layer(OpaqueHill))), own), 0.0);
  // The host short of memory from some world on: the render answers out of memory or uses the
  // layer's own alpha, and checks every world back in (Finish).
  for (int32_t successes = 0; successes < 6; ++successes) {
    SCOPED_TRACE(successes);
    HostedFilter hosted(kFilterID);
    hosted.BindSource(layer);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    bind(Layer(OpaqueHill))(hosted);
    hosted.host.Worlds().FailAllocationAfter(successes);
    testhost::OwnedWorld out;
    const PF_Err err = hosted.Render(out);
    EXPECT_TRUE(err == 0 || err == PF_Err_OUT_OF_MEMORY) << err;
    hosted.host.Worlds().FailAllocationAfter(-1);
    out.Release();
    hosted.Finish();
  }
  for (auto [width, height] : {std::pair{1, 1}, {1, 480}, {2, 1}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    const lighttest::Stopped s =
        lighttest::RenderStoppingAt(kFilterID, Layer(AlphaHill, width, height), 0, bind(Layer(OpaqueHill)));
    EXPECT_EQ(s.err, 0);
    EXPECT_EQ(s.pixels.size(), size_t(width * height));
  }
}

// "Mix with Original" 100 gives the source back; a stop before the work answers 517.
TEST_F(DuruzududoFilterObsTest, MixAndStop) {
  const testhost::LayerSource layer = Layer(AlphaHill);
  const std::vector<Pix> plain = Render(layer, [](HostedFilter&) {});
  EXPECT_GT(lighttest::LargestFromLayer(plain, layer), 10.0 * (BuildTraits::kIsInteger ? 1.0 : 1.0 / 255));
  const std::vector<Pix> mixed = Render(layer, [](HostedFilter& h) { h.SetSlider(kMixID, 100); });
  EXPECT_LE(lighttest::LargestFromLayer(mixed, layer), BuildTraits::kIsInteger ? 1.01 : 1e-5);
  EXPECT_EQ(lighttest::RenderStoppingAt(kFilterID, layer, 1, [](HostedFilter&) {}).err, PF_Interrupt_CANCEL);
}

}  // namespace
