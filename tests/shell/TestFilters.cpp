#include "shell/TestFilters.h"

#include <cstring>

#include "shell/registry/AERegistry.h"

namespace shelltest {

std::atomic<int>& LiveFilters() {
  static std::atomic<int> n{0};
  return n;
}

std::atomic<int>& CallbacksMade() {
  static std::atomic<int> n{0};
  return n;
}

ScriptedFilter::ScriptedFilter() { ++LiveFilters(); }
ScriptedFilter::~ScriptedFilter() { --LiveFilters(); }

std::function<void(ScriptedFilter&)>& ScriptedFilter::ActionFor(int32_t id) {
  static std::function<void(ScriptedFilter&)> actions[1024];
  return actions[static_cast<uint32_t>(id) % 1024];
}

std::string& ScriptedFilter::AboutText() {
  static std::string text = "About the test filter";
  return text;
}

PF_OutFlags2& ScriptedFilter::OutFlags2() {
  static PF_OutFlags2 flags = 0;
  return flags;
}

ScriptedFilter::Knobs& ScriptedFilter::Knob() {
  static Knobs knobs;
  return knobs;
}

PF_Err ScriptedFilter::DoDialog() {
  Knob().hostDuringHandler = GetHost() != nullptr;
  return Knob().handlerResult;
}

PF_Err ScriptedFilter::FrameSetup(FrameSetupData& data) {
  ++Knob().frameSetupCalls;
  Knob().hostDuringHandler = GetHost() != nullptr;
  data = Knob().frameResult;
  return Knob().handlerResult;
}

PF_Err ScriptedFilter::HandleFilterWindowEvent(PF_EventExtra*) {
  ++Knob().windowEventCalls;
  return Knob().handlerResult;
}

void ScriptedFilter::Execute() {
  FilterShell::Execute();
  if (auto& action = ActionFor(GetParamDescriptorID())) action(*this);
}

PF_Err ScriptedFilter::About(char* text) const {
  // Fills the whole 264-byte about buffer when asked to, as a long about text would.
  std::strncpy(text, AboutText().c_str(), 263);
  text[263] = 0;
  return 0;
}

FilterShell* CreateScriptedFilter() { return new ScriptedFilter(); }

namespace {
PF_Err TestDynamicQuery(PF_InData*, PF_OutData* out) {
  if (out != nullptr) out->out_flags |= 0x40000000;
  return 321;
}
}  // namespace

FilterCallbacks* CreateTestCallbacks() {
  ++CallbacksMade();
  return new FilterCallbacks{&TestDynamicQuery};
}

void RegisterScripted(int32_t id, bool withCallbacks) {
  AERegistry::RegisterFilter(id, &CreateScriptedFilter, withCallbacks ? &CreateTestCallbacks : nullptr);
}

}  // namespace shelltest
