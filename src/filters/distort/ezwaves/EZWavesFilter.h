// "KRV EZ Lazy Waves" and "KRV EZ Ripples": the water waves with only speed, direction, edge,
// seed and "Undistort" shown. The rest of the wave model is described but declares no control,
// so the key frame answers the description's default; the lighting is left undescribed (0).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/distort/common/DistortFilter.h"
#include "filters/distort/waterwaves/WaterWavesFilter.h"

namespace ezwaves {

// What one simplified wave filter fixes and shows differently from the other.
struct Variant {
  int32_t filterId;
  float speed, direction;         // the shown defaults
  float limitedSpeed;             // "Speed of Waves" slider runs ± this where values are limited
  WaterWavesFilterNS::WaveShape shape;  // the fixed wave model
  float speedGripAngle;           // of the "Speed of Waves" widget
  std::span<const FamilyFilter::TrackerTarget> trackerTargets;
};

class EZWavesFilter : public DistortFilter {
 public:
  EZWavesFilter(const Variant& variant, std::span<const AEParamInfo> table);

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override { return mVariant.trackerTargets; }

 private:
  const Variant& mVariant;
};

// The static table of the variant's filter: the five shown parameters and "Undistort".
std::vector<AEParamInfo> BuildParamTable(int32_t filterId);

}  // namespace ezwaves

namespace EZLazyWavesFilterNS {

inline constexpr int32_t kFilterID = 226;

std::span<const AEParamInfo> sParamArray();

class EZLazyWavesFilter : public ezwaves::EZWavesFilter {
 public:
  EZLazyWavesFilter();
};

}  // namespace EZLazyWavesFilterNS

namespace EZRipplesFilterNS {

inline constexpr int32_t kFilterID = 227;

std::span<const AEParamInfo> sParamArray();

class EZRipplesFilter : public ezwaves::EZWavesFilter {
 public:
  EZRipplesFilter();
};

}  // namespace EZRipplesFilterNS
