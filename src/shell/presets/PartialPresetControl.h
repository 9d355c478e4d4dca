// The header strip of a partial preset group: a load and a save button whose codes are the
// group's base code + 5 and + 15, and the pixel chooser's help button. It lists no folder,
// so it has no popup; the filter acts on the codes.
#pragma once

#include <cstdint>

#include "shell/controls/PixSeparatorControls.h"

class AEPartialPresetControl : public ECWPaneControl {
 public:
  static constexpr int16_t kLoadOffset = 5;
  static constexpr int16_t kSaveOffset = 15;
  static constexpr uint16_t kHelpCode = 28;

  // The base code is the number of the group's parameter-table entry.
  AEPartialPresetControl(long controlNumber, const char* name, int16_t baseCode);

  // The three buttons, once.
  void InitializeSelf() override;

  int16_t GetBaseCode() const { return mBaseCode; }
  bool IsInitialized() const { return mInitialized; }

 private:
  bool mInitialized = false;
  int16_t mBaseCode;
};
