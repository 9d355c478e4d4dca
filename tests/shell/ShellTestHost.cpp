#include "shell/ShellTestHost.h"

#include <cstdarg>
#include <cstdio>

namespace shelltest {
namespace {

A_Err RegisterWithAEGP(void*, const char*, AEGP_PluginID* id) {
  *id = 77;
  return Counters().registerResult.load();
}
A_Err StartUndo(const char*) {
  ++Counters().undoStarts;
  return 0;
}
A_Err EndUndo() {
  ++Counters().undoEnds;
  return 0;
}

AEGP_UtilitySuite5 sUtility = [] {
  AEGP_UtilitySuite5 s{};
  s.RegisterWithAEGP = &RegisterWithAEGP;
  s.StartUndoGroup = &StartUndo;
  s.EndUndoGroup = &EndUndo;
  return s;
}();
int sVDS = 1;

SPErr Acquire(const char* name, int32_t version, const void** suite) {
  *suite = nullptr;
  if (std::strcmp(name, kAEGPUtilitySuite) == 0 && version == 5) {
    *suite = &sUtility;
  } else if (std::strcmp(name, "VDS App Suite") == 0 && Counters().offerVDS.load()) {
    *suite = &sVDS;
  } else {
    return kSPSuiteNotFoundError;
  }
  ++Counters().suitesAcquired;
  return kSPNoError;
}

SPErr Release(const char*, int32_t) {
  ++Counters().suitesReleased;
  return kSPNoError;
}

SPBasicSuite sBasic{&Acquire, &Release, nullptr};

void* LockHandle(PF_Handle h) {
  ++Counters().handleLocks;
  return *h;
}
void UnlockHandle(PF_Handle) { ++Counters().handleUnlocks; }

PF_Err Progress(PF_ProgPtr, int32_t, int32_t) {
  ++Counters().progressCalls;
  return Counters().stopAnswer.load();
}
PF_Err Abort(PF_ProgPtr) {
  ++Counters().abortCalls;
  return Counters().stopAnswer.load();
}

int HostSprintf(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, PF_MAX_RETURN_MSG_LEN, format, args);
  va_end(args);
  return n;
}

}  // namespace

HostCounters& Counters() {
  static HostCounters counters;
  return counters;
}

void ResetCounters() {
  auto& c = Counters();
  c.suitesAcquired = 0;
  c.suitesReleased = 0;
  c.handleLocks = 0;
  c.handleUnlocks = 0;
  c.progressCalls = 0;
  c.abortCalls = 0;
  c.stopAnswer = 0;
  c.registerResult = 0;
  c.undoStarts = 0;
  c.undoEnds = 0;
  c.offerVDS = false;
}

TestCall::TestCall(uint32_t applId, int16_t major, int16_t minor) {
  in.appl_id = applId;
  in.version.major = major;
  in.version.minor = minor;
  in.pica_basicP = &sBasic;
  in.width = 320;
  in.height = 240;
  in.time_step = 100;
  in.local_time_step = 100;
  in.time_scale = 3000;
  in.downsample_x = {1, 1};
  in.downsample_y = {1, 1};
  in.pixel_aspect_ratio = {1, 1};
  in.quality = PF_Quality_HI;
  in.inter.progress = &Progress;
  in.inter.abort = &Abort;
  utils.host_lock_handle = &LockHandle;
  utils.host_unlock_handle = &UnlockHandle;
  utils.ansi.sprintf = &HostSprintf;
  in.utils = &utils;
  param0.param_type = PF_Param_LAYER;
  param0.u.ld.width = 320;
  param0.u.ld.height = 240;
}

const char* kOutOfMemoryText() {
  return "There is not enough memory available to complete the operation.  Please make more memory "
         "available by closing windows or quitting other applications, and try again.";
}
const char* kUnspecifiedText() { return "An unspecified error has occurred."; }

}  // namespace shelltest
