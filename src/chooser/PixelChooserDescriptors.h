// The descriptors of the pixel-chooser parameter group and the entries each filter's static
// parameter table carries for it, in one of four variants.
#pragma once

#include <cstddef>
#include <span>

class ParamDescription;
struct AEParamInfo;

namespace pixelchooser {

// Declares each descriptor of the group the map does not hold yet: the 33 identifiers of the
// table entries (points by their two halves) and the seven without an entry. Where the host
// keeps values inside the slider range, the five level and range sliders get wider sliders.
void DeclarePixelChooserDescriptors(ParamDescription& map, bool valuesLimitedToSliderRange);
inline constexpr std::size_t kPixelChooserDescriptorCount = 40;

// The curve sub-group, for filters whose chooser has a curve.
void DeclarePixelChooserCurveDescriptors(ParamDescription& map);
inline constexpr std::size_t kPixelChooserCurveDescriptorCount = 5;

// A: no "Apply PixelChooser", ten shapes; B: with it; C and D: the same with the eleventh
// shape "Distance to Effect Center".
enum class PCVariant { A, B, C, D };

// The group's entries of a filter's static parameter table, in order: 30 or 31.
std::span<const AEParamInfo> PixelChooserParamInfo(PCVariant variant);

}  // namespace pixelchooser
