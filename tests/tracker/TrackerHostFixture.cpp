/*
 * Builds a tracker filter whose controls come from the tracker group's table plus optional rows
 * chosen by static switches, and the session the tests run it in. Set-up restores the switches and
 * registers a factory for the filter; a `HostedTracker` then loads the module and adds the effect
 * to a host. Control numbers are worked out from the switches on each call, so a test sets them
 * before creating its session and keeps them unchanged during it. Two replaceable callbacks let a
 * test reach the filter object inside a host call.
 */
#include "tracker/TrackerHostFixture.h"

#include "params/ParamDescriptionSlots.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/entry/Dispatch.h"
#include "shell/params/ShellParamTypes.h"
#include "shell/registry/AERegistry.h"
#include "shell/sequence/SequenceRegistry.h"
#include "tracker/TrackerDescriptors.h"
#include "tracker/TrackerParamIds.h"

namespace trackertest {

namespace {

AEParamInfo ActivityRow(uint32_t id, const char* name, int64_t number, const char* text) {
  AEParamInfo entry;
  entry.mParamID = id;
  entry.mFlags = 32;
  entry.mNumber = number;
  entry.mName = name;
  entry.mText = text;
  return entry;
}

// `MapControlID` indexes these rows by position, so their order fixes the control numbers.
const AEParamInfo kActivityRows[] = {
    ActivityRow(0x400034, "Lock Tracker 1", 2, nullptr),
    ActivityRow(0x400020, "Active Tracker", 5, "All|1|2|3|4"),
};
constexpr int kActivityRowCount = int(sizeof(kActivityRows) / sizeof(kActivityRows[0]));

AEParamInfo DrivenPointRow() {
  AEParamInfo entry;
  entry.mParamID = TrackerTableFilter::kDrivenPointID;
  entry.mName = "Driven Point";
  return entry;
}
const AEParamInfo kDrivenPointRow = DrivenPointRow();

AEParamInfo SecondCentreRow() {
  AEParamInfo entry;
  entry.mParamID = kTrackerXParms[1];
  entry.mFlags = 32;
  entry.mName = "Tracker Center KF 2";
  return entry;
}
const AEParamInfo kSecondCentreRow = SecondCentreRow();

}  // namespace

// Dereferences the current parameter description, so one must be selected before a filter is
// constructed.
TrackerTableFilter::TrackerTableFilter() { InitParameterMap(*GetCurrentParamDescription(), 0); }

// The leading 1 is the input layer. With all switches on: 1 + 37 + 2 + 1 + 1 = 42 controls, the
// second centre at 40 and the driven point at 41.
int TrackerTableFilter::GetNumberOfParams() const {
  return 1 + int(kMTParamInfoCount) + (sWithActivityControls ? kActivityRowCount : 0) +
         (sWithSecondCentre ? 1 : 0) + (sWithDrivenPoint ? 1 : 0);
}

int TrackerTableFilter::SecondCentreControl() const {
  return sWithSecondCentre ? 1 + int(kMTParamInfoCount) + (sWithActivityControls ? kActivityRowCount : 0) : -1;
}

int TrackerTableFilter::DrivenPointControl() const { return sWithDrivenPoint ? GetNumberOfParams() - 1 : -1; }

PF_Err TrackerTableFilter::Render(const PixWorld&, const PixWorld&) {
  if (DuringRender()) DuringRender()(*this);
  return 0;
}

// Positions here must agree with `GetNumberOfParams` and `MapControlID`, which repeat the same
// layout.
PF_Err TrackerTableFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  InitParamObjectArray(kMTParamInfo, 1, int(kMTParamInfoCount));
  if (sWithActivityControls) InitParamObjectArray(kActivityRows, 1 + int(kMTParamInfoCount), kActivityRowCount);
  if (sWithSecondCentre) InitParamObjectArray(&kSecondCentreRow, SecondCentreControl(), 1);
  if (sWithDrivenPoint) InitParamObjectArray(&kDrivenPointRow, DrivenPointControl(), 1);
  return 0;
}

int TrackerTableFilter::MapControlID(short controlNumber) {
  // The input layer and numbers out of range come back unchanged. Being at least 1 from here on,
  // the number cannot match the -1 of an absent control.
  if (controlNumber < 1 || controlNumber >= GetNumberOfParams()) return controlNumber;
  // The two single rows are handled before the table lookup: control 40 would otherwise read index
  // 2 of the two activity rows.
  if (controlNumber == DrivenPointControl()) return int(kDrivenPointID);
  if (controlNumber == SecondCentreControl()) return int(kTrackerXParms[1]);
  const size_t row = size_t(controlNumber - 1);
  // Control 38 is row 37, the first past the 37 table entries, and so gives activity row 0,
  // 0x400034.
  return int(row < kMTParamInfoCount ? kMTParamInfo[row].mParamID : kActivityRows[row - kMTParamInfoCount].mParamID);
}

