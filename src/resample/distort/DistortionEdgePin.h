#pragma once

#include <cstdint>
#include <vector>

#include "resample/distort/PinMode.h"

// How much of a map point's displacement survives near pinned edges: one weight per map row
// (vertical) and one per map column (horizontal), from 0 (the point stays at its identity
// position) to 0xFFFF (the full displacement).
class DistortionEdgePin {
 public:
  static constexpr int32_t kFullWeight = 0xFFFF;

  DistortionEdgePin() = default;
  virtual ~DistortionEdgePin();

  // Fills weights[0 … count] (count + 1 values). width is the fraction of half of count over
  // which a pinned line releases to the full displacement.
  static void MakeFixedPinArray(OneDPinMode mode, int count, int32_t* weights, float width);

  // Both arrays for a destination of width x height pixels.
  void Build(PinMode mode, int width, int height, float pinWidth);

  const std::vector<int32_t>& Vertical() const { return mVertical; }
  const std::vector<int32_t>& Horizontal() const { return mHorizontal; }

 private:
  std::vector<int32_t> mVertical;
  std::vector<int32_t> mHorizontal;
};
