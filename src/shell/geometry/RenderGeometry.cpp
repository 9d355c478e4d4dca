// Render geometry and time queries of the filter object: answered from the call's PF_InData,
// with the corrections individual hosts need.
#include <cmath>
#include <cstdlib>

#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "host/Host.h"
#include "shell/common/HostIdentification.h"
#include "shell/common/SuiteHandle.h"
#include "shell/geometry/TimeQueries.h"
#include "shell/host/AEHost.h"
#include "shell/render/SmartFxData.h"

namespace {

// A missing record or a zero step gives 1, because the field queries below divide by the result. A
// negative step keeps its sign.
long HostTimeStep(const PF_InData* in) {
  if (in == nullptr || in->time_step == 0) return 1;
  return in->time_step;
}

// A zero scale counts as 0 seconds instead of dividing by it; 50 at scale 25 is 2.0.
double Seconds(const A_Time& t) { return t.scale != 0 ? static_cast<double>(t.value) / t.scale : 0.0; }

// The effect's layer through the PF interface suite, or null.
AEGP_LayerH EffectLayer(const PF_InData* in, const StSuite& pfInterface) {
  const auto* suite = pfInterface.Get<AEGP_PFInterfaceSuite1>();
  AEGP_LayerH layer = nullptr;
  if (suite == nullptr || suite->AEGP_GetEffectLayer == nullptr) return nullptr;
  if (suite->AEGP_GetEffectLayer(in->effect_ref, &layer) != 0) return nullptr;
  return layer;
}

}  // namespace

// Integer halving: 1001 gives 500, while 1, 0 and negative steps give 1, so the result can serve
// as a divisor.
long CombustionHalvedStep(long step) { return step / 2 > 0 ? step / 2 : 1; }

float FilterShell::GetFieldRenderingAspectY() {
  // Without an installed host a temporary AEHost on this object answers, so the query also works
  // outside a render.
  if (mHost != nullptr) return mHost->GetFieldRenderingAspectY();
  AEHost host(this);
  return host.GetFieldRenderingAspectY();
}

std::pair<int32_t, int32_t> FilterShell::ExtentOriginOffset() const {
  // Smart rendering keeps the origin in the SmartFxData record: the pre-render call finds it
  // through its output, the render call through its input. Until that record is attached the
  // offset is {0, 0}.
  if (IsSmartFx()) {
    const SmartFxData* data = nullptr;
    if (const PF_PreRenderExtra* pre = GetPreRenderExtra(); pre != nullptr && pre->output != nullptr) {
      data = static_cast<const SmartFxData*>(pre->output->pre_render_data);
    } else if (const PF_SmartRenderExtra* smart = GetSmartRenderExtra(); smart != nullptr && smart->input != nullptr) {
      data = static_cast<const SmartFxData*>(smart->input->pre_render_data);
    }
    if (data == nullptr) return {0, 0};
    return {data->frameOriginX, data->frameOriginY};
  }
  if (mInData == nullptr) return {0, 0};
  return {mInData->output_origin_x, mInData->output_origin_y};
}

// Unlike GetTimeStep this may return 0 or a negative step, so callers test for it before dividing.
// With doubleFields, a Premiere field step of 1 becomes 2, the length of the whole frame.
long FilterShell::GetLocalTimeStep(bool doubleFields) const {
  if (mInData == nullptr) return 0;
  long step = mInData->local_time_step;
  if (doubleFields && IsRunningPRM() && mInData->field != PF_Field_FRAME) step *= 2;
  return step;
}

