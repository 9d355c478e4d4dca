// Test-only filters registered by the shell's tests.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"

namespace shelltest {

// Live filter objects of the test filters: every call must leave it at 0.
std::atomic<int>& LiveFilters();

// A filter whose command handling is a test-supplied action, run on Execute after the shell's
// own switch for GLOBAL_SETUP..EVENT; the action may throw or set the error field.
class ScriptedFilter : public FilterShell {
 public:
  ScriptedFilter();
  ~ScriptedFilter() override;

  static std::function<void(ScriptedFilter&)>& Action();
  static std::string& AboutText();
  static PF_OutFlags2& OutFlags2();

  void Execute() override;
  const char* GetFilterName() const override { return "KRV Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return PF_OutFlag_I_EXPAND_BUFFER; }
  PF_OutFlags2 GetOutFlags2() const override { return OutFlags2(); }
  PF_Err About(char* text) const override;
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
};

FilterShell* CreateScriptedFilter();
FilterCallbacks* CreateTestCallbacks();
// Number of callbacks tables and dynamic queries made.
std::atomic<int>& CallbacksMade();

// Registers the scripted filter under `id` (with the test callbacks when asked).
void RegisterScripted(int32_t id, bool withCallbacks = false);

}  // namespace shelltest
