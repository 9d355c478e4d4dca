// Contextual controls through the test host: the filter's wishes reach the host through the
// parameter utilities, and nothing changes where that suite or supervision is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/params/ContextualControlChangeMap.h"
#include "shell/params/SequenceCachedParams.h"
#include "shell/params/TableFilter.h"
#include "shell/sequence/SupervisionAccess.h"

using namespace paramtest;

namespace {

// Id(n) is 0x600000 + n, so kPopup is 0x600004. These ids select descriptions, while the index
// constants below count positions: the first table entry is host parameter 1, because index 0 is
// the input layer. Reordering the table in SetUp therefore means changing the indices too.
enum : uint32_t { kSlider = Id(1), kColour = Id(2), kCheckbox = Id(3), kPopup = Id(4) };
constexpr int kSliderIndex = 1, kColourIndex = 2, kCheckboxIndex = 3;

// Reads the flags from the definition the host holds, so a test sees what really arrived there and
// not what the filter merely recorded.
bool Disabled(const testhost::Effect& effect, int index) {
  return (effect.Params().Declared(index).ui_flags & PF_PUI_DISABLED) != 0;
}

// Gives the tests four parameters and a default supervision callback. Filter() is shared state
// that is read when the effect runs, so a test can swap the callback between calls, but has to
// change descriptions or table before it sets the effect up.
class Supervision : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    Filter().descriptions = {{kSlider, Slider(0.0f, 10.0f, 1.0f)},
                           {kColour, ParamDescriptor(Pix32{{255, 1, 2, 3}}, kParamTypeColour, 0)},
                           {kCheckbox, Word(0, kParamTypeCheckbox)},
                           {kPopup, Word(0, kParamTypePopup)}};
    // Only the check box carries the supervise flag. The After Effects test depends on this: a
    // changed slider value must not count as a supervised change.
    Filter().table = {Entry(kSlider, "Amount"), Entry(kColour, "Colour"),
                    Entry(kCheckbox, "Use colour", 0, "", PF_ParamFlag_SUPERVISE), Entry(kPopup, "Mode", 2, "a|b")};
    // Grey out the colour while the check box is off, and rename the slider with it.
    Filter().supervise = [](FilterShell& f) {
      // The check box starts at 0, so the first call takes the off path: the slider is wished
      // enabled, then disabled under the name "Amount (unused)", and the colour disabled. The
      // slider is addressed twice to show that two wishes for one control end in one host update.
      const bool on = f.IsParameterChecked(kCheckbox);
      f.EnableParameter(kSlider, on ? "Amount" : "Amount (unused)", true, true);
      f.EnableParameter(kSlider, "Amount (unused)", on, true);
      f.EnableParameter(kColour, nullptr, on, false);
      f.EnableControl(0, nullptr, false, false);  // the input layer is never disabled
      return 0;
    };
  }
  // The installed access is global and would outlast the test that set it. An empty one is put
  // back so that the next test does not start with callbacks into sCache or the live sequence
  // record.
  void TearDown() override {
    InstallSupervisionSequenceAccess(SupervisionSequenceAccess{});
    TableFilterTest::TearDown();
  }
};

