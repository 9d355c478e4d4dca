// What "KRV Vidar Adedo", "KRV Vivuv Ozirero" and "KRV Vivir Adidi" share: the light group's
// rows and descriptions, "Color" enabled only under "Colorize", and the render that extracts
// the light image, smears it (each filter's own blur), gives it its colours back or fills it
// with one colour, and mixes the layer back or lays the rays over it as "Apply PixelChooser"
// says.
#pragma once

#include <cstdint>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/light/common/LightFilter.h"
#include "filters/light/smear/LightSmearSetup.h"
#include "filters/common/DescriptorRows.h"
#include "platform/pixels/PixelTypes.h"

namespace lightsmear {

inline constexpr uint32_t kRayArcID = 0x8F001E;
inline constexpr uint32_t kRayLengthID = 0x8F001F;
inline constexpr uint32_t kRayFalloffID = familyparams::kFalloffID;
inline constexpr uint32_t kLightStrengthID = 0x8F0024;
inline constexpr uint32_t kColorStyleID = 0x8F0028;
inline constexpr uint32_t kColorID = 0x8F0029;
inline constexpr const char* kColorStyleItems = "Source|Colorize";
inline constexpr unsigned kColorize = 1;
// The blur's smear kind and quality switch have no controls: renders read these defaults.
inline constexpr unsigned kSmearKind = 1, kBestInterpolation = 1;

// The filters' own rows; each filter lists them in its order.
namespace rows {
using familytable::OwnRow;
inline constexpr AEParamInfo kLightPosition = OwnRow(kLightPositionXID, "Light Position", 0);
inline constexpr AEParamInfo kLightStrength = OwnRow(kLightStrengthID, "Light Strength", 2);
inline constexpr AEParamInfo kLightFocus = OwnRow(kLightFocusID, "Light Focus", 2);
inline constexpr AEParamInfo kRayLength = OwnRow(kRayLengthID, "Ray Length", 2);
inline constexpr AEParamInfo kRayArc = OwnRow(kRayArcID, "Ray Arc", 0);
inline constexpr AEParamInfo kRayFalloff = OwnRow(kRayFalloffID, "Ray Falloff", 1);
inline constexpr AEParamInfo kHaloAlpha = OwnRow(kHaloAlphaID, "Halo Alpha", 0);
inline constexpr AEParamInfo kThreshold = OwnRow(kThresholdID, "Threshold", 1);
inline constexpr AEParamInfo kColorStyle = OwnRow(kColorStyleID, "Color Style", 2, kColorStyleItems);
inline constexpr AEParamInfo kColor = OwnRow(kColorID, "Color", 0);
inline constexpr AEParamInfo kMixWithOriginal = OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1);
}  // namespace rows

// Their descriptions, each replacing what the identifier was described with.
namespace descriptors {
using namespace familydescriptors;
inline constexpr DescriptorRow kKind = Replacing(PopupRow(familyparams::kKindID, kSmearKind));
inline constexpr DescriptorRow kInterpolation = Replacing(PopupRow(familyparams::kInterpolationID, kBestInterpolation));
inline constexpr DescriptorRow kRayArc = Replacing(AngleRow(kRayArcID, {-35999, 35999}, {-360, 360}, 0));
inline constexpr DescriptorRow kLightPosition = Replacing(PointRow(kLightPositionXID, 0.5f, 0.5f));
inline constexpr DescriptorRow kLightFocus = Replacing(SliderRow(kLightFocusID, {0, 100}, {0, 100}, 0));
inline constexpr DescriptorRow kRayFalloff = Replacing(SliderRow(kRayFalloffID, {0, 100}, {0, 100}, 50));
inline constexpr DescriptorRow kHaloAlpha = Replacing(CheckboxRow(kHaloAlphaID, false));
inline constexpr DescriptorRow kThreshold = Replacing(SliderRow(kThresholdID, {0, 255}, {0, 255}, 0));
inline constexpr DescriptorRow kColorStyle = Replacing(PopupRow(kColorStyleID, 0));
// Packed 0x00FFFFFF, alpha in the lowest byte: yellow.
inline constexpr DescriptorRow kColor = Replacing(ColourRow(kColorID, Pix32{{255, 255, 255, 0}}));
inline constexpr DescriptorRow kMixWithOriginal =
    Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0));
inline constexpr DescriptorRow kShowOverlayControls = Replacing(CheckboxRow(familyparams::kShowOverlayControlsID, true));

// "Light Strength" and "Ray Length" with the slider reaching `limitedMax` where the host keeps
// values inside the slider range.
constexpr DescriptorRow LightStrength(float limitedMax) {
  return Replacing(Limited(SliderRow(kLightStrengthID, {-50, 100}, {0, 3}, 1), {0, limitedMax}));
}
constexpr DescriptorRow RayLength(float limitedMax) {
  return Replacing(Limited(SliderRow(kRayLengthID, {-1000, 1000}, {-100, 100}, 0), {-limitedMax, limitedMax}));
}
}  // namespace descriptors

}  // namespace lightsmear

class LightSmearFilter : public LightFilter {
 public:
  using LightFilter::LightFilter;

  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  // Smears the light image into dest with the filter's blur, the reach capped at twice
  // `radius`; `light` serves the blur as scratch.
  virtual void SmearLight(const PixWorld& light, const PixWorld& dest, BaseKeyFrame& keyFrame, float radius) = 0;
};
