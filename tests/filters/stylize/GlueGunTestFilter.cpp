/*
 * Lets a test run a small filter through the test host and do its own work inside the filter's
 * render. One shared setup object carries the parameter rows, the light data and the render
 * callback to the filter, which is created through a registered factory. The fixture fills that
 * setup and registers the filter; building a GlueHost then runs the host's setup, and RenderAt
 * lends the setup a callback for one dispatched render. Other rows, light data or wobble speed
 * kind must be set before the GlueHost is built.
 */
#include "GlueGunTestFilter.h"

#include "filters/FilterHostFixture.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "lighting/KRVLightUI.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/controls/GroupAndPathControls.h"
#include "shell/controls/LayerControls.h"
#include "shell/entry/Dispatch.h"
#include "shell/registry/AERegistry.h"
#include "shell/render/RenderEntry.h"

namespace gluetest {

using namespace gluegunids;

namespace {

constexpr uint32_t kMaskGroupID = 0x7A0118;
constexpr uint32_t kWobbleGroupID = 0x870008;
constexpr uint8_t kGroupStart = 23;
constexpr uint8_t kGroupEnd = 24;
constexpr uint8_t kMaskPath = 22;

AEParamInfo Row(uint32_t id, const char* name, int64_t number = 0, const char* items = nullptr) {
  AEParamInfo row;
  row.mParamID = id;
  row.mName = name;
  row.mNumber = number;
  row.mText = items;
  return row;
}

// The order is a contract: the row at index i is control i + 1, so "Path Type" is control 1 and
// "Random Seed", the 21st row, is control 21.
std::vector<AEParamInfo> DefaultRows() {
  return {Row(kPathTypeID, "Path Type", 2, "Brush Position|AE Mask"),
          Row(kMaskGroupID, "AE Mask"),
          Row(kChoosePathID, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path"),
          Row(kSinglePathID, "Single Path"),
          Row(kSinglePhaseID, "Single Phase"),
          Row(kPositionID, "Position"),
          Row(kPathDirectionID, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward"),
          Row(kMaskGroupEndID, ""),
          Row(kBrushPositionID, "Brush Position (Must Animate)"),
          Row(kStrokeWidthID, "Stroke Width", 1),
          Row(kDensityID, "Density", 1),
          Row(kTimeSpanID, "Time Span (secs)", 2),
          Row(kReflectionAmountID, "Reflection Amount", 1),
          Row(kBlobInfluenceID, "Blob Influence", 1),
          Row(kWobbleGroupID, "Wobble"),
          Row(kPaintActionID, "Paint Action", 2, "Plain|Wobbly"),
          Row(kWobbleWidthID, "Wobble Width", 2),
          Row(kWobbleHeightID, "Wobble Height", 2),
          Row(kWobbleSpeedID, "Wobble Speed", 2),
          Row(kStrokeGroupEndID, ""),
          Row(kRandomSeedID, "Random Seed")};
}

// One pair of limits serves as both ranges of the descriptor, whereas Angle gives a wide range and
// a narrower second one.
ParamDescriptor Slider(float minimum, float maximum, float dephault) {
  return ParamDescriptor(minimum, maximum, minimum, maximum, dephault, kParamTypeSlider, 0);
}
ParamDescriptor Angle(float dephault) {
  return ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, dephault, kParamTypeAngle, 0u, 0u, 0);
}
ParamDescriptor Popup(unsigned dephault) { return ParamDescriptor(dephault, kParamTypePopup, true); }

FilterShell* CreateGlueFilter() { return new GlueGunTestFilter(); }

// The host hands out worlds of the module's depth, so the test reads what the filter wrote.
testhost::HostProfile WorldsOfThisDepth(testhost::HostProfile profile) {
  profile.mWorldFormat = filtertest::ModuleFormat();
  return profile;
}

}  // namespace

GlueFilterSetup& GlueFilter() {
  static GlueFilterSetup setup;
  return setup;
}

// Declares into whichever description map is current, so the filter's own map must be selected
// before construction.
GlueGunTestFilter::GlueGunTestFilter() {
  ParamDescription& map = *GetCurrentParamDescription();
  map.Declare(kPathTypeID, Popup(0));
  map.Declare(kMaskGroupID, ParamDescriptor(0u, kGroupStart, false));
  map.Declare(kChoosePathID, Popup(0));
  map.Declare(kSinglePathID, ParamDescriptor(0u, kMaskPath, true));
  map.Declare(kSinglePhaseID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kPositionID, Angle(0.0f));
  map.Declare(kPathDirectionID, Popup(0));
  map.Declare(kMaskGroupEndID, ParamDescriptor(0u, kGroupEnd, false));
  map.Declare(kBrushPositionID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, kParamTypePoint, 0u, 0u, 0));
  // A point takes two descriptors but one row: the vertical half lives under the next identifier,
  // which must therefore stay free.
  map.Declare(kBrushPositionID + 1, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, kParamTypePointVertical, 0u, 0u, 0));
  map.Declare(kStrokeWidthID, Slider(0.0f, 1000.0f, 20.0f));
  map.Declare(kDensityID, Slider(0.0f, 32000.0f, 30.0f));
  map.Declare(kTimeSpanID, Slider(0.0f, 3000.0f, 0.0f));
  map.Declare(kReflectionAmountID, Slider(0.0f, 1000.0f, 50.0f));
  map.Declare(kBlobInfluenceID, Slider(0.0f, 100.0f, 100.0f));
  map.Declare(kWobbleGroupID, ParamDescriptor(0u, kGroupStart, false));
  map.Declare(kPaintActionID, Popup(0));
  map.Declare(kWobbleWidthID, Slider(0.0f, 100.0f, 0.0f));
  map.Declare(kWobbleHeightID, Slider(0.0f, 100.0f, 0.0f));
  map.Declare(kWobbleSpeedID, GlueFilter().wobbleSpeedIsAngle ? Angle(0.0f) : Slider(-1000.0f, 1000.0f, 0.0f));
  map.Declare(kStrokeGroupEndID, ParamDescriptor(0u, kGroupEnd, false));
  map.Declare(kRandomSeedID, Slider(0.0f, 10000.0f, 0.0f));
  KRVLightUI::InitParameterMap(map, GlueFilter().light, 0);
  // The blank entry stands for control 0, the input layer, so mAligned can be indexed by control
  // number: mAligned[1] is rows[0]. This is a copy, while GetNumberOfParams and MapControlID read
  // the shared rows, so the rows must not change while a filter exists.
  mAligned.push_back(AEParamInfo{});
  mAligned.insert(mAligned.end(), GlueFilter().rows.begin(), GlueFilter().rows.end());
}

