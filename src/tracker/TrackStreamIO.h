// Typed reads and writes for the tracker's records that stop at the first failure. Streams
// never throw: each typed operation stores its result in the stream's error word, so every
// helper here does nothing once that word is non-zero and answers whether it is still zero.
// Byte values go through Read and Write, which do not touch the word, so these helpers set it.
#pragma once

#include <cstdint>

#include "platform/streams/Stream.h"

namespace tracker_io {

template <typename T>
bool Get(Stream& stream, T& value) {
  if (stream.GetError() != 0) return false;
  T read{};
  stream >> read;
  if (stream.GetError() != 0) return false;
  value = read;
  return true;
}

template <typename T>
bool Put(Stream& stream, T value) {
  if (stream.GetError() != 0) return false;
  stream << value;
  return stream.GetError() == 0;
}

inline bool GetByte(Stream& stream, uint8_t& value) {
  if (stream.GetError() != 0) return false;
  uint8_t read = 0;
  stream.SetError(stream.Read(&read, 1));
  if (stream.GetError() != 0) return false;
  value = read;
  return true;
}

inline bool PutByte(Stream& stream, uint8_t value) {
  if (stream.GetError() != 0) return false;
  stream.SetError(stream.Write(&value, 1));
  return stream.GetError() == 0;
}

// Any non-zero byte reads as true.
inline bool GetFlag(Stream& stream, bool& value) {
  uint8_t byte = 0;
  if (!GetByte(stream, byte)) return false;
  value = byte != 0;
  return true;
}

inline bool PutFlag(Stream& stream, bool value) { return PutByte(stream, value ? 1 : 0); }

// Reads and drops `count` values of type T.
template <typename T>
bool Drop(Stream& stream, int count) {
  T ignored{};
  for (int i = 0; i < count; ++i) {
    if (!Get(stream, ignored)) return false;
  }
  return true;
}

}  // namespace tracker_io
