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

  // The action of the filter registered under `id` (set before calls start, so threads only
  // read it); Action() is the one of the main test identifier.
  static std::function<void(ScriptedFilter&)>& ActionFor(int32_t id);
  static std::function<void(ScriptedFilter&)>& Action() { return ActionFor(216); }
  static std::string& AboutText();
  static PF_OutFlags2& OutFlags2();
  // Knobs of the overridable handlers.
  struct Knobs {
    PF_Err handlerResult = 0;       // DoDialog, FrameSetup, FrameSetdown, window events
    bool frameSetup = false;
    FrameSetupData frameResult{};   // what FrameSetup writes
    const char* matchName = nullptr;
    int nameStringID = 0;
    bool windowEvents = false;
    int frameSetupCalls = 0;
    bool hostDuringHandler = false;  // a host object was installed while a handler ran
    int windowEventCalls = 0;
  };
  static Knobs& Knob();

  void Execute() override;
  const char* GetFilterName() const override { return "KRV Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1; }
  PF_OutFlags GetMyOutFlags() const override { return PF_OutFlag_I_EXPAND_BUFFER; }
  PF_OutFlags2 GetOutFlags2() const override { return OutFlags2(); }
  PF_Err About(char* text) const override;
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  PF_Err DoDialog() override;
  bool HasFrameSetup() override { return Knob().frameSetup; }
  PF_Err FrameSetup(FrameSetupData& data) override;
  PF_Err FrameSetdown(char**) override { return Knob().handlerResult; }
  const char* GetPluginMatchName() const override { return Knob().matchName; }
  int GetFilterNameStringID() override { return Knob().nameStringID; }
  bool HasFilterWindowEventHandling() const override { return Knob().windowEvents; }
  PF_Err HandleFilterWindowEvent(PF_EventExtra*) override;
};

FilterShell* CreateScriptedFilter();
FilterCallbacks* CreateTestCallbacks();
// Number of callbacks tables and dynamic queries made.
std::atomic<int>& CallbacksMade();

// Registers the scripted filter under `id` (with the test callbacks when asked).
void RegisterScripted(int32_t id, bool withCallbacks = false);

}  // namespace shelltest
