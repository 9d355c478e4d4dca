#pragma once

#include <algorithm>

// One threshold ramp on the 0 .. 1 scale: values up to low give 0 (or pass below it), values
// from high give 1 (or pass above it), a straight line between.
struct ThresholdRamp {
  static constexpr float kNarrowest = 0.0001f;

  float mLow = 0.0f, mHigh = 0.0f, mScale = 1.0f;

  // The ramp of width softness around level; with constrain it is re-centred to stay
  // inside 0 .. 1 (half-width 1 - level at the top, level at the bottom).
  static ThresholdRamp Make(float level, float softness, bool constrain) {
    ThresholdRamp r;
    r.mHigh = level + softness * 0.5f;
    r.mLow = level - softness * 0.5f;
    if (constrain) {
      if (r.mHigh > 1.0f) {
        r.mHigh = 1.0f;
        r.mLow = 2.0f * level - 1.0f;
      } else if (r.mLow < 0.0f) {
        r.mLow = 0.0f;
        r.mHigh = 2.0f * level;
      }
    }
    r.mScale = r.mHigh - r.mLow < kNarrowest ? 1.0f : 1.0f / (r.mHigh - r.mLow);
    return r;
  }

  // A ramp collapsed at 0: everything is above it.
  bool AllHigh() const { return mHigh - mLow < kNarrowest && mHigh < kNarrowest; }

  // m at or below low comes first, so with no softness m exactly at the level gives 0.
  float Apply(float m, bool invert) const {
    float t;
    if (AllHigh())
      t = 1.0f;
    else if (m <= mLow)
      t = std::min(m, 0.0f);
    else if (m >= mHigh)
      t = std::max(m, 1.0f);
    else
      t = (m - mLow) * mScale;
    return invert ? 1.0f - t : t;
  }
};
