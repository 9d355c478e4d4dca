// The editing actions of the freehand curve. Each keeps every entry within 0..1 and leaves
// the guard alone; those that can leave the curve unchanged answer whether they changed it.
#pragma once

#include <cstdint>

#include "params/curve/GraphData.h"

namespace freehand {

// New entry i = old entry 255 - i.
void MirrorCurve(GraphData& curve);
// Entry = 1 - entry.
void InvertCurve(GraphData& curve);
// Divides by the largest entry unless that is exactly 0 or 1; answers whether it did.
bool NormalizeCurve(GraphData& curve);
// The snapshot smoothed trunc(amount) times (negative amounts as 0): each pass runs left to
// right, entry j+1 = entry j+1 / 2 + (entry j + entry j+2) / 4, already seeing its new left
// neighbour; entries 0 and 255 stay.
void SoftenCurve(GraphData& curve, const GraphData& snapshot, float amount);
// The shape the next-shape action sets for a press counter (kinds 4 to 22 in turn).
int32_t NextCycledShape(uint32_t counter);

// Gradient noise periodic in both coordinates, as the blur code provides it.
using NoiseFunction = float (*)(float x, float y, int periodX, int periodY);
// A random curve from a seed: 0.5 plus noise at positions i * frequency + offset, limited to
// 0..1, with offset and frequency drawn from the seed by the classic linear generator.
void RandomCurve(GraphData& curve, int32_t seed, NoiseFunction noise);

}  // namespace freehand
