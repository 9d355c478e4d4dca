// The in-memory record kept in the host's sequence-data handle between calls, and the
// constants of the flattened form. The record's bytes are never trusted: a record is live
// only when this process made it (SequenceRegistry), and the objects it names are reached
// through the registry, not through the pointers stored in the handle.
#pragma once

#include <cstdint>

class ShellData;
struct AudioReactorSeqData;

namespace seqdata {

inline constexpr uint32_t kRecordStamp = 0x3B94D70A;
inline constexpr uint32_t kFlatMarker = 1;
inline constexpr uint32_t kSignatureVersion2 = 0x3B943B94;
inline constexpr uint32_t kSignatureVersion3 = 0x6D1A2E47;
inline constexpr uint32_t kTrailer = 0x6D1A2E47;
inline constexpr uint32_t kAudioMarker = 0xB8B8B8B8;
inline constexpr int kHeaderSignatureWords = 10;
inline constexpr int kCurrentSeqDataVersion = 3;
inline constexpr int kMoreDataSlots = 10;
// The suite version written into every save.
inline constexpr int32_t kSuiteVersion[3] = {7, 0, 0};

}  // namespace seqdata

// Why the sequence data cannot be fully trusted.
enum BackwardsCompatibilityError : int32_t {
  kCompatibilityNone = 0,
  kCompatibilityUnreadableVersion = 1,
  kCompatibilityNewerSuite = 2,
  kCompatibilityNewerFilter = 3,
};

// A Pascal string in a fixed field: a length byte and up to 255 bytes.
struct PascalField {
  uint8_t bytes[256];
};

struct SequenceRecord {
  uint32_t flatMarker;
  uint32_t stamp;
  char* filterData;
  ShellData* shellData;
  char* moreData[seqdata::kMoreDataSlots];
  AudioReactorSeqData* audioData;
  int32_t readVersion;
  int32_t compatibilityError;
  int32_t filterVersionAtCreation;
  int32_t filterVersionAtLastSave;
  int32_t filterVersionChanged;
  int32_t previousFilterVersion;
  int32_t suiteVersionAtCreation[3];
  int32_t suiteVersionAtLastSave[3];
  int32_t suiteVersionChanged;
  int32_t previousSuiteVersion[3];
  PascalField hostVersionAtCreation;
  PascalField hostVersionAtLastSave;
  int32_t hostChanged;
  PascalField newHostVersion;
  int32_t seqDataVersionAtCreation;
  int32_t seqDataVersionAtLastSave;
  int32_t seqDataVersionChanged;
  int32_t previousSeqDataVersion;
  int32_t reserved;
};

static_assert(sizeof(void*) != 8 || sizeof(SequenceRecord) == 968, "the record is 968 bytes on 64-bit builds");
inline constexpr uint64_t kSequenceRecordSize = sizeof(SequenceRecord);
