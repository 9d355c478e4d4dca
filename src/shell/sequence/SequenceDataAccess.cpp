/*
 * Gives filter code its parts of the sequence record through one gate, CurrentLiveRecord, which
 * turns the current handle into a registry entry or null. Getters and setters then work on that
 * entry's record, or on the shell data the entry holds beside it.
 * IsSequenceDataValidAndUnflattened skips the gate and asks the registry about the call's input
 * handle instead. A process-wide switch is combined with the filter data in
 * HasSequenceDataAvailable.
 */
#include "shell/sequence/SequenceDataAccess.h"

#include <atomic>

#include "shell/FilterShell.h"
#include "shell/sequence/AudioReactorSequence.h"
#include "shell/sequence/SequenceRegistry.h"

LiveSequenceRecord* CurrentLiveRecord(FilterShell& shell) {
  // Without a held lock there is no current record, even when the handle is still registered.
  if (shell.SequenceLockCount() <= 0) return nullptr;
  return SequenceRegistry::Find(shell.GetCurrentSequenceHandle());
}

char* GetSequenceData(FilterShell& shell) {
  LiveSequenceRecord* live = CurrentLiveRecord(shell);
  return live != nullptr ? live->record.filterData : nullptr;
}

void SetSequenceData(FilterShell& shell, char* data) {
  // The old pointer is overwritten and not freed here.
  if (LiveSequenceRecord* live = CurrentLiveRecord(shell)) live->record.filterData = data;
}

char* GetMoreSequenceData(FilterShell& shell, int index) {
  LiveSequenceRecord* live = CurrentLiveRecord(shell);
  if (live == nullptr || index < 0 || index >= seqdata::kMoreDataSlots) return nullptr;
  return live->record.moreData[index];
}

void SetMoreSequenceData(FilterShell& shell, char* data, int index) {
  LiveSequenceRecord* live = CurrentLiveRecord(shell);
  if (live == nullptr || index < 0 || index >= seqdata::kMoreDataSlots) return;
  live->record.moreData[index] = data;
}

AudioReactorSeqData* GetAudioReactorSequenceData(FilterShell& shell) {
  LiveSequenceRecord* live = CurrentLiveRecord(shell);
  return live != nullptr ? live->record.audioData : nullptr;
}

void SetAudioReactorSequenceData(FilterShell& shell, AudioReactorSeqData* data) {
  if (LiveSequenceRecord* live = CurrentLiveRecord(shell)) live->record.audioData = data;
}

uint32_t GetSequenceDataInstanceID(FilterShell& shell) {
  LiveSequenceRecord* live = CurrentLiveRecord(shell);
  // The stamp comes from the entry's own shellData, not from the pointer of that name in the
  // record.
  return live != nullptr && live->shellData ? live->shellData->Stamp() : 0;
}

CachedParamsBlock* GetSequenceDataCachedParamsForContextualControlDiffing(FilterShell& shell) {
  LiveSequenceRecord* live = CurrentLiveRecord(shell);
  // The address points into the shell data, so it is good only while that object lives.
  return live != nullptr && live->shellData ? &live->shellData->CachedParams() : nullptr;
}

void SetBackwardsCompatibilityErrorFlag(FilterShell& shell, BackwardsCompatibilityError error) {
  if (LiveSequenceRecord* live = CurrentLiveRecord(shell)) live->record.compatibilityError = error;
}

const SequenceRecord* GetCurrentSequenceRecord(FilterShell& shell) {
  LiveSequenceRecord* live = CurrentLiveRecord(shell);
  return live != nullptr ? &live->record : nullptr;
}

ShellData* GetCurrentShellData(FilterShell& shell) {
  LiveSequenceRecord* live = CurrentLiveRecord(shell);
  return live != nullptr ? live->shellData.get() : nullptr;
}

bool IsSequenceDataValidAndUnflattened(FilterShell& shell) {
  const PF_InData* in = shell.GetInData();
  // The lock count plays no part, so this can answer true while CurrentLiveRecord answers null.
  return in != nullptr && SequenceRegistry::Find(in->sequence_data) != nullptr;
}

namespace {
// Relaxed order is enough because the flag guards no other data.
std::atomic<bool> sSequenceDataEnabled{true};
}  // namespace

bool SequenceDataEnabledForHost() { return sSequenceDataEnabled.load(std::memory_order_relaxed); }
void SetSequenceDataEnabledForHost(bool enabled) { sSequenceDataEnabled.store(enabled, std::memory_order_relaxed); }

bool FilterShell::HasSequenceDataAvailable() { return GetSequenceData(*this) != nullptr && SequenceDataEnabledForHost(); }

// Null when the filter does not derive from AudioReactorSequence.
AudioReactorSequence* AudioReactorOf(FilterShell& shell) { return dynamic_cast<AudioReactorSequence*>(&shell); }
