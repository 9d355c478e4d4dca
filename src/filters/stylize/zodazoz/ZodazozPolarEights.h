// The polar fold ("Variable Star" and the fixed stars) eight columns at a time with AVX2: the
// scalar remap's arithmetic lane by lane, in its order and precision (the wraps, the
// placement and the reflection in double, the table reads as gathers), so every position is
// the scalar one bit for bit.
#pragma once

#include <cstdint>

#include "filters/stylize/zodazoz/ZodazozGeometry.h"

namespace ZodazozFilterNS {

// What the fold reads besides the row: the set-up, its periods and the two tables.
struct PolarFoldSetup {
  const ZodazozInfo* info = nullptr;
  float segment = 0.0f;
  ZodazozGeometry::Period tile, turn, bounceX, bounceY;
  const int32_t* arcTan = nullptr;  // the arc-tangent table's 402 entries
  float arcTanOffset = 0.0f, arcTanScale = 0.0f;
  const int32_t* sine = nullptr;  // the sine table's 362 entries
  // Where the geometry has them for the columns asked, the wrapped tile offsets by column
  // (from column 0) and whether the wrap kept each column's position; else null.
  const float* columnOffsets = nullptr;
  const uint8_t* columnKept = nullptr;
};

// A wide fold's primary flags for `lanes` columns from `column`: the row's, and the wrap's
// for each column (from the set-up where it has them, else the bits of `kept`).
inline void WritePrimaries(const PolarFoldSetup& setup, bool rowPrimary, int column, int lanes, int kept, bool* primary) {
  for (int i = 0; i < lanes; ++i)
    primary[i] = rowPrimary && (setup.columnKept != nullptr ? setup.columnKept[column + i] != 0 : ((kept >> i) & 1) != 0);
}

// Whether the processor runs PolarEights.
bool PolarEightsAvailable();

// Remaps whole eights of the columns [first, first + count) of `row` as RemapColumns does,
// from the start, and answers how many it did: it stops before an eight that has a lane the
// scalar road treats apart (a wrap or a reflection too far out, an angle off the sine
// table), which the caller remaps itself. primary may be null.
int PolarEights(const PolarFoldSetup& setup, const ZodazozGeometry::Row& row, int first, int count, float aspect,
                float* sx, float* sy, bool* primary);

}  // namespace ZodazozFilterNS
