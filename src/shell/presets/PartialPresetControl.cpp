/*
 * Gives the strip its buttons on the first call that finds slow UI allowed and a host with custom
 * pane UI.
 */
#include "shell/presets/PartialPresetControl.h"

#include "shell/common/HostIdentification.h"

AEPartialPresetControl::AEPartialPresetControl(long controlNumber, const char* name, int16_t baseCode)
    : ECWPaneControl(controlNumber, name, static_cast<uint32_t>(-1), 0, kPixSepStartOpen), mBaseCode(baseCode) {}

void AEPartialPresetControl::InitializeSelf() {
  // The flag is set after the last button, so a call turned away here leaves a later one to do the
  // work.
  if (AEControl::sSkipSlowUI || !HostSupportsEffectPaneCustomUI() || mInitialized) return;
  FilterShell* filter = GetOwner();
  AddButton(static_cast<uint16_t>(mBaseCode + kLoadOffset), filter, ShortPoint{3, 4}, 6111, 6114, -1);
  AddButton(static_cast<uint16_t>(mBaseCode + kSaveOffset), filter, ShortPoint{19, 4}, 6112, 6115, -1);
  AddButton(kHelpCode, filter, ShortPoint{3, 45}, 6118, 6119, -1);
  mInitialized = true;
}
