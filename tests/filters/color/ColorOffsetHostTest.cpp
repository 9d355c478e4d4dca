// Color Offset through the test host: its identity and table with the Beat Reactor rows, the
// dials and the Beat Reactor driving "Red Offset" from a sound layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/color/LookupTestSupport.h"
#include "filters/color/coloroffset/ColorOffsetFilter.h"
#include "reactor/ReactorParamIds.h"
#include "shell/registry/AERegistry.h"
#include "testhost/LayerSource.h"
#include "ui/ContainerOverlay.h"

using namespace ColorOffsetFilterNS;

namespace {

using namespace colortest;
using filtertest::HostedFilter;

class ColorOffsetHost : public filtertest::FilterHostTest {};

std::unique_ptr<FilterShell> Build() { return std::unique_ptr<FilterShell>(AERegistry::BuildFilter(kFilterID, false)); }

TEST_F(ColorOffsetHost, IdentityAndTableWithTheReactorRows) {
  // The row numbers used below are positions in this array, so a parameter added or removed shifts
  // them. With 149 rows the last valid index is 148, the last one read here.
  ASSERT_EQ(sParamArray().size(), 149u);
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  std::unique_ptr<FilterCallbacks> callbacks(AERegistry::BuildCallbacks(kFilterID));
  ASSERT_NE(callbacks, nullptr);
  EXPECT_EQ(callbacks->dynamicQuery, &DoDynamicQuery);
  std::unique_ptr<FilterShell> f = Build();
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetFilterName(), "KRV Color Offset");
  EXPECT_EQ(f->GetFilterNameStringID(), 203);
  // This is 0x4 plus the bit 0x100000; the Premiere test below expects the same flags without that
  // bit.
  EXPECT_EQ(f->GetMyOutFlags(), 0x100004);
  EXPECT_EQ(f->GetOutFlags2(), 0x1000);
  EXPECT_TRUE(f->HasAudioReactor());
  // The list holds parameter ids, not row numbers: 116 is "Mix with Original", which sits in row
  // 13. The loop runs over all six entries, so the closing -1 is compared too.
  const int ez[] = {1, 2, 3, 4, 116, -1};
  for (size_t i = 0; i < std::size(ez); ++i) EXPECT_EQ(f->GetEZModeControls()[i], ez[i]);

  const AEParamInfo* rows = f->GetAEParamInfoArray();
  // A null text means that mText is not compared for that row, while "" requires it to be an empty
  // string.
  const struct {
    int row;
    uint32_t id;
    const char* name;
    int64_t flags, number;
    const char* text;
  } own[] = {
      {8, 0x84002E, "Show Overlay Controls", 0x02, 0, ""},
      {9, 1, "Red Offset", 0x20, 2, nullptr},
      {10, 2, "Green Offset", 0x20, 2, nullptr},
      {11, 3, "Blue Offset", 0x20, 2, nullptr},
      {12, 4, "Overflow Behavior", 0x20, 3, "Wrap|Solarize|Polarize"},
      {13, 116, "Mix with Original", 0x20, 1, nullptr},
  };
  for (const auto& r : own) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(rows[r.row].mParamID, r.id);
    EXPECT_STREQ(rows[r.row].mName, r.name);
    EXPECT_EQ(rows[r.row].mFlags, r.flags);
    EXPECT_EQ(rows[r.row].mNumber, r.number);
    if (r.text != nullptr) {
      EXPECT_STREQ(rows[r.row].mText, r.text);
    }
  }
  // Rows 14 to 148 are checked at chosen positions, mainly where one run of ids ends and the next
  // begins, so a row slipped in among them shows up as a shifted id.
  EXPECT_EQ(rows[14].mParamID, 0x400828u);
  EXPECT_EQ(rows[50].mParamID, 0x400829u);
  EXPECT_EQ(rows[51].mParamID, 0x610021u);
  EXPECT_EQ(rows[80].mParamID, 0x61001Cu);
  EXPECT_EQ(rows[81].mParamID, 0xCA4u);
  EXPECT_EQ(rows[81].mFlags, 0x80);
  EXPECT_EQ(rows[148].mParamID, 0xBBAu);
  for (int row : {92, 105, 118}) {  // "Apply Parameter" A, B and C
    EXPECT_STREQ(rows[row].mText, "Unused|Red Offset|Green Offset|Blue Offset") << row;
    EXPECT_EQ(rows[row].mFlags, 0x42) << row;
  }
  // The descriptions the host sees.
  const PF_ParamDef angle = hosted.Declared(kRedOffsetID);
  ASSERT_EQ(angle.param_type, PF_Param_ANGLE);
  EXPECT_EQ(angle.u.ad.dephault, 0);
  const PF_ParamDef overflow = hosted.Declared(kOverflowBehaviorID);
  ASSERT_EQ(overflow.param_type, PF_Param_POPUP);
  EXPECT_EQ(overflow.u.pd.dephault, 2);  // "Solarize", counted from 1
  // The shell built here is destroyed before the host shuts down, so it does not outlive the host.
  f.reset();
  hosted.Finish();
}

