// "KRV Slant" and "KRV Slant Matte": one filter over one renderer, the second showing only the
// slanted layer's silhouette in "Matte Color". Everything but that row, the "Undistort" range
// and the renderer's matte flag is the same in both.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/distort/common/DistortFilter.h"

namespace slantfilter {

inline constexpr uint32_t kSlantID = 0x8E0029;
inline constexpr uint32_t kFloorID = 0x8E002A;  // Y under the next identifier
inline constexpr uint32_t kHeightID = 0x8E002C;
inline constexpr uint32_t kMatteColorID = 0x8E002D;

// What one of the two filters does differently from the other.
struct Variant {
  int32_t filterId;
  bool matte;              // renders the silhouette; declares "Matte Color"
  float undistortLimit;    // "Undistort" takes ± this many percent
};

class SlantFilterBase : public DistortFilter {
 public:
  SlantFilterBase(const Variant& variant, std::span<const AEParamInfo> table);

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;

 private:
  const Variant& mVariant;
};

// The static table of the variant's filter.
std::vector<AEParamInfo> BuildParamTable(const Variant& variant);

}  // namespace slantfilter
