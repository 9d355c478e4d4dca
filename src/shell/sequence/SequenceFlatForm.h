// The flat form's record fields: the header of versions 1 to 3 and the audio section's
// framing. All numbers are big-endian through the stream's converter.
#pragma once

#include <cstdint>

#include "aesdk/pf_data.h"
#include "shell/sequence/SequenceRecord.h"

class Stream;

namespace seqdata {

// The host's plug-in API version as text ("13.2").
PascalField HostVersionText(const PF_InData* in);

// The record a sequence setup makes, and the one a rebuild starts from.
void FillSetupRecord(SequenceRecord& record, int32_t filterVersion, const PascalField& host);
void FillRebuildRecord(SequenceRecord& record);

// What the running code is, for writing a header and judging a read one.
struct RunningVersions {
  int16_t headerVersion = kCurrentSeqDataVersion;  // GetMainSeqDataVersion
  uint32_t signature = kSignatureVersion3;         // GetMainSeqDataSignature
  int32_t filterVersion = 1;                       // GetFilterVersion
  bool canReadVersion1 = true;                     // CanReadVersion1SequenceData
  PascalField host{};                              // the current API version text
};

// The header in the running version; the first failing result, or 0.
int32_t WriteHeader(Stream& stream, const SequenceRecord& record, const RunningVersions& running);

// Reads a header into the record and compares it with the running code. Fails with -36 for
// a version the code cannot read or a wrong signature, -39 when the data ends early; the
// record keeps what was read. Answers the header version read (0 when none).
int32_t ReadHeader(Stream& stream, SequenceRecord& record, const RunningVersions& running, int16_t* version);

// The audio section around a Beat Reactor record of `length` bytes.
int32_t WriteAudioSection(Stream& stream, const void* bytes, int64_t length);

// Reads the audio section's framing from a block of `size` bytes whose reading stream stands
// at `position`. The section's length must match its size and fit in what remains; on
// success `offset` and `length` give the reactor's bytes inside the block and the stream
// stands after the closing marker.
int32_t ReadAudioSection(Stream& stream, int64_t size, int64_t* offset, int64_t* length);

}  // namespace seqdata
