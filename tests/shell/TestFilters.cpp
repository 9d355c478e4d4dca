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

std::function<void(ScriptedFilter&)>& ScriptedFilter::Action() {
  static std::function<void(ScriptedFilter&)> action;
  return action;
}

std::string& ScriptedFilter::AboutText() {
  static std::string text = "About the test filter";
  return text;
}

PF_OutFlags2& ScriptedFilter::OutFlags2() {
  static PF_OutFlags2 flags = 0;
  return flags;
}

void ScriptedFilter::Execute() {
  FilterShell::Execute();
  if (Action()) Action()(*this);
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
