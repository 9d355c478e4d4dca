// The tracker group through the test host: what it declares, and the rules that enable its
// controls when the user changes one.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "shell/controls/AEControl.h"
#include "tracker/TrackerDescriptors.h"
#include "tracker/TrackerHostFixture.h"

using namespace trackertest;

namespace {

// Checks the tracker's controls from the host's side: each test builds a HostedTracker for a host
// profile, dispatches the setup calls and reads the parameter store they filled. To exercise a
// rule, a test writes a value into the store, sends UserChangedParam through Change, then reads
// the disabled bit in the declarations. The value has to be stored first, because the notification
// carries just an index. Finish closes every test.
class TrackerControls : public TrackerHostTest {};

TEST_F(TrackerControls, DeclaresTheGroupsEntriesAndThePane) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
  ASSERT_EQ(hosted.dispatcher.ParamsSetup(), 0);
  const testhost::ParamStore& params = hosted.effect.Params();
  // After Effects keeps index 0 for the input layer, so table entry i is declared at index i + 1
  // and the count is one more than the table's.
  ASSERT_EQ(params.Count(), 1 + int(kMTParamInfoCount));
  for (size_t i = 0; i < kMTParamInfoCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(uint32_t(params.Declared(int(i) + 1).uu.id), uint32_t(kMTParamInfo[i].mParamID));
  }
  const PF_ParamDef pane = params.Declared(hosted.IndexOf(0x400015));
  EXPECT_EQ(pane.ui_width, 180);
  EXPECT_EQ(pane.ui_height, 20);
  EXPECT_NE(pane.flags & PF_ParamFlag_CANNOT_TIME_VARY, 0);
  EXPECT_STREQ(pane.name, "Motion Tracker");
  const PF_ParamDef view = params.Declared(hosted.IndexOf(0x40006C));
  EXPECT_EQ(view.param_type, PF_Param_POPUP);
  EXPECT_EQ(view.u.pd.num_choices, 7);
  EXPECT_EQ(view.u.pd.dephault, 3);  // "Regions and Motion Path", 1-based for the host
  const PF_ParamDef trim = params.Declared(hosted.IndexOf(0x40002B));
  // Slider limits are 16.16 fixed point, so 30000 is stored as 1,966,080,000. Whole values from
  // 32768 up would overflow the signed 32-bit field.
  EXPECT_EQ(trim.u.fd.slider_max, 300 << 16);
  EXPECT_EQ(trim.u.fd.valid_max, 30000 << 16);
  const PF_ParamDef clear = params.Declared(hosted.IndexOf(0x400084));
  EXPECT_EQ(clear.param_type, PF_Param_CHECKBOX);
  // After Effects reports a user change only for a supervised parameter, and this checkbox relies
  // on that report to uncheck itself.
  EXPECT_EQ(clear.flags & PF_ParamFlag_SUPERVISE, PF_ParamFlag_SUPERVISE);
  Finish(hosted);
}

}  // namespace

namespace {

bool Enabled(const HostedTracker& hosted, uint32_t id) {
  const int index = hosted.IndexOf(id);
  EXPECT_GE(index, 0) << std::hex << id;
  return (hosted.effect.Params().Declared(index).ui_flags & PF_PUI_DISABLED) == 0;
}

// Every control of the group that the enable rules touch.
const uint32_t kRuledControls[] = {0x400030, 0x400031, 0x400032, 0x400033, 0x40082A, 0x40006C, 0x40005D, 0x400084,
                                   0x400086, 0x400087, 0x400805, 0x400806, 0x400027, 0x40002B, 0x400006, 0x400007,
                                   0x400048, 0x40004F, 0x400050, 0x400077, 0x400049, 0x40004D, 0x400079, 0x400023,
                                   0x40082F, 0x40005F, 0x400002, 0x40000A, 0x400059, 0x400001};

// Returning the whole set lets a test compare it exactly, so a control left on by mistake fails as
// surely as one turned off by mistake.
std::set<uint32_t> EnabledRuled(const HostedTracker& hosted) {
  std::set<uint32_t> on;
  for (uint32_t id : kRuledControls) {
    if (Enabled(hosted, id)) on.insert(id);
  }
  return on;
}

// Sends the notification alone; the caller stores the new value beforehand. A failed ASSERT here
// returns from this helper, not from the test.
void Change(HostedTracker& hosted, uint32_t id) {
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(id)), 0);
}

TEST_F(TrackerControls, ViewPreprocessedSourceLeavesTheRegionAndLevelControls) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(0x40004E), true);
  Change(hosted, 0x40004E);
  // Eight of the thirty ruled controls stay on, and the exact comparison also proves that the
  // other twenty-two are off.
  EXPECT_EQ(EnabledRuled(hosted), (std::set<uint32_t>{0x400030, 0x400031, 0x400032, 0x400033, 0x400002, 0x40000A,
                                                      0x400059, 0x400001}));
  EXPECT_STREQ(hosted.effect.Params().Declared(hosted.IndexOf(0x400001)).name, "Tracking Source Layer");
  Finish(hosted);
}

