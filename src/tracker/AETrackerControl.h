// The tracker group's pane in the effect-control window: a strip with four picture buttons,
// load tracker data ('-'), export it ('.'), clear the tracked data ('&') and help ('('). The
// buttons' codes reach the filter's CustomControlEventFilter on release.
#pragma once

#include "shell/controls/PixSeparatorControls.h"

class AETrackerControl : public ECWPaneControl {
 public:
  static constexpr uint32_t kPaneID = 0x400015;
  enum ButtonCode : uint16_t { kLoadButton = '-', kExportButton = '.', kClearButton = '&', kHelpButton = '(' };

  AETrackerControl(long controlNumber, const char* name, short unused, int refreshParam, PixSepStateFlag state);
  // Adds the buttons once.
  void InitializeSelf() override;

 private:
  bool mButtonsAdded = false;
};
