#include "filters/spots/spottatter/TatterCut.h"

#include <algorithm>
#include <cmath>

#include "filters/spots/spottatter/SpotTatterParams.h"
#include "filters/spots/spottatter/SpotShapeLateral.h"
#include "ui/spot/SpotShapeTypes.h"

namespace SpotTatterFilterNS {

namespace {

constexpr int32_t kMostSamples = 8;

// The steepest step of the profile.
float MaxSlope(const float* T, int32_t n) {
  float slope = 0.0f;
  for (int32_t i = 0; i < n; ++i) slope = std::max(slope, std::fabs(T[i + 1] - T[i]));
  return slope;
}

}  // namespace

void WrapProfilePosition(float u, int32_t n, int32_t* j, float* weight) {
  const double w = double(u) + 1e6;
  double v = w - double(n) * std::floor(w / double(n));
  if (!(v >= 0.0)) v = 0.0;  // NaN too
  float vf = float(v);
  if (vf > float(n)) vf = float(n);
  int32_t lower = int32_t(vf);
  if (lower > n - 1) lower = n - 1;
  *j = lower;
  *weight = float(lower + 1) - vf;
}

TatterCut::TatterCut(const SpotTatterParams& params)
    : mProfile(params.mProfile),
      mLateral(params.mLateral.get()),
      mSegments(params.mSegmentCount > 0 ? params.mSegmentCount : 1),
      mWidth(params.mLateral ? params.mLateral->mBorderWidth : 0.0f) {
  const float fx = params.mInverseScaleX;
  mInv = 1.0f / (1.0f + mWidth);
  mCos = std::cos(params.mSkew);
  mSin = std::sin(params.mSkew);
  mInvStretch = 1.0f / (1e-6f + params.mStretch);
  mPhase = params.mPhase;
  mAmplitude = params.mAmplitude;
  mSoft = 0.6f * fx * mInv;
  mK2 = 0.5f / mSoft;
  // More samples along the edge for steeper profiles; min(8, …) before converting.
  const float steps = MaxSlope(mProfile, params.mSegmentCount) * mWidth * mAmplitude * mInvStretch * 0.2f;
  const double twice = 2.0 * std::trunc(double(steps)) + 2.0;
  mSamples = std::isnan(twice) ? 2 : (twice >= kMostSamples ? kMostSamples : int32_t(twice));
  mStep = (1.0f / float(mSamples)) * fx;
  mEdgeAmount = params.mEdgeColorAmount;
  const float thin = mWidth * params.mScaleX;
  mThinBorder = thin < 2.0f ? 2.0f * mWidth * params.mScaleX : 1.0f;
  const int32_t shape = mLateral ? mLateral->mShape : kSpotEllipse;
  mFade = shape != kSpotEllipse && shape != kSpotCircle;
  mInverse = params.mCompositeOption == 1;
  // With a margin for the rounding of the cut depths.
  const float reach = 0.5f * std::fabs(mCos * mAmplitude) + 1e-3f;
  mFullDepth = mSoft + 0.5f + reach;
  mEmptyDepth = 0.5f - reach - mSoft;
}

float TatterCut::SampleSum(float s1, float A, float B, float fade, float nd) const {
  float sum = 0.0f;
  for (int32_t k = 0; k < mSamples / 2; ++k) {
    const float offset = float(2 * k + 1) * mStep;
    for (const float position : {s1 + offset, s1 - offset}) {
      int32_t j;
      float wj;
      WrapProfilePosition((A + position - mPhase) * mInvStretch, mSegments, &j, &wj);
      const float h = ((0.5f - mProfile[j]) * B * fade + 0.5f) * wj +
                      ((0.5f - mProfile[j + 1]) * B * fade + 0.5f) * (1.0f - wj);
      if (nd > mSoft + h) {
        sum += 1.0f;
      } else if (!(h - mSoft > nd)) {
        sum += (nd - h + mSoft) * mK2;
      }
    }
  }
  return sum;
}

void TatterCut::At(float x, float y, float* coverage, float* rim) const {
  float d = 0.0f, s1 = 0.0f, s2 = 0.0f;
  bool lateral = true;
  if (mLateral && mLateral->mDefinition.mType == kLateralEllipse) {
    // Away from the cut an ellipse needs no position along its outline.
    d = mLateral->EllipseDistance(x, y);
    const float depth = mInv * d;
    lateral = !std::isfinite(d) || !(depth > mFullDepth || depth < mEmptyDepth);
  }
  if (lateral && mLateral) mLateral->GetDistanceLateralSpot(x, y, &d, &s1, &s2);
  const float nd = mInv * d;

  // Every cut depth lies within 0.5 ± |B|/2, whatever the profile: beyond that range every
  // sample covers fully or not at all.
  float sum;
  if (nd > mFullDepth) {
    sum = float(mSamples);
  } else if (nd < mEmptyDepth) {
    sum = 0.0f;
  } else {
    // The tatter fades in over W/2 + (1 + W) from each polygon corner.
    float fade = 1.0f;
    if (mFade) {
      fade = float(std::min(double(s1), double(s2)) - 0.5 * double(mWidth)) * mInv;
      fade = fade > 0.0f ? std::min(fade, 1.0f) : 0.0f;
    }
    // The profile is sheared along the edge with the depth, its amplitude scaled by the skew.
    const float A = mSin * (mWidth * nd);
    const float B = mCos * mAmplitude;
    sum = SampleSum(s1, A, B, fade, nd);
  }
  const float average = sum / float(mSamples);

  // The rim is strongest at the band's outer side and gone at its inner side.
  float inner = nd < 0.0f ? 1.0f : 1.0f - std::min(1.0f, nd);
  if (mInverse) inner = 1.0f - inner;
  *rim = float(std::min(double(inner) * mEdgeAmount * mThinBorder, 1.0));
  *coverage = mInverse ? 1.0f - average : average;
}

}  // namespace SpotTatterFilterNS
