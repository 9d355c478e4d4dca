// A test-only filter with the mask-path group, the glue stroke group, the random seed and the
// light group, driven by the test host under a name the test chooses. Its render hands the
// filter object to the test, which builds the mask-path provider and the stroke setup there.
// Not registered in the modules.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lighting/KRVLight.h"
#include "params/ParamDescriptor.h"
#include "shell/FilterShell.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/LayerSource.h"
#include "testhost/ModuleLoader.h"
#include "testhost/OwnedWorld.h"

namespace gluetest {

inline constexpr int32_t kGlueFilterId = 403;

struct GlueFilterSetup {
  std::string name = "KRV Vuzo Zez";
  // "Wobble Speed" as the obsolete filter has it: an angle.
  bool wobbleSpeedIsAngle = false;
  // The light group's descriptions (the filter has no light controls).
  KRVLightParamInitData light{};
  std::vector<AEParamInfo> rows;
  // The filter's render, on the filter object of the call.
  std::function<PF_Err(FilterShell&, const PixWorld& source, const PixWorld& destination)> render;
};
GlueFilterSetup& GlueFilter();

class GlueGunTestFilter : public FilterShell {
 public:
  GlueGunTestFilter();
  const char* GetFilterName() const override { return GlueFilter().name.c_str(); }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 1 + int(GlueFilter().rows.size()); }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override;
  PF_Err Render(const PixWorld& source, const PixWorld& destination) override;
  int MapControlID(short controlNumber) override;
  const AEParamInfo* GetAEParamInfoArray() override { return mAligned.data(); }

 private:
  std::vector<AEParamInfo> mAligned;
};

// One effect of the test filter on a layer of the given size.
struct GlueHost {
  GlueHost(int32_t width, int32_t height);
  ~GlueHost();
  int IndexOf(uint32_t id);
  void SetSlider(uint32_t id, double value, std::optional<int32_t> time = {});
  void SetAngle(uint32_t id, double degrees, std::optional<int32_t> time = {}) { SetSlider(id, degrees, time); }
  void SetPopup(uint32_t id, int item) { effect.Params().SetPopup(IndexOf(id), item + 1); }
  void SetCheckbox(uint32_t id, bool on) { effect.Params().SetCheckbox(IndexOf(id), on); }
  void SetPoint(uint32_t id, double x, double y, std::optional<int32_t> time = {});
  // The path parameter chooses the mask of this identifier.
  void ChooseMask(uint32_t id, PF_PathID mask);
  // Renders at a host time, running `work` on the filter object; answers the call's result.
  PF_Err RenderAt(int32_t time, const std::function<PF_Err(FilterShell&, const PixWorld&)>& work);

  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
  bool setUp = false;
  std::map<uint32_t, int> hostIndices;
};

// Registers the filter and gives each test a fresh description map.
class GlueFilterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace gluetest
