/*
 * Runs one registered filter against the in-process test host, with parameters addressed by the
 * filter's own identifiers. A lookup first turns the identifier into the one the host stores,
 * instantiating the filter if its family keeps earlier numbers, then scans the host's declared
 * parameters for the index. InCall borrows the supervisor hook during one interface update to
 * reach the filter object the shell is using. The hook table, the description maps and the host
 * identification outlive a test, so the fixture sets them up and puts them back around each one;
 * construct hosted filters after SetUp has run.
 */
#include "filters/FilterHostFixture.h"

#include <map>

#include "filters/blur/common/BlurFamily.h"
#include "filters/distort/common/DistortFamily.h"
#include "filters/image/common/ImageFamily.h"
#include "filters/light/common/LightFamily.h"
#include "filters/particle/common/ParticleFamily.h"
#include "filters/threed/common/ThreeDFamily.h"
#include "filters/transition/common/BaseWipeFilter.h"
#include "filters/transition/common/ChooserWipeFilter.h"
#include "filters/stylize/common/StylizeFamily.h"
#include "filters/time/common/TimeFamily.h"
#include "image/BuildPixel.h"
#include "shell/host/JobQueueHooks.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/entry/Dispatch.h"
#include "shell/render/RenderEntry.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "ui/UiServices.h"

namespace filtertest {

PF_PixelFormat ModuleFormat() {
  return kBuildBitsPerPixel == 32   ? PF_PixelFormat_ARGB32
         : kBuildBitsPerPixel == 64 ? PF_PixelFormat_ARGB64
                                    : PF_PixelFormat_ARGB128;
}

namespace {
void FreshDescriptionMaps() {
  PurgeDesciptionArray();
  InitDesciptionArray(kParamDescriptionSlotCount);
}

// Whether the filter is a wipe on the wipe base that keeps earlier versions' identifiers
// (asked once a filter).
bool IsWipeWithHistory(uint32_t filterId) {
  // Kept for the life of the process, so later tests reuse an answer even under another host
  // profile.
  static std::map<uint32_t, bool> sAnswers;
  if (const auto known = sAnswers.find(filterId); known != sAnswers.end()) return known->second;
  StParamDescriptionSelection keep;
  const std::unique_ptr<FilterShell> filter(InstantiateFilter(int32_t(filterId), false));
  const auto* wipe = dynamic_cast<const BaseWipeFilter*>(filter.get());
  using ChooserWipeFrame = FamilyIdentityFrame<FamilyFilter, chooserwipe::Identity>;
  const auto* chooserWipe = dynamic_cast<const ChooserWipeFrame*>(filter.get());
  // A pixel-chooser wipe that keeps only the preset header's earlier number stores its
  // controls under their own identifiers.
  bool controlsWithHistory = false;
  if (chooserWipe != nullptr) {
    const std::span<const int32_t> ids = chooserWipe->Identity().historicalIDs;
    const bool member = dynamic_cast<const ChooserWipeFilter*>(filter.get()) != nullptr;
    // A ChooserWipeFilter skips its first two entries, while other wipes on this frame check them
    // all. With {0, 5, 0} the former finds nothing above zero and gives false, the latter finds 5
    // and gives true.
    for (size_t i = member ? 2 : 0; i < ids.size(); ++i) controlsWithHistory |= ids[i] > 0;
  }
  const bool answer = (wipe != nullptr && !wipe->Identity().historicalIDs.empty()) || controlsWithHistory;
  // A filter that could not be instantiated gives false through the null casts but is not
  // remembered, so the next call tries again.
  if (filter != nullptr) sAnswers[filterId] = answer;
  return answer;
}
}  // namespace

// The order of the members matters: the module is loaded, the host is built, and the effect exists
// before the dispatcher takes it. The comma expressions fit in the steps between: the caller's
// world format is overwritten with this build's before the profile is moved, and UseModule runs
// before AddEffect.
HostedFilter::HostedFilter(uint32_t filterId, testhost::HostProfile profile)
    : filterId(filterId),
      module(&KrvMultifilterEntry, &KrvMain),
      host((profile.mWorldFormat = ModuleFormat(), std::move(profile))),
      effect((host.UseModule(module), host.AddEffect(filterId))),
      dispatcher(effect) {}

uint32_t HostedFilter::StoredID(uint32_t id) const {
  // The family's filters keep earlier versions' identifiers for some controls.
  const distortfamily::Identity* distort = distortfamily::FindIdentity(int32_t(filterId));
  const bool distortHistory = distort != nullptr && !distort->historicalIDs.empty();
  const threedfamily::Identity* perspective = threedfamily::FindIdentity(int32_t(filterId));
  const bool perspectiveHistory = perspective != nullptr && !perspective->historicalIDs.empty();
  const stylizefamily::Identity* stylize = stylizefamily::FindIdentity(int32_t(filterId));
  const bool stylizeHistory = stylize != nullptr && !stylize->historicalIDs.empty();
  const bool lightHistory = lightfamily::FindIdentity(int32_t(filterId)) != nullptr;
  const imagefamily::Identity* image = imagefamily::FindIdentity(int32_t(filterId));
  const bool imageHistory = image != nullptr && !image->historicalIDs.empty();
  const particlefamily::Identity* particle = particlefamily::FindIdentity(int32_t(filterId));
  const bool weatherHistory = particle != nullptr && !particle->historicalIDs.empty();
  const bool timeHistory = timefamily::FindIdentity(int32_t(filterId)) != nullptr;
  // Filters outside the family tables whose identity keeps earlier storage numbers: "KRV Divadevo
  // Dorezid OZ", "KRV Vevazidi Radev", "KRV Ziziv Aruri" and "KRV Diro Viver".
  const bool ownHistory = filterId == 280u || filterId == 281u || filterId == 282u || filterId == 285u;
  // The wipe question may instantiate a filter, so it is asked only when the tables before it
  // found nothing.
  if (blurfamily::FindHistoricalIDMap(int32_t(filterId)) == nullptr && !distortHistory && !perspectiveHistory &&
      !stylizeHistory && !lightHistory && !imageHistory && !IsWipeWithHistory(filterId) &&
      !weatherHistory && !timeHistory && !ownHistory)
    return id;
  StParamDescriptionSelection keep;
  const std::unique_ptr<FilterShell> filter(InstantiateFilter(int32_t(filterId), false));
  if (filter == nullptr) return id;
  for (short control = 0; control < filter->GetNumberOfParams(); ++control) {
    if (uint32_t(filter->MapControlID(control)) == id) return uint32_t(filter->MapControlIDForHostStorage(control));
  }
  // No control carries the identifier, so it goes back unchanged and the caller's scan decides.
  return id;
}

bool HostedFilter::Has(uint32_t id) const {
  const uint32_t stored = StoredID(id);
  const testhost::ParamStore& params = effect.Params();
  // Index 0 is the input layer, so the scan starts at 1.
  for (int i = 1; i < params.Count(); ++i)
    if (uint32_t(params.Declared(i).uu.id) == stored) return true;
  return false;
}

int HostedFilter::IndexOf(uint32_t id) const {
  const uint32_t stored = StoredID(id);
  const testhost::ParamStore& params = effect.Params();
  for (int i = 1; i < params.Count(); ++i)
    if (uint32_t(params.Declared(i).uu.id) == stored) return i;
  // This failure does not stop the test, and the 0 returned is the input layer's index.
  ADD_FAILURE() << "no parameter " << std::hex << id;
  return 0;
}

void HostedFilter::ChangeCheckbox(uint32_t id, bool on) {
  SetCheckbox(id, on);
  EXPECT_EQ(dispatcher.UserChangedParam(IndexOf(id)), 0);
}

void HostedFilter::BindSource(const testhost::LayerSource& layer) {
  // The store gets its own copy, so the caller's layer may be a temporary.
  effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(layer));
}

