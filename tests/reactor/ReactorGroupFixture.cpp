/*
 * Runs small test filters with the reactor's parameter group inside the test host, and lets a test
 * execute its own code within a host command. SetUp registers one filter identifier per variant; a
 * HostedReactor then loads the module and adds an effect by that identifier, so it has to be built
 * after SetUp. The filter's constructor completes the current parameter description, and its rows
 * fix the order of the controls. Test code gets in through two process-wide callbacks: one is
 * called from Render, the other after each executed command. Finish tears the effect down and
 * reports leaks and host problems.
 */
#include "ReactorGroupFixture.h"

#include <cstdlib>
#include <memory>

#include "params/ParamDescription.h"
#include "platform/files/FileDescriptor.h"
#include "params/ParamDescriptionSlots.h"
#include "reactor/ExternalFileManagerBase.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/ReactorRows.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/entry/Dispatch.h"
#include "shell/registry/AERegistry.h"
#include "shell/render/RenderEntry.h"
#include "testhost/LayerSource.h"
#include "testhost/OwnedWorld.h"
#include "ui/UiServices.h"

namespace reactortest {

namespace {

constexpr uint8_t kAngleType = 1;

AEParamInfo OwnRow(uint32_t id, const char* name) {
  AEParamInfo row;
  row.mParamID = id;
  row.mFlags = 0x20;
  row.mName = name;
  return row;
}

// The filter's own rows come first, so controls 1 to 3 carry identifiers 1 to 3 and the group
// starts at control 4. The apply items repeat the names of these rows in the same order.
std::vector<AEParamInfo> MakeRows(int slots) {
  std::vector<AEParamInfo> rows = {OwnRow(1, "Red Offset"), OwnRow(2, "Green Offset"), OwnRow(3, "Blue Offset")};
  if (slots == 0) return rows;
  const std::vector<AEParamInfo> group =
      GEN2::MakeAudioReactorRows(slots, GEN2::ReactorApplyItems({"Red Offset", "Green Offset", "Blue Offset"}));
  rows.insert(rows.end(), group.begin(), group.end());
  return rows;
}

// The registry takes plain function pointers without arguments, so each combination of slot count
// and targets needs its own creator.
FilterShell* CreateThreeSlots() { return new ReactorTestFilter(3); }
FilterShell* CreateOneSlot() { return new ReactorTestFilter(1); }
FilterShell* CreateNoRows() { return new ReactorTestFilter(0); }
FilterShell* CreateMixedTargets() { return new ReactorTestFilter(3, true); }

}  // namespace

// The tables are built once, on the first call, and shared by later filters. Local statics keep
// this sound when filters are constructed on several render threads. Any count other than 0 and 1
// yields the three-slot table.
const std::vector<AEParamInfo>& ReactorTestFilter::Rows(int slots) {
  static const std::vector<AEParamInfo> sThree = MakeRows(3);
  static const std::vector<AEParamInfo> sOne = MakeRows(1);
  static const std::vector<AEParamInfo> sNone = MakeRows(0);
  return slots == 0 ? sNone : slots == 1 ? sOne : sThree;
}

ReactorTestFilter::ReactorTestFilter(int slots, bool mixedTargets) : mRows(Rows(slots)) {
  ParamDescription& map = *GetCurrentParamDescription();
  // Replacing what the standard descriptions hold for these identifiers, once per map: later
  // constructions, on render threads too, only read it.
  if (mixedTargets && !map.exists(GEN2::kBRHostSoundLayer)) {
    map.Override(1, ParamDescriptor(0.0f, 500.0f, 0.0f, 200.0f, 10.0f, 0, 0u, 0u, 0));
    map.Override(2, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kAngleType, 0u, 0u, 0));
    map.Override(5, ParamDescriptor(-100.0f, 100.0f, -1.5f, 2.0f, 0.5f, 2, 0u, 0u, 0));
  }
  for (uint32_t id : {1u, 2u, 3u}) {
    map.Declare(id, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kAngleType, 0u, 0u, 0));
  }
  // Has to precede the group's description, which reads it to choose the span of the output
  // sliders.
  map.mValuesLimitedToSliderRange = ValuesLimitedToSliderRange() ? 1 : 0;
  Internal_InitAudioReactorParams(map);
}

