// How filters, bases and the contextual controls reach their parts of the sequence record.
// Every accessor works only while a live record is the filter object's current sequence
// record (locked for the call); otherwise it answers null, 0 or false, or does nothing.
#pragma once

#include <cstdint>

#include "shell/sequence/SequenceRecord.h"
#include "shell/sequence/ShellData.h"

class FilterShell;
struct LiveSequenceRecord;

char* GetSequenceData(FilterShell& shell);
void SetSequenceData(FilterShell& shell, char* data);
// Slots 0 to 9; any other index answers null or is ignored.
char* GetMoreSequenceData(FilterShell& shell, int index);
void SetMoreSequenceData(FilterShell& shell, char* data, int index);
AudioReactorSeqData* GetAudioReactorSequenceData(FilterShell& shell);
void SetAudioReactorSequenceData(FilterShell& shell, AudioReactorSeqData* data);
// The instance stamp of the shell data, 0 without shell data.
uint32_t GetSequenceDataInstanceID(FilterShell& shell);
// The cached-parameter block of the shell data, or null.
CachedParamsBlock* GetSequenceDataCachedParamsForContextualControlDiffing(FilterShell& shell);
void SetBackwardsCompatibilityErrorFlag(FilterShell& shell, BackwardsCompatibilityError error);
// The current record (read-only), for the version and compatibility fields; or null.
const SequenceRecord* GetCurrentSequenceRecord(FilterShell& shell);
// The preset names remembered per control group, or null without shell data.
ShellData* GetCurrentShellData(FilterShell& shell);
// Whether the call's input sequence data is a live record of this process (not flat data,
// not bytes that only look like a record).
bool IsSequenceDataValidAndUnflattened(FilterShell& shell);
// Every host keeps sequence data; tests stand in for one that does not.
bool SequenceDataEnabledForHost();
void SetSequenceDataEnabledForHost(bool enabled);

// The live record current for the filter object, or null.
LiveSequenceRecord* CurrentLiveRecord(FilterShell& shell);
