// The glue's height map: every stroke sample of the record drawn as a soft blob, each row block
// walking all dabs and writing only its own rows.
#pragma once

#include <cstdint>

#include "image/render/GenericXYProcess.h"
#include "platform/math/Geometry.h"

class Float32Map;
struct GlueGunDab;
struct GlueGunParams;

namespace GlueGunFilterNS {

// The wobbly dabs' generator: u ← u × 1103515245 + 12345, each draw (u >> 16 & 0x7FFF) / 32767.
class WobbleDraws {
 public:
  explicit WobbleDraws(int32_t seed) : mState(uint32_t(seed)) {}
  float Next() {
    mState = mState * 1103515245u + 12345u;
    return float((mState >> 16) & 0x7fffu) / 32767.0f;
  }

 private:
  uint32_t mState;
};

// One accepted wobble: the offset in full-resolution pixels, and the draws it took.
struct WobbleOffset {
  float x = 0.0f, y = 0.0f;
};
// Draws attempts until one falls inside the unit disc (a rejected attempt consumes no sample)
// and turns the accepted offset by the dab's three angles.
WobbleOffset NextWobble(WobbleDraws& draws, const GlueGunDab& dab, float phaseDegrees);

class GlueGunMapPass : public BaseGenericXYPass {
 public:
  GlueGunMapPass(Host* host, const PixWorld* source, const PixWorld* destination, GlueGunParams& params,
                 Float32Map& map, int32_t numStrokes);

  void RenderBlock(ShortRect& block, int32_t group) override;

  // Adds one blob (centre row v, column u, in render pixels) to the block's rows. A centre or
  // radius that is not finite draws nothing; far-off boxes saturate and miss the block.
  void FX_DrawForce(const ShortRect& block, Vector2 centre, float strength, float radius, float columnScale,
                    float rowScale);

 private:
  GlueGunParams& mParams;
  Float32Map& mMap;
  int32_t mNumStrokes;
};

}  // namespace GlueGunFilterNS
