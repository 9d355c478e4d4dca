#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "pixelops/blur/BlurFixed.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/blur/BlurShape.h"
#include "pixelops/channel/ChannelPassArith.h"

// How one channel pass of a given shape and radius runs: the split radius and the arithmetic
// (float or fixed point) with its constants. The one-channel blurs and the four-channel passes
// both plan here, so a channel comes out the same either way.
namespace ChannelPasses {

// Where the integer elements' triangle takes the float pass: huge radii, or sums that would
// outgrow the fixed-point range.
inline constexpr float kTriangleFloatRadius = 180.0f;
inline bool TriangleNeedsFloat(int32_t maximum, float radius) {
  return !(radius < kTriangleFloatRadius) || float(maximum) * radius * radius > 2147483648.0f;
}

template <typename T>
struct PassPlan {
  BlurPasses::SplitRadius split;
  bool useFloat = false;  // float arithmetic (always for float elements)
  FloatArith<T> floatArith;
  IntArith<T> intArith;
};

// useFloat: what the blur asked for; minimum .. maximum: the destination's range, within the
// element type.
template <typename T>
PassPlan<T> PlanPass(BlurShape shape, float radius, bool useFloat, int64_t minimum, int64_t maximum) {
  constexpr bool kFloatElements = std::is_floating_point_v<T>;
  PassPlan<T> plan;
  plan.split = BlurPasses::Split(radius);
  const bool box = shape == BlurShape::kBox;
  // The fixed-point tent's second-order sums outgrow 64 bits at huge radii, wherever the
  // integer pass is asked for.
  if (!box && plan.split.whole >= long(kTriangleFloatRadius)) useFloat = true;
  plan.useFloat = useFloat || kFloatElements;
  if (plan.useFloat) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double lower = box ? 0.0 : -kInfinity, upper = box ? 1.0 : kInfinity;
    if constexpr (!kFloatElements) lower = double(minimum), upper = double(maximum);
    FloatArith<T>& arith = plan.floatArith;
    arith.fraction = plan.split.fraction;
    arith.keep = 1.0 - plan.split.fraction;
    const double w = double(plan.split.whole);
    arith.invNorm = 1.0 / (box ? 2.0 * w + 1.0 - 2.0 * plan.split.fraction
                               : (w + 1.0) * (w + 1.0) - (2.0 * w + 1.0) * plan.split.fraction);
    arith.lower = lower;
    arith.upper = upper;
    return plan;
  }

  IntArith<T>& arith = plan.intArith;
  arith.minimum = minimum;
  arith.maximum = maximum;
  if (!box && plan.split.whole == 1 && plan.split.fraction > 0.0) {
    // Below radius 1: the radius-1 tent, each sample moved toward it by r.
    arith.toward = std::min<int64_t>(int64_t(double(radius) * 65536.0), std::numeric_limits<int32_t>::max());
    plan.split.fraction = 0.0;
  }
  // f = (ceil(r) - r) × 2^30 + 0.5, truncated.
  arith.fraction = int64_t(plan.split.fraction * double(BlurFixed::kFracOne) + 0.5);
  const double f = double(arith.fraction) / double(BlurFixed::kFracOne), w = double(plan.split.whole);
  const double sum = box ? 2.0 * w + 1.0 - 2.0 * f : (w + 1.0) * (w + 1.0) - f * (2.0 * w + 1.0);
  arith.reciprocal = BlurFixed::FracDiv(BlurFixed::kFixedOne, std::llround(sum * double(BlurFixed::kFixedOne)));
  return plan;
}

}  // namespace ChannelPasses
