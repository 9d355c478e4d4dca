/*
 * Shrinks the user's sphere in the exit stage and sets the amount of undistortion in the entry
 * stage, then draws with SpherizeRenderer. MapValues works out the numbers, and MapParameters
 * moves them between the controls and the filter's parameters. RunRenderer passes the render key
 * frame to the renderer, so MapParameters has to come first. Unlike a factor-based mapping, sizes
 * and undistortion stay in per cent throughout.
 */
#include "filters/transition/distortionwipes/SpherizeWipeFilter.h"

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/distort/spherize/SpherizeFilter.h"
#include "filters/distort/spherize/SpherizeRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace SpherizeWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace distortionwipe;
using namespace SpherizeFilterNS;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kWidthFollowsHeightID, "Width follows Height", 2, ""),
    OwnRow(kHeightID, "Height", 2),
    OwnRow(kWidthID, "Width", 2),
    OwnRow(kDepthID, "Depth %", 1),
};

constexpr DescriptorRow kDescriptors[] = {
    PointRow(kCenterID, 0.5f, 0.5f),
    CheckboxRow(kWidthFollowsHeightID, true),
    Limited(SliderRow(kHeightID, {1, 1000}, {1, 200}, 50), {1, 500}),
    Limited(SliderRow(kWidthID, {1, 1000}, {1, 200}, 50), {1, 500}),
    SliderRow(kDepthID, {-100, 100}, {-100, 100}, 100),
    CheckboxRow(kClipToSphereID, true),
    kUndistortRow,
    SliderRow(0x610017, {0, 1000}, {0, 50}, 5),
    HiddenPercent(0x7100A8, 50),
    HiddenPercent(0x7100A9, 50),
    CheckboxRow(kReverseID, false),
};

// The name and id of the one parameter offered as a tracker target; the identity below carries the
// list.
constexpr FamilyTrackerTarget kTrackerTargets[] = {{"Center", kCenterID}};

// An unqualified kFilterID means this namespace's own constant, which hides any of that name
// brought in by the using-directive for SpherizeFilterNS.
const wipebase::Identity kIdentity = MemberIdentity(kFilterID, "KRV Spherize Wipe", 292, 27, kSpherizeEZModeControls, kSpherizeCheckOutParams, kTrackerTargets);

TAEFilterRegistrar<SpherizeWipeFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kSpherizeCheckOutParams[1] = {-1};
const int32_t kSpherizeEZModeControls[27] = {
    0x8e0022, 0x8e0024, 0x8e0026, 0x8e0027, 0x8e0028, 0x710038, 0x7100be, 0x710039, 0x7100aa,
    0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae,
    0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x7100b7, 0x7100b8, -1};

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = BuildTable("KRV Spherize Wipe", kOwnRows);
  return sTable;
}

// The entry stage leaves the size alone and sets only undistort, so a T() of 0.25 gives 25.
// Outside that stage undistort stays empty.
Values MapValues(float height, float width, const Stages& stages) {
  Values v{height, width, std::nullopt};
  if (stages.Exit()) {
    // Both sizes take the same ratio, so the sphere keeps its proportions: with p1 = 0.5 and r =
    // 0.1, a width of 80 becomes 16 and a height of 50 becomes 10. The result may go below the
    // sliders' minimum of 1 and is 0 at r = 0. p1 must not be zero here.
    v.width = v.width * stages.r / stages.p1;
    v.height = v.height * stages.r / stages.p1;
  }
  if (stages.Entry()) v.undistort = stages.T() * 100.0f;
  return v;
}

SpherizeWipeFilter::SpherizeWipeFilter() : DistortionWipeFilter(kIdentity, sParamArray(), kDescriptors) {}

SpherizeWipeFilter::~SpherizeWipeFilter() = default;

void SpherizeWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  if (ShowsOverlays())
    container.AddXYMasterOverlay(int(transitionparams::kPercentDoneID), kOverlayColorRed, 0.0f, int(kCenterID), middle);
  // When Width follows Height, a single handle on Height is enough; otherwise one overlay takes
  // both the Width and the Height id.
  if (IsParameterChecked(kWidthFollowsHeightID)) {
    container.AddXYMasterOverlay(int(kHeightID), kOverlayColorBlue, 30.0f, int(kCenterID), middle);
  } else {
    container.AddXYMasterOverlay(-1, int(kWidthID), int(kHeightID), kOverlayColorBlue, -1000.0f, 0.0f, int(kCenterID));
  }
  container.AddXYMasterOverlay(int(kDepthID), kOverlayColorGreen, -30.0f, int(kCenterID), middle);
}

void SpherizeWipeFilter::MapParameters(const Stages& stages) {
  const Values v = MapValues(GetFloatParam(kHeightID), GetFloatParam(kWidthID), stages);
  // An empty value means no write, so the parameter keeps what it already holds outside the entry
  // stage.
  if (v.undistort) SetParam(kUndistortID, *v.undistort);
  SetParam(kWidthID, v.width);
  SetParam(kHeightID, v.height);
}

void SpherizeWipeFilter::RunRenderer(const PixWorld& source, const PixWorld& target) {
  SpherizeRenderer renderer(GetHost(), KeyFrameForRender(), source, target, nullptr, true);
  renderer.Render();
}

}  // namespace SpherizeWipeFilterNS