TEST_F(Supervision, WishesAreCommittedThroughTheParameterUtilities) {
  // Premiere is not After Effects 7: every supervision call commits, no sequence data needed.
  HostedEffect hosted(testhost::HostProfile::Premiere(13, 2));
  hosted.host.SetRequireBalancedSuites(true);  // the utilities are released within the call
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  EXPECT_TRUE(Disabled(hosted.effect, kColourIndex));
  EXPECT_TRUE(Disabled(hosted.effect, kSliderIndex));  // the disable recorded last wins
  EXPECT_STREQ(hosted.effect.Params().Declared(kSliderIndex).name, "Amount (unused)");
  EXPECT_FALSE(Disabled(hosted.effect, 0));
  // Four calls in the callback give two updates: the two slider wishes are merged into one, and
  // the one for index 0 is dropped.
  EXPECT_EQ(hosted.host.Log().UiUpdates(), (std::vector<PF_ParamIndex>{kSliderIndex, kColourIndex}));

  // This sets the value on the host's side only; the filter learns of it through the
  // UserChangedParam call that follows.
  hosted.effect.Params().SetCheckbox(kCheckboxIndex, true);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  EXPECT_FALSE(Disabled(hosted.effect, kColourIndex));
  EXPECT_FALSE(Disabled(hosted.effect, kSliderIndex));
  EXPECT_STREQ(hosted.effect.Params().Declared(kSliderIndex).name, "Amount (unused)");  // enabling names nothing
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

TEST_F(Supervision, WithoutTheParameterUtilitiesNothingChanges) {
  HostedEffect hosted(testhost::HostProfile::Premiere(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Withdrawn after Setup, so the effect is set up normally and only the later supervision calls
  // find the suite missing.
  hosted.host.Suites().Withdraw(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion);
  bool recorded = true;
  Filter().supervise = [&](FilterShell& f) {
    recorded = f.EnableParameter(kColour, nullptr, false, false);
    return 0;
  };
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  // Supervision can be reached from a user change and from a UI refresh, so both are sent before
  // the host is checked.
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_FALSE(Disabled(hosted.effect, kColourIndex));
  EXPECT_TRUE(hosted.host.Log().UiUpdates().empty());
}

TEST_F(Supervision, FinalCutAndEventsCommitNothing) {
  // The fixture's default callback still asks for the colour to be disabled here, so an empty
  // update log means the wish was held back, not that there was none.
  HostedEffect fcp(testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(fcp.dispatcher.Setup(), 0);
  ASSERT_EQ(fcp.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  EXPECT_FALSE(Disabled(fcp.effect, kColourIndex));
  EXPECT_TRUE(fcp.host.Log().UiUpdates().empty());

  // Starts over within one test: the pair clears the specification and the host identification, so
  // the Premiere host below is not judged by what was found out for the Final Cut one.
  TearDown();
  SetUp();
  HostedEffect hosted(testhost::HostProfile::Premiere(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // 77 is just a non-zero error that can be recognised again when it comes back through
  // HandleSupervisorControls.
  Filter().supervise = [](FilterShell& f) {
    f.EnableParameter(kColour, nullptr, false, false);
    return 77;
  };
  PF_Err answered = 0;
  // The action runs for whichever command the effect receives, hence the test for PF_Cmd_EVENT.
  // Without it the later UserChangedParam call would run supervision a second time from here.
  Filter().action = [&](FilterShell& f) {
    if (f.GetCommand() == PF_Cmd_EVENT) answered = f.HandleSupervisorControls();
  };
  PF_EventExtra event{};
  event.e_type = PF_Event_DRAW;
  // The event itself answers 0 although supervision returned 77: the action has no result, so the
  // error is only kept in answered.
  ASSERT_EQ(hosted.dispatcher.Event(event), 0);
  EXPECT_EQ(answered, 77);
  EXPECT_FALSE(Disabled(hosted.effect, kColourIndex));
  // Outside events the filter's error is not reported, and the wish is committed.
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  EXPECT_TRUE(Disabled(hosted.effect, kColourIndex));
}

TEST_F(Supervision, HostIndicesBeyond512AreCommittedToo) {
  // Premiere CS6 takes up to 1000 parameters; the copies supervision makes hold them all.
  Filter().descriptions = {{kSlider, Slider(0.0f, 10.0f, 1.0f)}};
  // All 700 entries share one id, so an id cannot tell them apart and the callback has to use
  // EnableControl, which takes the control number. With the input layer the host counts 701
  // parameters, and 700 is the last valid index.
  Filter().table.assign(700, Entry(kSlider, "Same"));
  Filter().supervise = [](FilterShell& f) {
    f.EnableControl(700, "Last", false, true);
    f.EnableControl(600, nullptr, false, false);
    return 0;
  };
  HostedEffect hosted(testhost::HostProfile::Premiere(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.effect.Params().Count(), 701);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(1), 0);
  EXPECT_TRUE(Disabled(hosted.effect, 600));
  EXPECT_TRUE(Disabled(hosted.effect, 700));
  EXPECT_STREQ(hosted.effect.Params().Declared(700).name, "Last");
  // The neighbour of the last control stays enabled, which would fail if the wishes were applied
  // one place off.
  EXPECT_FALSE(Disabled(hosted.effect, 699));
}

// The block as sequence data keeps it.
struct TestCache {
  // One record for each host parameter, the input layer included, holding the values that a later
  // call is compared with.
  std::vector<PF_ParamDef> records;
  uint32_t counter = 0;
} sCache;
// Kept at file scope beside sCache because the access callbacks below capture nothing; the test
// resets both before installing them.
bool sSequenceValid = true;

TEST_F(Supervision, AfterEffectsSkipsCallsThatChangeNothingSupervisedOnceSequenceDataExists) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InstallSupervisionSequenceAccess(SupervisionSequenceAccess{});  // no sequence data
  // Without sequence data After Effects 7 and later commit nothing.
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  EXPECT_TRUE(hosted.host.Log().UiUpdates().empty());

  sCache = TestCache{};
  sSequenceValid = true;
  SupervisionSequenceAccess access;
  access.isValidAndUnflattened = [](FilterShell&) { return sSequenceValid; };
  // The view points straight into sCache, so counter changes made through it are seen by the test.
  // Allocation can move the records, so a view taken before it must not be used afterwards.
  access.cachedParams = [](FilterShell&, CachedParamsView* view) {
    *view = {sCache.records.data(), static_cast<uint32_t>(sCache.records.size()), &sCache.counter};
    return true;
  };
  access.allocateCachedParams = [](FilterShell&, uint32_t count) {
    sCache.records.assign(count, PF_ParamDef{});
    sCache.counter = 0;
    return true;
  };
  InstallSupervisionSequenceAccess(access);
  // The log is never cleared, so the expected sizes are running totals: a call that commits adds
  // two, one for the slider and one for the colour.
  auto commits = [&] { return hosted.host.Log().UiUpdates().size(); };
  // The first four calls on fresh sequence data always commit (two wishes each).
  for (int call = 1; call <= 4; ++call) {
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
    EXPECT_EQ(commits(), 2u * call) << call;
  }
  EXPECT_EQ(sCache.counter, 4u);
  // The fifth call finds the check box as cached and the sixth only a new slider value, which is
  // not supervised. Neither commits, so the total stays at 4 x 2 = 8 and the counter at 4.
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  hosted.effect.Params().SetFixed(kSliderIndex, 5.0);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kSliderIndex), 0);
  EXPECT_EQ(commits(), 8u);
  EXPECT_EQ(sCache.counter, 4u);
  // The check box goes from the cached 0 to 1, a supervised change, so this call commits and the
  // total becomes 8 + 2 = 10.
  hosted.effect.Params().SetCheckbox(kCheckboxIndex, true);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  EXPECT_EQ(commits(), 10u);
  EXPECT_FALSE(Disabled(hosted.effect, kColourIndex));
  // Five records are the input layer plus four table entries. The cached check box must now hold
  // 1, or the next call would again be compared with the old value.
  ASSERT_EQ(sCache.records.size(), 5u);
  EXPECT_EQ(sCache.records[kCheckboxIndex].u.bd.value, 1);

  // The check box really changes back from 1 to 0 here, so only the invalid sequence data can
  // explain why the total remains 10.
  sSequenceValid = false;
  hosted.effect.Params().SetCheckbox(kCheckboxIndex, false);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  EXPECT_EQ(commits(), 10u);
}

// The same through the sequence data the shell really keeps: the record made at sequence setup
// carries the cached parameters, so After Effects commits the wishes of a supervised change.
TEST_F(Supervision, AfterEffectsSupervisesThroughTheLiveSequenceRecord) {
  InstallSequenceSupervisionAccess();
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Counted after Setup, so updates logged while setting up are not mistaken for those of the
  // supervised change.
  const size_t before = hosted.host.Log().UiUpdates().size();
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  EXPECT_GT(hosted.host.Log().UiUpdates().size(), before);
  EXPECT_TRUE(Disabled(hosted.effect, kColourIndex));
  hosted.effect.Params().SetCheckbox(kCheckboxIndex, true);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  EXPECT_FALSE(Disabled(hosted.effect, kColourIndex));
}

TEST_F(Supervision, RecordedNamesKeep31CharactersAndAnEmptyRenameOnlyGreysOut) {
  Filter().supervise = [](FilterShell& f) {
    // The text has 40 characters; the first 31 end exactly after "cut", which is the name expected
    // from the host below.
    f.EnableParameter(kSlider, "A name of forty characters, cut at 31 ..", false, true);
    f.EnableParameter(kColour, "", false, true);
    // Looks at the map while the callback is still running, which shows that the name is cut when
    // it is recorded and not later on its way to the host. The map is keyed by control number, so
    // the id is converted first.
    const ContextualControlChangeMap& map = *f.GetContextualControlChangeMap();
    EXPECT_EQ(std::string(map.at(static_cast<int32_t>(f.GetControlNumber(kSlider))).mName).size(), 31u);
    return 0;
  };
  HostedEffect hosted(testhost::HostProfile::Premiere(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(kCheckboxIndex), 0);
  EXPECT_EQ(std::string(hosted.effect.Params().Declared(kSliderIndex).name), "A name of forty characters, cut");
  EXPECT_STREQ(hosted.effect.Params().Declared(kColourIndex).name, "Colour");
  EXPECT_TRUE(Disabled(hosted.effect, kColourIndex));
}

}  // namespace
