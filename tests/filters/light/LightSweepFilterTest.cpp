// "KRV Light Sweep" through the test host: its rows, the ranges a Final Cut host gets, the
// identifiers projects store, its answers, handles and tracker targets, and its render against
// the renderer run here on the same inputs, with the mix, the chooser, stops and damaged
// popup values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../blur/MultiPassReference.h"
#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/light/lightsweep/KRVLightSweepRenderer.h"
#include "filters/light/lightsweep/LightSweepFilter.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "image/BuildPixel.h"
#include "params/KeyFrame.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

namespace {

using namespace lightsweep;
using filtertest::HostedFilter;

class LightSweepFilterTest : public filtertest::FilterHostTest {};

constexpr int32_t kID = 246;
constexpr uint32_t kMixID = 0x74;
constexpr int kW = 48, kH = 36;
// Unit for judging image differences: one stored level in the integer builds, 1e-5 in float. The
// checks below scale it, with 10 * kLevel for a change that must show and 1.01 * kLevel for one
// that may be rounding.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

TEST_F(LightSweepFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = KRVLightSweepFilterNS::sParamArray();
  ASSERT_EQ(table.size(), 79u);
  const stylizetest::OwnRowExpectation own[] = {{kLightCenterXID, "Light Center", 0, nullptr},
                                         {kLightAngleID, "Light Angle", 0, nullptr},
                                         {kLightConeID, "Light Cone", 3, "Linear|Smooth|Sharp"},
                                         {kConeWidthID, "Cone Width", 1, nullptr},
                                         {kSweepIntensityID, "Sweep Intensity", 1, nullptr},
                                         {kEdgeIntensityID, "Edge Intensity", 1, nullptr},
                                         {kLightColorID, "Light Color", 0, nullptr},
                                         {kLightReceptionID, "Light Reception", 3, "Add|Composite|Cutout"},
                                         {kMixID, "Mix with Original", 1, nullptr}};
  stylizetest::ExpectHeadRows(table, "KRV Light Sweep");
  // The own rows start at index 3, behind the head rows, and nine of them end at index 11, so the
  // first row pinned below is 12. A row added or removed shifts those later indices as well as the
  // total of 79.
  stylizetest::ExpectOwnRows(table, 3, own);
  EXPECT_EQ(table[12].mParamID, 0x400828u);
  EXPECT_EQ(table[48].mParamID, 0x400829u);
  EXPECT_EQ(table[49].mParamID, 0x610021u);
  EXPECT_EQ(table[78].mParamID, 0x61001Cu);
}

TEST_F(LightSweepFilterTest, DescriptionsRangesStorageAndAnswers) {
  for (const bool finalCut : {false, true}) {
    SCOPED_TRACE(finalCut ? "Final Cut" : "After Effects");
    HostedFilter hosted(kID, finalCut ? testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2)
                                      : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // Slider values are 16.16 fixed point, so 200 << 16 stands for 200.0. Both hosts accept 0 to
    // 200; only the slider's travel differs, ending at 100 in After Effects and at 200 in Final
    // Cut.
    for (const uint32_t id : {kSweepIntensityID, kEdgeIntensityID}) {
      const PF_ParamDef d = hosted.Declared(id);
      EXPECT_EQ(d.u.fd.valid_min, 0);
      EXPECT_EQ(d.u.fd.valid_max, 200 << 16);
      EXPECT_EQ(d.u.fd.slider_max, (finalCut ? 200 : 100) << 16);
    }
    EXPECT_EQ(hosted.Declared(kSweepIntensityID).u.fd.dephault, 25 << 16);
    EXPECT_EQ(hosted.Declared(kEdgeIntensityID).u.fd.dephault, 50 << 16);
    const PF_ParamDef width = hosted.Declared(kConeWidthID);
    EXPECT_EQ(width.u.fd.valid_max, 4000 << 16);
    EXPECT_EQ(width.u.fd.slider_max, 200 << 16);
    EXPECT_EQ(width.u.fd.dephault, 50 << 16);
    const PF_ParamDef colour = hosted.Declared(kLightColorID);
    EXPECT_EQ(colour.u.cd.dephault.alpha, 255);
    EXPECT_EQ(colour.u.cd.dephault.red, 255);
    EXPECT_EQ(colour.u.cd.dephault.green, 250);
    EXPECT_EQ(colour.u.cd.dephault.blue, 240);
    hosted.Finish();
  }

  SetCurrentParamDesciption(uint32_t(kID), true, true);
  const auto filter = std::make_unique<KRVLightSweepFilterNS::LightSweepFilter>();
  EXPECT_STREQ(filter->GetFilterName(), "KRV Light Sweep");
  EXPECT_STREQ(filter->GetPresetMatchName(), "KRV Light Sweep");
  EXPECT_EQ(filter->GetMyOutFlags(), 0);
  EXPECT_EQ(filter->GetOutFlags2(), 0x1000);
  EXPECT_TRUE(filter->HasMotionTracker());
  EXPECT_EQ(filter->GetPCSpecialControlNumber(), 3);
  std::string items;
  EXPECT_EQ(filter->BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Light Center");
  // The arguments from 3 on follow the table's row numbers: rows 3 to 10, Light Center to Light
  // Reception, are stored as 1 to 8, and row 11, the mix, keeps its id 0x74. Changing one of these
  // numbers would detach values in stored projects from their controls.
  EXPECT_EQ(filter->MapControlIDForHostStorage(1), 0x840013);
  for (int n = 3; n <= 10; ++n) EXPECT_EQ(filter->MapControlIDForHostStorage(short(n)), n - 2) << n;
  EXPECT_EQ(filter->MapControlIDForHostStorage(11), int(kMixID));
  EXPECT_FLOAT_EQ(filter->GetDefaultValue(kLightCenterXID).Float(), 0.5f);
  EXPECT_FLOAT_EQ(filter->GetDefaultValue(kLightCenterYID).Float(), 0.25f);
  EXPECT_FLOAT_EQ(filter->GetDefaultValue(kLightAngleID).Float(), -30.0f);
  EXPECT_EQ(filter->GetDefaultValue(kLightConeID).Int(), kConeSharp);
  EXPECT_EQ(filter->GetDefaultValue(kLightReceptionID).Int(), kReceptionAdd);
  // The colour as one word with alpha in the lowest byte: 0xFF alpha, 0xFF red, 0xFA = 250 green
  // and 0xF0 = 240 blue, the same default the host was given above.
  EXPECT_EQ(filter->GetDefaultValue(kLightColorID).Bits(), 0xF0FAFFFFu);

  // The map outlives the filter: a second construction describes nothing again.
  const uint32_t ids[] = {kLightCenterXID, kLightCenterYID, kLightAngleID,     kLightConeID,
                          kConeWidthID,    kSweepIntensityID, kEdgeIntensityID, kLightColorID,
                          kLightReceptionID, kMixID,        0x84002E};
  // The bits are taken before the second filter exists, so anything its construction rewrote would
  // show as a difference. Bits also let floats, integers and the colour share one exact
  // comparison.
  std::vector<uint32_t> before;
  for (const uint32_t id : ids) before.push_back(filter->GetDefaultValue(id).Bits());
  const auto again = std::make_unique<KRVLightSweepFilterNS::LightSweepFilter>();
  for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(again->GetDefaultValue(ids[i]).Bits(), before[i]) << i;
}

TEST_F(LightSweepFilterTest, HandlesAndTrackerTargets) {
  HostedFilter hosted(kID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const auto calls = centredtest::Widgets(hosted);
  struct Want {
    bool dial;
    uint32_t param;
    Pix32 colour;
    float angle;
  };
  // The handles share the light centre and differ in colour and angle. Their order counts, since
  // the list is compared with the drawn widgets index by index.
  const Want want[] = {{true, kLightAngleID, kOverlayColorRed, 0.0f},
                       {false, kConeWidthID, kOverlayColorGreen, 15.0f},
                       {false, kSweepIntensityID, kOverlayColorBlue, -15.0f}};
  ASSERT_EQ(calls.size(), std::size(want));
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].dial, want[i].dial) << i;
    EXPECT_EQ(calls[i].param, int(want[i].param)) << i;
    EXPECT_EQ(calls[i].centre, int(kLightCenterXID)) << i;
    EXPECT_EQ(calls[i].angle, want[i].angle) << i;
    EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour)) << i;
  }
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  // Items count from 0 in the popup string checked above: 2 is Light Center and answers its X id,
  // 1 is PixelChooser and 0 is None, which has no target. The target sits in slot 0, and slot 1
  // answers 0 for the three items.
  for (auto [item, id] : {std::pair{2, int(kLightCenterXID)}, {1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(shell.GetMTApplyParam(0), id) << item;
      EXPECT_EQ(shell.GetMTApplyParam(1), 0);
    });
  }
  hosted.Finish();
}

