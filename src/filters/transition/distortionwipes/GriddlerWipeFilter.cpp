/*
 * Fits the Griddler distortion into the shared wipe frame by giving it a table, hidden
 * descriptions and an identity. While rendering, the frame calls MapParameters, which replaces the
 * scales and the rotation in the key frame with those for the current stage, and then RunRenderer,
 * which hands that key frame to the renderer. MapValues holds the arithmetic and touches no filter
 * state.
 */
#include "filters/transition/distortionwipes/GriddlerWipeFilter.h"

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/distort/griddler/GriddlerParamIds.h"
#include "filters/distort/griddler/GriddlerRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace GriddlerWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace distortionwipe;
using namespace GriddlerFilterNS;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kHorizontalScaleID, "Horizontal Scale", 1), OwnRow(kVerticalScaleID, "Vertical Scale", 1),
    OwnRow(kLockScaleID, "Lock Scale", 2),             OwnRow(kTileSizeID, "Tile Size", 1),
    OwnRow(kRotationID, "Rotation", 2),                OwnRow(kCutTilesID, "Cut Tiles", 2),
};

// Also describes parameters that have no row in kOwnRows. One of them is kReverseID, which
// CurrentStages reads; its default of false leaves the remaining share as it is.
constexpr DescriptorRow kDescriptors[] = {
    Limited(SliderRow(kHorizontalScaleID, {-2000, 2000}, {-100, 100}, 60), {-300, 300}),
    Limited(SliderRow(kVerticalScaleID, {-2000, 2000}, {-100, 100}, 60), {-300, 300}),
    CheckboxRow(kLockScaleID, true),
    Limited(SliderRow(kTileSizeID, {1, 200}, {4, 50}, 10), {1, 200}),
    AngleRow(kRotationID, {-35999, 35999}, {-360, 360}, 45),
    CheckboxRow(kCutTilesID, true),
    kUndistortRow,
    CheckboxRow(kCompositeOverSourceID, false),
    HiddenPercent(0x74, 0),
    HiddenPercent(0x7100A8, 50),
    HiddenPercent(0x7100A9, 50),
    CheckboxRow(kReverseID, false),
};


// Defined before the registrar because objects in one file are initialised in order. The lists it
// names stand further down, but they hold only constants and are ready before any of this runs.
const wipebase::Identity kIdentity = MemberIdentity(kFilterID, "KRV Griddler Wipe", 291, 28, kGriddlerWipeEZModeControls, kGriddlerCheckOutParams);

TAEFilterRegistrar<GriddlerWipeFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kGriddlerCheckOutParams[1] = {-1};
// The size of 28, repeated in the header, includes the closing -1, so adding an id means raising
// both.
const int32_t kGriddlerWipeEZModeControls[28] = {
    0x710038, 0x7100be, 0x710039, 0x7100aa, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af,
    0x7100b1, 0x1,      0x2,      0x8e000b, 0x3,      0x4,      0x5,      0x7100b7, 0x7100b8, 0x8e00ad,
    0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1};

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable =
      BuildTable("KRV Griddler Wipe", kOwnRows, familyparams::kPresetHeaderStoredID);
  return sTable;
}

// Takes a scale of 60 with both stage ends at 0.5: r = 0.25 gives 60 × 0.25 / 0.5 = 30, and r =
// 0.75 gives 60 + 40 × 0.5 = 80, on the way to 100 at r = 1. If the stages overlap (p1 > p2), both
// blocks run and the entry starts from the already reduced scale, so their order counts.
Values MapValues(const Values& user, const Stages& stages) {
  float hs = user.horizontal, vs = user.vertical;
  if (stages.Exit()) {
    hs = hs * stages.r / stages.p1;
    vs = vs * stages.r / stages.p1;
  }
  if (stages.Entry()) {
    const float t = stages.T();
    hs = hs + (100.0f - hs) * t;
    vs = vs + (100.0f - vs) * t;
  }
  // Rotation ignores the stages and follows r over the whole wipe: 45° is 0 at r = 1, 33.75° at r
  // = 0.25 and complete at r = 0.
  return {hs, vs, float(double(user.rotation) * (1.0 - double(stages.r)))};
}

GriddlerWipeFilter::GriddlerWipeFilter() : DistortionWipeFilter(kIdentity, sParamArray(), kDescriptors) {}

GriddlerWipeFilter::~GriddlerWipeFilter() = default;

void GriddlerWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  // Only this handle depends on the "Pct. Done" mode; those for tile size and rotation appear in
  // the automatic modes too.
  if (ShowsOverlays())
    container.AddXYMasterOverlay(int(transitionparams::kPercentDoneID), kOverlayColorRed, 15.0f, -1, middle);
  container.AddXYMasterOverlay(int(kTileSizeID), kOverlayColorGreen, -15.0f, -1, middle);
  container.AddRotationOverlay(int(kRotationID), 0.0f, kOverlayColorBlue, kRotationRadiusNormal, -1);
}

// Reads and writes the same parameters, so it may run only once per key frame: a second pass at r
// = 0.25 would shrink 60 to 30 and then to 15.
void GriddlerWipeFilter::MapParameters(const Stages& stages) {
  Values user;
  user.horizontal = GetFloatParam(kHorizontalScaleID);
  // The lock is resolved before the mapping, and the vertical scale is written back even when
  // locked, so the key frame holds two equal scales.
  user.vertical = GetOption(kLockScaleID) != 0 ? user.horizontal : GetFloatParam(kVerticalScaleID);
  user.rotation = GetFloatParam(kRotationID);
  const Values v = MapValues(user, stages);
  SetParam(kHorizontalScaleID, v.horizontal);
  SetParam(kVerticalScaleID, v.vertical);
  SetParam(kRotationID, v.rotation);
}

// Reports nothing itself; the frame checks the error status and a requested stop once this
// returns.
void GriddlerWipeFilter::RunRenderer(const PixWorld& source, const PixWorld& target) {
  GriddlerRenderer renderer(GetHost(), KeyFrameForRender(), source, target, nullptr);
  renderer.Render();
}

}  // namespace GriddlerWipeFilterNS