// Control 0 is the input layer and the rows start at control 1, so control n belongs to mRows[n -
// 1]. MapControlID relies on this offset.
PF_Err ReactorTestFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  InitParamObjectArray(mRows.data(), 1, int(mRows.size()));
  return 0;
}

PF_Err ReactorTestFilter::Render(const PixWorld&, const PixWorld& destination) {
  // The frame is only valid during this call, so the pointer is cleared again before returning; a
  // callback that runs after the command finds null.
  mDestination = &destination;
  if (OnRender()) OnRender()(*this);
  mDestination = nullptr;
  return 0;
}

PF_Err ReactorTestFilter::HandleUserChangedSupervisorParameter() {
  // An error here is returned at once and leaves the enabled states of the controls as they were.
  if (const PF_Err err = PrepareToUpdateContextualControls(); err != 0) return err;
  Internal_EnableDisableIntegratedAudioReactor(*this, -1);
  return 0;
}

// Numbers outside the rows map to themselves, which covers the input layer at 0. With a group
// present, control 4 gives the identifier of mRows[3], the first group row.
int ReactorTestFilter::MapControlID(short controlNumber) {
  if (controlNumber < 1 || size_t(controlNumber) > mRows.size()) return controlNumber;
  return int(mRows[size_t(controlNumber) - 1].mParamID);
}

void ReactorTestFilter::Execute() {
  // The command runs first, so the callback sees the state it left behind. This happens for every
  // command, not only for the one a test is interested in.
  FilterShell::Execute();
  if (AfterCommand()) AfterCommand()(*this);
}

void ReactorTestFilter::SetFileDescriptor(FileDescriptor& file) {
  // Kept in a static so that a test can read the path without holding on to the filter; SetUp
  // empties it.
  sChosenFile = file.GetFullPath();
  FilterShell::SetFileDescriptor(file);
}

void ReactorTestFilter::SetAlternateFolderDescriptor(FileDescriptor& folder) {
  sChosenFolder = folder.GetFullPath();
  FilterShell::SetAlternateFolderDescriptor(folder);
}

std::function<void(ReactorTestFilter&)>& AfterCommand() {
  static std::function<void(ReactorTestFilter&)> action;
  return action;
}

// One callback shared by all filters and read without a lock. Assign it only while no render is
// running; renders on several threads may then call it at the same time.
std::function<void(ReactorTestFilter&)>& OnRender() {
  static std::function<void(ReactorTestFilter&)> action;
  return action;
}

// The comma expression makes the host adopt the module before the effect is added, since the
// filter identifier is looked up there.
HostedReactor::HostedReactor(testhost::HostProfile profile, int32_t filterId)
    : module(&KrvMultifilterEntry, &KrvMain),
      host(std::move(profile)),
      effect((host.UseModule(module), host.AddEffect(filterId))),
      dispatcher(effect) {
  effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(testhost::SolidLayer(8, 8, {1, 1, 1, 1})));
}

// Searches the parameters as the host recorded them, from 1 because 0 is the input layer. Returns
// -1 for an identifier that was not declared.
int HostedReactor::IndexOf(uint32_t id) const {
  const testhost::ParamStore& params = effect.Params();
  for (int i = 1; i < params.Count(); ++i) {
    if (uint32_t(params.Declared(i).uu.id) == id) return i;
  }
  return -1;
}

