/*
 * Supplies a filter whose rows, render function and per-call action come from one shared
 * LitFilterSetup, and the host that runs it in tests. The fixture fills that configuration and
 * registers the filter, then LitHost loads the module and adds the effect, and the filter's
 * constructor reads the rows and descriptors from it. Changes to the rows therefore belong between
 * the fixture's set-up and the creation of the effect. Tests reach the live filter through OnCall,
 * which plants an action that Execute runs.
 */
#include "LitTestFilter.h"

#include "image/BuildPixel.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/params/ShellParamState.h"
#include "shell/entry/Dispatch.h"
#include "shell/registry/AERegistry.h"
#include "shell/render/RenderEntry.h"

namespace littest {

using namespace lightgroup;

LitFilterSetup& LitFilter() {
  static LitFilterSetup setup;
  return setup;
}

namespace {

AEParamInfo Row(uint32_t id, int64_t number = 0, const char* items = nullptr, int64_t flags = 0) {
  AEParamInfo row;
  row.mParamID = id;
  row.mName = KRVLightUI::NameOf(id);
  row.mNumber = number;
  row.mText = items;
  row.mFlags = flags;
  return row;
}

FilterShell* CreateLitFilter() { return new LitTestFilter(); }

}  // namespace

// The order matters: a row's position decides its control number, the first row being control 1.
// Each group row needs its end row after the members it encloses.
std::vector<AEParamInfo> LightGroupRows() {
  return {Row(kUseHostLightsID, 0, nullptr, PF_ParamFlag_SUPERVISE),
          Row(kLightOnID, 0, nullptr, PF_ParamFlag_SUPERVISE),
          Row(kGeometryGroupID),
          Row(kLightTypeID, 2, kLightTypeItems, PF_ParamFlag_SUPERVISE),
          Row(kElevationID),
          Row(kDirectionID),
          Row(kPositionID),
          Row(kGeometryGroupEndID),
          Row(kPropertiesGroupID),
          Row(kIntensityID),
          Row(kColorID),
          Row(kAmbientID),
          Row(kDiffuseID),
          Row(kSpecularID),
          Row(kSpecularSpreadID, 3),
          Row(kMetallicID),
          Row(kNoiseID),
          Row(kPropertiesGroupEndID)};
}

LitTestFilter::LitTestFilter() {
  ParamDescription& map = *GetCurrentParamDescription();
  for (const auto& [id, descriptor] : LitFilter().ownDescriptions) map.Declare(id, descriptor);
  KRVLightUI::InitParameterMap(map, LitFilter().init, 0);
  // An empty entry stands in for the input layer at control 0, so that mAligned[n] belongs to
  // control n.
  mAligned.push_back(AEParamInfo{});
  mAligned.insert(mAligned.end(), LitFilter().rows.begin(), LitFilter().rows.end());
}

PF_Err LitTestFilter::InitParamObjects() {
  // Control 0 is the input layer, which has no row; the configured rows follow from control 1.
  SetControl(0, new AEInputLayerControl(0));
  InitParamObjectArray(LitFilter().rows.data(), 1, int(LitFilter().rows.size()));
  return 0;
}

PF_Err LitTestFilter::Render(const PixWorld& source, const PixWorld& destination) {
  // With no render configured the call succeeds and leaves the destination untouched.
  return LitFilter().render ? LitFilter().render(*this, source, destination) : 0;
}

PF_Err LitTestFilter::HandleUserChangedSupervisorParameter() {
  // Starts a new list, so the requests describe the latest parameter change and not the ones
  // before it.
  LitFilter().requests.clear();
  KRVLightUI::HandleUserChangedSupervisorParameter(ParamState().mParamCopy.data(), GetParamUtilsSuite(), *this,
                                                   LitFilter().mode);
  return 0;
}

void LitTestFilter::EnableParameter(long id, PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite,
                                    const char* name) {
  // Noted before the shell handles the request, so a test sees what was asked for whatever the
  // shell makes of it. A null name is stored as "(none)", since a string cannot be built from
  // null.
  LitFilter().requests.push_back({uint32_t(id), true, false, name != nullptr ? name : "(none)"});
  FilterShell::EnableParameter(id, defs, suite, name);
}

void LitTestFilter::DisableParameter(long id, PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, bool hide,
                                     const char* name) {
  LitFilter().requests.push_back({uint32_t(id), false, hide, name != nullptr ? name : "(none)"});
  FilterShell::DisableParameter(id, defs, suite, hide, name);
}

void LitTestFilter::Execute() {
  FilterShell::Execute();
  // Runs after the shell's own handling of the command, on the live filter.
  if (LitFilter().action) LitFilter().action(*this);
}

int LitTestFilter::MapControlID(short controlNumber) {
  const auto& rows = LitFilter().rows;
  // Control numbers start at 1 and rows at 0, so control 3 maps to rows[2]. The input layer's 0
  // and numbers past the last row come back unchanged.
  if (controlNumber < 1 || size_t(controlNumber) > rows.size()) return controlNumber;
  return int(rows[size_t(controlNumber) - 1].mParamID);
}

// The comma expression loads the module before the effect is added, because the effect is looked
// up by a filter identifier that the module provides.
LitHost::LitHost(testhost::HostProfile profile)
    : module(&KrvMultifilterEntry, &KrvMain),
      host(std::move(profile)),
      effect((host.UseModule(module), host.AddEffect(kLitFilterId))),
      dispatcher(effect) {}

void LitHost::EnsureSetUp() {
  if (setUp) return;
  EXPECT_EQ(dispatcher.Setup(), 0);
  setUp = true;
}

// Runs the work inside a real call to the effect, here a change of parameter 1. The action ignores
// other commands, and it is cleared before returning because it refers to this function's local
// variables. The final check catches a call that never reached the filter.
PF_Err LitHost::OnCall(const std::function<void(FilterShell&)>& work) {
  EnsureSetUp();
  bool ran = false;
  LitFilter().action = [&](FilterShell& f) {
    if (f.GetCommand() != PF_Cmd_USER_CHANGED_PARAM) return;
    work(f);
    ran = true;
  };
  const PF_Err result = dispatcher.UserChangedParam(1);
  LitFilter().action = nullptr;
  EXPECT_TRUE(ran);
  return result;
}

int LitHost::IndexOf(uint32_t id) {
  // The indices are known to the live filter alone, so the first request collects them for all
  // rows in one call, and later ones use the map. That first request also sets the effect up.
  if (hostIndices.empty()) {
    OnCall([&](FilterShell& f) {
      for (const AEParamInfo& row : LitFilter().rows) {
        const long control = f.GetControlNumber(uint32_t(row.mParamID));
        hostIndices[uint32_t(row.mParamID)] = control == -1 ? -1 : int(f.GetHostIndex(control));
      }
    });
  }
  const auto it = hostIndices.find(id);
  // An identifier without a row and a row without a control both give -1.
  return it == hostIndices.end() ? -1 : it->second;
}

// Clears the set-up flag, so a second call does nothing to the effect.
void LitHost::TearDownIfSetUp() {
  LitFilter().action = nullptr;
  if (setUp) EXPECT_EQ(dispatcher.Teardown(), 0);
  setUp = false;
}

void LitFilterTest::SetUp() {
  // Drops what an earlier test configured; the light group's rows are the starting point that a
  // test may add to.
  LitFilter() = LitFilterSetup{};
  LitFilter().rows = LightGroupRows();
  ResetHostIdentification();
  InstallRenderEntryHooks();
  AEControl::SetDefaultParamFlags(PF_ParamFlag_START_COLLAPSED);
  AERegistry::RegisterFilter(kLitFilterId, &CreateLitFilter, nullptr);
  // The description array is shared by the whole program, so it is created once and reused by
  // later tests.
  if (GetNumberOfParamDescriptions() == 0) InitDesciptionArray(kParamDescriptionSlotCount);
  // Each test declares into a fresh map.
  SetCurrentParamDesciption(kLitFilterId, true, true);
  SetCurrentParamDesciption(0, false, false);
}

// Takes back the configuration and the hooks installed in SetUp, so other tests in the program do
// not run with them.
void LitFilterTest::TearDown() {
  LitFilter() = LitFilterSetup{};
  InstallShellHooks(ShellHooks{});
  ResetHostIdentification();
}

// Four channels per pixel: 32 bits are 8 per channel, 64 are 16, and any other size is taken as
// the 128-bit float format.
PF_PixelFormat ModuleFormat() {
  return kBuildBitsPerPixel == 32   ? PF_PixelFormat_ARGB32
         : kBuildBitsPerPixel == 64 ? PF_PixelFormat_ARGB64
                                    : PF_PixelFormat_ARGB128;
}

}  // namespace littest
