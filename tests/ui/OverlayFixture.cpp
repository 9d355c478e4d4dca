/*
 * Turns host calls on a small test filter into counts and callbacks, which tests read and set
 * through one shared OverlayKnobs object. SetUp starts the module, resets the knobs and the
 * class-wide overlay state, registers the filter and puts OverlayEvent into the shell's hooks. For
 * each composition-window event that hook asks the test for a widget, dispatches the event to it
 * and drops it again, so whatever must outlast an event is kept in the knobs. TearDown takes the
 * hook out and empties the knobs.
 */
#include "ui/OverlayFixture.h"

#include <cstring>

#include "image/BuildPixel.h"
#include "image/PixelTraits.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/entry/Dispatch.h"
#include "shell/registry/AERegistry.h"
#include "shell/render/RenderEntry.h"
#include "shell/render/SplitScreenFilter.h"
#include "ui/SplitScreenOverlay.h"

namespace overlaytest {

namespace {

// Sets four fields and leaves the others as AEParamInfo constructs them. The mode row is the one
// that uses number and text: 5 for its five choices separated by bars.
AEParamInfo Row(uint32_t id, const char* name, int64_t number = 0, const char* text = nullptr) {
  AEParamInfo row;
  row.mParamID = id;
  row.mName = name;
  row.mNumber = number;
  row.mText = text;
  return row;
}

// The order is the host's: row i is control i + 1, since control 0 is the input layer. HostIndex
// and MapControlID rely on it, so a new row has to be matched in the enum.
const AEParamInfo kRows[] = {
    Row(kPointID, "Center"),
    Row(compare::kGroupStartID, "Compare"),
    Row(compare::kModeID, "Compare Mode", 5, "Off|Side By Side|Compare|Compare with Below|Compare with Layer"),
    Row(compare::kWipeID, "Wipe/Slide"),
    Row(compare::kRightOffsetID, "Right Offset"),
    Row(compare::kHostLayerID, "Host Layer"),
    Row(compare::kGroupEndID, ""),
};
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

bool OverlayEvent(FilterShell& shell, PF_EventExtra& event) {
  if (!Knob().widget) return false;
  // The widget is owned here and destroyed on return. A test may also return none after doing its
  // work in the callback; the event then counts as not taken.
  std::unique_ptr<AEOverlay> widget = Knob().widget(shell, &event);
  if (!widget) return false;
  Knob().lastOverlayResult = widget->HandleStandardOverlayEvent(&event, true);
  return (event.evt_out_flags & PF_EO_HANDLED_EVENT) != 0;
}

FilterShell* CreateOverlayFilter() { return new OverlayFilter(); }

}  // namespace

// A local static is built on first use, so the knobs exist no matter which source file asks first.
OverlayKnobs& Knob() {
  static OverlayKnobs knobs;
  return knobs;
}

// Writes into the current description, so one has to be selected before a filter is built; SetUp
// does that. Called from the constructor, the virtual function is this class's own version.
OverlayFilter::OverlayFilter() { InitParameterMap(*GetCurrentParamDescription(), 0); }

void OverlayFilter::InitParameterMap(ParamDescription& map, unsigned flags) {
  map.Declare(kPointID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, kParamTypePoint, 0u, 0u, 0));
  map.Declare(kPointID + 1, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, kParamTypePointVertical, 0u, 0u, 0));
  if (Knob().ownWipeDescription) {
    map.Declare(compare::kWipeID, ParamDescriptor(10.0f, 90.0f, 10.0f, 90.0f, 25.0f, kParamTypeSlider, 0));
  }
  FilterShell::InitParameterMap(map, flags);
}

// The input layer plus seven rows makes 8.
int OverlayFilter::GetNumberOfParams() const { return 1 + kRowCount; }

PF_Err OverlayFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  InitParamObjectArray(kRows, 1, kRowCount);
  return 0;
}

int OverlayFilter::MapControlID(short controlNumber) {
  // Control 4 gives kRows[3], the wipe. The input layer's 0 and numbers past the last row come
  // back unchanged instead of reading outside the table.
  if (controlNumber < 1 || controlNumber > kRowCount) return controlNumber;
  return int(kRows[controlNumber - 1].mParamID);
}

Pix Effected(Pix p) {
  using Channel = PixelTraits<Pix>::Channel;
  // Small integer channels are promoted to int by the subtraction, so the result is cast back to
  // the channel type.
  p.green = Channel(PixelTraits<Pix>::kWhite - p.green);
  std::swap(p.red, p.blue);
  return p;
}