// The host's step is changed only during a render command in Combustion, when a visible or hidden
// field control exists, the caller wants it considered and no on-the-fly tracking runs. The result
// is then either the host's step or half of it.
long FilterShell::GetTimeStep(bool useFieldControl) {
  const long step = HostTimeStep(mInData);
  if (mCommand != PF_Cmd_RENDER || !xIsRunningCombustion()) return step;
  if (!HasCombustionFieldRenderingControl() && !HasHiddenCombustionFieldRenderingControl()) return step;
  if (!useFieldControl || IsTrackingOnTheFly()) return step;
  // The visible popup decides, unless it is hidden (then the frame rate decides).
  const auto choose = GetShellHooks().combustionFieldRenderingChoice;
  // -1 stands for "no choice". It and the video-frame-rates choice match neither test below and
  // fall through to the frame-rate check.
  const int choice = HasCombustionFieldRenderingControl() && choose != nullptr ? choose(*this) : -1;
  if (choice == kCombustionFieldsOn) return CombustionHalvedStep(step);
  if (choice == kCombustionFieldsOff) return step;
  const long local = std::labs(GetLocalTimeStep(true));
  // A missing input record also arrives here as 0, so this return protects both the division and
  // the mInData access below.
  if (local == 0) return CombustionHalvedStep(step);
  const double fps = static_cast<double>(mInData->time_scale) / static_cast<double>(local);
  // The tolerance lets 29.97 count as 30: scale 30000 with local step 1001 differs by 0.03 and
  // halves the step, while 24 fps keeps it.
  if (std::fabs(fps - 25.0) < 0.1 || std::fabs(fps - 30.0) < 0.1) return CombustionHalvedStep(step);
  return step;
}

int64_t SequenceLayerTimeStep(FilterShell& shell, bool useFieldControl) { return shell.GetTimeStep(useFieldControl); }

bool FilterShell::GetFieldRenderingInTime(bool doubleFields, bool useFieldControl) {
  const long step = GetTimeStep(useFieldControl);
  const long local = GetLocalTimeStep(doubleFields);
  // A local step twice the time step means two fields per frame: 2002 against 1001 gives 2.0. The
  // divisor is not 0, since GetTimeStep gives at least 1 in size.
  bool inTime = std::fabs(static_cast<double>(local) / static_cast<double>(step) - 2.0) < 0.01;
  if (!inTime) {
    if (mHost != nullptr) {
      inTime = mHost->IsFieldRenderingInTime();
    } else {
      AEHost host(this);
      inTime = host.IsFieldRenderingInTime();
    }
  }
  // Set last, so that for Premiere fields it overrides a "no" from the host object.
  if (IsRunningPRM() && mInData != nullptr && mInData->field != PF_Field_FRAME && doubleFields) inTime = true;
  return inTime;
}

bool FilterShell::IsRenderingSecondFieldInCombustion() {
  if (!xIsRunningCombustion() || mInData == nullptr) return false;
  // The unhalved step is needed here. At time 150 with step 100 the phase is 0.5, the second
  // field; with a halved step of 50 the remainder would be 0 and the field would go unnoticed.
  const long step = GetTimeStep(false);
  const double phase = static_cast<double>(mInData->current_time % step) / static_cast<double>(step);
  return std::fabs(phase - 0.5) < 0.01;
}

float FilterShell::CorrectTimeForFCPFieldBug(float seconds) const {
  if (IsRunningFCP() && mFieldParity && mFrameDuration > 0.0f) return seconds - mFrameDuration;
  return seconds;
}

void FilterShell::GetTimesForInterpolation(float seconds, long& before, long& after, long& rest) {
  const long scale = mInData != nullptr ? static_cast<long>(mInData->time_scale) : 1;
  const long step = GetTimeStep(true);
  // With scale 2500 and step 100, 1.51 s becomes 3775 units: before 3700, after 3800, rest 75.
  SplitTimeAtSteps(std::lroundf(seconds * static_cast<float>(scale)), step, before, after, rest);
}

