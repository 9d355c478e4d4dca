/*
 * Runs three question panels, each through a controller that loads its panel, opens a modal
 * session, asks the UI provider and passes the answer to its own button method. The button methods
 * record the outcome and stop the modal loop while the session is still in scope; the panel is
 * ordered out after the session ends. The free functions at the end create a controller for one
 * run and copy its state out before it is destroyed.
 */
#include "platform/dialogs/OptionPanels.h"

#include "compat/ui/UiProvider.h"

const char* const kOptionsProductName = "Kervala  7.0.0.377";

namespace {

constexpr const char* kRightsNotice = "\u00A9 Tavrin";
constexpr const char* kTagline = "Effects for motion graphics.";

}  // namespace

int32_t OptionsDialogCocoaKRV::runPanelWithNibName(const std::string& nibName, bool multiProcessing) {
  kPRODUCT_NAME_V = kOptionsProductName;
  kVELDA_COPYRIGHT = kRightsNotice;
  kSLOGAN = kTagline;
  finishedOK = false;
  panel.LoadNib(nibName);
  GLtestHidden = true;
  // Both opening values are saved before the answer can change the boxes, since cancel restores
  // from them. The OpenGL box opens with the controller's current value, as no argument sets it.
  mOpeningMP = multiProcessing;
  mOpeningGL = IsGLenabled;
  IsMPenabled = multiProcessing;

  panel.MakeKeyAndOrderFront();
  {
    StModalSession session(panel);
    const ui::OptionsAnswer answer =
        ui::CurrentUi().OptionsPanel(ui::OptionsRequest{kPRODUCT_NAME_V, IsMPenabled, IsGLenabled});
    // The boxes as the person left them, then the button that ended the panel.
    IsMPenabled = answer.mMultiProcessing;
    IsGLenabled = answer.mOpenGL;
    if (answer.mOk) {
      ok();
    } else {
      cancel();
    }
  }
  panel.OrderOut();
  return finishedOK ? 1 : 0;
}

void OptionsDialogCocoaKRV::ok() {
  finishedOK = true;
  NSApplicationTvqStopModal();
}

// Relies on the opening values that runPanelWithNibName saved for this run.
void OptionsDialogCocoaKRV::cancel() {
  finishedOK = false;
  NSApplicationTvqStopModal();
  IsMPenabled = mOpeningMP;
  IsGLenabled = mOpeningGL;
}

int64_t AnimatedPresetSaveOptions::runPanelWithNibName(const std::string& nibName) {
  usersChoice = 0;
  panel.LoadNib(nibName);
  {
    StModalSession session(panel);
    // The provider's answer is routed through the button methods, so usersChoice is set in one
    // place for each outcome.
    switch (ui::CurrentUi().PresetTypePanel()) {
      case ui::kPresetTypeStatic:
        pressedStatic();
        break;
      case ui::kPresetTypeAnimated:
        pressedAnimate();
        break;
      // Any answer other than the two preset types counts as a cancel.
      default:
        pressedCancel();
        break;
    }
  }
  panel.OrderOut();
  return usersChoice;
}

void AnimatedPresetSaveOptions::pressedStatic() {
  usersChoice = 1;
  NSApplicationTvqStopModal();
}

void AnimatedPresetSaveOptions::pressedAnimate() {
  usersChoice = 2;
  NSApplicationTvqStopModal();
}

void AnimatedPresetSaveOptions::pressedCancel() {
  usersChoice = 0;
  NSApplicationTvqStopModal();
}

bool AnimatedPresetLoadOptions::runPanelWithNibName(const std::string& nibName, bool preserveTiming,
                                                    bool currentFrameOffset) {
  finishedOK = false;
  panel.LoadNib(nibName);
  // Either group may be absent, in which case its selection is skipped and its getter reports 1.
  if (stretchOptions) stretchOptions->selectCellWithTag(preserveTiming ? 1 : 0);
  if (offsetOptions) offsetOptions->selectCellWithTag(currentFrameOffset ? 1 : 0);
  {
    StModalSession session(panel);
    const ui::LoadOptionsAnswer answer = ui::CurrentUi().PresetLoadOptionsPanel(
        ui::LoadOptionsRequest{preserveTiming ? 1 : 0, currentFrameOffset ? 1 : 0});
    // The tags are stored before the button is looked at, and cancel does not put the earlier ones
    // back. The getters therefore give the panel's last state after either button.
    if (stretchOptions) stretchOptions->selectCellWithTag(answer.mPreserveTimingTag);
    if (offsetOptions) offsetOptions->selectCellWithTag(answer.mCurrentFrameTag);
    if (answer.mOk) {
      ok();
    } else {
      cancel();
    }
  }
  panel.OrderOut();
  return finishedOK;
}

void AnimatedPresetLoadOptions::ok() {
  finishedOK = true;
  NSApplicationTvqStopModal();
}

void AnimatedPresetLoadOptions::cancel() {
  finishedOK = false;
  NSApplicationTvqStopModal();
}

// A selected tag 0 gives 0 and a selected tag 1 gives 1. If the panel answers with tag 2, the
// group ends up with no selection and this gives 1.
int AnimatedPresetLoadOptions::preserveTiming() const {
  return stretchOptions && stretchOptions->mSelectedTag ? *stretchOptions->mSelectedTag : 1;
}

int AnimatedPresetLoadOptions::currentFrameOffset() const {
  return offsetOptions && offsetOptions->mSelectedTag ? *offsetOptions->mSelectedTag : 1;
}

int RunOptionsDialogPanel(bool& multiProcessing) {
  OptionsDialogCocoaKRV controller;
  const int result = controller.runPanelWithNibName("OptionsDialogCocoaKRV", multiProcessing);
  // The caller's value changes only on OK; after a cancel it keeps what was passed in.
  if (result == 1) multiProcessing = controller.IsMPenabled;
  return result;
}

int RunPresetTypePanel() {
  AnimatedPresetSaveOptions controller;
  return static_cast<int>(controller.runPanelWithNibName("AnimatedPresetSaveOptions"));
}

bool RunPresetLoadOptionsPanel(bool preserveTiming, bool atCurrentFrame, int& preserveChoice, int& currentFrameChoice) {
  AnimatedPresetLoadOptions controller;
  const bool ok = controller.runPanelWithNibName("AnimatedPresetLoadOptions", preserveTiming, atCurrentFrame);
  // Both choices are written on cancel too, so the caller must check the result before using them.
  preserveChoice = controller.preserveTiming();
  currentFrameChoice = controller.currentFrameOffset();
  return ok;
}
