// The ragged cut of one pixel: its coverage from the profile walked along the nearest edge, and
// the rim weight of the edge colour. Everything that depends only on the frame is in TatterCut.
#pragma once

#include <cstdint>

namespace SpotTatterFilterNS {

class SpotTatterParams;

struct TatterCut {
  explicit TatterCut(const SpotTatterParams& params);

  // Coverage (0..1) and rim weight (0..1) of the point at full-resolution (x, y).
  void At(float x, float y, float* coverage, float* rim) const;

  // The coverages of the samples along the edge, summed.
  float SampleSum(float s1, float A, float B, float fade, float nd) const;

  const float* mProfile;
  const class SpotShapeLateral* mLateral;
  int32_t mSegments;
  float mWidth;  // the scaled border width W
  float mInv, mCos, mSin, mInvStretch, mPhase, mAmplitude, mSoft, mK2, mStep, mEdgeAmount;
  float mThinBorder;  // N
  int32_t mSamples;
  float mFullDepth, mEmptyDepth;  // beyond these depths a pixel is fully kept or cut away
  bool mFade;       // polygons fade the tatter out toward their corners
  bool mInverse;    // "Matte Inverse Spot"
};

// The profile step count of a sample from its position along the edge in steps, wrapped into one
// cycle as (u + 10⁶) mod n in double precision (single precision rounds away the fraction once
// |u| nears 10⁷); j is the lower entry (0..n − 1) and the weight is that entry's.
void WrapProfilePosition(float u, int32_t n, int32_t* j, float* weight);

}  // namespace SpotTatterFilterNS
