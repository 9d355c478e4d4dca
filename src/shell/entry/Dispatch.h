// The steps behind the exported entry points: refusing calls, serialising them on the entry
// mutex, running one command on a fresh filter object and mapping failures to host codes.
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"

// The three exported entries forward here (with C linkage and hidden visibility, so the
// module's own C file can reach them).
extern "C" {
PF_Err KrvMultifilterEntry(uint32_t filterId, PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                           PF_LayerDef* output, void* extra);
PF_Err KrvMain(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output, void* extra);
}

// The answer of a call the entry could not run (lock not obtained within the wait, or a
// failure that escaped the mapping): an error, so the host never takes a skipped render or
// flatten for done.
inline constexpr PF_Err kEntryNotRunError = PF_Err_INTERNAL_STRUCT_DAMAGED;
// The private version query answer: the preset format version.
inline constexpr PF_Err kPresetFormatVersion = 6;
// How long a call waits for the entry mutex.
inline constexpr int kEntryWaitMilliseconds = 15000;

bool IsNestedRenderCommand(PF_Cmd cmd);

PF_Err AEMultifilterEntryInternal(uint32_t filterId, PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                                  PF_ParamDef* params[], PF_LayerDef* output, void* extra);
PF_Err DoMain(int32_t filterId, PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
              PF_LayerDef* output, void* extra);

// The filter-identifier stack of the calling thread: 0 at the bottom, one entry per call in
// progress on this thread.
void PushFilterIDforParameters(int32_t id);
int32_t PopFilterIDforParameters();
int32_t GetFilterIDforParameters();
size_t FilterIDStackDepth();

// The wait for the entry mutex; tests shorten it.
int GetEntryWaitMilliseconds();
void SetEntryWaitMillisecondsForTesting(int milliseconds);
