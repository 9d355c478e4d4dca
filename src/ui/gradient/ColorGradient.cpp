#include "ui/gradient/ColorGradient.h"

#include <cassert>
#include <cmath>

#include "ui/gradient/GradientRules.h"

namespace GEN2 {

using OGL_KRV6_AE::Color;

namespace {

// trunc(n * x / (last - first)) limited to 0..n-1 in float before it becomes an index; NaN
// becomes 0 first, since converting it is undefined.
int EstimateIndex(int n, float x, float first, float last) {
  float estimate = static_cast<float>(n) * x / (last - first);
  if (std::isnan(estimate)) estimate = 0.0f;
  const float top = static_cast<float>(n - 1);
  if (estimate > top) estimate = top;
  if (estimate < 0.0f) estimate = 0.0f;
  const int c = static_cast<int>(estimate);
  assert(c >= 0 && c <= n - 1);
  return c;
}

}  // namespace

ColorGradient::ColorGradient(const FlatColorGradient& flat) {
  for (int i = 0; i < flat.InUse(); ++i) mStops.push_back(flat.stops[i]);
}

ColorGradient::~ColorGradient() = default;

void ColorGradient::AddColorAtPosition(const Color& color, float position, bool replaceEqual) {
  const ColorAtPosition stop{color, position};
  if (mStops.empty()) {
    mStops.push_back(stop);
    return;
  }
  const StopSlot slot = FindStopSlot(mStops.data(), static_cast<int>(mStops.size()), position, replaceEqual);
  if (slot.replace)
    mStops[slot.index] = stop;
  else
    mStops.insert(mStops.begin() + slot.index, stop);
}

Color ColorGradient::GetColorAtPosition(float x) const {
  if (mStops.empty()) return Color::Transparent;
  const int n = static_cast<int>(mStops.size());
  const float first = mStops.front().position;
  const float last = mStops.back().position;
  if (IsDegenerateRange(first, last) || x <= first) return mStops.front().color;
  if (x >= last) return mStops.back().color;
  int c = EstimateIndex(n, x, first, last);
  while (c > 0 && mStops[c].position > x) --c;
  while (c < n - 1 && x > mStops[c].position) ++c;
  if (mStops[c].position == x) return mStops[c].color;
  // A NaN position or x can leave the search at 0, where there is no stop below.
  if (c == 0) return mStops[0].color;
  if (mStops[c].position - mStops[c - 1].position < 1e-9) return mStops[c].color;
  return BlendStops(mStops[c - 1], mStops[c], x);
}

}  // namespace GEN2