TEST_F(ColorOffsetHost, PremiereIsNotToldAboutTheAudio) {
  HostedFilter hosted(kFilterID, testhost::HostProfile::Premiere(7, 0));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The flags are read inside a host call, under the Premiere profile bound above. The first test
  // reads 0x100004 from a shell it builds itself; here only 0x4 may remain.
  filtertest::InCall(hosted, [](FilterShell& f) { EXPECT_EQ(f.GetMyOutFlags(), 0x4); });
  hosted.Finish();
}

// Overrides the registration call to note its arguments in order, so the test can check the dials
// without any widget being built.
class DialContainer : public ContainerOverlay {
 public:
  struct Dial {
    int param;
    Pix32 colour;
    RotationWidgetRadius radius;
    int centre;
  };
  using ContainerOverlay::ContainerOverlay;
  // The offset is checked here because Dial does not keep it: each dial must be registered with
  // exactly 0.
  void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
    EXPECT_EQ(offset, 0.0f);
    dials.push_back({param, colour, radius, centre});
  }
  std::vector<Dial> dials;
};

TEST_F(ColorOffsetHost, ThreeConcentricDialsBlueInnermost) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Each call uses a new container, so the second query starts from an empty list. The dials are
  // copied out because the container ends with the host call.
  auto dials = [&] {
    std::vector<DialContainer::Dial> out;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      DialContainer container(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, container);
      out = container.dials;
    });
    return out;
  };
  const std::vector<DialContainer::Dial> on = dials();
  ASSERT_EQ(on.size(), 3u);
  // Registration order counts: entry i is compared with dial i. Parameters 3, 2, 1 are blue, green
  // and red, and the radius numbers grow from 1 to 3 outward.
  const struct {
    int param, blue, radius;
  } want[] = {{3, 230, 1}, {2, 32, 2}, {1, 32, 3}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(on[i].param, want[i].param);
    EXPECT_EQ(on[i].colour.blue, want[i].blue);
    EXPECT_EQ(int(on[i].radius), want[i].radius);
    EXPECT_EQ(on[i].centre, -1);
  }
  // This id is "Show Overlay Controls"; with it off the filter must register no dial at all.
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(dials().empty());
  hosted.Finish();
}

// A tone whose level rises and falls over the seconds.
testhost::LayerSource SoundLayer() {
  testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  layer.mAudio = [](double t, int) {
    // The envelope has a period of 4 seconds: 0.5 at 0 s, 1 at 1 s, 0.5 at 2 s, 0 at 3 s and 0.5
    // again at 4 s. The render times below fall on these points, so the loudness differs between
    // them.
    const double envelope = 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 0.25 * t);
    return float(envelope * std::sin(2.0 * std::numbers::pi * 440.0 * t));
  };
  return layer;
}

TEST_F(ColorOffsetHost, TheBeatReactorDrivesTheRedOffsetWithinHalfATurn) {
  constexpr int kSide = 8;
  std::vector<double> offsets;
  for (int32_t time : {0, 2400, 4800, 7200, 9600}) {  // 0 to 4 seconds
    // A new host for each time keeps one render from leaving state to the next; the offset then
    // depends on the time alone.
    HostedFilter hosted(kFilterID);
    hosted.BindSource(LayerOf(MakePicture(kSide, kSide, [](int, int) { return colortest::Grey(kBuildWhiteLevel / 2.0); })));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.effect.Params().BindLayer(hosted.IndexOf(GEN2::kBRHostSoundLayer),
                                     std::make_shared<testhost::LayerSource>(SoundLayer()));
    hosted.SetCheckbox(GEN2::kBREnable, true);
    // SetPopup counts from 0, so 1 picks the second entry after "Unused". The declared default of
    // a popup counts from 1 instead.
    hosted.SetPopup(GEN2::kBRApplyParameter, 1);  // slot A on "Red Offset"
    hosted.SetPopup(GEN2::kBRShowGraph, 1);        // "No"
    hosted.SetPopup(kOverflowBehaviorID, kPolarize);
    testhost::OwnedWorld out;
    ASSERT_EQ(hosted.dispatcher.Render(time, &out), 0);
    // The source is one flat grey, so the first pixel stands for the picture. It is copied before
    // the world is released.
    const Pix p = PixelsOf(out)[0];
    out.Release();
    hosted.Finish();
    // Under "Polarize" mid-grey becomes (sin(offset / 2) + 1) / 2, offset in radians of a half turn.
    const double red = double(p.red) / double(kBuildWhiteLevel);
    // Solves the formula above for the offset in degrees: red 0.5 gives asin(0) = 0, and red 1
    // gives asin(1) * 360 / pi = 180. The clamp keeps asin from returning NaN when rounding puts
    // red just outside 0..1.
    offsets.push_back(std::asin(std::clamp(2 * red - 1, -1.0, 1.0)) * 360 / std::numbers::pi);
    // The tolerance leaves room for 8 bits, where half of 255 is no level: 128 / 255 is 0.502.
    EXPECT_NEAR(double(p.green) / double(kBuildWhiteLevel), 0.5, 1.0 / 255);  // not driven
  }
  const auto [low, high] = std::minmax_element(offsets.begin(), offsets.end());
  EXPECT_GE(*low, -180.0 - 1.0);
  EXPECT_LE(*high, 180.0 + 1.0);
  // A constant offset would satisfy the checks above; only this spread shows that the sound
  // reaches the parameter.
  EXPECT_GT(*high - *low, 10.0) << "the offset does not follow the sound";
}

}  // namespace
