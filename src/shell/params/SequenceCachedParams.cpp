#include "shell/params/SequenceCachedParams.h"

namespace {
SequenceDataAccess sAccess;
}

void InstallSequenceDataAccess(const SequenceDataAccess& access) { sAccess = access; }

bool IsSequenceDataValidAndUnflattened(FilterShell& shell) {
  return sAccess.isValidAndUnflattened != nullptr && sAccess.isValidAndUnflattened(shell);
}

SequenceCachedParams* GetSequenceDataCachedParamsForContextualControlDiffing(FilterShell& shell) {
  return sAccess.cachedParams != nullptr ? sAccess.cachedParams(shell) : nullptr;
}
