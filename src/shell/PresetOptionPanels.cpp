// The two preset option panels of the shell and the load choices remembered between them.
#include <atomic>

#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"

std::atomic<bool> gPresetImportDlgPreserveYN{true};
std::atomic<bool> gPresetImportDlgAtCurrentYN{true};

bool FilterShell::DoPresetTypeDialog(bool& animated) {
  const int result = GetShellHooks().runPresetSavePanel != nullptr ? GetShellHooks().runPresetSavePanel() : 0;
  if (result <= 0) return false;
  // The panel answers 1 for its Static button and 2 for Animate.
  animated = result >= 2;
  return true;
}

bool FilterShell::DoPresetLoadOptionsDialog(bool* preserveTiming, bool* atCurrentFrame) {
  if (preserveTiming != nullptr) *preserveTiming = true;
  if (atCurrentFrame != nullptr) *atCurrentFrame = true;
  int preserve = 0, atCurrent = 0;
  const auto panel = GetShellHooks().runPresetLoadPanel;
  if (panel == nullptr || !panel(gPresetImportDlgPreserveYN.load(), gPresetImportDlgAtCurrentYN.load(), preserve, atCurrent)) {
    return false;
  }
  gPresetImportDlgPreserveYN.store(preserve == 1);
  gPresetImportDlgAtCurrentYN.store(atCurrent == 1);
  if (preserveTiming != nullptr) *preserveTiming = preserve == 1;
  if (atCurrentFrame != nullptr) *atCurrentFrame = atCurrent == 1;
  return true;
}
