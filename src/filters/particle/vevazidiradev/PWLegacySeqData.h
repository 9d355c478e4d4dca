// The option records older versions of "KRV Vevazidi Radev" kept as raw sequence data: exactly
// 1444 bytes with big-endian values or exactly 1456 bytes with little-endian values, the
// fields at the same offsets in both. The reader copies the fields once, from a handle of one
// of those sizes, and converts them into the current option record and an opacity curve.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/particle/vevazidiradev/PWOptionsData.h"

namespace ParticleWorldFilterNS {

inline constexpr size_t kLegacyBigEndianSize = 1444;
inline constexpr size_t kLegacyLittleEndianSize = 1456;

// Whether a sequence-data handle of `size` bytes is such a record.
constexpr bool IsLegacyRecordSize(uint64_t size) {
  return size == kLegacyBigEndianSize || size == kLegacyLittleEndianSize;
}

class PWLegacySeqData {
 public:
  // Reads `size` bytes at `data`; a size that is not a record's (or no data) reads nothing and
  // converts the fields as zero bytes.
  PWLegacySeqData(const char* data, uint64_t size);

  // Every stored field into `options` and the 257 stored samples into `curve` (their byte
  // order decided by their values alone).
  void Convert(PWOptionsData& options, GraphData& curve) const;

  bool Swapped() const { return mSwap; }

 private:
  uint32_t Word(size_t offset) const;
  float Single(size_t offset) const;
  double Double(size_t offset) const;
  FX_D_Point Triple(size_t offset) const;
  PWGuideColour ByteColour(size_t offset) const;

  // The listed ranges of the record, as stored; the rest stays zero.
  uint8_t mBytes[kLegacyLittleEndianSize] = {};
  bool mSwap = false;
};

}  // namespace ParticleWorldFilterNS
