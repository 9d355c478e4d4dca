/*
 * Works out the per-column products of a turned coordinate and draws the transition's two ends
 * without a line renderer.
 */
#include "filters/transition/common/WipeRows.h"

#include <algorithm>

#include "image/PixWorld.h"

namespace wiperows {

void TurnedColumns::Make(int32_t width, float cx, double c, double s, float step) {
  const size_t n = size_t(std::max(width, 0));
  cosine.resize(n);
  sine.resize(n);
  float x = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const double dx = double(x - cx);
    cosine[i] = dx * c;
    sine[i] = dx * s;
    x += step;
  }
}

bool DrawEnds(const PixWorld& source, const PixWorld& destination, bool start, bool end) {
  if (!start && !end) return false;
  source.CopyTo(destination);
  // With both flags set the end wins, so this follows the copy, which would bring the source's
  // alpha back.
  if (end) destination.SetAlpha(0);
  return true;
}

}  // namespace wiperows
