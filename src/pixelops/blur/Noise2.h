#pragma once

// Two-dimensional gradient noise, periodic in x and y with the given periods (1 to 256),
// 0 at every integer lattice point. Periods outside 1 .. 256 and coordinates that are not
// finite answer 0.
float Noise2(float x, float y, int periodX, int periodY);
