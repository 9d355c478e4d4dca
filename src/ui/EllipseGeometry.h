// Geometry of an axis-aligned ellipse about the origin, as the size overlays hit-test and
// scale it. Points are vertical first, like every overlay point.
#pragma once

#include "platform/math/Geometry.h"

// Where the ray from the centre in direction d = (dy, dx) meets the ellipse with horizontal
// half-axis a and vertical half-axis b. Each coordinate takes the sign of d's component.
Vector2 EllipseIntersect(Vector2 d, float a, float b);

// The coarse-to-fine search for the outline point nearest to p: from angle, it tries one step
// either way, halving the step whenever neither side improves, for 14 rounds in all. best holds
// the smallest distance found.
void FindDistanceToEllipseRecursiveApprox(float a, float b, Vector2 p, float& angle, float& step, float& best,
                                          int& iteration);
