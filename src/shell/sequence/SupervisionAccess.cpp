/*
 * Hands the contextual-control supervision three function pointers into the sequence data. The two
 * local functions look the block up anew on each call and answer false when there is none.
 */
#include "shell/sequence/SupervisionAccess.h"

#include "shell/params/SequenceCachedParams.h"
#include "shell/sequence/SequenceDataAccess.h"

namespace {

// The view borrows the block's records, so a later Allocate or Reset leaves it dangling.
bool CachedParams(FilterShell& shell, CachedParamsView* view) {
  CachedParamsBlock* block = GetSequenceDataCachedParamsForContextualControlDiffing(shell);
  if (block == nullptr || view == nullptr) return false;
  *view = CachedParamsView{block->params.get(), block->count, &block->updateCounter};
  return true;
}

bool AllocateCachedParams(FilterShell& shell, uint32_t count) {
  CachedParamsBlock* block = GetSequenceDataCachedParamsForContextualControlDiffing(shell);
  return block != nullptr && block->Allocate(count);
}

}  // namespace

void InstallSequenceSupervisionAccess() {
  InstallSupervisionSequenceAccess(
      SupervisionSequenceAccess{&IsSequenceDataValidAndUnflattened, &CachedParams, &AllocateCachedParams});
}
