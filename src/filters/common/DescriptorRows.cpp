/*
 * Turns data rows into parameter descriptors and enters them into a description map. Describe
 * walks the rows in order, has MakeDescriptor build each descriptor and hands it to the map's
 * Replace or Declare by the row's form. A point row yields a second descriptor from
 * MakeVerticalDescriptor.
 */
#include "filters/common/DescriptorRows.h"

#include <optional>

#include "params/ParamDescription.h"

namespace familydescriptors {

ParamDescriptor MakeDescriptor(const DescriptorRow& row, bool limited) {
  switch (row.type) {
    case kParamTypePopup:
    case kParamTypeCheckbox:
    case kParamTypeLayer:
    case kParamTypeExpandPopup:
    case kParamTypeExpandCheckbox:
    case kParamTypePreviewPopup:
    case kParamTypeHostMotionBlurPopup:
    case kParamTypeMaskPath:
    case kParamTypeGroupStart:
    case kParamTypeGroupEnd:
      return ParamDescriptor(row.word, row.type, row.reservedFlag);
    case kParamTypeColour:
      return ParamDescriptor(row.colour, row.type, 0);
    case kParamTypePoint:
      return ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, row.dephault, kParamTypePoint, 0u, 0u, 0);
    default: {
      // Only the slider range depends on the host; the value range is row.range either way. A
      // limited host falls back to row.slider when the row has no second range.
      const ValueRange slider = limited && row.limitedSlider ? *row.limitedSlider : row.slider;
      return ParamDescriptor(row.range.min, row.range.max, slider.min, slider.max, row.dephault, row.type, 0);
    }
  }
}

ParamDescriptor MakeVerticalDescriptor(const DescriptorRow& row) {
  return ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, row.dephaultY, kParamTypePointVertical, 0u, 0u, 0);
}

void Describe(ParamDescription& map, std::span<const DescriptorRow> rows, bool limited) {
  auto enter = [&map](DescribeForm form, uint32_t id, const ParamDescriptor& descriptor) {
    if (form == DescribeForm::kReplace) {
      map.Replace(id, descriptor);
    } else {
      map.Declare(id, descriptor);
    }
  };
  for (const DescriptorRow& row : rows) {
    // A replacing row with a slider range per host keeps the range of the host the map was
    // first described under: a later construction changes nothing.
    if (row.form == DescribeForm::kReplace && row.limitedSlider) {
      const std::optional<ParamDescriptor> held = map.Find(row.id);
      // Both variants are compared, so a row entered under one kind of host stays when `limited`
      // differs later. A held descriptor equal to neither is replaced.
      if (held && (*held == MakeDescriptor(row, false) || *held == MakeDescriptor(row, true))) continue;
    }
    enter(row.form, row.id, MakeDescriptor(row, limited));
    // A point row with id 10 takes 10 for x and 11 for y.
    if (row.type == kParamTypePoint) enter(row.form, row.id + 1, MakeVerticalDescriptor(row));
  }
}

}  // namespace familydescriptors
