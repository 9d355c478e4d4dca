// The edge light of a spot light: the gain that turns its edge map into per-pixel edge
// values, the map itself (made cleared), and the merging of a row of edge values into the
// spot light's row with the colour each pixel is then lit with.
#pragma once

#include <cstdint>
#include <memory>

#include "image/BuildPixel.h"
#include "lighting/LightDataBlocks.h"
#include "pixelops/processmap/ProcessMap.h"

class Host;
class PixWorld;

class EdgeLight {
 public:
#if defined(KRV_BUILD_FLOAT)
  using LightValue = float;  // 1.0 = full light
#else
  using LightValue = uint32_t;  // 256 (8-bit) or 32768 (16-bit) = full light
#endif

  // settings may be null. A block with a non-zero intensity has that intensity multiplied by
  // 256 in place before it is copied, so a second edge light built from it scales it again.
  EdgeLight(Host* host, const PixWorld& source, const PixWorld& destination, FindEdgesDataBlock* settings);
  virtual ~EdgeLight();
  EdgeLight(const EdgeLight&) = delete;
  EdgeLight& operator=(const EdgeLight&) = delete;

  // Merges edge[start, end) into light[start, end) and writes colors[start, end): where the
  // edge is 0 the light colour, where only the edge lights the edge colour, else both
  // weighted by their values (mode 2 first takes the edge's share out of the light).
  void MixLight(LightValue* light, Pix lightColor, const LightValue* edge, Pix* colors, int start, int end) const;

  // The spot light uses the edge light only when its scaled intensity is above 0.
  bool HasEdgeLight() const { return mSettings.mEdgeIntensity > 0.0f; }
  const ProcessMap* EdgeMap() const { return mEdgeMap.get(); }

  float mEdgeGain = 0.0f;
  float mEdgeGainDiv128 = 0.0f;
  bool mEnabled = false;
  FindEdgesDataBlock mSettings;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  bool mFieldRendering = false;

 private:
  std::unique_ptr<ProcessMap> mEdgeMap;
};
