// "KRV Emboss" through the test host: its 89 rows, the identifiers projects store, the
// "Contrast" slider a Final Cut host gets, its answers, the supervision of the background and
// chooser controls as one table, its dial and two handles and the tracker's target.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aesdk/pf_suites.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/emboss/EmbossFilter.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace EmbossFilterNS;

namespace {

using stylizetest::ChangePopup;

// Adds nothing to the host fixture; TEST_F takes its first argument as both fixture and suite
// name, so the derived class gives these tests a suite of their own.
class EmbossFilterTest : public filtertest::FilterHostTest {};

// The same identifier as table row 59. The supervision test sets it to 1 to turn the chooser on
// and to 0 to turn it off.
constexpr uint32_t kChooserModeID = 0x610021;

TEST_F(EmbossFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // An assertion that stops the test, because the checks below index the table up to row 88.
  ASSERT_EQ(table.size(), 89u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Emboss");
  const uint32_t compare[] = {0x9B0005, 0x9B0001, 0x9B0003, 0x9B0004, 0x9B0007, 0x9B0006};
  // These six sit in rows 2 to 7, and their order is not numeric, so sorting the table by
  // identifier would fail here.
  for (size_t i = 0; i < std::size(compare); ++i) EXPECT_EQ(table[2 + i].mParamID, compare[i]) << i;
  EXPECT_EQ(table[8].mParamID, 0x84002Eu);
  EXPECT_STREQ(table[8].mName, "Show Overlay Controls");
  EXPECT_EQ(table[8].mFlags, 0x02);
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;  // decimals shown, or popup items
    // Null for a row that is not a popup; for a popup, the count in `number` must agree with the
    // items separated by bars.
    const char* items;
  };
  const Row own[] = {
      {0x7A0089, "Channels", 6, "RGB (Obsolete)|RGB|Red|Green|Blue|Off (Obsolete)"},
      {0x7A0088, "Direction", 0, nullptr},
      {0x7A008A, "Relief", 2, nullptr},
      {0x7A008B, "Contrast", 1, nullptr},
      {0x7A0090, "Background", 3, "Color|Layer|Transparent"},
      {0x7A008D, "Background Color", 0, nullptr},
      {0x7A008E, "Background Layer", 0, nullptr},
      {0x7A008F, "Rough Look", 0, nullptr},
      {0x840027, "Apply Mode", 27,
       "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|"
       "Difference X 2|Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|"
       "Lightness|Boost Expo 1|Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix"},
      {0x840028, "Apply Mix", 1, nullptr},
      {0x74, "Blend with Original", 1, nullptr},
      {0x7A0086, "Apply PixelChooser", 3, "Blend|Relief|Relief and Blend"},
      {0x7A0091, "PC Relief Amount", 1, nullptr},
  };
  // The 13 rows of `own` are expected at table rows 9 to 21, so the next block starts at row 22.
  stylizetest::ExpectOwnRows(table, 9, own);
  // Spot checks on the rows that follow. A row added or removed earlier shifts them, even if the
  // total were kept at 89.
  EXPECT_EQ(table[22].mParamID, 0x400828u);
  EXPECT_EQ(table[47].mParamID, 0x40082Fu);
  EXPECT_EQ(table[58].mParamID, 0x400829u);
  EXPECT_EQ(table[59].mParamID, 0x610021u);
  EXPECT_EQ(table[66].mParamID, 0x610005u);
  EXPECT_EQ(table[88].mParamID, 0x61001Cu);
}

TEST_F(EmbossFilterTest, StorageRangesAndAnswers) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  EXPECT_EQ(AERegistry::BuildCallbacks(kFilterID), nullptr);
  // Control identifier, then the identifier declared to the host. Five controls use the small
  // numbers 1 to 5, the others their own. A saved project finds its values by the second number,
  // so it must stay fixed even if a control moves in the table.
  const std::pair<uint32_t, uint32_t> stored[] = {
      {0x7A0089, 1},        {0x7A0088, 2},        {0x7A008A, 3},        {0x7A008B, 4},        {0x74, 5},
      {0x7A0090, 0x7A0090}, {0x7A008D, 0x7A008D}, {0x7A008E, 0x7A008E}, {0x840027, 0x840027}, {0x7A0086, 0x7A0086},
      {0x7A0091, 0x7A0091}};
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;
  EXPECT_FALSE(hosted.Has(0x7A0008)) << "described without a control";
  // Slider ends come back as raw 16.16 fixed point, hence the shifts by 16: 200 is held as 200 x
  // 65536 = 13107200.
  auto slider = [](const PF_ParamDef& d) { return std::pair{d.u.fd.slider_min, d.u.fd.slider_max}; };
  EXPECT_EQ(slider(hosted.Declared(kContrastID)), (std::pair{0, 200 << 16}));
  // The slider stops at 200 but the value may go far beyond it: 32767 is the largest whole number
  // that signed 16.16 can hold.
  EXPECT_EQ(hosted.Declared(kContrastID).u.fd.valid_max, 32767 << 16);
  EXPECT_EQ(hosted.Declared(kContrastID).u.fd.dephault, 100 << 16);
  EXPECT_EQ(slider(hosted.Declared(kReliefID)), (std::pair{0, 10 << 16}));
  EXPECT_EQ(hosted.Declared(kReliefID).u.fd.dephault, 1 << 16);
  EXPECT_EQ(slider(hosted.Declared(kPCReliefAmountID)), (std::pair{-100 << 16, 100 << 16}));
  EXPECT_EQ(hosted.Declared(kPCReliefAmountID).u.fd.dephault, 75 << 16);
  EXPECT_EQ(hosted.Declared(kChannelsID).u.pd.dephault, 2);  // 1-based: "RGB"
  EXPECT_EQ(hosted.Declared(kBackgroundColorID).u.cd.dephault.red, 127);
  EXPECT_EQ(hosted.Declared(kBackgroundColorID).u.cd.dephault.alpha, 255);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), 0);
    EXPECT_EQ(shell.GetOutFlags2(), 0x1000);
    EXPECT_EQ(shell.GetFilterNameStringID(), 264);
    EXPECT_TRUE(shell.HasSplitScreenAuto());
    EXPECT_TRUE(shell.HasMotionTracker());
    EXPECT_EQ(shell.MapControlIDForHostStorage(1), 0x840013);
    // The argument is a table row, not an identifier: row 12 is "Contrast", stored as 4, and row
    // 20 is "Apply PixelChooser", stored under its own identifier. Row 89 lies one past the end
    // and gives 0.
    EXPECT_EQ(shell.MapControlIDForHostStorage(12), 4);
    EXPECT_EQ(shell.MapControlIDForHostStorage(20), 0x7A0086);
    EXPECT_EQ(shell.MapControlIDForHostStorage(89), 0);
    const int* ez = shell.GetEZModeControls();
    const std::vector<int> want = {0x7A0089, 0x7A0088, 0x7A008A, 0x7A008B, 0x7A0090, 0x7A008D,
                                   0x7A008E, 0x7A008F, 0x840027, 0x840028, 0x74,     -1};
    // Rows 9 to 19 in table order, without the two chooser controls. The copy includes the closing
    // -1, so a list with an extra control fails as well.
    EXPECT_EQ(std::vector<int>(ez, ez + want.size()), want);
    EXPECT_EQ(shell.GetCheckOutControls()[0], -1);
    std::string items;
    EXPECT_EQ(shell.BuildDynamicPopupString(items, 0), 2);
    EXPECT_EQ(items, "None|PixelChooser");
  });
  hosted.Finish();

  // The host is chosen at construction, so the longer slider needs a second filter set up from the
  // start; the first one above ended at 200.
  filtertest::HostedFilter finalCut(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(finalCut.dispatcher.Setup(), 0);
  EXPECT_EQ(slider(finalCut.Declared(kContrastID)), (std::pair{0, 500 << 16}));
  finalCut.Finish();
}

