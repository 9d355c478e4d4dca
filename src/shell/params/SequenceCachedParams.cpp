/*
 * Answers supervision's questions about sequence data through one installed table of function
 * pointers, with false wherever an entry is null.
 */
#include "shell/params/SequenceCachedParams.h"

namespace {
SupervisionSequenceAccess sAccess;
}

void InstallSupervisionSequenceAccess(const SupervisionSequenceAccess& access) { sAccess = access; }

bool SupervisionSequenceDataValid(FilterShell& shell) {
  return sAccess.isValidAndUnflattened != nullptr && sAccess.isValidAndUnflattened(shell);
}

bool SupervisionCachedParams(FilterShell& shell, CachedParamsView* view) {
  *view = CachedParamsView{};
  // A view without an update counter counts as no block, so callers may dereference the counter
  // after true.
  return sAccess.cachedParams != nullptr && sAccess.cachedParams(shell, view) && view->updateCounter != nullptr;
}

bool AllocateSupervisionCachedParams(FilterShell& shell, uint32_t count) {
  return sAccess.allocateCachedParams != nullptr && sAccess.allocateCachedParams(shell, count);
}
