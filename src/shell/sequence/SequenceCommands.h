// The four sequence commands: setup, resetup (rebuilding a record from flat data), flatten
// and setdown. SequenceDataCommand is what the command switch's sequence hook calls.
//
// Resetup decides by what the input handle holds:
//   a live record of this process (registry)          keep
//   flat data that reads whole                         rebuild
//   flat data with an unreadable header                stale: keep the bytes; else keep the handle
//   flat data failing after the header                 keep the bytes
//   968 bytes, marker 0, record stamp, not registered  keep the bytes (a record look-alike)
//   968 bytes, marker 0, no stamp (legacy)             stale: rebuild; else keep the handle
//   marker 0, any other size                           rebuild; keep the bytes when unreadable
//   no flat header, the legacy size, not forced        keep the handle (the filter keeps legacy data)
// "Keep the bytes" gives a fresh record that holds the original bytes, writes them back
// unchanged on flatten and shows message 5. Stale: the second word is not the record stamp
// and the resetup is forced or the filter discards legacy data.
#pragma once

#include <cstdint>

#include "aesdk/pf_types.h"

class FilterShell;

PF_Err DoSequenceSetup(FilterShell& shell);
PF_Err DoSequenceReSetup(FilterShell& shell, bool force);
PF_Err DoSequenceFlatten(FilterShell& shell);
PF_Err DoSequenceSetDown(FilterShell& shell);
PF_Err SequenceDataCommand(FilterShell& shell, PF_Cmd cmd);

// The first size of the flat handle: 16384 bytes, plus 64 per frame (at least 7200 frames)
// for filters with sequence data of their own; capped, since the handle grows on demand.
int64_t FlattenReserve(FilterShell& shell);
inline constexpr int64_t kMaxFlattenReserve = int64_t{4} << 20;
