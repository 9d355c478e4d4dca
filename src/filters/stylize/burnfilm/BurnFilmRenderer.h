// The picture of "KRV Burn Film": a float burn map, made of a base level that rises with
// "Burn Amount", one large hole at the centre and a seeded scatter of smaller holes that only
// open where the burn has already begun, turned per pixel into charred colour and falling
// alpha. The scatter's positions depend on the seed alone, so the holes stay put as the burn
// is animated. The 8-bit and 16-bit builds truncate the products of their channels.
#pragma once

#include <cstdint>
#include <memory>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"
#include "pixelops/floatmap/Float32Map.h"

class ChannelProcessMap;

namespace BurnFilmFilterNS {

// The scatter's random numbers: the classic 32-bit linear congruential step, 15 bits a draw.
class BurnRandom {
 public:
  explicit BurnRandom(uint32_t seed) : mState(seed) {}
  uint32_t Next() {
    mState = mState * 1103515245u + 12345u;
    return (mState >> 16) & 0x7FFFu;
  }

 private:
  uint32_t mState;
};

// 0 at or below 0, 1 at or above 1, the cubic a^2 (3 - 2a) between (NaN gives 0).
inline float Smoothstep(float a) {
  if (!(a > 0.0f)) return 0.0f;
  if (a >= 1.0f) return 1.0f;
  return a * a * (3.0f - 2.0f * a);
}

class BurnFilmRenderer : public BaseKRVDistortionRenderer {
 public:
  // The map goes to the base only; the picture does not depend on it.
  BurnFilmRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                   ChannelProcessMap* chooserMap);
  ~BurnFilmRenderer() override;

  // Copies the source when there is no burn; else builds the map and renders every row.
  void Render();
  // Builds the burn map: the base level, the main hole and the scatter.
  void MakeBurnMap();
  // Adds a hole at (row, column) = (position[0], position[1]) in output pixels, with its
  // radius in full-resolution units.
  void AddHole(const float position[2], float strength, float radius);
  void RenderLine(uint32_t line) override;

  const Float32Map* BurnMap() const { return mBurnMap.get(); }

  bool mPlainCopy = false;
  float mBurn = 0.0f;  // "Burn Amount" / 50
  float mCenterX = 0.0f, mCenterY = 0.0f;
  int32_t mHoleCount = 0;
  bool mBlacken = false;
  uint32_t mSeed = 0;
  float mFullWidth = 0.0f, mFullHeight = 0.0f;
  float mMainRadius = 0.0f;     // Rm
  float mScatterRadius = 0.0f;  // Rs
  float mScatterStrength = 0.0f;  // Ks
  float mMainScale = 1.0f;
  float mAlphaSlope = 0.0f;  // E

 private:
  std::unique_ptr<Float32Map> mBurnMap;
};

}  // namespace BurnFilmFilterNS
