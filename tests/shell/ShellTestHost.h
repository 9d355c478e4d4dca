// A small stand-in host for the shell's tests: one call's records, a basic suite with the
// utility suite, handle callbacks and progress/abort, each counting its use so a test sees
// any imbalance.
#pragma once

#include <atomic>
#include <cstring>
#include <string>

#include "aesdk/aesdk.h"

namespace shelltest {

struct HostCounters {
  std::atomic<int> suitesAcquired{0};
  std::atomic<int> suitesReleased{0};
  std::atomic<int> handleLocks{0};
  std::atomic<int> handleUnlocks{0};
  std::atomic<int> progressCalls{0};
  std::atomic<int> abortCalls{0};
  std::atomic<int> stopAnswer{0};       // non-zero: progress and abort ask to stop
  std::atomic<int> registerResult{0};   // what RegisterWithAEGP answers
  std::atomic<int> undoStarts{0};
  std::atomic<int> undoEnds{0};
  std::atomic<bool> offerVDS{false};
};

HostCounters& Counters();
void ResetCounters();

class TestCall {
 public:
  explicit TestCall(uint32_t applId = PF_APPL_ID_AFTER_EFFECTS, int16_t major = 13, int16_t minor = 2);

  PF_InData in{};
  PF_OutData out{};
  PF_LayerDef layer{};
  PF_ParamDef param0{};
  PF_ParamDef* params[2] = {&param0, nullptr};
  PF_LayerDef output{};
  PF_UtilCallbacks utils{};
  char storage[16] = {0};
  char* storagePointer = storage;

  void WithSequenceHandle() { in.sequence_data = &storagePointer; }
  std::string Message() const { return std::string(out.return_msg); }
};

const char* kOutOfMemoryText();
const char* kUnspecifiedText();

}  // namespace shelltest
