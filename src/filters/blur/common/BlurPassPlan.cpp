/*
 * Turns a blur type and two amounts into radii for at most two passes, treating the horizontal and
 * vertical amounts independently.
 */
#include "filters/blur/common/BlurPassPlan.h"

#include "filters/common/BlurAmountCurve.h"

namespace blurfamily {

namespace {

constexpr float kBoxFactor = 0.74478185f;
constexpr float kFastFactor = 0.43f;
constexpr float kGaussianFactor = 0.7037037f;

}  // namespace

BlurPassPlan PlanBlurPasses(int32_t type, float h, float v) {
  BlurPassPlan plan;
  switch (type) {
    case kBlurBox:
      plan.count = 1;
      plan.horizontal[0] = kBoxFactor * h;
      plan.vertical[0] = kBoxFactor * v;
      break;
    // An amount of 10 gives a box of radius 4.3, then a triangle of 8.6; shape[0] keeps its
    // default, the box.
    case kBlurFast: {
      const float r = kFastFactor * h, s = kFastFactor * v;
      plan.count = 2;
      plan.shape[1] = BlurShape::kTriangle;
      plan.horizontal[0] = r;
      plan.vertical[0] = s;
      plan.horizontal[1] = 2.0f * r;
      plan.vertical[1] = 2.0f * s;
      break;
    }
    // Both triangles share one radius, about 0.303 times the amount after the curve.
    case kBlurGaussian: {
      const float r = BlurAmountCurve(h) * kFastFactor * kGaussianFactor;
      const float s = BlurAmountCurve(v) * kFastFactor * kGaussianFactor;
      plan.count = 2;
      plan.shape[0] = plan.shape[1] = BlurShape::kTriangle;
      plan.horizontal[0] = plan.horizontal[1] = r;
      plan.vertical[0] = plan.vertical[1] = s;
      break;
    }
    // The count stays 0, which means no pass.
    default:
      break;
  }
  return plan;
}

}  // namespace blurfamily
