/*
 * Supplies a filter with sliders, an angle and points, together with the host set-up and fixture
 * that run it. The filter's overrides pass control to hooks in the shared Knobs(), so a test
 * decides what happens during registration, events and execution. WidgetTest::SetUp has to come
 * first: it registers the filter and selects the description map that the filter's constructor
 * fills. HostedWidgets then loads the module into a test host, sets the effect up and moves its
 * points to layer pixels.
 */
#include "ui/WidgetFilter.h"

#include <stdexcept>

#include "image/BuildPixel.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/entry/Dispatch.h"
#include "shell/params/ContextualControlChangeMap.h"
#include "shell/registry/AERegistry.h"
#include "shell/render/RenderEntry.h"
#include "ui/AEFilterShellOverlayWidget.h"

namespace widgettest {

namespace {

AEParamInfo Row(uint32_t id, const char* name) {
  AEParamInfo row;
  row.mParamID = id;
  row.mName = name;
  return row;
}

// The order fixes the control numbers: the input layer is control 0 and row i is control i + 1.
// The k...Index constants must follow when a row is moved or added.
const AEParamInfo kRows[] = {
    Row(kScaleID, "Scale"),
    Row(kSizeXID, "Size X"),
    Row(kSizeYID, "Size Y"),
    Row(kMasterID, "Master"),
    Row(kAngleID, "Rotation"),
    Row(kFlatID, "Flat"),
    Row(kCentreID, "Centre"),
    Row(kPositionID, "Layer Position"),
    Row(kReservedID, "Reserved Point"),
    Row(kLongNameID, "A Point With A Very Long Name Indeed"),
    Row(kDisabledID, "Disabled Point"),
};
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

FilterShell* CreateWidgetFilter() { return new WidgetFilter(); }

// A point takes two descriptions, horizontal under id and vertical under id + 1, so the next id
// must stay free. It still has a single row in kRows.
void DeclarePoint(ParamDescription& map, uint32_t id, float x, float y) {
  map.Declare(id, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, x, kParamTypePoint, 0u, 0u, 0));
  map.Declare(id + 1, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, y, kParamTypePointVertical, 0u, 0u, 0));
}

}  // namespace

WidgetKnobs& Knobs() {
  static WidgetKnobs knobs;
  return knobs;
}

// Needs a current description map, which SetUp selects. A virtual call in a constructor runs this
// class's own version, so the declarations below are the ones made.
WidgetFilter::WidgetFilter() { InitParameterMap(*GetCurrentParamDescription(), 0); }

void WidgetFilter::InitParameterMap(ParamDescription& map, unsigned flags) {
  map.Declare(kScaleID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 50.0f, kParamTypeSlider, 0u, 0u, 0));
  map.Declare(kSizeXID, ParamDescriptor(0.0f, 150.0f, 0.0f, 100.0f, 50.0f, kParamTypeSlider, 0u, 0u, 0));
  map.Declare(kSizeYID, ParamDescriptor(0.0f, 150.0f, 0.0f, 100.0f, 50.0f, kParamTypeSlider, 0u, 0u, 0));
  map.Declare(kMasterID, ParamDescriptor(0.0f, 200.0f, 0.0f, 100.0f, 100.0f, kParamTypeSlider, 0u, 0u, 0));
  map.Declare(kAngleID, ParamDescriptor(-3600.0f, 3600.0f, -3600.0f, 3600.0f, 0.0f, kParamTypeAngle, 0u, 0u, 0));
  // Minimum and maximum are equal, a slider with an empty range.
  map.Declare(kFlatID, ParamDescriptor(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kParamTypeSlider, 0u, 0u, 0));
  DeclarePoint(map, kCentreID, 0.5f, 0.5f);
  DeclarePoint(map, kPositionID, 0.1f, 0.1f);
  DeclarePoint(map, kReservedID, 0.2f, 0.1f);
  DeclarePoint(map, kLongNameID, 0.3f, 0.1f);
  DeclarePoint(map, kDisabledID, 0.4f, 0.1f);
  FilterShell::InitParameterMap(map, flags);
}

// The input layer comes on top of the rows, 12 in all.
int WidgetFilter::GetNumberOfParams() const { return 1 + kRowCount; }

PF_Err WidgetFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  InitParamObjectArray(kRows, 1, kRowCount);
  return 0;
}

// Turns a control number into its parameter id: 5 gives kAngleID. The input layer's 0 and numbers
// beyond the rows come back unchanged.
int WidgetFilter::MapControlID(short controlNumber) {
  if (controlNumber < 1 || controlNumber > kRowCount) return controlNumber;
  return int(kRows[controlNumber - 1].mParamID);
}

