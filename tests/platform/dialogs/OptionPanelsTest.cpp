/*
 * Runs the option panels against a scripted user interface. A test queues an answer on mUi, runs a
 * controller or its shell function, then compares the result, the controller's fields and the
 * recorded requests. One queued answer serves one run, and a run that finds no answer ends as a
 * cancel, which several tests use on purpose.
 */
#include <gtest/gtest.h>

#include "DialogsFixture.h"
#include "platform/dialogs/OptionPanels.h"

namespace {

using ui::UiRequest;

using OptionPanels = DialogsTest;

TEST_F(OptionPanels, OptionsOkKeepsTheBoxesAndCancelPutsThemBack) {
  PanelWindow* modalWhileUp = nullptr;
  bool refusedWhileUp = true;
  OptionsDialogCocoaKRV controller;
  // The callback runs while the panel is up, so it can record the modal window and the abort flag
  // before the run ends and that state is gone.
  mUi.AnswerOptions(ui::OptionsAnswer{true, false, true}, [&] {
    modalWhileUp = NSApplicationTvqModalWindow();
    refusedWhileUp = EntryAbortFlag().load();
  });
  EXPECT_EQ(controller.runPanelWithNibName("OptionsDialogCocoaKRV", true), 1);
  EXPECT_EQ(modalWhileUp, &controller.panel);
  EXPECT_FALSE(refusedWhileUp);  // only the file panels refuse host calls
  EXPECT_FALSE(controller.IsMPenabled);
  EXPECT_TRUE(controller.finishedOK);
  EXPECT_TRUE(controller.GLtestHidden);
  EXPECT_FALSE(controller.panel.IsVisible());
  EXPECT_EQ(controller.kPRODUCT_NAME_V, "Kervala  7.0.0.377");

  // The person toggles both boxes, then cancels: both are back at their opening values.
  mUi.AnswerOptions(ui::OptionsAnswer{false, false, false});
  // The first run left IsMPenabled false. This run opens from the argument true instead, so the
  // cancel gives true and not the earlier answer.
  EXPECT_EQ(controller.runPanelWithNibName("OptionsDialogCocoaKRV", true), 0);
  EXPECT_TRUE(controller.IsMPenabled);
  EXPECT_TRUE(controller.IsGLenabled);
  // The controller is reused, so the true left by the first run has to be cleared by a cancel.
  EXPECT_FALSE(controller.finishedOK);

  const auto asked = mUi.RequestsOf(UiRequest::kOptions);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].mOptions.mMultiProcessing);
  EXPECT_EQ(asked[0].mOptions.mProductName, "Kervala  7.0.0.377");
  EXPECT_EQ(controller.panel.NibName(), "OptionsDialogCocoaKRV");
}

TEST_F(OptionPanels, ShellOptionsDialogReportsTheBoxOnlyOnOk) {
  // This variable carries the opening value in and the answer out. A cancel must leave it alone
  // even though the scripted answer holds false for the box.
  bool multiProcessing = true;
  mUi.AnswerOptions(ui::OptionsAnswer{false, false, true});
  EXPECT_EQ(RunOptionsDialogPanel(multiProcessing), 0);
  EXPECT_TRUE(multiProcessing);
  mUi.AnswerOptions(ui::OptionsAnswer{true, false, true});
  EXPECT_EQ(RunOptionsDialogPanel(multiProcessing), 1);
  EXPECT_FALSE(multiProcessing);
  EXPECT_EQ(RunOptionsDialogPanel(multiProcessing), 0);  // no script: cancel
}

TEST_F(OptionPanels, PresetTypeAnswersEachButton) {
  struct Case {
    // An empty value means that no answer is queued, so the panel takes its cancel path.
    std::optional<ui::PresetTypeChoice> mPressed;
    int64_t mChoice;
  };
  // Only the two type buttons give a nonzero choice. Cancel, an unknown button value such as 7 and
  // a missing answer all give 0.
  const Case cases[] = {
      {ui::kPresetTypeStatic, 1}, {ui::kPresetTypeAnimated, 2},
      {ui::kPresetTypeCancel, 0}, {static_cast<ui::PresetTypeChoice>(7), 0},
      {std::nullopt, 0},
  };
  for (const Case& c : cases) {
    if (c.mPressed) mUi.AnswerPresetType(*c.mPressed);
    // A new controller for each case keeps usersChoice from carrying over.
    AnimatedPresetSaveOptions controller;
    EXPECT_EQ(controller.runPanelWithNibName("AnimatedPresetSaveOptions"), c.mChoice);
    EXPECT_EQ(controller.usersChoice, c.mChoice);
    EXPECT_EQ(controller.panel.NibName(), "AnimatedPresetSaveOptions");
  }
  mUi.AnswerPresetType(ui::kPresetTypeAnimated);
  EXPECT_EQ(RunPresetTypePanel(), 2);
}

TEST_F(OptionPanels, LoadOptionsOpenWithThePreviousAnswersAndReadOneWithoutSelection) {
  AnimatedPresetLoadOptions controller;
  mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 0, ui::LoadOptionsAnswer::kNoSelection});
  EXPECT_TRUE(controller.runPanelWithNibName("AnimatedPresetLoadOptions", true, false));
  EXPECT_EQ(controller.preserveTiming(), 0);
  EXPECT_EQ(controller.currentFrameOffset(), 1);  // nothing selected reads 1

  const auto asked = mUi.RequestsOf(UiRequest::kLoadOptions);
  ASSERT_EQ(asked.size(), 1u);
  // The opening flags become tags: true, passed for the timing, selects tag 1, and false, passed
  // for the current frame, selects tag 0.
  EXPECT_EQ(asked[0].mLoadOptions.mPreserveTimingTag, 1);
  EXPECT_EQ(asked[0].mLoadOptions.mCurrentFrameTag, 0);

  // With no answer queued the run is a cancel that opened with false for both choices. The timing
  // would therefore read 0, and the 1 comes from the missing matrix, while the frame matrix still
  // reads its opening 0.
  controller.stretchOptions.reset();  // a missing matrix reads 1 as well
  EXPECT_FALSE(controller.runPanelWithNibName("AnimatedPresetLoadOptions", false, false));
  EXPECT_EQ(controller.preserveTiming(), 1);
  EXPECT_EQ(controller.currentFrameOffset(), 0);
}

TEST_F(OptionPanels, ShellLoadOptionsGiveTheChoicesAndTheButton) {
  // The value -5 is neither choice, so the checks for 1 and 0 prove that both outputs were
  // written.
  int preserve = -5, atCurrent = -5;
  mUi.AnswerLoadOptions(ui::LoadOptionsAnswer{true, 1, 0});
  EXPECT_TRUE(RunPresetLoadOptionsPanel(false, true, preserve, atCurrent));
  EXPECT_EQ(preserve, 1);
  EXPECT_EQ(atCurrent, 0);
  EXPECT_FALSE(RunPresetLoadOptionsPanel(false, true, preserve, atCurrent));
}

}  // namespace
