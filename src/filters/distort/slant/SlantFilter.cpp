/*
 * Supplies the plain, non-matte variant, whose undistort limit is 10000 percent, to the shared
 * slant base and registers the filter with a parameter table built on first use.
 */
#include "filters/distort/slant/SlantFilter.h"

#include <vector>

#include "shell/registry/AERegistry.h"

namespace SlantFilterNS {

namespace {

constexpr slantfilter::Variant kVariant{kFilterID, false, 10000.0f};

TAEFilterRegistrar<SlantFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = slantfilter::BuildParamTable(kVariant);
  return sTable;
}

SlantFilter::SlantFilter() : SlantFilterBase(kVariant, sParamArray()) {}

}  // namespace SlantFilterNS
