// How the particle filters' five lens kinds ("Lens Convex", "Lens Concave", "Lens Fade", "Lens
// Darken Fade", "Lens Bubble", in this order) set the textured sphere's modes.
#pragma once

#include "draw/raster/TexSphereParams.h"

struct ParticleLensRow {
  int textureMode;  // 0 point-sampled, 1 area-sampled
  float bulge;
  int shading;      // 0 none, 2 darkened toward the rim
  float strength;
  int profile;      // 0 none, 1 alpha · d²/R², 3 alpha · (1 − d²/R²)
};

inline constexpr ParticleLensRow kParticleLensRows[5] = {
    {0, -1.0f, 0, 0.75f, 0}, {1, 1.0f, 0, 0.75f, 0}, {1, 1.0f, 0, 0.75f, 3},
    {1, 1.0f, 2, 1.0f, 3},   {1, 1.0f, 0, 0.75f, 1},
};

// The row's modes in the sphere's block, the source shown turned through the centre.
inline void ApplyLensRow(const ParticleLensRow& row, SDrawTexSphereParams& block) {
  block.textureMode = row.textureMode;
  block.bulge = row.bulge;
  block.upright = false;
  block.shadingMode = row.shading;
  block.shadingAmount = row.strength;
  block.alphaProfile = row.profile;
}