PF_Err GlueGunTestFilter::InitParamObjects() {
  SetControl(0, new AEInputLayerControl(0));
  InitParamObjectArray(GlueFilter().rows.data(), 1, int(GlueFilter().rows.size()));
  return 0;
}

// Without a callback the call succeeds and leaves the destination untouched.
PF_Err GlueGunTestFilter::Render(const PixWorld& source, const PixWorld& destination) {
  return GlueFilter().render ? GlueFilter().render(*this, source, destination) : 0;
}

int GlueGunTestFilter::MapControlID(short controlNumber) {
  const auto& rows = GlueFilter().rows;
  // Control 0 and numbers past the table come back unchanged: with 21 rows, 21 gives kRandomSeedID
  // and 22 gives 22. Testing for less than 1 first keeps a negative number from turning huge in
  // the size_t cast.
  if (controlNumber < 1 || size_t(controlNumber) > rows.size()) return controlNumber;
  return int(rows[size_t(controlNumber) - 1].mParamID);
}

// Members are initialized in the order the struct declares them, and the comma expression gives
// the host its module before the effect is added.
GlueHost::GlueHost(int32_t width, int32_t height)
    : module(&KrvMultifilterEntry, &KrvMain),
      host(WorldsOfThisDepth(testhost::HostProfile::AfterEffects())),
      effect((host.UseModule(module), host.AddEffect(kGlueFilterId))),
      dispatcher(effect) {
  effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(
                                   testhost::SolidLayer(width, height, PF_PixelFloat{1.0f, 0.5f, 0.5f, 0.5f})));
  EXPECT_EQ(dispatcher.Setup(), 0);
  setUp = true;
}