float FilterShell::GetPercentDone(bool useGivenTime, double givenTime, bool excludeLastFrame) {
  if (mInData == nullptr) return 0.0f;
  const double t = useGivenTime ? givenTime : static_cast<double>(mInData->current_time);
  double total = static_cast<double>(mInData->total_time);
  // Leaving out the last frame lets that frame itself reach 100: total 1000, step 100 and time 900
  // give 100 * 900 / 900.
  if (excludeLastFrame) total -= static_cast<double>(GetLocalTimeStep(true));
  if (total < 1.0) total = 1.0;
  double percent = 100.0 * t / total;
  // The plain ratio above remains the answer when a suite, a function or the layer is missing.
  // Otherwise it is replaced by the position within the layer, worked out in seconds.
  if (xIsRunningAE5() && mInData->pica_basicP != nullptr && mInData->time_scale != 0) {
    StSuite pfInterface(mInData, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
    StSuite layers(mInData, kAEGPLayerSuite, kAEGPLayerSuiteVersion11);
    const auto* layerSuite = layers.Get<AEGP_LayerSuite11>();
    if (pfInterface && layerSuite != nullptr && layerSuite->AEGP_GetLayerDuration != nullptr &&
        layerSuite->AEGP_GetLayerInPoint != nullptr) {
      if (AEGP_LayerH layer = EffectLayer(mInData, pfInterface); layer != nullptr) {
        // The calls' error codes are not looked at; a call that writes nothing leaves 0 s here.
        A_Time duration{0, 1}, inPoint{0, 1};
        layerSuite->AEGP_GetLayerDuration(layer, AEGP_LTimeMode_LayerTime, &duration);
        layerSuite->AEGP_GetLayerInPoint(layer, AEGP_LTimeMode_LayerTime, &inPoint);
        const double scale = mInData->time_scale;
        const double last = excludeLastFrame ? GetLocalTimeStep(true) / scale : 0.0;
        // The floor keeps the division defined when the layer is no longer than the frame left
        // out.
        const double span = std::max(Seconds(duration) - last, 0.000001);
        // At 2 s, an in point of 1 s and a span of 4 s give 25. Nothing is clamped: a time before
        // the in point gives a negative percentage, one past the end more than 100.
        percent = 100.0 * (t / scale - Seconds(inPoint)) / span;
      }
    }
  }
  return static_cast<float>(percent);
}

// When a record, suite, layer or composition is missing, both results keep what the caller put
// there, so callers must initialise them.
void FilterShell::GetLayerVisibilityInfo(double* start, double* duration) const {
  if (mInData == nullptr || start == nullptr || duration == nullptr) return;
  if (!xIsRunningAE5()) {
    *start = 0.0;
    *duration = mInData->time_scale != 0 ? static_cast<double>(mInData->total_time) / mInData->time_scale : 0.0;
    return;
  }
  StSuite pfInterface(mInData, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
  StSuite layers(mInData, kAEGPLayerSuite, kAEGPLayerSuiteVersion11);
  StSuite comps(mInData, kAEGPCompSuite, kAEGPCompSuiteVersion14);
  StSuite items(mInData, kAEGPItemSuite, kAEGPItemSuiteVersion11);
  const auto* layerSuite = layers.Get<AEGP_LayerSuite11>();
  const auto* compSuite = comps.Get<AEGP_CompSuite14>();
  const auto* itemSuite = items.Get<AEGP_ItemSuite11>();
  if (!pfInterface || layerSuite == nullptr || compSuite == nullptr || itemSuite == nullptr) return;
  AEGP_LayerH layer = EffectLayer(mInData, pfInterface);
  AEGP_CompH comp = nullptr;
  AEGP_ItemH item = nullptr;
  if (layer == nullptr || layerSuite->AEGP_GetLayerParentComp(layer, &comp) != 0 || comp == nullptr ||
      compSuite->AEGP_GetItemFromComp(comp, &item) != 0 || item == nullptr) {
    return;
  }
  A_Time d{0, 1}, p{0, 1}, c{0, 1}, cLayer{0, 1}, o{0, 1};
  layerSuite->AEGP_GetLayerDuration(layer, AEGP_LTimeMode_LayerTime, &d);
  layerSuite->AEGP_GetLayerInPoint(layer, AEGP_LTimeMode_LayerTime, &p);
  itemSuite->AEGP_GetItemDuration(item, &c);
  // The composition's own duration is the fallback for its end in layer time, used when the
  // conversion is unavailable.
  cLayer = c;
  if (layerSuite->AEGP_ConvertCompToLayerTime != nullptr) layerSuite->AEGP_ConvertCompToLayerTime(layer, &c, &cLayer);
  layerSuite->AEGP_GetLayerOffset(layer, &o);
  // The visible part starts at the later of the layer's in point and the composition's start,
  // which is the negated offset in layer time. With in point 1, duration 12, offset -3 and
  // composition end 10, the start is 3 and the duration min(10, 13) - 3 = 7.
  const double s = std::max(Seconds(p), -Seconds(o));
  *start = s;
  *duration = std::fabs(std::min(Seconds(cLayer), Seconds(p) + Seconds(d)) - s);
}
