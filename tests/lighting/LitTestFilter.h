// A test-only lit filter driven by the test host: it declares the light group through
// KRVLightUI with the group's rows in its table, announces host lights, supervises through
// KRVLightUI, and hands its render to the test. Not registered in the modules.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lighting/KRVLight.h"
#include "lighting/KRVLightUI.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescriptor.h"
#include "shell/FilterShell.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/LayerSource.h"
#include "testhost/ModuleLoader.h"

namespace littest {

inline constexpr int32_t kLitFilterId = 402;

// One enable or disable request, in the order the filter made it.
struct Request {
  uint32_t id;
  bool enable;
  bool hide;
  std::string name;  // "(none)" when none was given
  friend bool operator==(const Request&, const Request&) = default;
};

struct LitFilterSetup {
  KRVLightParamInitData init;
  // Descriptors the filter declares before the group's.
  std::vector<std::pair<uint32_t, ParamDescriptor>> ownDescriptions;
  // The filter's rows: the group's visible rows unless a test sets others; extra rows follow.
  std::vector<AEParamInfo> rows;
  KRVLightDisabling mode = kKRVLightFollowsCheckbox;
  bool unusedNaming = false;
  // Enable and disable requests of the last supervision.
  std::vector<Request> requests;
  // The filter's render, on the filter object of the call.
  std::function<PF_Err(FilterShell&, const PixWorld& source, const PixWorld& destination)> render;
  // Runs on the filter object of a parameter-change call.
  std::function<void(FilterShell&)> action;
};
LitFilterSetup& LitFilter();

// The group's visible rows in the order the filters list them (supervised where a choice
// changes the group).
std::vector<AEParamInfo> LightGroupRows();

class LitTestFilter : public FilterShell {
 public:
  LitTestFilter();
  const char* GetFilterName() const override { return "KRV Lit Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1 + int(LitFilter().rows.size()); }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_OutFlags2 GetOutFlags2() const override { return PF_OutFlag2_I_USE_3D_LIGHTS; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override;
  PF_Err Render(const PixWorld& source, const PixWorld& destination) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  bool UseUnusedNamingConvention() override { return LitFilter().unusedNaming; }
  void EnableParameter(long id, PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, const char* name) override;
  void DisableParameter(long id, PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, bool hide,
                        const char* name) override;
  using FilterShell::DisableParameter;
  using FilterShell::EnableParameter;
  void Execute() override;
  int MapControlID(short controlNumber) override;
  const AEParamInfo* GetAEParamInfoArray() override { return mAligned.data(); }

 private:
  std::vector<AEParamInfo> mAligned;
};

// A test host with the module's entry points and one effect of the lit filter.
struct LitHost {
  explicit LitHost(testhost::HostProfile profile);
  void EnsureSetUp();
  // Runs work on the filter object of a parameter-change call; answers the call's result.
  PF_Err OnCall(const std::function<void(FilterShell&)>& work);
  // The host index of a row's identifier (after setting the effect up); -1 for none.
  int IndexOf(uint32_t id);
  void TearDownIfSetUp();

  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
  bool setUp = false;
  std::map<uint32_t, int> hostIndices;
};

// Fresh descriptions, rows and host identification for each test.
class LitFilterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The host world format of this build's module.
PF_PixelFormat ModuleFormat();

}  // namespace littest
