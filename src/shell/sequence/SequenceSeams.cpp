/*
 * Holds one process-wide set of hooks; installing replaces the whole set, so a member left null
 * drops an earlier hook. Without host input data the fallback time step is 0.
 */
#include "shell/sequence/SequenceSeams.h"

#include "shell/FilterShell.h"

namespace {
SequenceDataSeams sSeams;
}  // namespace

void InstallSequenceDataSeams(const SequenceDataSeams& seams) { sSeams = seams; }
const SequenceDataSeams& InstalledSequenceDataSeams() { return sSeams; }

int64_t SequenceTimeStep(FilterShell& shell) {
  if (sSeams.getTimeStep != nullptr) return sSeams.getTimeStep(shell, true);
  const PF_InData* in = shell.GetInData();
  return in != nullptr ? in->time_step : 0;
}

void SequenceClearPresetNames(FilterShell& shell) {
  if (sSeams.clearCurrentPresetName != nullptr) sSeams.clearCurrentPresetName(shell, 0);
}