// Supervision is the chooser's alone: changing either popup greys none of the own controls.
TEST_F(LightSweepFilterTest, SupervisionLeavesTheOwnControlsEnabled) {
  HostedFilter hosted(kID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  for (const auto [popup, item] : {std::pair{kLightConeID, 0}, {kLightReceptionID, 2}, {kLightReceptionID, 1}}) {
    stylizetest::ChangePopup(hosted, popup, item);
    for (const uint32_t id : {kLightAngleID, kLightConeID, kConeWidthID, kSweepIntensityID, kEdgeIntensityID,
                              kLightColorID, kLightReceptionID})
      EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id;
  }
  hosted.Finish();
}

// Partly transparent colour stripes with an opaque block: the edge light and every reception
// show.
// Levels every depth stores exactly: k of 255 in float, the nearest level of the integer builds.
float Level(int k255) {
  // Rounds k / 255 to a whole level and returns it in 0 .. 1. With white at 32768, k = 51 gives
  // 6553.6, so level 6554 and the value 6554 / 32768. Values already on a level let the hosted and
  // the direct render start from equal pixels, which the bit comparison needs.
  if constexpr (BuildTraits::kIsInteger) return float(std::lround(k255 / 255.0 * kBuildWhiteLevel)) / float(kBuildWhiteLevel);
  return float(k255) / 255.0f;
}

PF_PixelFloat PicturePixel(int x, int y) {
  if (x >= 20 && x < 30 && y >= 10 && y < 20) return {1, Level(51), Level(102), Level(153)};
  // Outside the block every ninth diagonal is fully transparent but keeps its colour, and
  // elsewhere alpha runs from 100 to 232 of 255, never opaque. Pixel (1, 3) gets alpha 136, red
  // 51, green 180 and blue 160; pixel (4, 5) lies on a diagonal and gets alpha 0.
  const float a = (x + y) % 9 == 0 ? 0.0f : Level(100 + 12 * (y % 12));
  return {a, Level(51 * (x % 6)), Level(60 * (y % 5)), Level(40 * ((x + y) % 7))};
}

testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return PicturePixel(x, y); };
  return layer;
}

