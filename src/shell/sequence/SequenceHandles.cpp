/*
 * Runs each handle operation through the matching host callback, or through the Memory Manager
 * when that callback, the callback table or the input data is null. The choice is made anew in
 * each call and no state is kept here. A successful lock must be paired with an unlock using the
 * same input data.
 */
#include "shell/sequence/SequenceHandles.h"

#include "compat/MemoryHandles.h"

namespace seqdata {

namespace {
const PF_UtilCallbacks* Utils(const PF_InData* in) { return in != nullptr ? in->utils : nullptr; }
}  // namespace

PF_Handle NewSequenceHandle(const PF_InData* in, uint64_t size) {
  const PF_UtilCallbacks* utils = Utils(in);
  if (utils != nullptr && utils->host_new_handle != nullptr) return utils->host_new_handle(size);
  // Size is signed, so a larger request would turn negative in the cast.
  if (size > static_cast<uint64_t>(INT64_MAX)) return nullptr;
  return NewHandle(static_cast<Size>(size));
}

char* LockSequenceHandle(const PF_InData* in, PF_Handle handle) {
  if (handle == nullptr) return nullptr;
  const PF_UtilCallbacks* utils = Utils(in);
  if (utils != nullptr && utils->host_lock_handle != nullptr) return static_cast<char*>(utils->host_lock_handle(handle));
  HLock(handle);
  // MemError reports on the latest Memory Manager call, so it is read right after HLock and before
  // the handle is dereferenced.
  return MemError() == 0 ? *handle : nullptr;
}

void UnlockSequenceHandle(const PF_InData* in, PF_Handle handle) {
  if (handle == nullptr) return;
  const PF_UtilCallbacks* utils = Utils(in);
  if (utils != nullptr && utils->host_unlock_handle != nullptr) {
    utils->host_unlock_handle(handle);
  } else {
    HUnlock(handle);
  }
}

void DisposeSequenceHandle(const PF_InData* in, PF_Handle handle) {
  if (handle == nullptr) return;
  const PF_UtilCallbacks* utils = Utils(in);
  if (utils != nullptr && utils->host_dispose_handle != nullptr) {
    utils->host_dispose_handle(handle);
  } else {
    DisposeHandle(handle);
  }
}

uint64_t SequenceHandleSize(const PF_InData* in, PF_Handle handle) {
  if (handle == nullptr) return 0;
  const PF_UtilCallbacks* utils = Utils(in);
  if (utils != nullptr && utils->host_get_handle_size != nullptr) return utils->host_get_handle_size(handle);
  const Size size = GetHandleSize(handle);
  // A negative size becomes 0, as it would otherwise turn into a huge unsigned number.
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

}  // namespace seqdata
