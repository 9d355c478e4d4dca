// Where the bubbles of one frame are: every bubble's identity comes from the seeded sequence
// (nine draws each, four in the legacy model), its place from the drift distance, the wrap
// into the field around the frame, the depth, the deflector and the wobble. The walk depends on
// nothing but the record and the destination's size, so every band sees the same bubbles.
#pragma once

#include <cstdint>

#include "filters/particle/bubbles/BubblesParams.h"

namespace BubblesFilterNS {

// The largest valid "Bubble Amount": the full model draws at most four times as many.
inline constexpr float kMaxBubbleAmount = 5000.0f;
// Radii above this many units are drawn at it.
inline constexpr float kMaxBubbleRadius = 320.0f;

// One generator draw as a fraction: the state advances, bits 16 to 30 over 32767.
inline float NextBubbleDraw(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return float((state >> 16) & 0x7FFFu) / 32767.0f;
}

// The number of bubbles of the frame: floor(4 × amount) in the full model, floor(amount) in the
// legacy one; an amount above the valid maximum counts as the maximum, not a number as 0.
int32_t BubbleCount(const BubblesParams& params);

// v wrapped onto [0, period]: a non-negative exact multiple of the period lands on 0, a
// negative one on the period itself.
float WrapOnto(float v, float period);

// One bubble as drawn: centre and radius in units, and the wobble's share of the centre.
struct PlacedBubble {
  float draws[9];          // t1 to t9 (the legacy model fills t1 to t4)
  float x, y;              // the centre, deflector and wobble included
  float radius;            // capped at kMaxBubbleRadius
  float wobbleX, wobbleY;  // the wobble's offset within (x, y)
};

// The frame's bubbles in generation order.
class BubbleField {
 public:
  // `width` and `height`: the destination's size in pixels (0 without an image).
  BubbleField(const BubblesParams& params, int32_t width, int32_t height);

  int32_t Count() const { return mCount; }
  // Places the next bubble; false once all are placed.
  bool Next(PlacedBubble& bubble);

 private:
  // The chooser's weight at (x, y) units, the nearest border cell outside the image.
  float WeightAt(float x, float y) const;

  const BubblesParams& mParams;
  int32_t mWidth, mHeight;
  float mW, mH;        // the frame in units
  float mK;            // the field is 2k frames wide and high
  int32_t mCount;
  int32_t mPlaced = 0;
  uint32_t mState;
};

}  // namespace BubblesFilterNS
