// The pieces' drawing order at best quality: far to near by depth, pieces of equal depth in
// the order they were found.
#pragma once

#include <vector>

#include "filters/particle/zizivaruri/PixelPollyParams.h"

namespace PixelPollyFilterNS {

// Orders the pieces by z, smallest first, keeping the order of equal depths (0 and -0 are
// equal): the order of a stable sort by z, in six passes over the list at most, however
// long it is.
void SortByDepth(std::vector<PollyPiece>& pieces);

}  // namespace PixelPollyFilterNS