void HostedFilter::Finish() {
  // Teardown goes first, so that what the filter frees there is not counted as leaked.
  EXPECT_EQ(dispatcher.Teardown(), 0);
  host.CheckLeaks();
  EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();
}

namespace {
// A hook is a plain function pointer and cannot capture, so InCall passes its callback through
// this static.
std::function<void(FilterShell&)>& CallAction() {
  static std::function<void(FilterShell&)> action;
  return action;
}
PF_Err (*sSupervision)(FilterShell&) = nullptr;
PF_Err SuperviseThenAct(FilterShell& shell) {
  const PF_Err err = sSupervision != nullptr ? sSupervision(shell) : 0;
  if (CallAction()) CallAction()(shell);
  return err;
}
}  // namespace

void InCall(HostedFilter& hosted, const std::function<void(FilterShell&)>& f) {
  ShellHooks hooks = GetShellHooks();
  const ShellHooks saved = hooks;
  // The displaced handler and the action are single slots, so a callback must not call InCall
  // again.
  sSupervision = hooks.handleSupervisorControls;
  hooks.handleSupervisorControls = &SuperviseThenAct;
  bool ran = false;
  CallAction() = [&](FilterShell& shell) {
    ran = true;
    f(shell);
  };
  InstallShellHooks(hooks);
  EXPECT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  InstallShellHooks(saved);
  // The action refers to locals of this call and must not outlive it.
  CallAction() = nullptr;
  EXPECT_TRUE(ran);
}

void FilterHostTest::SetUp() {
  SetSequenceDataEnabledForHost(true);
  ResetHostIdentification();
  // Host profiles change slider ranges: every test starts from fresh description maps.
  FreshDescriptionMaps();
  // What loading the module sets up: the job queue the host answers from, the render entry and
  // the overlays' and controls' services.
  InstallJobQueue();
  InstallRenderEntryHooks();
  InstallUiServices();
  // Taken after the installs above, so TearDown returns to the hooks as they stood when the test
  // body began.
  mSavedHooks = GetShellHooks();
}

void FilterHostTest::TearDown() {
  SetSequenceDataEnabledForHost(true);
  InstallShellHooks(mSavedHooks);
  ResetHostIdentification();
  FreshDescriptionMaps();
}

}  // namespace filtertest
