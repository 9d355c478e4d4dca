/*
 * Turns the user's Slant, Height and Floor from per cent into the factors for the current stage
 * and lets SlantRenderer draw with them. MapValues does the arithmetic without touching the
 * filter, and MapParameters reads the controls and stores the results. RunRenderer passes on the
 * render key frame, so the mapping has to be done before it runs.
 */
#include "filters/transition/distortionwipes/SlantWipeFilter.h"

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/distort/slant/SlantFilterBase.h"
#include "filters/distort/slant/SlantRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "params/BaseKeyFrame.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace SlantWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace distortionwipe;

constexpr uint32_t kSlantID = slantfilter::kSlantID;
constexpr uint32_t kHeightID = slantfilter::kHeightID;
// Built on the slant filter's kFloorID, not on this namespace's constant of the same name, which
// is the id of the user's per cent control.
constexpr uint32_t kFloorFractionID = slantfilter::kFloorID + 1;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kSlantID, "Slant", 1),
    OwnRow(kFloorID, "Floor", 1),
    OwnRow(kHeightID, "Height", 1),
};

constexpr DescriptorRow kDescriptors[] = {
    Limited(SliderRow(kSlantID, {-10000, 10000}, {-100, 100}, 70), {-500, 500}),
    SliderRow(kFloorID, {-100, 200}, {-100, 200}, 100),
    Limited(SliderRow(kHeightID, {-1000, 1000}, {0, 100}, 100), {-500, 500}),
    kUndistortRow,
    SliderRow(0x610017, {0, 1000}, {0, 50}, 5),
    HiddenPercent(0x7100A8, 60),
    HiddenPercent(0x7100A9, 40),
    CheckboxRow(kReverseID, false),
};


// Being defined above the registrar, it is initialised before it.
const wipebase::Identity kIdentity = MemberIdentity(kFilterID, "KRV Slant Wipe", 293, 25, kSlantEZModeControls, kSlantCheckOutParams);

TAEFilterRegistrar<SlantWipeFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kSlantCheckOutParams[1] = {-1};
const int32_t kSlantEZModeControls[25] = {0x7100b2, 0x8e0029, 0x8e002c, 0x710038, 0x7100be, 0x710039, 0x7100aa,
                                          0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1,
                                          0x8e00ad, 0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093,
                                          0x8e00af, 0x7100b7, 0x7100b8, -1};

std::span<const AEParamInfo> sParamArray() {
  // Built once, on the first call; the returned span points into this static table and must not
  // outlive it.
  static const std::vector<AEParamInfo> sTable = BuildTable("KRV Slant Wipe", kOwnRows);
  return sTable;
}

Values MapValues(float slant, float height, float floor, const Stages& stages) {
  float s = slant / 100.0f, h = height / 100.0f;
  // Height falls in proportion to r: with p1 = 0.6 and r = 0.3 a height of 1 becomes 0.5, and at r
  // = 0 it is nothing. p1 must not be zero here.
  if (stages.Exit()) h = h * stages.r / stages.p1;
  if (stages.Entry()) {
    const float t = stages.T();
    // At t = 1 the layer is upright and at full height, whatever the user set. At t = 0.25 a
    // height of 0.5 becomes 0.625 and a slant of 0.7 becomes 0.525.
    h = h + (1.0f - h) * t;
    s = s * (1.0f - t);
  }
  return {s, h, floor / 100.0f};
}

SlantWipeFilter::SlantWipeFilter() : DistortionWipeFilter(kIdentity, sParamArray(), kDescriptors) {}

SlantWipeFilter::~SlantWipeFilter() = default;

void SlantWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  // The percent handle has this further condition, while the Slant handle needs only the overlay
  // checkbox.
  if (ShowsOverlays())
    container.AddXYMasterOverlay(int(transitionparams::kPercentDoneID), kOverlayColorRed, 15.0f, -1, middle);
  container.AddXYMasterOverlay(int(kSlantID), kOverlayColorBlue, -15.0f, -1, middle);
}

void SlantWipeFilter::MapParameters(const Stages& stages) {
  const Values v = MapValues(GetFloatParam(kSlantID), GetFloatParam(kHeightID), GetFloatParam(kFloorID), stages);
  // Slant and Height go back under the ids they were read from, now as factors. Floor is stored
  // under a separate id, so the user's per cent value is not overwritten by this call.
  SetParam(kSlantID, v.slant);
  SetParam(kHeightID, v.height);
  KeyFrameForRender().SetParamValue(kFloorFractionID, ParameterValue::FromFloat(v.floor));
}

void SlantWipeFilter::RunRenderer(const PixWorld& source, const PixWorld& target) {
  SlantRenderer renderer(GetHost(), KeyFrameForRender(), source, target, nullptr);
  renderer.Render(false);
}

}  // namespace SlantWipeFilterNS
