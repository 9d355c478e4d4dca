#include "filters/particle/zizivaruri/PixelPollyFilter.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/common/SliderIntegral.h"
#include "filters/particle/zizivaruri/PixelPollyRenderer.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "platform/math/Saturate.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace PixelPollyFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

constexpr const char* kName = "KRV Ziziv Aruri";

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kShiftStartTimeID, "Shift Start Time (secs)", 2, nullptr, 0x2),
    OwnRow(kScatterSpeedID, "Scatter Speed", 2),
    OwnRow(kGravityID, "Gravity", 2),
    OwnRow(kRotationSpeedID, "Rotation Speed", 2),
    OwnRow(kCenterForceID, "Center Force", 2),
    OwnRow(kDirectionRandomnessID, "Direction Randomness", 1),
    OwnRow(kSpeedRandomnessID, "Speed Randomness", 1),
    OwnRow(kGridSpacingID, "Grid Spacing", 0, nullptr, 0x2),
    OwnRow(kObjectID, "Object", 5, "Polygon|Textured Polygon|(-|Square|Textured Square"),
    OwnRow(kDepthSortID, "Enable Depth Sort", 2, ""),
    OwnRow(kRandomSeedID, "Random Seed", 1),
};

std::vector<DescriptorRow> Descriptors() {
  return {
      Limited(SliderRow(kShiftStartTimeID, {-3000, 3000}, {-10, 10}, 0), {-20, 20}),
      Limited(SliderRow(kScatterSpeedID, {-128, 128}, {-4, 4}, 1), {-5, 5}),
      Limited(SliderRow(kGravityID, {-128, 128}, {-2, 2}, 1), {-5, 5}),
      AngleRow(kRotationSpeedID, {-35999, 35999}, {-360, 360}, 360),
      PointRow(kCenterForceID, 0.5f, 0.5f),
      SliderRow(kDirectionRandomnessID, {0, 1}, {0, 1}, 0.125f, kParamTypePercentSlider),
      SliderRow(kSpeedRandomnessID, {0, 1}, {0, 1}, 0.875f, kParamTypePercentSlider),
      Limited(SliderRow(kGridSpacingID, {1, 250}, {2, 60}, 15), {1, 250}),
      WithReservedFlag(PopupRow(kObjectID, kTexturedPolygon)),
      CheckboxRow(kDepthSortID, true),
      SliderRow(kRandomSeedID, {0, 32000}, {0, 32000}, 0),
      CheckboxRow(familyparams::kShowOverlayControlsID, true),
  };
}

// Stored identifiers of the earlier generation by control number.
constexpr int32_t kHistoricalIDs[] = {0, 0x840013, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

constexpr int kEZModeControls[] = {0x7B0015, 0x7B0018, 0x7B007F, 0x7B0080, 0x7B0081, 0x7B0083,
                                   0x7B0084, 0x7B0085, 0x7B0086, 0x7B0087, 0x84001B, -1};
constexpr int kCheckOutParams[] = {-1};

FamilyIdentity Identity() {
  FamilyIdentity identity{};
  identity.displayName = kName;
  identity.category = "KRV Particle";
  identity.nameString = 273;
  identity.thumbnailId = 9000;
  identity.presetTitle = kName;
  identity.historicalIDs = kHistoricalIDs;
  return identity;
}

TAEFilterRegistrar<PixelPollyFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    familytable::TableLayout layout;
    layout.presetTitle = kName;
    layout.showOverlayFlags = 0x2;
    layout.ownRows = kOwnRows;
    layout.trackerRows = false;
    return familytable::BuildParamTable(layout);
  }();
  return sTable;
}

int32_t ElapsedTime(int32_t now, int32_t scale, float shift) {
  return TruncateToInt32(double(float(now) - float(scale) * shift));
}

PollyMotion MotionOf(float scatterSum, float gravitySum, float rotationSum, float dt) {
  PollyMotion motion;
  motion.scatter = dt * (scatterSum + scatterSum);
  const float g = gravitySum * dt;
  motion.gravity = g * std::fabs(g);
  motion.rotation = rotationSum * dt;
  return motion;
}

PixelPollyFilter::PixelPollyFilter() : FamilyFrame(true, Identity(), sParamArray()), KRVFilterShell(this) {
  InitParameterMap(GetParamDescription(), 0);
}

PixelPollyFilter::~PixelPollyFilter() = default;

void PixelPollyFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const std::vector<DescriptorRow> rows = Descriptors();
  Describe(map, rows, ValuesLimitedToSliderRange());
}

PF_Err PixelPollyFilter::About(char* text) const {
  std::snprintf(text, 256, "%s\rKervala 7.0.0.377\rThe KRV 7 effects suite.", kName);
  return 0;
}

const int* PixelPollyFilter::GetCheckOutControls() const { return kCheckOutParams; }
const int* PixelPollyFilter::GetEZModeControls() const { return kEZModeControls; }

void PixelPollyFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  container.AddRotationOverlay(int(kRotationSpeedID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kScatterSpeedID), kOverlayColorGreen, 15.0f, -1, middle);
  container.AddXYMasterOverlay(int(kGravityID), kOverlayColorBlue, -15.0f, -1, middle);
}

PF_Err PixelPollyFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return PF_Interrupt_CANCEL;
  PixelPollyParams params(GetHost(), dest);
  const familytime::StepClock clock = familytime::LayerClock(*this);
  if (clock.scale == 0 || clock.step == 0) return 0;
  // A shift that is not a number gives 0, and the source passes through.
  const int32_t elapsed = ElapsedTime(clock.now, clock.scale, GetParamFloat(kShiftStartTimeID));
  if (elapsed <= 0) {
    source.CopyTo(dest);
    return 0;
  }
  // The three sums from time 0 to the elapsed time, as raw 16.16 values.
  float sums[3];
  PF_InData* in = GetInData();
  familytime::IntegrateRawSlidersTo(
      clock, elapsed, familytime::FractionSample::kAtZeroBeforeStart, sums, [&](int32_t time, std::span<int32_t> raw) {
        constexpr double kRaw = 65536.0;
        raw[0] = TruncateToInt32(Get_Fix_Slider(in, int(kScatterSpeedID), time, clock.step, clock.scale) * kRaw);
        raw[1] = TruncateToInt32(Get_Fix_Slider(in, int(kGravityID), time, clock.step, clock.scale) * kRaw);
        raw[2] = TruncateToInt32(Get_Angle(in, int(kRotationSpeedID), time, clock.step, clock.scale) * kRaw);
      });
  constexpr float kUnit = 1.0f / 65536.0f;
  const float dt = float(double(clock.step) / double(clock.scale));
  mLastMotion = MotionOf(sums[0] * kUnit, sums[1] * kUnit, sums[2] * kUnit, dt);
  params.mScatter = mLastMotion.scatter;
  params.mGravity = mLastMotion.gravity;
  params.mRotation = mLastMotion.rotation;
  BaseKeyFrame* keyFrame = GetKeyFrame();
  if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
  {
    PixelPollyRenderer renderer(GetHost(), *keyFrame, source, dest, params);
    renderer.Render();
  }
  return PF_Err(GetErrorStatus());
}

}  // namespace PixelPollyFilterNS
