// The corner mitres of "KRV Rivu Dozid": near a polygon spot's corner the frame's shading
// direction turns from one edge's outward normal to the other's across the corner's bisector,
// so the two bevel faces meet along it.
#pragma once

#include <cstdint>

class SpotShape;

namespace SpotFrameFilterNS {

// For an initialised spot: the corners that mitre (3 for a triangle, 4 for the other polygon
// kinds, 0 for round and unclassified shapes) and, per corner, the mitre length: the smaller
// distance from the corner to where its bisector line crosses its neighbours' (a triangle's
// corners all reach to where the bisector lines of corners 0 and 1 cross). Lines that never
// cross leave the length unbounded.
void PrepareMitres(const SpotShape& shape, int32_t& corners, float* lengths);

// The direction (nx, ny) at the full-resolution point (x, y) of the band, turned by the last
// corner whose mitre covers the point.
void MitreDirection(const SpotShape& shape, int32_t corners, const float* lengths, float x, float y, float& nx,
                    float& ny);

}  // namespace SpotFrameFilterNS