// The rule table: "Background" picks the colour or the layer control; the chooser's two
// controls follow "Apply PixelChooser" while the chooser is on and are off without it.
// Every run writes the table's names, so the popup reads "Apply PixelChoser" afterwards.
TEST_F(EmbossFilterTest, SupervisionFollowsTheRuleTable) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Has to be read before the first UpdateParamsUI, since that run already replaces the name.
  EXPECT_STREQ(hosted.Declared(kApplyPixelChooserID).name, "Apply PixelChooser");
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // Two chooser states, three backgrounds and three modes make 18 combinations, each set through
  // the same controls a user would change.
  for (bool chooser : {true, false}) {
    ChangePopup(hosted, kChooserModeID, chooser ? 1 : 0);
    for (int background : {0, 1, 2}) {
      for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(std::to_string(chooser) + " " + std::to_string(background) + " " + std::to_string(mode));
        // Popup values are counted from 0 here, unlike the declared defaults: 0 is "Color", 1
        // "Layer" and 2 "Transparent", which leaves both background controls off.
        ChangePopup(hosted, kBackgroundID, background);
        ChangePopup(hosted, kApplyPixelChooserID, mode);
        EXPECT_EQ(hosted.Enabled(kBackgroundColorID), background == 0);
        EXPECT_EQ(hosted.Enabled(kBackgroundLayerID), background == 1);
        // Mode 0 is "Blend", the one item without relief. With the chooser on and mode 0, the
        // popup is enabled but the amount is not.
        EXPECT_EQ(hosted.Enabled(kPCReliefAmountID), chooser && mode != 0);
        EXPECT_EQ(hosted.Enabled(kApplyPixelChooserID), chooser);
      }
    }
  }
  EXPECT_STREQ(hosted.Declared(kApplyPixelChooserID).name, "Apply PixelChoser");
  EXPECT_STREQ(hosted.Declared(kBackgroundColorID).name, "Background Color");
  EXPECT_STREQ(hosted.Declared(kPCReliefAmountID).name, "PC Relief Amount");

  // Without the parameter utilities nothing changes.
  ChangePopup(hosted, kChooserModeID, 1);
  // Sets a known state while the suite is still there: colour on, layer off, relief amount off.
  ChangePopup(hosted, kBackgroundID, 0);
  ChangePopup(hosted, kApplyPixelChooserID, 0);
  hosted.host.Suites().WithdrawAll(kPFParamUtilsSuite);
  ChangePopup(hosted, kBackgroundID, 2);
  ChangePopup(hosted, kApplyPixelChooserID, 1);
  // With the suite present, background 2 would have turned the colour off and mode 1 the amount
  // on. Both keep their earlier state; the layer is off either way.
  EXPECT_TRUE(hosted.Enabled(kBackgroundColorID));
  EXPECT_FALSE(hosted.Enabled(kBackgroundLayerID));
  EXPECT_FALSE(hosted.Enabled(kPCReliefAmountID));
  hosted.Finish();
}

