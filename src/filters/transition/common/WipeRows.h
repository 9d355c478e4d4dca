// What the pixel-chooser wipes' line renderers share: each column's turned coordinates,
// worked out once per frame, and the two ends of the transition that render no rows.
#pragma once

#include <cstdint>
#include <vector>

class PixWorld;

namespace wiperows {

// Per column, (x − cx) cos θ and (x − cx) sin θ, with x in parameter units summed column by
// column from 0 in steps of 1/kx (single precision).
struct TurnedColumns {
  std::vector<double> cosine, sine;
  void Make(int32_t width, float cx, double c, double s, float step);
};

// At the start the destination is the source; at the end the source's colours with alpha 0.
// Answers whether either end was drawn.
bool DrawEnds(const PixWorld& source, const PixWorld& destination, bool start, bool end);

}  // namespace wiperows
