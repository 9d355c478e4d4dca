/*
 * Declares the effect's parameters and connects its render call to the ring renderer. The static
 * table lists the controls, and the constructor then gives them ranges and defaults through
 * InitParameterMap. Render builds a fresh renderer for each call from the key frame and weights
 * handed to its callback, so no pulse history is kept in the filter.
 */
#include "filters/distort/ripplepulse/RipplePulseFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/ripplepulse/RipplePulseRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace RipplePulseFilterNS {

namespace {

using familytable::OwnRow;

// The popup's items must stay in the order of BumpMapType, as the renderer compares the stored
// number with kBumpLuma.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kPulseID, "Pulse (Must Animate)", 2),
    OwnRow(kTimeSpanID, "Time Span (secs)", 2),
    OwnRow(kAmplitudeID, "Amplitude", 2),
    OwnRow(kRenderBumpMapID, "Render Bump Map", 0, ""),
    OwnRow(kBumpMapTypeID, "Bump Map Type", 2, "Alpha|Luma"),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Center", kCenterID}};

TAEFilterRegistrar<RipplePulseFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept until the program ends, so the returned span stays valid.
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

RipplePulseFilter::RipplePulseFilter() : ReactiveDistortFilter(kFilterID, sParamArray(), {}), KRVFilterShell(this) {
  ParamDescription& map = GetParamDescription();
  // A virtual call made in a constructor reaches this class's version, not an override in a
  // derived class.
  InitParameterMap(map, 0);
  // The reactor describes its parameters although no row declares them.
  DescribeSharedAndReactor(map);
}

void RipplePulseFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // Where values cannot leave the slider, the slider itself is widened, here to -10 to 10 instead
  // of -1 to 1.
  const float wide = ValuesLimitedToSliderRange() ? 10.0f : 1.0f;
  DescribePoint(map, kCenterID);
  map.Declare(kPulseID, ParamDescriptor(-10000.0f, 10000.0f, -wide, wide, 0.0f, kParamTypeSlider, 0));
  map.Declare(kTimeSpanID, ParamDescriptor(0.0f, 10.0f, ValuesLimitedToSliderRange() ? 0.0f : 0.25f,
                                           ValuesLimitedToSliderRange() ? 10.0f : 2.0f, 1.0f, kParamTypeSlider, 0));
  map.Declare(kAmplitudeID, ParamDescriptor(-10000.0f, 10000.0f, -wide, wide, 1.0f, kParamTypeSlider, 0));
  map.Declare(kRenderBumpMapID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  map.Declare(kBumpMapTypeID, ParamDescriptor(unsigned(kBumpAlpha), kParamTypePopup, true));
  DescribeUndistort(map);
  DescribeBlurMatte(map);
}

std::span<const FamilyFilter::TrackerTarget> RipplePulseFilter::ExtraTrackerTargets() const { return kTargets; }

PF_Err RipplePulseFilter::HandleUserChangedSupervisorParameter() {
  const PF_Err result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  // An error from the base handler, or missing host data, ends the call before the contextual
  // controls are touched.
  if (mInData == nullptr || mInData->effect_ref == nullptr || result != 0) return result;
  return PrepareToUpdateContextualControls();
}

PF_Err RipplePulseFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, {}, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    // Passing the filter as the shell is what lets the renderer read the pulse at past times.
    RipplePulseRenderer renderer(GetHost(), keyFrame, source, dest, weights, this,
                                 GetFieldRenderingInTime(true, true));
    renderer.Render();
  });
}

}  // namespace RipplePulseFilterNS
