/*
 * Makes a wipe of the lens distortion: the lens shrinks to nothing on the way out and, on the way
 * in, moves from the user's settings to the undistorted layer. MapParameters reads size and centre
 * from the key frame, sends them through MapValues and writes them back together with an undistort
 * amount. RunRenderer then builds a lens renderer on that same key frame. Convergence is not
 * mapped and keeps the user's value throughout.
 */
#include "filters/transition/distortionwipes/LensWipeFilter.h"

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/distort/lens/LensFilter.h"
#include "filters/distort/lens/LensRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "params/BaseKeyFrame.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace LensWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace distortionwipe;
using LensFilterNS::kCenterID;
using LensFilterNS::kCenterYID;
using LensFilterNS::kConvergenceID;
using LensFilterNS::kSizeID;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kSizeID, "Size", 1),
    OwnRow(kConvergenceID, "Convergence", 1),
};

constexpr DescriptorRow kDescriptors[] = {
    PointRow(kCenterID, 0.5f, 0.5f),
    Limited(SliderRow(kSizeID, {1, 500}, {1, 100}, 50), {1, 300}),
    Limited(SliderRow(kConvergenceID, {-2000, 1000}, {-100, 100}, 100), {-300, 300}),
    kUndistortRow,
    SliderRow(0x610017, {0, 1000}, {0, 50}, 5),
    HiddenPercent(0x7100A8, 50),
    HiddenPercent(0x7100A9, 50),
};

// Replaces the default target of MemberIdentity, so the tracker drives the lens filter's centre
// parameter.
constexpr FamilyTrackerTarget kTrackerTargets[] = {{"Center", kCenterID}};

const wipebase::Identity kIdentity = MemberIdentity(kFilterID, "KRV Lens Wipe", 290, 25, kLensEZModeControls, kLensCheckOutParams, kTrackerTargets);

TAEFilterRegistrar<LensWipeFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kLensCheckOutParams[1] = {-1};
const int32_t kLensEZModeControls[25] = {0x8e000f, 0x8e0011, 0x8e0012, 0x710038, 0x7100be, 0x710039, 0x7100aa,
                                         0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1,
                                         0x8e00ad, 0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093,
                                         0x8e00af, 0x7100b7, 0x7100b8, -1};

// Leaves the preset header id at BuildTable's default of 1, unlike the Griddler wipe.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = BuildTable("KRV Lens Wipe", kOwnRows);
  return sTable;
}

// With size 50, centre x 0.2 and both stage ends at 0.5, r = 0.25 gives size 25 and leaves the
// centre alone. At r = 0.75 the weight l is 0.5: size 50 + 52 × 0.5 = 76, centre x 0.35 and
// undistort 50. At r = 1 the user's values no longer count: size 102, centre 0.5, undistort 100.
Values MapValues(const Values& user, const Stages& stages) {
  float g = user.size;
  if (stages.Exit()) g = g * stages.r / stages.p1;
  // Zero outside the entry stage, which turns the blends below into plain copies of the user's
  // centre and the scaled size.
  const float l = stages.Entry() ? stages.T() : 0.0f;
  Values v;
  v.undistort = l * 100.0f;
  v.centerX = float(double(user.centerX) + (0.5 - double(user.centerX)) * double(l));
  v.centerY = float(double(user.centerY) + (0.5 - double(user.centerY)) * double(l));
  v.size = g + (102.0f - g) * l;
  return v;
}

LensWipeFilter::LensWipeFilter() : DistortionWipeFilter(kIdentity, sParamArray(), kDescriptors) {}

LensWipeFilter::~LensWipeFilter() = default;

void LensWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  if (ShowsOverlays())
    container.AddXYMasterOverlay(int(transitionparams::kPercentDoneID), kOverlayColorRed, 15.0f, int(kCenterID), middle);
  // Offered in every animation mode, as convergence stays in effect during the whole wipe.
  container.AddXYMasterOverlay(int(kConvergenceID), kOverlayColorBlue, -15.0f, int(kCenterID), middle);
}

void LensWipeFilter::MapParameters(const Stages& stages) {
  BaseKeyFrame& key = KeyFrameForRender();
  // Zeroed because undistort is not read from the user: MapValues ignores it as input and only
  // sets it in its result.
  Values user{};
  user.size = GetFloatParam(kSizeID);
  user.centerX = key.GetParamValue(kCenterID).Float();
  user.centerY = key.GetParamValue(kCenterYID).Float();
  const Values v = MapValues(user, stages);
  // Overwrites whatever the hidden parameter held, so "Undistort" is 0 except in the entry stage.
  SetParam(kUndistortID, v.undistort);
  // The centre is one control but two values, x and y under separate ids, and both must be written
  // or the lens would drift along one axis only.
  key.SetParamValue(kCenterID, ParameterValue::FromFloat(v.centerX));
  key.SetParamValue(kCenterYID, ParameterValue::FromFloat(v.centerY));
  SetParam(kSizeID, v.size);
}

void LensWipeFilter::RunRenderer(const PixWorld& source, const PixWorld& target) {
  LensRenderer renderer(GetHost(), KeyFrameForRender(), source, target, nullptr);
  renderer.Render();
}

}  // namespace LensWipeFilterNS
