// A pixel-chooser filter made of the group's table entries in one of the four variants,
// optionally after the tracker group's entries, driven by the test host or used in-process.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

#include "chooser/AEPixelChooserFilter.h"
#include "chooser/PixelChooserDescriptors.h"
#include "testhost/Dispatcher.h"
#include "testhost/Host.h"
#include "testhost/ModuleLoader.h"

namespace choosertest {

inline constexpr int32_t kChooserFilterId = 219;

// What the next filter object is made of; tests set it before making one.
struct ChooserConfig {
  pixelchooser::PCVariant variant = pixelchooser::PCVariant::A;
  uint32_t options = 0;
  bool newScheme = true;
  bool withTrackerRows = false;
  int trackers = 1;
  bool hasCurve = false;
  bool hasPixelChooser = true;
  bool unusedNaming = false;
  // Supervision runs with force set.
  bool force = false;
  // Table entries left out, and entries listed after the group's.
  std::vector<uint32_t> omit;
  std::vector<AEParamInfo> extraRows;
  // Identifiers the filter lists instead of the table (old-scheme tests); empty: the table.
  std::vector<uint32_t> ownIdentifiers;
};
ChooserConfig& Config();

class ChooserTableFilter : public AEPixelChooserFilter {
 public:
  ChooserTableFilter();
  const char* GetFilterName() const override { return "KRV Chooser Table Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override;
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override;
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
  int MapControlID(short controlNumber) override;
  void Execute() override;
  bool UsesNewPCScheme() const override { return mConfig.newScheme; }
  bool HasCurve() override { return mConfig.hasCurve; }
  bool HasPixelChooser() const override { return mConfig.hasPixelChooser; }
  bool UseUnusedNamingConvention() override { return mConfig.unusedNaming; }
  int GetNumMotionTrackers() override { return mConfig.trackers; }
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err HandleUserChangedSupervisorParameter() override {
    return AEPixelChooserFilter::HandleUserChangedSupervisorParameter(mConfig.force);
  }
  // Control numbers the base caches, for the tests.
  int64_t Role(pixelchooser::PCRole role) const { return GetRoleControl(role); }
  void SetNumberOfParams(int count) { mCountOverride = count; }
  AEControl* ControlOf(uint32_t id) { return GetParamControl(id); }

 private:
  // The chooser's table entries, less those left out.
  std::vector<AEParamInfo> Rows() const;
  // The identifier of each control number after the input layer.
  std::vector<uint32_t> Identifiers() const;
  const ChooserConfig mConfig;
  int mCountOverride = -1;
};

// Runs after the command switch on the filter object of each call, when set.
std::function<void(ChooserTableFilter&)>& AfterCommand();

struct HostedChooser {
  explicit HostedChooser(testhost::HostProfile profile);
  int IndexOf(uint32_t id) const;
  const PF_ParamDef Declared(uint32_t id) const { return effect.Params().Declared(IndexOf(id)); }
  bool Enabled(uint32_t id) const { return (Declared(id).ui_flags & PF_PUI_DISABLED) == 0; }
  std::string Name(uint32_t id) const { return Declared(id).name; }
  void SetPopup(uint32_t id, int zeroBasedChoice) { effect.Params().SetPopup(IndexOf(id), zeroBasedChoice + 1); }
  // Sets the popup and reports the change, as the user does.
  void ChoosePopup(uint32_t id, int zeroBasedChoice);
  testhost::LoadedModule module;
  testhost::Host host;
  testhost::Effect& effect;
  testhost::Dispatcher dispatcher;
};

class ChooserHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Finish(HostedChooser& hosted);
  // Runs f on the filter object of one ordinary command.
  static void InCall(HostedChooser& hosted, const std::function<void(ChooserTableFilter&)>& f);
};

}  // namespace choosertest