PF_Err OverlayFilter::Render(const PixWorld& source, const PixWorld& destination) {
  ++Knob().renders;
  Knob().sourceWidth = int(source.GetWidth());
  Knob().sourceHeight = int(source.GetHeight());
  // The source is copied row by row before duringRender runs and before any output is written, so
  // the record holds the pixels as they came in, without padding between rows.
  Knob().source.clear();
  for (int y = 0; y < source.GetHeight(); ++y) {
    const Pix* row = source.Line(y).pixels;
    Knob().source.insert(Knob().source.end(), row, row + source.GetWidth());
  }
  if (Knob().duringRender) Knob().duringRender(*this, source, destination);
  for (int y = 0; y < std::min(source.GetHeight(), destination.GetHeight()); ++y) {
    const Pix* in = source.Line(y).pixels;
    Pix* out = destination.Line(y).pixels;
    for (int x = 0; x < std::min(source.GetWidth(), destination.GetWidth()); ++x) out[x] = Effected(in[x]);
  }
  return 0;
}

PF_Err OverlayFilter::HandleTrackerOverlay(bool* handled, PF_EventExtra*) {
  ++Knob().trackerCalls;
  if (handled != nullptr) *handled = Knob().trackerHandles;
  return Knob().trackerResult;
}

PF_Err OverlayFilter::HandlePixelChooserOverlay(PF_EventExtra*) {
  ++Knob().chooserCalls;
  return 0;
}

PF_Err OverlayFilter::ClearPixelChooserOverlayStates(PF_EventExtra*) {
  ++Knob().chooserClears;
  return 0;
}

void OverlayFilter::Execute() {
  FilterShell::Execute();
  if (Knob().action) Knob().action(*this);
}

// Members are built in the order of their declaration. The comma expressions set the world format
// before the profile is moved away, and load the module into the host before an effect of it is
// added.
HostedOverlay::HostedOverlay(testhost::HostProfile profile, testhost::CompView view)
    : module(&KrvMultifilterEntry, &KrvMain),
      host((profile.mWorldFormat = ModuleFormat(), std::move(profile))),
      effect((host.UseModule(module), host.AddEffect(kOverlayFilterId))),
      dispatcher(effect),
      events(&recorder, view) {}

void OverlayTest::SetUp() {
  // The module's one-time start-up installs the shell's hooks; run it before replacing one.
  sAEFilterMgr()->Init();
  // Reset before any filter is built, as building one reads ownWipeDescription.
  Knob() = OverlayKnobs{};
  ResetHostIdentification();
  AEOverlay::ResetClassState();
  SplitScreenOverlay::mSplitScreenMouseOverState = 0;
  AEControl::SetDefaultParamFlags(PF_ParamFlag_START_COLLAPSED);
  AERegistry::RegisterFilter(kOverlayFilterId, &CreateOverlayFilter, nullptr);
  // The description array outlives a single test, so it is set up only when there is none yet.
  if (GetNumberOfParamDescriptions() == 0) InitDesciptionArray(kParamDescriptionSlotCount);
  // Filters the tests build themselves declare into the filter's own map too.
  SetCurrentParamDesciption(kOverlayFilterId, true, true);
  InstallRenderEntryHooks();
  // The hooks are copied, changed in one place and installed again, which keeps the others as they
  // were.
  ShellHooks hooks = GetShellHooks();
  hooks.compWindowOverlayEvent = &OverlayEvent;
  InstallShellHooks(hooks);
}

void OverlayTest::TearDown() {
  ShellHooks hooks = GetShellHooks();
  hooks.compWindowOverlayEvent = nullptr;
  InstallShellHooks(hooks);
  // This also drops the test's callbacks, which may refer to locals of a test that has ended.
  Knob() = OverlayKnobs{};
  ResetHostIdentification();
}

PF_PixelFormat ModuleFormat() {
  return kBuildBitsPerPixel == 32 ? PF_PixelFormat_ARGB32
                                  : kBuildBitsPerPixel == 64 ? PF_PixelFormat_ARGB64 : PF_PixelFormat_ARGB128;
}

Pix ReadPix(const PF_LayerDef& world, int32_t x, int32_t y) {
  Pix p{};
  // Rows are found through rowbytes, which may be larger than the width times the pixel size. x
  // and y are not checked and must lie inside the world.
  const auto* row = static_cast<const uint8_t*>(world.data) + size_t(y) * size_t(world.rowbytes);
  std::memcpy(&p, row + size_t(x) * sizeof(Pix), sizeof(Pix));
  return p;
}

}  // namespace overlaytest
