/*
 * Builds the chooser filter from a shared configuration and runs it inside the test host. A test
 * fills Config() first, each filter copies it when constructed, and the copy decides which
 * controls exist and in what order. AfterCommand() holds a hook that Execute runs after the base
 * class has handled a command, which is how InCall reaches the filter object. Both are
 * process-wide, so SetUp and TearDown reset them.
 */
#include "chooser/ChooserHostFixture.h"

#include <algorithm>

#include "params/ParamDescriptionSlots.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/entry/Dispatch.h"
#include "shell/params/ShellParamTypes.h"
#include "shell/registry/AERegistry.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "tracker/TrackerDescriptors.h"

namespace choosertest {

ChooserConfig& Config() {
  static ChooserConfig config;
  return config;
}

// The configuration is copied here, so later changes to Config() do not reach a filter that
// already exists.
ChooserTableFilter::ChooserTableFilter() : mConfig(Config()) {
  InitParameterMap(*GetCurrentParamDescription(), mConfig.options);
}

// Omission applies to the group's own entries alone. An identifier that is both omitted and listed
// in extraRows therefore moves to the end.
std::vector<AEParamInfo> ChooserTableFilter::Rows() const {
  std::vector<AEParamInfo> rows;
  for (const AEParamInfo& row : pixelchooser::PixelChooserParamInfo(mConfig.variant)) {
    if (std::find(mConfig.omit.begin(), mConfig.omit.end(), uint32_t(row.mParamID)) == mConfig.omit.end()) {
      rows.push_back(row);
    }
  }
  rows.insert(rows.end(), mConfig.extraRows.begin(), mConfig.extraRows.end());
  return rows;
}

// The order must match InitParamObjects, tracker entries before table entries, because
// MapControlID turns a control number into a position in this list. A non-empty ownIdentifiers
// replaces the whole list, tracker entries included.
std::vector<uint32_t> ChooserTableFilter::Identifiers() const {
  if (!mConfig.ownIdentifiers.empty()) return mConfig.ownIdentifiers;
  std::vector<uint32_t> ids;
  if (mConfig.withTrackerRows) {
    for (const AEParamInfo& row : kMTParamInfo) ids.push_back(uint32_t(row.mParamID));
  }
  for (const AEParamInfo& row : Rows()) ids.push_back(uint32_t(row.mParamID));
  return ids;
}

// The extra 1 is the input layer, control 0, which Identifiers() leaves out. An override of 0 or
// more wins.
int ChooserTableFilter::GetNumberOfParams() const {
  return mCountOverride >= 0 ? mCountOverride : 1 + int(Identifiers().size());
}

PF_Err ChooserTableFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  int next = 1;
  if (mConfig.withTrackerRows) {
    InitParamObjectArray(kMTParamInfo, next, int(kMTParamInfoCount));
    next += int(kMTParamInfoCount);
  }
  const std::vector<AEParamInfo> rows = Rows();
  InitParamObjectArray(rows.data(), next, int(rows.size()));
  SetSupervisorParameters();
  return 0;
}

// Control 1 is entry 0 of the list. The input layer and numbers past the end come back unchanged.
int ChooserTableFilter::MapControlID(short controlNumber) {
  const std::vector<uint32_t> ids = Identifiers();
  if (controlNumber < 1 || size_t(controlNumber) > ids.size()) return controlNumber;
  return int(ids[size_t(controlNumber - 1)]);
}

void ChooserTableFilter::Execute() {
  AEPixelChooserFilter::Execute();
  if (AfterCommand()) AfterCommand()(*this);
}

std::function<void(ChooserTableFilter&)>& AfterCommand() {
  static std::function<void(ChooserTableFilter&)> action;
  return action;
}

namespace {
FilterShell* CreateChooserFilter() { return new ChooserTableFilter(); }
}  // namespace

// The comma expression makes the host use the module before the effect is added. The members are
// declared in this same order, which is the order they are initialised in.
HostedChooser::HostedChooser(testhost::HostProfile profile)
    : module(&KrvMultifilterEntry, &KrvMain),
      host(std::move(profile)),
      effect((host.UseModule(module), host.AddEffect(kChooserFilterId))),
      dispatcher(effect) {}

// A missing identifier records a test failure and yields 0, the input layer's index, so the caller
// carries on with that parameter.
int HostedChooser::IndexOf(uint32_t id) const {
  const testhost::ParamStore& params = effect.Params();
  for (int i = 1; i < params.Count(); ++i) {
    if (uint32_t(params.Declared(i).uu.id) == id) return i;
  }
  ADD_FAILURE() << "no parameter " << std::hex << id;
  return 0;
}

void HostedChooser::ChoosePopup(uint32_t id, int zeroBasedChoice) {
  SetPopup(id, zeroBasedChoice);
  EXPECT_EQ(dispatcher.UserChangedParam(IndexOf(id)), 0);
}

void ChooserHostTest::SetUp() {
  AfterCommand() = nullptr;
  Config() = ChooserConfig{};
  SetSequenceDataEnabledForHost(true);
  ResetHostIdentification();
  AEControl::SetDefaultParamFlags(PF_ParamFlag_START_COLLAPSED);
  AERegistry::RegisterFilter(kChooserFilterId, &CreateChooserFilter, nullptr);
  // The description array outlives a single test, so it is created just once per process.
  if (GetNumberOfParamDescriptions() == 0) InitDesciptionArray(kParamDescriptionSlotCount);
  SetCurrentParamDesciption(kChooserFilterId, true, true);
  SetCurrentParamDesciption(0, false, false);
}

void ChooserHostTest::TearDown() {
  AfterCommand() = nullptr;
  Config() = ChooserConfig{};
  SetSequenceDataEnabledForHost(true);
  InstallShellHooks(ShellHooks{});
  ResetHostIdentification();
}

void ChooserHostTest::Finish(HostedChooser& hosted) {
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  hosted.host.CheckLeaks();
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

// The hook captures ran and f by reference, so it is cleared before they go out of scope. The
// final check catches a command that never reached Execute.
void ChooserHostTest::InCall(HostedChooser& hosted, const std::function<void(ChooserTableFilter&)>& f) {
  bool ran = false;
  AfterCommand() = [&](ChooserTableFilter& filter) {
    ran = true;
    f(filter);
  };
  hosted.dispatcher.UpdateParamsUI();
  AfterCommand() = nullptr;
  EXPECT_TRUE(ran);
}

}  // namespace choosertest