// Records the widgets with what the dial and the handles are anchored to.
class Recorder : public ContainerOverlay {
 public:
  // One record serves both widget kinds. The fields are filled by position, and `centre` comes
  // before `colour` here but not in the overrides' parameters, so a reordering must be carried
  // into both push_back calls.
  struct Call {
    bool dial;
    int param, centre;
    Pix32 colour;
    float angle;
    // The dial's radius as an integer; -1 marks a handle, which has none.
    int radius;
    Vector2 anchor;
  };
  using ContainerOverlay::ContainerOverlay;
  // Neither override calls the base class, so a widget is only noted, in the order of
  // registration.
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 anchor) override {
    calls.push_back({false, param, centre, colour, angle, -1, anchor});
  }
  void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
    calls.push_back({true, param, centre, colour, offset, int(radius), {}});
  }
  std::vector<Call> calls;
};

TEST_F(EmbossFilterTest, WidgetsAndTracker) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  auto widgets = [&] {
    std::vector<Recorder::Call> calls;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      Recorder container(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, container);
      // Copied out because the container lives only as long as this call into the shell.
      calls = container.calls;
    });
    return calls;
  };
  const auto calls = widgets();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].dial);
  EXPECT_EQ(calls[0].param, int(kDirectionID));
  EXPECT_EQ(calls[0].angle, 0.0f);
  EXPECT_EQ(calls[0].radius, 0);
  EXPECT_EQ(calls[0].centre, -1);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  const struct {
    uint32_t id;
    Pix32 colour;
    float angle;
  } handles[] = {{kReliefID, kOverlayColorGreen, 15.0f}, {kContrastID, kOverlayColorBlue, -15.0f}};
  // Index 0 is the dial, so the handles start at 1: relief first, then contrast. They share the
  // anchor (0.5, 0.5) and differ by their angles, 15 and -15.
  for (size_t i = 0; i < 2; ++i) {
    const Recorder::Call& c = calls[1 + i];
    EXPECT_FALSE(c.dial);
    EXPECT_EQ(c.param, int(handles[i].id));
    EXPECT_EQ(c.angle, handles[i].angle);
    EXPECT_EQ(c.centre, -1);
    EXPECT_EQ(c.anchor.x, 0.5f);
    EXPECT_EQ(c.anchor.y, 0.5f);
    EXPECT_TRUE(centredtest::SameColour(c.colour, handles[i].colour)) << i;
  }
  // The "Show Overlay Controls" box of row 8; clearing it drops the dial as well as both handles.
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(widgets().empty());

  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 1);
  // The target is the identifier found at table row 66; with the popup back at 0 the answer is 0,
  // no control.
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), 0x610005); });
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 0);
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), 0); });
  hosted.Finish();
}

}  // namespace
