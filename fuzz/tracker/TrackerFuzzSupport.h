// What the tracker record targets share: a check that stops the run, and the bytes a record
// writes, for the write-back comparison.
#pragma once

#include <cstdint>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamOutHandle.h"

namespace trackerfuzz {

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

template <typename Record>
std::vector<uint8_t> Written(const Record& record) {
  Handle handle = nullptr;
  int32_t error = 0;
  {
    StreamOutHandle<BigEndian> stream(&handle, 256);
    error = record.Write(stream);
  }
  Check(error == 0 && handle != nullptr);
  std::vector<uint8_t> bytes(*handle, *handle + GetHandleSize(handle));
  DisposeHandle(handle);
  return bytes;
}

}  // namespace trackerfuzz
