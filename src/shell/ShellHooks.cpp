#include "shell/ShellHooks.h"

#include <atomic>

#include "compat/MemoryHandles.h"


namespace {
ShellHooks sHooks;
std::atomic<PluginResourceCounter> sResourceCounter{nullptr};
std::atomic<int32_t> sPluginID{0};
}  // namespace

// Installed at start-up before any host call.
void InstallShellHooks(const ShellHooks& hooks) { sHooks = hooks; }
const ShellHooks& GetShellHooks() { return sHooks; }

void SetPluginResourceCounter(PluginResourceCounter counter) { sResourceCounter.store(counter); }
int CountPluginResources(uint32_t type) {
  PluginResourceCounter counter = sResourceCounter.load();
  return counter != nullptr ? counter(type) : 0;
}

void SetControlHostID(uint32_t applId) {
  if (sHooks.setControlHostID != nullptr) sHooks.setControlHostID(applId);
}

void ClearPresetError(PresetError& error) {
  if (sHooks.clearPresetError != nullptr) sHooks.clearPresetError(error);
}

void SetAEGPPluginID(int32_t id) { sPluginID.store(id); }
int32_t GetAEGPPluginID() { return sPluginID.load(); }

void LockShellHandle(const PF_InData* in, PF_Handle handle) {
  if (handle == nullptr) return;
  if (in != nullptr && in->utils != nullptr && in->utils->host_lock_handle != nullptr) {
    in->utils->host_lock_handle(handle);
  } else {
    HLock(handle);
  }
}

void UnlockShellHandle(const PF_InData* in, PF_Handle handle) {
  if (handle == nullptr) return;
  if (in != nullptr && in->utils != nullptr && in->utils->host_unlock_handle != nullptr) {
    in->utils->host_unlock_handle(handle);
  } else {
    HUnlock(handle);
  }
}
