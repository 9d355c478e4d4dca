/*
 * Prepares everything in the constructor: the range from the lock mode, the Gaussian weights, the
 * raw positions and their steps. The smoothed steps come last, as ConvolveDeltas reads the weights
 * and the raw steps. GetSmoothedTrackerPosition then only sums stored steps, forwards from the
 * range's first position and backwards from its last, and the lock mode picks one walk or a blend
 * of both.
 */
#include "tracker/MotionSmoother.h"

#include <algorithm>
#include <cmath>

#include "tracker/AEMotionTrackerFilter.h"

namespace {
constexpr uint32_t kSmoothingLockID = 0x400079;
// Kernel offsets beyond any range a layer can have add nothing; the cap keeps a value read
// from a project from asking for a huge table.
constexpr double kLongestKernel = 1 << 20;

Vector2 Sum(Vector2 a, Vector2 b) { return Vector2{a.x + b.x, a.y + b.y}; }
Vector2 Difference(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}; }
}  // namespace

MotionSmoother::MotionSmoother(AEMotionTrackerFilter* filter, float amount, float falloff, unsigned tracker)
    : mFilter(filter), mAmount(amount), mFalloff(falloff), mTracker(tracker) {
  uint32_t first = 0, last = filter->GetTotalTimeInParts();

  // Amount 10 with falloff 50 gives radius 20 and 21 weights, for offsets 0 to 20. A fractional
  // radius is rounded up, and a negative or NaN one becomes 0.
  const float radius = float(double(amount) * (double(falloff) / 50.0 + 1.0));
  double whole = std::trunc(double(radius));
  if (radius > 0.0f && std::fmod(radius, 1.0f) != 0.0f) whole += 1.0;
  if (!(whole >= 0.0)) whole = 0.0;
  mKernelLength = int32_t(std::min(whole, kLongestKernel)) + 1;
  mWeights.reset(new float[size_t(mKernelLength)]);

  mLockMode = int32_t(filter->GetOption(kSmoothingLockID));
  const int index = int(tracker);
  if (mLockMode == 0) {
    first = filter->GetFirstTrackingPart(index);
    last = filter->GetLastTrackingPart(index);
  } else if (mLockMode == 1 || mLockMode == 2) {
    first = filter->GetFirstTrackingPart(index);
  }
  mFirstPart = first;
  mLastPart = last;

  // Twice the square of the amount, which makes the amount the Gaussian's standard deviation:
  // amount 10 weighs offset 10 at about 61 against 100 in the centre.
  const float spread = (amount + amount) * amount;
  if (!(spread > 0.0f)) mKernelLength = 1;  // no amount: the centre weight alone
  for (int32_t q = 0; q < mKernelLength; ++q) {
    const float w = q == 0 ? 100.0f : std::exp(float(-int64_t(q) * q) / spread) * 100.0f;
    // The kernel ends before the first weight under the threshold, so mKernelLength can be shorter
    // than the allocated table.
    if (w < mWeightThreshold) {
      mWeights[size_t(q)] = 0.0f;
      mKernelLength = q;
      break;
    }
    mWeights[size_t(q)] = w;
  }

  // An End before the Start holds no parts, not the wrapped count of about four billion.
  mNumParts = last < first ? 0 : last - first + 1;
  if (mNumParts == 0) return;
  mPositions.reset(new Vector2[mNumParts]);
  mSteps.reset(new Vector2[mNumParts]);
  for (uint32_t j = 0; j < mNumParts; ++j) {
    mPositions[j] = filter->GetUnsmoothedTrackerPosition(index, int64_t(first) + j);
    if (j >= 1) mSteps[j - 1] = Difference(mPositions[j], mPositions[j - 1]);
  }
  if (mNumParts >= 2) {
    mSmoothedSteps.reset(new Vector2[mNumParts - 1]);
    for (uint32_t j = 0; j + 1 < mNumParts; ++j) mSmoothedSteps[j] = ConvolveDeltas(j);
  }
}

MotionSmoother::~MotionSmoother() = default;

Vector2 MotionSmoother::ConvolveDeltas(uint32_t j) const {
  float v = 0.0f, h = 0.0f, total = 0.0f;
  const auto add = [&](float w, const Vector2& step) {
    v += w * step.x;
    h += w * step.y;
    total += w;
  };
  add(mWeights[0], mSteps[j]);
  for (int32_t q = 1; q < mKernelLength; ++q) {
    const float w = mWeights[size_t(q)];
    if (int64_t(j) + q < int64_t(mNumParts) - 1) add(w, mSteps[j + uint32_t(q)]);
    // Step 0 is never a left neighbour.
    if (int64_t(j) - q > 0) add(w, mSteps[j - uint32_t(q)]);
  }
  // The centre weight of 100 is added for every step, so the total can't be zero; dividing by it
  // keeps the average right where neighbours fall outside the range.
  const float scale = 1.0f / total;
  return Vector2{v * scale, h * scale};
}

Vector2 MotionSmoother::GetSmoothedTrackerPosition(int64_t part) {
  const int index = int(mTracker);
  if (mKernelLength == 1 || mNumParts <= 1) return mFilter->GetUnsmoothedTrackerPosition(index, part);
  // At and beyond the range's ends the raw position stands, so o below lies between 1 and
  // mNumParts - 2.
  if (part <= int64_t(mFirstPart) || part >= int64_t(mLastPart)) {
    return mFilter->GetUnsmoothedTrackerPosition(index, part);
  }
  const uint32_t o = uint32_t(part - mFirstPart);
  Vector2 fromStart = mPositions[0];
  for (uint32_t j = 0; j < o; ++j) fromStart = Sum(fromStart, mSmoothedSteps[j]);
  Vector2 fromEnd = mPositions[mNumParts - 1];
  for (uint32_t j = o; j + 1 < mNumParts; ++j) fromEnd = Difference(fromEnd, mSmoothedSteps[j]);
  switch (mLockMode) {
    case 1:
    case 4: return fromStart;
    case 2:
    case 5: return fromEnd;
    default: {
      // Divided by the number of parts, not that number minus one.
      const float lambda = float(o) / float(mNumParts);
      // With 10 parts and o at 5 the result is the midpoint of the two walks.
      return Vector2{fromStart.x + lambda * (fromEnd.x - fromStart.x), fromStart.y + lambda * (fromEnd.y - fromStart.y)};
    }
  }
}