bool HostedReactor::Enabled(uint32_t id) const {
  const int index = IndexOf(id);
  EXPECT_GE(index, 0) << id;
  // A missing control counts as a test failure and as not enabled; the index check comes first so
  // that -1 never reaches Declared().
  return index >= 0 && (effect.Params().Declared(index).ui_flags & PF_PUI_DISABLED) == 0;
}

void ReactorHostTest::SetUp() {
  if (const char* old = std::getenv("XDG_CONFIG_HOME")) mOldConfig = old;
  // Redirects the preferences to a temporary folder before the watch folder is forgotten, so a
  // later lookup finds the test's folder and not the user's.
  setenv("XDG_CONFIG_HOME", mPrefsFolder.path().c_str(), 1);
  ExternalFileManagerBase::ForgetWatchFolderForTesting();
  ReactorTestFilter::sChosenFile.clear();
  ReactorTestFilter::sChosenFolder.clear();
  AfterCommand() = nullptr;
  OnRender() = nullptr;
  ResetHostIdentification();
  // A static library leaves the render entry out unless something names it.
  InstallRenderEntryHooks();
  InstallUiServices();  // the load buttons are the controls room's
  AEControl::SetDefaultParamFlags(PF_ParamFlag_START_COLLAPSED);
  // Start-up first: it would register the suite's filters over the test's.
  sAEFilterMgr()->Init();
  AERegistry::RegisterFilter(kThreeSlotFilterId, &CreateThreeSlots, nullptr);
  AERegistry::RegisterFilter(kOneSlotFilterId, &CreateOneSlot, nullptr);
  AERegistry::RegisterFilter(kNoRowsFilterId, &CreateNoRows, nullptr);
  AERegistry::RegisterFilter(kMixedTargetsFilterId, &CreateMixedTargets, nullptr);
  // Descriptions keep the defaults of the host that was present first, so those left by an earlier
  // test must go before this one picks its host.
  ForgetDescriptions();
}

void ReactorHostTest::TearDown() {
  AfterCommand() = nullptr;
  OnRender() = nullptr;
  ResetHostIdentification();
  setenv("XDG_CONFIG_HOME", mOldConfig.c_str(), 1);
  ExternalFileManagerBase::ForgetWatchFolderForTesting();
}

void ReactorHostTest::ForgetDescriptions() {
  if (GetNumberOfParamDescriptions() == 0) InitDesciptionArray(kParamDescriptionSlotCount);
  for (int32_t id : {kThreeSlotFilterId, kOneSlotFilterId, kNoRowsFilterId, kMixedTargetsFilterId}) SetCurrentParamDesciption(unsigned(id), true, true);
  // Leaves the selection on map 0 instead of the last test filter's map.
  SetCurrentParamDesciption(0, false, false);
}

// The teardown comes first so that memory the effect releases there is not reported as a leak.
void ReactorHostTest::Finish(HostedReactor& hosted) {
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  hosted.host.CheckLeaks();
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
}

void ReactorHostTest::RenderOnce(HostedReactor& hosted, const std::function<void(ReactorTestFilter&)>& f) {
  // Without this flag a callback that is never reached would let the test pass with its checks
  // unrun.
  bool ran = false;
  OnRender() = [&](ReactorTestFilter& filter) {
    ran = true;
    f(filter);
  };
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.dispatcher.RenderLegacy(0, &out), 0);
  // The callback refers to local variables of this function and must be gone before it returns.
  OnRender() = nullptr;
  EXPECT_TRUE(ran);
}

void ReactorHostTest::InCall(HostedReactor& hosted, const std::function<void(ReactorTestFilter&)>& f) {
  bool ran = false;
  AfterCommand() = [&](ReactorTestFilter& filter) {
    ran = true;
    f(filter);
  };
  // Any command would reach the callback through Execute; this one needs no frame. The callback
  // runs once the command's own work is done.
  hosted.dispatcher.UpdateParamsUI();
  AfterCommand() = nullptr;
  EXPECT_TRUE(ran);
}

}  // namespace reactortest
