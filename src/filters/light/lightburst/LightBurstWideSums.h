// The float build's draft "Fade" rays on nearest reads in 512-bit vectors: the faded colour
// sums of one ray, four samples to a vector, and sixteen neighbouring pixels' rays set up,
// summed, averaged and boosted side by side, one to a lane.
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

// What the rays of sixteen neighbouring pixels share: the source in destination pixels, the
// ray length factor, the sample density and the image size.
struct BurstLaneSetup {
  float centerX, centerY, rayLengthFactor, density;
  int32_t width, height;
};

// The rays of pixels x0 .. x0 + 15 of row y, each shortened by its factor, as the one-ray
// set-up makes them from the pixel (not for "Center"), on nearest reads: each lane's sample
// count n, count, length and its samples inside the image, but where a ray leaves the image
// only the lanes of `clipped` are left for the caller to narrow. False when a ray is not finite
// or too long for the 32-bit arithmetic here (or the image too large): the one-ray set-up
// then makes them all.
struct BurstLaneExtent {
  float dist[kBurstLanes];
  int32_t n[kBurstLanes], count[kBurstLanes];
  uint32_t clipped;
};
bool MakeBurstLaneRays(const BurstLaneSetup& setup, int32_t x0, int32_t y, const float shortening[kBurstLanes],
                       BurstLaneRays& rays, BurstLaneExtent& extent);

// The faded colour averages of sixteen lanes' sums and their boost, as pixels (alpha, red,
// green, blue) written to `out`: a lane gathering no weight keeps the colour with alpha 0.
struct BurstLaneBoost {
  float diagonalScale, boost;
  bool boostColour, boostAlpha;
  float colour[4];
};
void FinishFadedLanes(const BurstLaneBoost& boost, const BurstLaneExtent& extent,
                      const float sums[4][kBurstLanes], float* out);

// (weight, weight x red, green, blue) of each lane, as SumFadedNearestWide; the view's rows
// hold whole floats.
void SumFadedNearestLanes(bool halo, const ImageView& view, const BurstLaneRays& rays,
                          float sums[4][kBurstLanes]);
#endif

}  // namespace LightBurstFilterNS
