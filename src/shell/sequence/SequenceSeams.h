// What the sequence data asks of subsystems built later: the render time step (flatten's
// reserve) and the preset selector (forgetting remembered preset names). Each is installed at
// start-up; until then the time step is the host's and no preset name is forgotten.
#pragma once

#include <cstdint>

class FilterShell;

struct SequenceDataSeams {
  // The time step of the layer in host time units (GetTimeStep with `layer` true).
  int64_t (*getTimeStep)(FilterShell& shell, bool layer) = nullptr;
  // Forgets the remembered preset name of a control group; key 0 forgets them all.
  void (*clearCurrentPresetName)(FilterShell& shell, uint32_t key) = nullptr;
};

void InstallSequenceDataSeams(const SequenceDataSeams& seams);
const SequenceDataSeams& InstalledSequenceDataSeams();
int64_t SequenceTimeStep(FilterShell& shell);
void SequenceClearPresetNames(FilterShell& shell);
