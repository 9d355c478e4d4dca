// The faded colour sums of one ray on nearest reads in 512-bit vectors, four samples to a
// vector: the float build's draft "Fade" rays.
#pragma once

#include <cstdint>

#include "image/ImageView.h"

namespace LightBurstFilterNS {

#if defined(KRV_BUILD_FLOAT)
// True where the running processor has the instructions, and every pixel of `view` lies
// within 2^31 bytes of its first row, as the sums' 32-bit offsets need.
bool WideBurstSumsFit(const ImageView& view);

// Sums (weight, weight x red, green, blue) over `count` samples taken at ((v, h) + i (dv, dh))
// >> 8 (the rounding half already added), every one inside the image, the first with fade
// weight `fade` and each next one less (exact: `fade` below 2^24); the weight is the alpha,
// or its halo, times the fade, and a negative weight adds nothing.
void SumFadedNearestWide(bool halo, const ImageView& view, int64_t v, int64_t h, int32_t dv, int32_t dh, float fade,
                         int64_t count, float sums[4]);

// Sixteen rays of neighbouring pixels, one to a lane, summed side by side in the order a
// single ray sums its samples: every lane's sums round as the one-ray loop's do.
inline constexpr int kBurstLanes = 16;
struct BurstLaneRays {
  int32_t v[kBurstLanes], h[kBurstLanes];  // sample 0, the rounding half added, wrapped to 32 bits
  int32_t dv[kBurstLanes], dh[kBurstLanes];
  int32_t first[kBurstLanes], last[kBurstLanes];  // the samples [first, last) inside the image
  float fade[kBurstLanes];                        // sample 0's fade weight, n (below 2^24)
};

// (weight, weight x red, green, blue) of each lane, as SumFadedNearestWide; the view's rows
// hold whole floats.
void SumFadedNearestLanes(bool halo, const ImageView& view, const BurstLaneRays& rays,
                          float sums[4][kBurstLanes]);
#endif

}  // namespace LightBurstFilterNS
