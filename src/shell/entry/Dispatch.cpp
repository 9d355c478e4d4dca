/*
 * Takes a host command from an entry point to a filter object and turns the outcome into a host
 * error code. KrvMultifilterEntry applies the refusal flags and normally takes the entry mutex,
 * then AEMultifilterEntryInternal checks and records the filter identifier. KrvMain takes the
 * identifier already held by the manager. Both end in DoMain, which builds a filter for that one
 * command, runs it and maps failures, or in a dynamic-flags query that needs no filter object.
 */
#include "shell/entry/Dispatch.h"

#include <atomic>
#include <deque>
#include <memory>
#include <new>

#include "shell/Alerts.h"
#include "shell/FilterShell.h"
#include "shell/common/EntryFlags.h"
#include "shell/common/HostIdentification.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"
#include "sync/SharedFlags.h"
#include "sync/StLock.h"
#include "sync/XSyncMutex.h"



namespace {

constexpr short kOutOfMemoryMessage = 3;
constexpr short kUnspecifiedErrorMessage = 25;
constexpr int32_t kMacOutOfMemory = -108;

KRV6_AE::XSyncMutex& EntryMutex() {
  static KRV6_AE::XSyncMutex sAEMutex;
  return sAEMutex;
}

std::atomic<int> sWaitTime{kEntryWaitMilliseconds};

// Per thread: a call let past the lock on another thread keeps its own stack.
std::deque<int32_t>& FilterIDStack() {
  // The initial 0 lets the current identifier be read on a thread that has pushed nothing yet.
  thread_local std::deque<int32_t> stack{0};
  return stack;
}

class StFilterID {
 public:
  explicit StFilterID(int32_t id) { PushFilterIDforParameters(id); }
  ~StFilterID() { PopFilterIDforParameters(); }
  StFilterID(const StFilterID&) = delete;
  StFilterID& operator=(const StFilterID&) = delete;
};

// The shared library's flag is a plain bool that only a host-side component writes.
bool BlockFlagSet() { return __atomic_load_n(&gBlockAllEventsNotNeededForNestedRender, __ATOMIC_ACQUIRE); }

bool IsOutOfMemory(int32_t e) { return e == PF_Err_OUT_OF_MEMORY || e == kMacOutOfMemory; }

// A filter without callbacks or without a query function answers 0, leaving the output data
// untouched.
PF_Err AnswerDynamicQuery(int32_t id, PF_InData* in, PF_OutData* out) {
  std::unique_ptr<FilterCallbacks> callbacks(InstantiateFilterCallbacks(id));
  if (!callbacks || callbacks->dynamicQuery == nullptr) return 0;
  return callbacks->dynamicQuery(in, out);
}

}  // namespace

void PushFilterIDforParameters(int32_t id) { FilterIDStack().push_back(id); }

// The bottom entry is returned but not removed, so the stack never becomes empty. From {0, 7} the
// first pop gives 7, and further pops give 0.
int32_t PopFilterIDforParameters() {
  auto& stack = FilterIDStack();
  if (stack.size() <= 1) return stack.front();
  const int32_t id = stack.back();
  stack.pop_back();
  return id;
}

int32_t GetFilterIDforParameters() { return FilterIDStack().back(); }
size_t FilterIDStackDepth() { return FilterIDStack().size(); }

int GetEntryWaitMilliseconds() { return sWaitTime.load(); }
void SetEntryWaitMillisecondsForTesting(int milliseconds) { sWaitTime.store(milliseconds); }

bool IsNestedRenderCommand(PF_Cmd cmd) {
  return cmd == PF_Cmd_FRAME_SETUP || cmd == PF_Cmd_RENDER || cmd == PF_Cmd_FRAME_SETDOWN ||
         cmd == PF_Cmd_ARBITRARY_CALLBACK;
}

