// What supervision needs of the sequence data: whether it is valid and unflattened, and the
// block of parameter records cached there to tell whether a supervision call can be skipped.
// The sequence-data code installs the table; without it the sequence data counts as absent.
#pragma once

#include <cstdint>
#include <vector>

#include "aesdk/aesdk.h"

class FilterShell;

// Lives with the sequence data between calls.
struct SequenceCachedParams {
  std::vector<PF_ParamDef> mRecords;  // indexed by host index; the count is its size
  uint32_t mUpdateCounter = 0;
};

struct SequenceDataAccess {
  bool (*isValidAndUnflattened)(FilterShell& shell) = nullptr;
  // The block of this instance's sequence data, or null when there is none.
  SequenceCachedParams* (*cachedParams)(FilterShell& shell) = nullptr;
};

void InstallSequenceDataAccess(const SequenceDataAccess& access);
bool IsSequenceDataValidAndUnflattened(FilterShell& shell);
SequenceCachedParams* GetSequenceDataCachedParamsForContextualControlDiffing(FilterShell& shell);
