// The 1044-byte curve record of an older project as the bytes of a sequence-data handle, in
// either byte order, and the hosted instance's side of it (its sequence data, its curve
// control), for the filters that read one ("KRV Split 2", "KRV Alpha Map").
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "params/curve/GraphData.h"

namespace legacyrecordtest {

inline float Swapped(float v) { return std::bit_cast<float>(__builtin_bswap32(std::bit_cast<uint32_t>(v))); }

// The record of `curve` (cut or grown to `size`), its first byte `firstByte`, the unread tail
// a fill pattern.
inline std::vector<char> Record(const GraphData& curve, bool bigEndian, uint8_t firstByte, size_t size = 1044) {
  std::vector<char> bytes(size, '\xAB');
  std::memset(bytes.data(), 0, 4);
  bytes[0] = char(firstByte);
  for (int i = 0; i <= 256 && 4 + 4 * size_t(i) + 4 <= size; ++i) {
    const float v = bigEndian ? Swapped(curve.mData[i]) : curve.mData[i];
    std::memcpy(bytes.data() + 4 + 4 * i, &v, 4);
  }
  return bytes;
}

// Whether some sample read in the wrong byte order lies outside 0 .. 1, so the record is
// turned around as a whole.
inline bool SwappedLeavesTheRange(const GraphData& curve) {
  for (int i = 0; i < 256; ++i)
    if (!(Swapped(curve.mData[i]) >= 0.0f && Swapped(curve.mData[i]) <= 1.0f)) return true;
  return false;
}

inline bool SameCurve(const GraphData& a, const GraphData& b) {
  return std::memcmp(a.mData, b.mData, 256 * sizeof(float)) == 0;
}

// The instance's sequence data replaced by `bytes`, as a project's would be.
inline PF_Err Load(filtertest::HostedFilter& hosted, const std::vector<char>& bytes) {
  if (const PF_Err err = hosted.dispatcher.SequenceSetdown(); err != 0) return err;
  return hosted.dispatcher.LoadSequence(bytes);
}

inline uint64_t SequenceSize(filtertest::HostedFilter& hosted) {
  return hosted.host.Handles().Size(hosted.effect.SequenceData());
}

// The curve the control at host index `index` holds now.
inline GraphData ControlCurve(filtertest::HostedFilter& hosted, int index) {
  const PF_ParamDef value = hosted.effect.Params().ValueAt(index, hosted.dispatcher.Time());
  GraphData curve;
  const void* data = hosted.host.Handles().Lock(value.u.arb_d.value);
  std::memcpy(curve.mData, data, 256 * sizeof(float));
  hosted.host.Handles().Unlock(value.u.arb_d.value);
  return curve;
}

inline void SetControlCurve(filtertest::HostedFilter& hosted, int index, const GraphData& curve) {
  PF_ParamDef record = hosted.effect.Params().ValueAt(index, hosted.dispatcher.Time());
  record.u.arb_d.value = hosted.host.Handles().New(kGraphDataFlatSize);
  std::memcpy(hosted.host.Handles().Lock(record.u.arb_d.value), curve.mData, kGraphDataFlatSize);
  hosted.host.Handles().Unlock(record.u.arb_d.value);
  hosted.effect.Params().SetRecord(index, record);
}

}  // namespace legacyrecordtest
