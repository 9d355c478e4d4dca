#pragma once

#include "image/BuildPixel.h"

// The gamma every levels curve raises to the reciprocal of: no smaller than 0.01, so 1 / gamma
// stays finite for 0, negative or NaN settings.
inline constexpr float kMinimumLevelsGamma = 0.01f;
inline float GuardedLevelsGamma(float gamma) { return gamma > kMinimumLevelsGamma ? gamma : kMinimumLevelsGamma; }

// A levels-and-gamma table of n entries: 0 up to black × (n - 1), outWhite from
// white × (n - 1), and between them outWhite × ((i - B) / (W - B))^(1 / gamma), gamma no
// smaller than 0.01. The integer builds store rounded values in an int table.
#if defined(KRV_BUILD_FLOAT)
void MakeLevelsGammaLookup(float gamma, float black, float white, float* table, int n, float outWhite);
#else
void MakeLevelsGammaLookup(float gamma, float black, float white, int* table, int n, float outWhite);
#endif
