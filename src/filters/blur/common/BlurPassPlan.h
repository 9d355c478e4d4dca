// The passes the three blur kinds ("Box", "Fast", "Gaussian") run for a pair of amounts, shared by
// the blur and channel blur renderers.
#pragma once

#include <cstdint>

#include "pixelops/blur/BlurShape.h"

namespace blurfamily {

// The 0-based items of the "Blur Type" popups.
enum BlurType : int32_t { kBlurBox = 0, kBlurFast = 1, kBlurGaussian = 2 };

// Up to two stages of a shape and a radius per direction.
struct BlurPassPlan {
  int count = 0;
  BlurShape shape[2] = {BlurShape::kBox, BlurShape::kBox};
  float horizontal[2] = {}, vertical[2] = {};
};

// The plan of a blur type for amounts h and v in pixels; none for an unknown type (a damaged
// project). Non-finite amounts pass through to the radii unchanged.
BlurPassPlan PlanBlurPasses(int32_t type, float h, float v);

}  // namespace blurfamily