struct Settings {
  // Width 8 lights 16 pixels to either side of the centre line, so the 48 by 36 frame holds lit
  // and unlit pixels at once.
  float angle = -30, width = 8, sweep = 60, edge = 80;
  int cone = kConeSmooth, reception = kReceptionAdd;
};

void SetControls(HostedFilter& h, const Settings& s) {
  h.SetSlider(kLightAngleID, s.angle);
  h.SetSlider(kConeWidthID, s.width);
  h.SetSlider(kSweepIntensityID, s.sweep);
  h.SetSlider(kEdgeIntensityID, s.edge);
  h.SetPopup(kLightConeID, s.cone);
  h.SetPopup(kLightReceptionID, s.reception);
}

std::vector<Pix> Hosted(const Settings& s, const std::function<void(HostedFilter&)>& more = {}) {
  // The extra setup runs after the common controls, so it can override them or set others, such as
  // the mix or the chooser.
  return centredtest::RenderPixels(uint32_t(kID), Picture(), [&](HostedFilter& h) {
    SetControls(h, s);
    if (more) more(h);
  });
}

// The renderer alone on the same source with the filter's defaults for the rest.
std::vector<Pix> Direct(const Settings& s) {
  multipasstest::TapHost host;
  KeyFrame key(&host);
  auto setFloat = [&](uint32_t id, float v) { key.SetParamValue(id, ParameterValue::FromFloat(v)); };
  // The hosted render leaves centre and colour unset, so the values here must equal the filter's
  // defaults, (0.5, 0.25) and 0xF0FAFFFF. If a default changes without this copy, the comparison
  // of the two renders fails.
  setFloat(kLightCenterXID, 0.5f);
  setFloat(kLightCenterYID, 0.25f);
  setFloat(kLightAngleID, s.angle);
  setFloat(kConeWidthID, s.width);
  setFloat(kSweepIntensityID, s.sweep);
  setFloat(kEdgeIntensityID, s.edge);
  key.SetParamValue(kLightConeID, ParameterValue::FromInt(s.cone));
  key.SetParamValue(kLightReceptionID, ParameterValue::FromInt(s.reception));
  key.SetParamValue(kLightColorID, ParameterValue::FromBits(0xF0FAFFFFu));
  const PixWorld source = multipasstest::MakeWorld(kW, kH, [](long x, long y) {
    const PF_PixelFloat p = PicturePixel(int(x), int(y));
    return multipasstest::Px{p.alpha, p.red, p.green, p.blue};
  });
  PixWorld dest(kW, kH);
  KRVLightSweepParams params(&host, dest);
  KRVLightSweepRenderer(&host, key, source, dest, params).Render();
  std::vector<Pix> pixels;
  for (int y = 0; y < kH; ++y) pixels.insert(pixels.end(), dest.Line(y).pixels, dest.Line(y).pixels + kW);
  return pixels;
}

