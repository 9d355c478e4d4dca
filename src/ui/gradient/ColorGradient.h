#pragma once

#include <vector>

#include "gl/Color.h"
#include "ui/gradient/FlatColorGradient.h"

namespace GEN2 {

// A gradient without a stop limit, built in code and sampled (the audio graph's colours).
// Its search starts from an estimate of the stop's index, so long gradients sample quickly.
class ColorGradient {
 public:
  ColorGradient() = default;
  // The flat gradient's stops in use, in order.
  explicit ColorGradient(const FlatColorGradient& flat);
  virtual ~ColorGradient();

  void AddColorAtPosition(const OGL_KRV6_AE::Color& color, float position, bool replaceEqual);
  OGL_KRV6_AE::Color GetColorAtPosition(float x) const;

  const std::vector<ColorAtPosition>& Stops() const { return mStops; }

 private:
  std::vector<ColorAtPosition> mStops;
};

}  // namespace GEN2
