// What the tracker record targets share: a check that stops the run, and the bytes a record
// writes, for the write-back comparison.
#pragma once

#include <cstdint>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamOutHandle.h"
#include "tracker/MotionTrackerFilterLink.h"

namespace trackerfuzz {

// A filter of one tracker slot at 29.97 frames per second.
struct OneTrackerFilter : MotionTrackerFilterLink {
  int GetNumTrackerSlots() override { return 1; }
  float GetHostFPS() override { return 29.97f; }
  bool HostRendersFields() override { return false; }
  bool IsAvidHost() override { return false; }
  bool IsRenderingSecondFieldInCombustion() override { return false; }
  bool GetFieldRendering() override { return false; }
  int32_t GetTimeStep() override { return 1001; }
  uint32_t GetTimeScale() override { return 30000; }
  int32_t GetLocalTimeStep() override { return 1001; }
  bool IsTrackerActive(int) override { return true; }
  int GetSubPixelChoice() override { return 3; }
  void DoTrackerDialog(int) override {}
  Vector2 GetUserPositionAETime(int, int32_t) override { return Vector2{}; }
};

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
