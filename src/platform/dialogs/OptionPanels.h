// The suite's own question panels: the Options panel (multi-processing switch and product
// name), the preset-type question asked before saving a preset and the options asked before
// loading an animated preset. Each controller asks one question: created, run, destroyed.
// They do not refuse host calls while up; only the file panels do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dialogs/ModalSessions.h"

class OptionsDialogCocoaKRV {
 public:
  // Shows the panel with the multi-processing box as given; 1 when it ended with OK, else 0.
  int32_t runPanelWithNibName(const std::string& nibName, bool multiProcessing);
  // The buttons: OK keeps the boxes; Cancel puts them back as they were at opening.
  void ok();
  void cancel();

  PanelWindow panel;
  bool GLtestHidden = false;
  std::string kPRODUCT_NAME_V;
  std::string kVELDA_COPYRIGHT;
  std::string kSLOGAN;
  bool IsMPenabled = false;
  bool IsGLenabled = true;
  bool finishedOK = false;

 private:
  bool mOpeningMP = false;
  bool mOpeningGL = true;
};

class AnimatedPresetSaveOptions {
 public:
  // 0 cancelled, 1 static preset, 2 animated preset.
  int64_t runPanelWithNibName(const std::string& nibName);
  void pressedStatic();
  void pressedAnimate();
  void pressedCancel();

  PanelWindow panel;
  int64_t usersChoice = 0;
};

// A group of radio cells carrying the tags 0 and 1; at most one is selected.
struct RadioMatrix {
  std::optional<int> mSelectedTag;
  // Selects the cell with this tag; a tag no cell carries leaves nothing selected.
  void selectCellWithTag(int tag) { mSelectedTag = (tag == 0 || tag == 1) ? std::optional<int>(tag) : std::nullopt; }
};

class AnimatedPresetLoadOptions {
 public:
  // Opens with the previous answers selected; whether it ended with OK.
  bool runPanelWithNibName(const std::string& nibName, bool preserveTiming, bool currentFrameOffset);
  void ok();
  void cancel();
  // The tag of the selected cell of each group, or 1 when the group has no selection.
  int preserveTiming() const;
  int currentFrameOffset() const;

  PanelWindow panel;
  std::optional<RadioMatrix> stretchOptions{RadioMatrix{}};
  std::optional<RadioMatrix> offsetOptions{RadioMatrix{}};
  bool finishedOK = false;
};

// The product name the Options panel shows.
extern const char* const kOptionsProductName;

// The panels as the plug-in shell runs them (its options-dialog and preset-panel hooks):
// - the Options panel opened with multi-processing on; 1 for OK with the box's state;
int RunOptionsDialogPanel(bool& multiProcessing);
// - the preset-type question: 0 cancelled, 1 static, 2 animated;
int RunPresetTypePanel();
// - the load options with the remembered answers; whether it ended with OK, and each answer.
bool RunPresetLoadOptionsPanel(bool preserveTiming, bool atCurrentFrame, int& preserveChoice, int& currentFrameChoice);