PF_Err DoMain(int32_t filterId, PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
              PF_LayerDef* output, void* extra) {
  // A nested call made through a host callback selects its own description map; the outer
  // call gets its selection back on every exit.
  StParamDescriptionSelection keepSelection;
  // Locals are destroyed in reverse order: the filter goes first, while its identifier is still on
  // the stack, then the identifier is popped and the description selection restored.
  StFilterID pushed(filterId);
  // Answered before the host data is read or a filter is created.
  if (cmd == PF_Cmd_VERSION_QUERY) return kPresetFormatVersion;
  if (cmd == PF_Cmd_GLOBAL_SETUP) SetHostType(kHostUnknown);
  GetHostType(in);

  std::unique_ptr<FilterShell> filter;
  short message = 0;
  PF_Err result = 0;
  try {
    filter.reset(InstantiateFilter(filterId, cmd == PF_Cmd_GLOBAL_SETUP));
    if (!filter) throw kMacOutOfMemory;
    filter->Initialize(cmd, in, out, params, output, extra);
    filter->Execute();
    // The status is narrowed to 16 bits before it is compared. Ordinary codes, including 0, return
    // directly, without a message and without the host check at the end. Out-of-memory and
    // damaged-structure codes are thrown so that they share the handlers below.
    const auto error = static_cast<int16_t>(filter->GetErrorStatus());
    if (error != PF_Err_OUT_OF_MEMORY && error != kMacOutOfMemory && error != PF_Err_INTERNAL_STRUCT_DAMAGED) {
      return error;
    }
    throw static_cast<int32_t>(error);
  } catch (const std::bad_alloc&) {
    message = kOutOfMemoryMessage;
    result = PF_Err_OUT_OF_MEMORY;
  } catch (int32_t e) {
    // The filter may still be null if creating it failed, so its status then counts as 0. A thrown
    // code that is neither of the special kinds is passed on without a message only if the filter
    // also recorded an error; with status 0 it becomes the unspecified error.
    const int32_t field = filter ? filter->GetErrorStatus() : 0;
    if (IsOutOfMemory(e)) {
      message = kOutOfMemoryMessage;
      result = PF_Err_OUT_OF_MEMORY;
    } else if (e == PF_Err_INTERNAL_STRUCT_DAMAGED || field == 0) {
      message = kUnspecifiedErrorMessage;
      result = PF_Err_INTERNAL_STRUCT_DAMAGED;
    } else {
      result = e;
    }
  } catch (...) {
    // Other exception types carry no code to inspect, so the filter's recorded status alone
    // decides between out of memory and the unspecified error.
    const int32_t field = filter ? filter->GetErrorStatus() : 0;
    if (IsOutOfMemory(static_cast<int16_t>(field))) {
      message = kOutOfMemoryMessage;
      result = PF_Err_OUT_OF_MEMORY;
    } else {
      message = kUnspecifiedErrorMessage;
      result = PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
  }
  // The filter is still alive here and reports its own failure; the shell posts the message when
  // construction never produced one.
  if (message != 0) {
    if (filter) {
      filter->HandleFilterError(out, message);
    } else {
      PostShellMessage(out, message);
    }
  }
  // Hosts that do not handle error codes gracefully get 0 for the failures mapped above, after any
  // message has been posted.
  return HostSupportsErrorCodesGracefully() ? result : 0;
}

PF_Err AEMultifilterEntryInternal(uint32_t filterId, PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                                  PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
  AEFilterManager* manager = sAEFilterMgr();
  if (!manager->IsInitialized()) manager->Init();
  const auto id = static_cast<int32_t>(filterId);
  if (!AEFilterManager::VerifyFilterID(id)) return PF_Err_INVALID_INDEX;
  manager->SetFilterID(id);
  if (cmd == PF_Cmd_QUERY_DYNAMIC_FLAGS) return AnswerDynamicQuery(id, in, out);
  // The identifier travels with the call, so a call let through on another thread cannot
  // swap it underneath this one.
  return DoMain(id, cmd, in, out, params, output, extra);
}

extern "C" PF_Err KrvMultifilterEntry(uint32_t filterId, PF_Cmd cmd, PF_InData* in, PF_OutData* out,
                                      PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
  const bool nested = IsNestedRenderCommand(cmd);
  if (gTemporarilyAbortAllEventsToAvoidNestedCallbacks.load()) return 0;
  // With the block flag set, nested render commands still go through while others return 0. The
  // relaxed-locking count lets those same commands run without the mutex, which is why per-call
  // state such as the identifier stack is kept per thread.
  if (BlockFlagSet() && !nested) return 0;
  try {
    if (gTemporarilyAllowRelaxedLocking.load() > 0 && nested) {
      return AEMultifilterEntryInternal(filterId, cmd, in, out, params, output, extra);
    }
    KRV6_AE::StLock lock(EntryMutex(), sWaitTime.load());
    // A wait that times out returns an error instead of running the command unlocked. The outer
    // handlers catch what escapes the inner mapping, so no exception crosses the C entry point.
    if (!lock.locked) return kEntryNotRunError;
    return AEMultifilterEntryInternal(filterId, cmd, in, out, params, output, extra);
  } catch (const std::bad_alloc&) {
    return PF_Err_OUT_OF_MEMORY;
  } catch (...) {
    return kEntryNotRunError;
  }
}

extern "C" PF_Err KrvMain(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[], PF_LayerDef* output,
                          void* extra) {
  try {
    // The pointer is declared outside the condition so that a lock, once taken, lasts until the
    // function returns. For other application identifiers it stays null and the command runs
    // without the mutex.
    std::unique_ptr<KRV6_AE::StLock> lock;
    if (in != nullptr && in->appl_id == PF_APPL_ID_PREMIERE) {
      lock = std::make_unique<KRV6_AE::StLock>(EntryMutex(), sWaitTime.load());
      if (!lock->locked) return kEntryNotRunError;
    }
    const int32_t id = sAEFilterMgr()->GetFilterID();
    if (cmd == PF_Cmd_QUERY_DYNAMIC_FLAGS) return AnswerDynamicQuery(id, in, out);
    return DoMain(id, cmd, in, out, params, output, extra);
  } catch (const std::bad_alloc&) {
    return PF_Err_OUT_OF_MEMORY;
  } catch (...) {
    return kEntryNotRunError;
  }
}
