/*
 * Holds what the two slant filters share: parameter rows, value ranges, overlay handles and the
 * render call. BuildParamTable makes the static rows, and the constructor then declares ranges and
 * defaults under the same identifiers. Render builds a fresh SlantRenderer inside the family's
 * render path for each call. The variant's matte flag steers the table, the declarations and the
 * renderer, so the three agree.
 */
#include "filters/distort/slant/SlantFilterBase.h"

#include <iterator>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/slant/SlantRenderer.h"
#include "params/ParamDescription.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace slantfilter {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kSlantID, "Slant", 3),
    OwnRow(kFloorID, "Floor", 2),
    OwnRow(kHeightID, "Height", 3),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};
// Slant Matte's colour row stands just before "Undistort".
constexpr AEParamInfo kMatteColorRow = OwnRow(kMatteColorID, "Matte Color", 0);

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Floor", kFloorID}};

// Opaque grey 64: a shadow's usual darkness.
constexpr Pix32 kDefaultMatteColor{{255, 64, 64, 64}};

}  // namespace

std::vector<AEParamInfo> BuildParamTable(const Variant& variant) {
  std::vector<AEParamInfo> own(std::begin(kOwnRows), std::end(kOwnRows));
  // The slot before the last row is meant, so "Undistort" has to stay at the end of kOwnRows: with
  // five own rows the colour lands at index 4 and "Undistort" moves to 5.
  if (variant.matte) own.insert(own.end() - 1, kMatteColorRow);
  return DistortFilter::BuildTable(variant.filterId, own);
}

// The variant is kept by reference and must outlive the filter.
SlantFilterBase::SlantFilterBase(const Variant& variant, std::span<const AEParamInfo> table)
    : DistortFilter(variant.filterId, table), mVariant(variant) {
  ParamDescription& map = GetParamDescription();
  // During construction this call reaches this class's version, not a derived override, and it
  // reads mVariant, which is already set by now.
  InitParameterMap(map, 0);
  DescribeShared(map);
}

void SlantFilterBase::InitParameterMap(ParamDescription& map, unsigned) {
  // Where values cannot leave the slider's range, the slider itself is widened: Slant's goes from
  // ±1 to ±5, inside a declared ±100.
  const bool limited = ValuesLimitedToSliderRange();
  DescribeShowOverlayControls(map);
  map.Declare(kSlantID, ParamDescriptor(-100.0f, 100.0f, limited ? -5.0f : -1.0f, limited ? 5.0f : 1.0f, 0.0f,
                                        kParamTypeSlider, 0));
  // The floor stands at the bottom edge, halfway across (X is not read).
  map.Declare(kFloorID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, kParamTypePoint, 0u, 0u, 0));
  map.Declare(kFloorID + 1, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 1.0f, kParamTypePointVertical, 0u, 0u, 0));
  // The ordinary slider spans 0 to 1, but the declared range still admits the negative heights
  // that mirror the layer.
  map.Declare(kHeightID, ParamDescriptor(-10.0f, 10.0f, limited ? -5.0f : 0.0f, limited ? 5.0f : 1.0f, 1.0f,
                                         kParamTypeSlider, 0));
  if (mVariant.matte) map.Declare(kMatteColorID, ParamDescriptor(kDefaultMatteColor, kParamTypeColour, 0));
  DescribeUndistort(map, mVariant.undistortLimit);
  DescribeBlurMatte(map);
}

std::span<const FamilyFilter::TrackerTarget> SlantFilterBase::ExtraTrackerTargets() const { return kTargets; }

void SlantFilterBase::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Both handles drag from the layer's centre, on either side of the horizontal.
  container.AddXYMasterOverlay(int(kSlantID), kOverlayColorRed, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kHeightID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err SlantFilterBase::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, {}, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    SlantRenderer renderer(GetHost(), keyFrame, source, dest, weights);
    renderer.Render(mVariant.matte);
  });
}

}  // namespace slantfilter
