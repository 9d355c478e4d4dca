// A host program's own panels: a host offering the "KRV Host UI Suite" gets the suite's
// alerts, file panels, preset panels and progress from global setup to global setdown; a
// host without it (the test host by default) and a scripted provider keep theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/ui/ScriptedUi.h"
#include "shell/params/TableFilter.h"
#include "testhost/HostUiRecorder.h"

using namespace paramtest;
using Call = testhost::HostUiRecorder::Call;

namespace {

class HostSuiteUiTest : public TableFilterTest {
 protected:
  void SetUp() override {
    TableFilterTest::SetUp();
    // The table entry and its description are joined by the same Id(1). One slider from 0 to 100
    // with default 50 gives the effect a parameter to set up.
    Filter().table = {Entry(Id(1), "Amount")};
    Filter().descriptions = {{Id(1), Slider(0, 100, 50)}};
  }
  void TearDown() override {
    // An action may hold references to a test's locals, so it is dropped before the base class
    // tears down.
    Filter().action = nullptr;
    TableFilterTest::TearDown();
  }

  // Runs requests inside a host command, as the suite's panels run.
  static void DuringCommand(HostedEffect& hosted, std::function<void()> requests) {
    // The reference to requests stays valid because UpdateParamsUI runs the action before it
    // returns, and the action is cleared right after.
    Filter().action = [&requests](FilterShell& f) {
      // The action also sees the filter's other commands, so the check keeps the requests to this
      // one.
      if (f.GetCommand() == PF_Cmd_UPDATE_PARAMS_UI) requests();
    };
    EXPECT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    Filter().action = nullptr;
  }
};

TEST_F(HostSuiteUiTest, AHostWithoutTheSuiteLeavesTheHeadlessPanels) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Null means that setup installed no provider, and CurrentUi then falls back to the headless
  // panels.
  EXPECT_EQ(ui::InstalledUi(), nullptr);
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
}