TEST_F(TrackerControls, TrackingOnTheFlyTurnsTheApplyControlsOff) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::ParamStore& params = hosted.effect.Params();
  params.SetCheckbox(hosted.IndexOf(0x40082A), true);
  // This box is checked but not notified, and it is expected to be disabled below: a checked
  // control can still be turned off by another one's rule.
  params.SetCheckbox(hosted.IndexOf(0x400077), true);
  Change(hosted, 0x40082A);
  for (uint32_t id : {0x40082Fu, 0x400006u, 0x400007u, 0x400048u, 0x40004Fu, 0x400050u, 0x400077u, 0x400049u,
                      0x40004Du, 0x400079u, 0x400023u, 0x40005Du, 0x400030u}) {
    EXPECT_FALSE(Enabled(hosted, id)) << std::hex << id;
  }
  for (uint32_t id : {0x400084u, 0x400086u, 0x400087u, 0x400805u, 0x400806u, 0x400027u, 0x40002Bu, 0x400002u,
                      0x40000Au, 0x400059u, 0x400001u, 0x40082Au, 0x40006Cu}) {
    EXPECT_TRUE(Enabled(hosted, id)) << std::hex << id;
  }
  // Path Frames follows tracking, not Show Motion Path (off here)...
  EXPECT_TRUE(Enabled(hosted, 0x40005F));
  // ...unless the view shows the tracker regions alone.
  params.SetPopup(hosted.IndexOf(0x40006C), 1);
  // 0x40005F was enabled just above, so this second notification is what has to turn it off.
  Change(hosted, 0x40006C);
  EXPECT_FALSE(Enabled(hosted, 0x40005F));
  Finish(hosted);
}

TEST_F(TrackerControls, ApplyControlsFollowTheApplyPopupAndSmoothingFollowsSmoothOn) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::ParamStore& params = hosted.effect.Params();
  params.SetCheckbox(hosted.IndexOf(0x400077), true);
  Change(hosted, 0x400077);
  EXPECT_FALSE(Enabled(hosted, 0x400006));  // Apply reads "None"
  TrackerTableFilter::sHasApplyPopup = false;
  params.SetCheckbox(hosted.IndexOf(0x400077), false);
  // Runs the rules again with the popup switch off: 0x400006, disabled a moment ago, must now come
  // on, while 0x400049 stays off with 0x400077 cleared.
  Change(hosted, 0x400077);
  EXPECT_TRUE(Enabled(hosted, 0x40082F));
  EXPECT_TRUE(Enabled(hosted, 0x400006));
  EXPECT_TRUE(Enabled(hosted, 0x400023));
  EXPECT_FALSE(Enabled(hosted, 0x400049));
  EXPECT_FALSE(Enabled(hosted, 0x400084));  // tracking controls wait for tracking on the fly
  EXPECT_FALSE(Enabled(hosted, 0x400002));
  EXPECT_TRUE(Enabled(hosted, 0x40005D));
  EXPECT_FALSE(Enabled(hosted, 0x40005F));  // Show Motion Path is off
  Finish(hosted);
}

TEST_F(TrackerControls, PremiereLeavesEveryControlAsItIs) {
  HostedTracker hosted(testhost::HostProfile::Premiere(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(0x40004E), true);
  Change(hosted, 0x40004E);
  // The same change leaves eight controls on in After Effects; here all thirty must remain
  // enabled.
  EXPECT_EQ(EnabledRuled(hosted).size(), std::size(kRuledControls));
  Finish(hosted);
}

TEST_F(TrackerControls, ClearRenderCacheUnchecksItselfAndBumpsTheHiddenCounter) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::ParamStore& params = hosted.effect.Params();
  const int clear = hosted.IndexOf(0x400084), hidden = hosted.IndexOf(0x400085);
  // Converts 16.16 fixed point to a double. 0.1 has no exact form there (6554 / 65536 is about
  // 0.100006), hence the 1e-4 tolerance in the comparisons.
  const auto hiddenValue = [&] { return params.ValueAt(hidden, 0).u.fd.value / 65536.0; };
  EXPECT_NEAR(hiddenValue(), 0.1, 1e-4);
  // Two rounds show that each click adds one, 0.1 to 1.1 to 2.1. The box is checked anew each time
  // because the previous round unchecked it.
  for (double expected : {1.1, 2.1}) {
    params.SetCheckbox(clear, true);
    Change(hosted, 0x400084);
    EXPECT_EQ(params.ValueAt(clear, 0).u.bd.value, 0);
    EXPECT_NEAR(hiddenValue(), expected, 1e-4);
  }
  Finish(hosted);
}

}  // namespace