// The callback runs last, so it sees the filter as the command left it.
void TrackerTableFilter::Execute() {
  AEMotionTrackerFilter::Execute();
  if (AfterCommand()) AfterCommand()(*this);
}

// Returns a reference to the stored callback, so assigning to the result installs it and assigning
// null removes it.
std::function<void(TrackerTableFilter&)>& AfterCommand() {
  static std::function<void(TrackerTableFilter&)> action;
  return action;
}

std::function<void(TrackerTableFilter&)>& DuringRender() {
  static std::function<void(TrackerTableFilter&)> action;
  return action;
}

namespace {
FilterShell* CreateTrackerFilter() { return new TrackerTableFilter(); }
}  // namespace

// Members initialise in declaration order, so the host exists before `effect` refers into it. The
// comma expression makes the host use the module before the effect is added.
HostedTracker::HostedTracker(testhost::HostProfile profile)
    : module(&KrvMultifilterEntry, &KrvMain),
      host(std::move(profile)),
      effect((host.UseModule(module), host.AddEffect(kTrackerFilterId))),
      dispatcher(effect) {}

// Starts at 1, passing over the input layer.
int HostedTracker::IndexOf(uint32_t id) const {
  const testhost::ParamStore& params = effect.Params();
  for (int i = 1; i < params.Count(); ++i) {
    if (uint32_t(params.Declared(i).uu.id) == id) return i;
  }
  return -1;
}

void RegisterTrackerTableFilter() {
  ResetHostIdentification();
  AEControl::SetDefaultParamFlags(PF_ParamFlag_START_COLLAPSED);
  AERegistry::RegisterFilter(kTrackerFilterId, &CreateTrackerFilter, nullptr);
  // The description array outlives a single test, so it is created only once.
  if (GetNumberOfParamDescriptions() == 0) InitDesciptionArray(kParamDescriptionSlotCount);
  SetCurrentParamDesciption(kTrackerFilterId, true, true);
  SetCurrentParamDesciption(0, false, false);
}

// The switches are static and would carry over between tests. The record count is taken last, as
// the baseline for `Finish`.
void TrackerHostTest::SetUp() {
  AfterCommand() = nullptr;
  DuringRender() = nullptr;
  TrackerTableFilter::sWithDrivenPoint = false;
  TrackerTableFilter::sRetrofitted = false;
  TrackerTableFilter::sHasApplyPopup = true;
  TrackerTableFilter::sWithActivityControls = false;
  TrackerTableFilter::sBypassTrackerView = false;
  TrackerTableFilter::sTrackerCount = 1;
  TrackerTableFilter::sWithSecondCentre = false;
  RegisterTrackerTableFilter();
  mLiveRecordsBefore = SequenceRegistry::LiveCount();
}

void TrackerHostTest::Finish(HostedTracker& hosted) {
  // Teardown comes first, so that what the session still holds afterwards counts as left behind.
  EXPECT_EQ(hosted.dispatcher.Teardown(), 0);
  hosted.host.CheckLeaks();
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  EXPECT_EQ(SequenceRegistry::LiveCount(), mLiveRecordsBefore);
}

void TrackerHostTest::TearDown() {
  // Callbacks may capture a test's locals by reference and must not outlive it.
  AfterCommand() = nullptr;
  DuringRender() = nullptr;
  TrackerTableFilter::sWithDrivenPoint = false;
  TrackerTableFilter::sRetrofitted = false;
  TrackerTableFilter::sBypassTrackerView = false;
  TrackerTableFilter::sTrackerCount = 1;
  TrackerTableFilter::sWithSecondCentre = false;
  InstallShellHooks(ShellHooks{});
  ResetHostIdentification();
}

void TrackerHostTest::InCall(HostedTracker& hosted, const std::function<void(TrackerTableFilter&)>& f) {
  bool ran = false;
  AfterCommand() = [&](TrackerTableFilter& filter) {
    ran = true;
    f(filter);
  };
  hosted.dispatcher.UpdateParamsUI();
  // The callback refers to `ran` and `f`, so it is removed before they go out of scope. `ran` then
  // exposes a command that never reached the filter.
  AfterCommand() = nullptr;
  EXPECT_TRUE(ran);
}

}  // namespace trackertest
