#pragma once

// Distances between points of the image plane.

#include "platform/math/Geometry.h"

// The largest distance between corresponding points of two lists (0 for none).
float MaximumDistance(const Vector2* a, const Vector2* b, int count);

// The largest squared distance from (p, z) to the corners (0, 0), (a, 0), (0, b), (a, b) of
// a rectangle at height 0; p's first field pairs with a, its second with b.
float MaxDistanceSQToPoint(int a, int b, Vector2 p, float z);

// The distance from p to the segment from a to b (to the nearer end beyond either end).
float DistanceToLineSegment(Vector2 p, Vector2 a, Vector2 b);
float DistanceToLineSegment(ShortPoint p, ShortPoint a, ShortPoint b);

// Ascending order of floats for qsort.
int CompareFloats(const void* first, const void* second);