PF_Err WidgetFilter::HandleCompWindowEvent(PF_EventExtra* event) {
  return Knobs().ownHandler ? Knobs().ownHandler(*this, event) : 0;
}

PF_Err WidgetFilter::ClearAllMouseOverStates(PF_EventExtra*) {
  ++Knobs().clearAllCalls;
  return 0;
}

void WidgetFilter::RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) {
  // Throws before any widget is added, so tests can see how the shell handles a failing
  // registration.
  if (Knobs().failRegistration) throw std::runtime_error("no widgets");
  if (Knobs().registerWidgets) Knobs().registerWidgets(*this, event, container);
}

bool WidgetFilter::CustomFilterShellOverlayWidgetAdjust(AEFilterShellOverlayWidget& root) {
  if (Knobs().adjust) Knobs().adjust(root);
  return true;
}

// The filter's supervision always wishes the last point disabled; the shell clears the wishes
// before each supervision, so they are recorded again whenever they are read.
ContextualControlChangeMap* WidgetFilter::GetContextualControlChangeMap() {
  if (!mPending) mPending = std::make_unique<ContextualControlChangeMap>();
  mPending->clear();
  if (Knobs().disablePoint) (*mPending)[kDisabledIndex].mEnabled = false;
  return mPending.get();
}

void WidgetFilter::Execute() {
  // The shell's own execution comes first, so the action sees its results.
  FilterShell::Execute();
  if (Knobs().action) Knobs().action(*this);
}

// The doubled parentheses make comma expressions, which run left to right: the pixel format is set
// before the profile is moved into the host, and the module is in use before the effect is added.
HostedWidgets::HostedWidgets(testhost::HostProfile profile, int width, int height, testhost::CompView view)
    : module(&KrvMultifilterEntry, &KrvMain),
      host((profile.mWorldFormat = kBuildBitsPerPixel == 32   ? PF_PixelFormat_ARGB32
                                   : kBuildBitsPerPixel == 64 ? PF_PixelFormat_ARGB64
                                                              : PF_PixelFormat_ARGB128,
            std::move(profile))),
      effect((host.UseModule(module), host.AddEffect(kWidgetFilterId))),
      dispatcher(effect),
      events(&recorder, view) {
  effect.Settings().mWidth = width;
  effect.Settings().mHeight = height;
  // EXPECT, because a constructor cannot use ASSERT, which returns from the function.
  EXPECT_EQ(dispatcher.Setup(), 0);
  // The host keeps points in layer pixels: the descriptions' fractions of this layer.
  const struct {
    int index;
    double x, y;
  } points[] = {{kCentreIndex, 0.5, 0.5}, {kPositionIndex, 0.1, 0.1}, {kReservedIndex, 0.2, 0.1},
                {kLongNameIndex, 0.3, 0.1}, {kDisabledIndex, 0.4, 0.1}};
  for (const auto& p : points) effect.Params().SetPoint(p.index, p.x * width, p.y * height);
}

// Angles and fixed sliders sit in different union fields, both with 16 fraction bits, so 45
// degrees is stored as 45 * 65536.
double HostedWidgets::Value(int index) const {
  const PF_ParamDef def = effect.Params().ValueAt(index, 0);
  return def.param_type == PF_Param_ANGLE ? def.u.ad.value / 65536.0 : def.u.fd.value / 65536.0;
}

void WidgetTest::SetUp() {
  // The module's one-time start-up installs the shell's hooks; run it before replacing one.
  sAEFilterMgr()->Init();
  Knobs() = WidgetKnobs{};
  ResetHostIdentification();
  ResetOverlayClassState();
  AEControl::SetDefaultParamFlags(PF_ParamFlag_START_COLLAPSED);
  AERegistry::RegisterFilter(kWidgetFilterId, &CreateWidgetFilter, nullptr);
  // The slots are shared by the whole program, so they are created just once, by whichever test
  // comes first.
  if (GetNumberOfParamDescriptions() == 0) InitDesciptionArray(kParamDescriptionSlotCount);
  SetCurrentParamDesciption(kWidgetFilterId, true, true);
  InstallRenderEntryHooks();
  // Other suites in this program install their own overlay hook; these tests run the shell's.
  ShellHooks hooks = GetShellHooks();
  hooks.compWindowOverlayEvent = &RunFilterShellOverlay;
  InstallShellHooks(hooks);
}

void WidgetTest::TearDown() {
  // Tests store lambdas that refer to their own locals, so these are dropped before another test
  // can call them.
  Knobs() = WidgetKnobs{};
  ResetOverlayClassState();
  ResetHostIdentification();
}

}  // namespace widgettest