// Compares memory, not values, so in float even 0 and -0 count as different. An ASSERT leaves only
// this helper, and the calling test goes on with its next setting. Index 100 is reported as 4,2.
void ExpectSameBits(const std::vector<Pix>& got, const std::vector<Pix>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof(Pix)), 0) << what << " at " << i % kW << "," << i / kW;
}

TEST_F(LightSweepFilterTest, RendersAsTheRendererForEveryProfileAndReception) {
  for (int cone = kConeLinear; cone <= kConeSharp; ++cone)
    for (int reception = kReceptionAdd; reception <= kReceptionCutout; ++reception) {
      Settings s;
      s.cone = cone;
      s.reception = reception;
      ExpectSameBits(Hosted(s), Direct(s), "cone " + std::to_string(cone) + " reception " + std::to_string(reception));
    }
}

// Popup values no item stands for leave the output the shell cleared; the mix follows.
TEST_F(LightSweepFilterTest, DamagedPopupValuesRenderNothing) {
  for (const int bad : {3, 255}) {
    for (const uint32_t id : {kLightConeID, kLightReceptionID}) {
      const std::vector<Pix> out = Hosted(Settings{}, [&](HostedFilter& h) {
        // As a damaged project stores it: past the items the host offers.
        PF_ParamDef record = h.Declared(id);
        // The record counts items from 1, so 4 and 256 are stored here for 3 and 255. The value 3
        // is the first one past the items 0 to 2.
        record.u.pd.value = bad + 1;
        h.effect.Params().SetRecord(h.IndexOf(id), record);
      });
      for (const Pix& p : out) ASSERT_EQ(double(p.alpha), 0.0) << std::hex << id << " " << bad;
    }
  }
}

