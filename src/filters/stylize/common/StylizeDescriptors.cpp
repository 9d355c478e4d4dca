/*
 * Builds a parameter descriptor from each table row and enters it in the description map under the
 * row's identifier, in table order.
 */
#include "filters/stylize/common/StylizeDescriptors.h"

#include "params/ParamDescription.h"

namespace stylizefamily {

ParamDescriptor MakeDescriptor(const DescriptorRow& row, bool limited) {
  switch (row.type) {
    case kParamTypePopup:
    case kParamTypeCheckbox:
      return ParamDescriptor(row.word, row.type, false);
    case kParamTypeColour:
      return ParamDescriptor(row.colour, row.type, 0);
    default: {
      // The limited slider needs both the flag and a row that has one; the valid range stays the
      // same either way.
      const ValueRange slider = limited && row.limitedSlider ? *row.limitedSlider : row.slider;
      return ParamDescriptor(row.range.min, row.range.max, slider.min, slider.max, row.dephault, row.type, 0);
    }
  }
}

void Describe(ParamDescription& map, std::span<const DescriptorRow> rows, bool limited) {
  for (const DescriptorRow& row : rows) {
    const ParamDescriptor descriptor = MakeDescriptor(row, limited);
    if (row.form == DescribeForm::kReplace) {
      map.Replace(row.id, descriptor);
    } else {
      map.Declare(row.id, descriptor);
    }
  }
}

}  // namespace stylizefamily
