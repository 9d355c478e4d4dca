#pragma once

#include <cstdint>

// How a resampler treats the source alpha.
enum LayerTransparency : int32_t {
  kLayerNormal = 0,       // alpha honoured: colour weighted by coverage x alpha
  kLayerOpaque = 1,       // alpha taken as full inside the source rectangle
  kLayerSparse = 2,       // as normal, with a probe that skips empty footprints
  kLayerNoComposite = 4,  // all four channels averaged by coverage alone
};