TEST_F(LightSweepFilterTest, MixAndChooser) {
  const std::vector<Pix> lit = Hosted(Settings{});
  const std::vector<Pix> mixed = Hosted(Settings{}, [](HostedFilter& h) { h.SetSlider(kMixID, 100); });
  // Guards the check below: unless the light changes the picture visibly, a mix slider without
  // effect would pass as a perfect return to the source.
  EXPECT_GT(centredtest::Largest(mixed, lit), 10 * kLevel);
  double worst = 0.0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const PF_PixelFloat p = PicturePixel(x, y);
      const Pix& got = mixed[size_t(y * kW + x)];
      const double white = double(kBuildWhiteLevel);
      // The colour under a transparent pixel is not compared. For the others the source's 0 .. 1
      // values are scaled by white, so the difference is counted in stored levels.
      if (p.alpha == 0.0f) continue;
      worst = std::max({worst, std::fabs(got.alpha - p.alpha * white), std::fabs(got.red - p.red * white),
                        std::fabs(got.green - p.green * white), std::fabs(got.blue - p.blue * white)});
    }
  EXPECT_LE(worst, kLevel * 1.01);
  // The chooser's weights alone blend at "Mix with Original" 0: outside its oval the source.
  const std::vector<Pix> chosen = Hosted(Settings{}, [](HostedFilter& h) {
    h.SetPopup(pixelchooser::kViewModeID, 1);
    h.SetPopup(pixelchooser::kShapeID, 3);
    h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), 12, 9);
    h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint2ID), 36, 27);
    h.SetSlider(pixelchooser::kRegionBlendID, 0);
  });
  // Pixel (47, 35) is the last of the frame, far outside the shape, and must equal the fully mixed
  // result. The check after it demands light elsewhere, so a chooser that hid the whole effect
  // would fail.
  EXPECT_EQ(std::memcmp(&chosen[size_t(35 * kW + 47)], &mixed[size_t(35 * kW + 47)], sizeof(Pix)), 0);
  EXPECT_GT(centredtest::Largest(chosen, mixed), 10 * kLevel);
}

TEST_F(LightSweepFilterTest, AStopAtEveryCheckAnswers517) {
  // The first run, with stopAt 0, sets no stop and only counts the checks. Each later run builds a
  // new host and stops at one of them, so every check is tried once with nothing left over from
  // the run before.
  auto render = [](int64_t stopAt, int64_t* checks) {
    HostedFilter hosted{uint32_t(kID)};
    hosted.BindSource(Picture());
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    SetControls(hosted, Settings{});
    hosted.SetSlider(kMixID, 50);
    if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
    // Taken after setup and read again right after the render, so only the checks asked by the
    // render itself are counted.
    const int64_t before = hosted.host.Abort().Checks();
    testhost::OwnedWorld out;
    const PF_Err err = hosted.dispatcher.Render(0, &out);
    if (checks != nullptr) *checks = hosted.host.Abort().Checks() - before;
    // The stop is lifted before the clean-up, so Finish runs undisturbed after a cancelled render
    // too.
    hosted.host.Abort().Never();
    out.Release();
    hosted.Finish();
    return err;
  };
  int64_t checks = 0;
  ASSERT_EQ(render(0, &checks), 0);
  ASSERT_GE(checks, 3);
  for (int64_t k = 1; k <= checks; ++k) EXPECT_EQ(render(k, nullptr), PF_Interrupt_CANCEL) << k;
}

// Holds the worker count for one scope and puts 0 back at its end, also when a failed assertion
// leaves the scope early. Two of these must not overlap: the first destructor to run would reset
// the count for both.
class Workers {
 public:
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

TEST_F(LightSweepFilterTest, OneWorkerAndSixteenGiveTheSamePixels) {
  std::vector<Pix> one, sixteen;
  {
    const Workers workers(1);
    one = Hosted(Settings{});
  }
  {
    const Workers workers(16);
    sixteen = Hosted(Settings{});
  }
  ExpectSameBits(one, sixteen, "workers");
}

}  // namespace