GlueHost::~GlueHost() {
  // Dropping the callback first keeps teardown from calling into a test whose locals may be gone.
  GlueFilter().render = nullptr;
  if (setUp) EXPECT_EQ(dispatcher.Teardown(), 0);
  host.CheckLeaks();
  EXPECT_EQ(host.Problems().Total(), 0u) << host.Problems().Describe();
}

int GlueHost::IndexOf(uint32_t id) {
  // The first lookup renders once, because the numbers are asked of the filter object; later ones
  // use the cache. Make it outside a RenderAt callback, since the nested render would replace and
  // then clear that callback.
  if (hostIndices.empty()) {
    RenderAt(effect.Settings().mCurrentTime, [&](FilterShell& f, const PixWorld&) {
      for (const AEParamInfo& row : GlueFilter().rows) {
        const long control = f.GetControlNumber(uint32_t(row.mParamID));
        hostIndices[uint32_t(row.mParamID)] = control == -1 ? -1 : int(f.GetHostIndex(control));
      }
      return PF_Err(0);
    });
  }
  // An unknown identifier fails the test and gives -1; operator[] would instead add a 0, the input
  // layer's index.
  const auto it = hostIndices.find(id);
  EXPECT_NE(it, hostIndices.end()) << std::hex << id;
  return it == hostIndices.end() ? -1 : it->second;
}

void GlueHost::SetSlider(uint32_t id, double value, std::optional<int32_t> time) {
  effect.Params().SetFixed(IndexOf(id), value, time);
}

void GlueHost::SetPoint(uint32_t id, double x, double y, std::optional<int32_t> time) {
  effect.Params().SetPoint(IndexOf(id), x, y, time);
}

void GlueHost::ChooseMask(uint32_t id, PF_PathID mask) {
  // Starts from the declared record, so everything but the mask has its declared value.
  PF_ParamDef record = effect.Params().Declared(IndexOf(id));
  record.u.path_d.path_id = mask;
  effect.Params().SetRecord(IndexOf(id), record);
}

PF_Err GlueHost::RenderAt(int32_t time, const std::function<PF_Err(FilterShell&, const PixWorld&)>& work) {
  bool ran = false;
  GlueFilter().render = [&](FilterShell& f, const PixWorld&, const PixWorld& destination) {
    ran = true;
    return work(f, destination);
  };
  testhost::OwnedWorld out;
  const PF_Err result = dispatcher.Render(time, &out);
  // The lambda refers to locals of this call, so it must be gone before they are. The check on ran
  // catches a render that returns without reaching the filter.
  GlueFilter().render = nullptr;
  EXPECT_TRUE(ran);
  return result;
}

void GlueFilterTest::SetUp() {
  GlueFilter() = GlueFilterSetup{};
  GlueFilter().rows = DefaultRows();
  ResetHostIdentification();
  InstallRenderEntryHooks();
  AEControl::SetDefaultParamFlags(PF_ParamFlag_START_COLLAPSED);
  AERegistry::RegisterFilter(kGlueFilterId, &CreateGlueFilter, nullptr);
  // The description array outlives a test, so it is built only when there is none. Slot 0 is
  // selected last so that the filter's map is not left current.
  if (GetNumberOfParamDescriptions() == 0) InitDesciptionArray(kParamDescriptionSlotCount);
  SetCurrentParamDesciption(kGlueFilterId, true, true);
  SetCurrentParamDesciption(0, false, false);
}

// A GlueHost must be destroyed before this runs, as its own teardown still uses the setup; a local
// in the test body is.
void GlueFilterTest::TearDown() {
  GlueFilter() = GlueFilterSetup{};
  InstallShellHooks(ShellHooks{});
  ResetHostIdentification();
}

}  // namespace gluetest
