/*
 * Supplies the matte variant, which adds the colour row and limits undistort to 1000 percent, to
 * the shared slant base; one parameter table, built on first use, serves every instance.
 */
#include "filters/distort/slant/SlantMatteFilter.h"

#include <vector>

#include "shell/registry/AERegistry.h"

namespace SlantMatteFilterNS {

namespace {

constexpr slantfilter::Variant kVariant{kFilterID, true, 1000.0f};

TAEFilterRegistrar<SlantMatteFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = slantfilter::BuildParamTable(kVariant);
  return sTable;
}

SlantMatteFilter::SlantMatteFilter() : SlantFilterBase(kVariant, sParamArray()) {}

}  // namespace SlantMatteFilterNS
