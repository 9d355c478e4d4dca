// A registered filter of the suite driven through the test host in process: the module's
// entry points of this test program's depth, one effect, parameters set by identifier.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "shell/params/ShellParamTypes.h"

#include "shell/ShellHooks.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/LayerSource.h"
#include "testhost/ModuleLoader.h"
#include "testhost/OwnedWorld.h"

namespace filtertest {

// The worlds of this test program's depth.
PF_PixelFormat ModuleFormat();

struct HostedFilter {
  explicit HostedFilter(uint32_t filterId, testhost::HostProfile profile = testhost::HostProfile::AfterEffects());
  // The identifier the host keeps a parameter under (the filter's storage identifier).
  uint32_t StoredID(uint32_t id) const;
  // The host index of the parameter id; fails the test when there is none.
  int IndexOf(uint32_t id) const;
  bool Has(uint32_t id) const;
  PF_ParamDef Declared(uint32_t id) const { return effect.Params().Declared(IndexOf(id)); }
  bool Enabled(uint32_t id) const { return (Declared(id).ui_flags & PF_PUI_DISABLED) == 0; }
  void SetSlider(uint32_t id, double value) { effect.Params().SetFixed(IndexOf(id), value); }
  void SetCheckbox(uint32_t id, bool on) { effect.Params().SetCheckbox(IndexOf(id), on); }
  // Popup items counted from 0, as the filters read them.
  void SetPopup(uint32_t id, int item) { effect.Params().SetPopup(IndexOf(id), item + 1); }
  // Changes a checkbox and reports it, as the user does.
  void ChangeCheckbox(uint32_t id, bool on);
  void BindSource(const testhost::LayerSource& layer);
  PF_Err Render(testhost::OwnedWorld& out) { return dispatcher.Render(dispatcher.Time(), &out); }
  // Setdown, then no leaks and no problems the host noticed.
  void Finish();

  uint32_t filterId;
  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
};

// Runs f on the filter object of one parameter-interface update, after its supervision.
void InCall(HostedFilter& hosted, const std::function<void(FilterShell&)>& f);

// Registers the suite's filters, selects fresh description maps and restores the host
// identification around each test.
class FilterHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ShellHooks mSavedHooks;
};

}  // namespace filtertest
