// The column selection behind the "Compare" renderings: every output row is a copy of columns
// of the same row of its inputs. A rendering covers the rows all its images share and the
// output's columns; a column an input lacks reads as black, so nothing outside any image is
// read or written whatever the sizes.
#pragma once

#include <cstdint>

#include "image/PixWorld.h"

namespace compare {

// round(percent x width / 100), half away from zero, limited to 0..width (NaN gives 0).
int32_t SplitColumn(double percent, int32_t width);

// Columns left of the wipe split show left, the others effect. Returns the rows written.
int RenderWipe(const PixWorld& left, const PixWorld& effect, const PixWorld& output, float wipe);
// As RenderWipe with transparent pixels left of the split.
int RenderWipeTransparent(const PixWorld& effect, const PixWorld& output, float wipe);
// The left half shows half the source's width from the slide's start, the right half the
// effect's columns from that start shifted by -offset percent of the half.
int RenderSideBySide(const PixWorld& source, const PixWorld& effect, const PixWorld& output, float slide,
                     float offset);

}  // namespace compare
