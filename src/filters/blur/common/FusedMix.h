#pragma once

// The final mix the road offers a renderer that can make it as it writes dest: only where the
// road's own mix would be the plain alpha-aware one by the amount (no weight map, no weighted
// input), so that the renderer's pixels are the road's.
struct FusedMix {
  bool offered = false;
  float amount = 0.0f;  // as the whole-image mixes take it: 256 is the source
};
