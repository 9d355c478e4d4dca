// What supervision needs of the sequence data: whether the call's sequence data is a live,
// unflattened record, and the parameter records cached there between calls so that a
// supervision call that changes nothing supervised can be skipped. The sequence-data code
// installs the table; without it the sequence data counts as absent.
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"

class FilterShell;

// The cached block of one instance: records indexed by host index, their count and the
// number of updates made so far. The records stay owned by the sequence data.
struct CachedParamsView {
  PF_ParamDef* records = nullptr;
  uint32_t count = 0;
  uint32_t* updateCounter = nullptr;
};

struct SupervisionSequenceAccess {
  bool (*isValidAndUnflattened)(FilterShell& shell) = nullptr;
  // Fills view with the instance's block; false when the sequence data has none.
  bool (*cachedParams)(FilterShell& shell, CachedParamsView* view) = nullptr;
  // Replaces the block's records by count zeroed ones (counter 0); false when they cannot
  // be had.
  bool (*allocateCachedParams)(FilterShell& shell, uint32_t count) = nullptr;
};

void InstallSupervisionSequenceAccess(const SupervisionSequenceAccess& access);
bool SupervisionSequenceDataValid(FilterShell& shell);
bool SupervisionCachedParams(FilterShell& shell, CachedParamsView* view);
bool AllocateSupervisionCachedParams(FilterShell& shell, uint32_t count);
