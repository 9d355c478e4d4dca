/*
 * Converts a curve to and from a sequence of 32-bit words, and wraps that sequence with an
 * identifier as a legacy preset block. Both block functions use the plain stream functions for the
 * curve part, so the two forms share one layout. Errors travel in the stream's error word, which
 * is checked between steps.
 */
#include "params/curve/CurveStreamForm.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"

namespace freehand {

int32_t WriteCurveStream(Stream& stream, const GraphData& curve) {
  if (stream.GetError() != 0) return stream.GetError();
  stream << kCurveStreamVersion;
  for (int i = 0; i < kGraphEntries && stream.GetError() == 0; ++i) stream << curve.mData[i];
  if (stream.GetError() == 0) stream << 0.0f;
  return stream.GetError();
}

int32_t ReadCurveStream(Stream& stream, GraphData& curve) {
  if (stream.GetError() != 0) return stream.GetError();
  // Work happens on a copy, so a stream that breaks off halfway cannot leave the caller with a
  // half-replaced curve.
  GraphData read = curve;
  try {
    uint32_t first = 0;
    stream >> first;
    int next = 0;
    // Without a version word the first word is already entry 0, so its bits are kept as a float.
    // An entry of 1.0 has the bits 0x3F800000 and is not mistaken for version 1.
    if (stream.GetError() == 0 && first != kCurveStreamVersion) read.mData[next++] = std::bit_cast<float>(first);
    while (next < kGraphEntries && stream.GetError() == 0) stream >> read.mData[next++];
    // The closing word is read only to move the stream past the curve; its value is not used.
    float dropped = 0.0f;
    if (stream.GetError() == 0) stream >> dropped;
  } catch (...) {
    stream.SetError(kIOErr);
  }
  if (stream.GetError() != 0) return stream.GetError();
  read.Sanitize();
  std::copy(read.mData, read.mData + kGraphEntries, curve.mData);
  return 0;
}

std::optional<krv::presets::PresetBlock> MakeFreehandBlock(int32_t identifier, const GraphData& curve) {
  krv::presets::PresetBlock block;
  block.tag = kFreehandBlockTag;
  Handle handle = nullptr;
  int32_t error = 0;
  {
    // The inner scope ends the stream's life before the handle it fills is measured, copied and
    // disposed.
    StreamOutHandle<BigEndian> stream(&handle, sizeof identifier + kCurveStreamSize);
    stream << identifier;
    error = stream.GetError() != 0 ? stream.GetError() : WriteCurveStream(stream, curve);
  }
  if (handle == nullptr) return std::nullopt;
  const Size size = GetHandleSize(handle);
  if (error == 0 && size > 0) block.bytes.assign(*handle, *handle + size);
  // The bytes are already copied into the block, and the handle is released on the error path too.
  DisposeHandle(handle);
  if (error != 0 || size <= 0) return std::nullopt;
  return block;
}

std::optional<FreehandBlock> ReadFreehandBlock(const krv::presets::PresetBlock& block, const GraphData& base) {
  if (block.tag != kFreehandBlockTag) return std::nullopt;
  StreamInPointer<BigEndian> stream(block.bytes.data(), static_cast<int64_t>(block.bytes.size()));
  FreehandBlock read{-1, base};
  stream >> read.identifier;
  if (stream.GetError() != 0 || ReadCurveStream(stream, read.curve) != 0) return std::nullopt;
  return read;
}

}  // namespace freehand
