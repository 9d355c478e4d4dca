/*
 * Builds the tracker pane: the constructor sizes it and marks its parameter as one that can't vary
 * over time, and InitializeSelf fills it from the kButtons table.
 */
#include "tracker/AETrackerControl.h"

#include "shell/common/HostIdentification.h"

namespace {

struct PaneButton {
  uint16_t code;
  ShortPoint topLeft;  // vertical, horizontal in pane pixels
  short up, down;
};

constexpr PaneButton kButtons[] = {
    {AETrackerControl::kLoadButton, {3, 4}, 6111, 6114},
    {AETrackerControl::kExportButton, {3, 24}, 6112, 6115},
    {AETrackerControl::kClearButton, {3, 44}, 6128, 6129},
    {AETrackerControl::kHelpButton, {3, 96}, 6118, 6119},
};

}  // namespace

AETrackerControl::AETrackerControl(long controlNumber, const char* name, short, int refreshParam,
                                   PixSepStateFlag state)
    : ECWPaneControl(controlNumber, name, kPaneID, uint32_t(refreshParam), state) {
  // Final Cut Pro stretches the pane across its window.
  SetControlSize(IsRunningFCP() ? 9999 : 180, 20);
  mParamDef.flags |= PF_ParamFlag_CANNOT_TIME_VARY;
}

void AETrackerControl::InitializeSelf() {
  // A call under sSkipSlowUI adds nothing and leaves mButtonsAdded false, so a later call can
  // still add the buttons.
  if (mButtonsAdded || sSkipSlowUI) return;
  for (const PaneButton& button : kButtons) {
    AddButton(button.code, mOwner, button.topLeft, button.up, button.down, -1);
  }
  mButtonsAdded = true;
}