TEST_F(HostSuiteUiTest, OfferedPanelsCarryEveryRequestAndAnswerUntilGlobalSetdown) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  testhost::HostUiRecorder recorder;
  // The offer must be made before Setup, because global setup is where the suite is looked for.
  recorder.OfferTo(hosted.host.Suites());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_NE(ui::InstalledUi(), nullptr);

  // The two escaped bytes are one UTF-8 letter, and the path has to come back byte for byte.
  recorder.AnswerOpenFile("/tmp/presets/Lumi\xC3\xA8re.kvs");
  recorder.AnswerSaveFile(std::string(5000, 'x'));  // longer than the suite's buffer: a cancel
  recorder.AnswerPresetType(KRV_HostUI_PRESET_ANIMATED);
  // The 0 is a valid timing tag, but 7 is no known frame tag and must arrive as kNoSelection.
  recorder.AnswerLoadOptions(KRV_HostUI_OK, 0, 7);
  // The first step continues and the second cancels, which gives the two actions compared below.
  recorder.CancelProgressAtStep(2);
  std::optional<std::vector<std::string>> opened;
  // The starting text shows that the empty results were really assigned. No folder answer is
  // scripted, so that request counts as cancelled.
  std::optional<std::string> saved = "unchanged", folder = "unchanged";
  ui::PresetTypeChoice type = ui::kPresetTypeCancel;
  ui::LoadOptionsAnswer options;
  std::vector<ui::ProgressAction> steps;
  ui::OptionsAnswer panel;
  DuringCommand(hosted, [&] {
    ui::UiProvider& provider = ui::CurrentUi();
    provider.Alert("Kervala 7.0", "Cannot read the preset.");
    provider.AlertFrame("Unexpected Motion Tracker Error");
    opened = provider.OpenFile({"Load Preset", "Choose a preset", {"kvs", "kva"}, "/tmp/presets"});
    saved = provider.SaveFile({"Untitled.kvs", "kvs", "/tmp"});
    folder = provider.ChooseFolder({"/home"});
    type = provider.PresetTypePanel();
    options = provider.PresetLoadOptionsPanel({1, 0});
    provider.ProgressBegin("Analysing");
    provider.ProgressShow({std::string("Frame 1"), 12.5});
    provider.ProgressShow({std::nullopt, 50});
    // Elements of a braced list are evaluated from left to right, so the first action belongs to
    // the first step.
    steps = {provider.ProgressStep(), provider.ProgressStep()};
    provider.ProgressEnd();
    panel = provider.OptionsPanel({"KRV", true, true});  // stays headless
  });
  EXPECT_EQ(opened, (std::vector<std::string>{"/tmp/presets/Lumi\xC3\xA8re.kvs"}));
  EXPECT_EQ(saved, std::nullopt);
  EXPECT_EQ(folder, std::nullopt);
  EXPECT_EQ(type, ui::kPresetTypeAnimated);
  EXPECT_TRUE(options.mOk);
  EXPECT_EQ(options.mPreserveTimingTag, 0);
  EXPECT_EQ(options.mCurrentFrameTag, ui::LoadOptionsAnswer::kNoSelection);  // no such tag
  EXPECT_EQ(steps, (std::vector<ui::ProgressAction>{ui::ProgressAction::kContinue, ui::ProgressAction::kCancel}));
  EXPECT_FALSE(panel.mOk);
  // Arguments are joined with '|' and the file extensions with a line break; a missing progress
  // text is recorded as "(null)". Progress steps are not listed, and the options panel is absent
  // because it never reached the suite.
  const std::vector<Call> expected{
      {"Alert", "Kervala 7.0|Cannot read the preset."},
      {"AlertFrame", "Unexpected Motion Tracker Error"},
      {"OpenFile", "Load Preset|Choose a preset|kvs\nkva|/tmp/presets"},
      {"SaveFile", "Untitled.kvs|kvs|/tmp"},
      {"ChooseFolder", "/home"},
      {"PresetType", ""},
      {"PresetLoadOptions", "1|0"},
      {"ProgressBegin", "Analysing"},
      {"ProgressShow", "Frame 1|12.500000"},
      {"ProgressShow", "(null)|50.000000"},
      {"ProgressEnd", ""},
  };
  EXPECT_EQ(recorder.Calls(), expected);
  // Acquired and released around each request.
  const int64_t acquired = hosted.host.Suites().Acquisitions(kKRVHostUISuite, kKRVHostUISuiteVersion1);
  // The 13 are seven panel requests, one begin, two shows, two steps and one end. It is a lower
  // bound, so further acquisitions outside these requests do not fail the test.
  EXPECT_GE(acquired, 13);
  EXPECT_EQ(hosted.host.Suites().Releases(kKRVHostUISuite, kKRVHostUISuiteVersion1), acquired);

  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  // Teardown takes back the provider that Setup installed.
  EXPECT_EQ(ui::InstalledUi(), nullptr);
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

TEST_F(HostSuiteUiTest, AScriptedProviderWinsOverTheHostsPanels) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  testhost::HostUiRecorder recorder;
  recorder.OfferTo(hosted.host.Suites());
  ui::ScriptedUi scripted;
  // The scripted provider is installed before Setup, so setup finds one in place and leaves it
  // there.
  ui::StInstallUi install(scripted);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(ui::InstalledUi(), &scripted);
  DuringCommand(hosted, [] { ui::CurrentUi().AlertFrame("This filter is not supported in this host."); });
  EXPECT_EQ(scripted.RequestsOf(ui::UiRequest::kAlertFrame).size(), 1u);
  EXPECT_TRUE(recorder.Calls().empty());
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  // Teardown removes only what its own setup installed, so the scripted provider outlasts the
  // effect.
  EXPECT_EQ(ui::InstalledUi(), &scripted);
}

TEST_F(HostSuiteUiTest, AHostThatStopsOfferingTheSuiteGetsTheHeadlessAnswers) {
  HostedEffect hosted(testhost::HostProfile::AfterEffects(13, 2));
  testhost::HostUiRecorder recorder;
  recorder.OfferTo(hosted.host.Suites());
  recorder.AnswerPresetType(KRV_HostUI_PRESET_STATIC);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The provider stays installed after the suite is gone. Its next request cannot acquire the
  // suite and gives the headless answer.
  hosted.host.Suites().WithdrawAll(kKRVHostUISuite);
  // Starts at the value the recorder would have answered, so a cancel below can only come from the
  // headless panel.
  ui::PresetTypeChoice type = ui::kPresetTypeStatic;
  DuringCommand(hosted, [&] { type = ui::CurrentUi().PresetTypePanel(); });
  EXPECT_EQ(type, ui::kPresetTypeCancel);
  EXPECT_TRUE(recorder.Calls().empty());
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
}

}  // namespace
