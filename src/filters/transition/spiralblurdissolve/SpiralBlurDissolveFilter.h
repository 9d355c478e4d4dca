// "KRV Spiral Blur Dissolve": the layer dissolves into "Layer to Reveal" on the filtered
// dissolves' frame while a zoom and spin blur (or smear) rises on the outgoing layer and falls
// on the incoming one, about a centre travelling from "Center A" to "Center B"; on the
// incoming layer the zoom and spin run the other way unless asked otherwise.
#pragma once

#include <cstdint>

#include "filters/transition/common/FilteredDissolveFilter.h"
#include "filters/transition/spiralblurdissolve/SpiralBlurDissolveTable.h"

namespace SpiralBlurDissolveFilterNS {

inline constexpr uint32_t kKindID = 0x8F001B;
inline constexpr uint32_t kZoomID = 0x8F001F;
inline constexpr uint32_t kSpinAmountID = 0x8F001E;
inline constexpr uint32_t kFalloffID = 0x8F0022;
inline constexpr uint32_t kCenterAID = 0x8F0020;  // y under 0x8F0021
inline constexpr uint32_t kCenterBID = 0x710115;  // y under 0x710116
inline constexpr uint32_t kPointAnimationID = 0x710117;
inline constexpr uint32_t kReverseSpinID = 0x710112;  // "Reverse Spin on Reveal"
inline constexpr uint32_t kReverseZoomID = 0x710114;  // "Reverse Zoom on Reveal"

// "Point Animation" items.
enum PointAnimation : unsigned { kAToB = 0, kBToA = 1, kAtCenterA = 2, kAtCenterB = 3 };

// A point in the 0..1 units of point parameters.
struct Centre {
  float x = 0.0f, y = 0.0f;
};

// The centre of a step on the path between a and b at progress p: on the incoming image the
// ends of "A -> B" and "B -> A" swap, so that with p = 1 − t the centre follows one path.
Centre PathCentre(Centre a, Centre b, unsigned animation, bool reveal, float p);

class SpiralBlurDissolveFilter : public FilteredDissolveFilter {
 public:
  SpiralBlurDissolveFilter();
  ~SpiralBlurDissolveFilter() override;

 protected:
  void CaptureRoadValues(RoadPoint point) override;
  bool RenderFilter(const effectdissolve::FilterStep& step) override;
  void EnableFilterControls() override;
  // Blurs work (a copy of the input it may overwrite) into output by the key frame's values.
  virtual void RunSpiralBlur(BaseKeyFrame& keyFrame, const PixWorld& work, const PixWorld& output);

  // Both centres as the render's key frame held them before any step moved "Center A".
  Centre mCenterA{0.5f, 0.5f};
  Centre mCenterB{0.6f, 0.4f};
};

}  // namespace SpiralBlurDissolveFilterNS
