// The renderer of "KRV Rode Zadodo": reads one frame's parameters into the snapshot, builds the
// spot's distance model and the tatter profile, and runs the ragged cut over the output.
#pragma once

#include <cstdint>

#include "image/render/BaseRenderer.h"

class Host;
class PixWorld;

namespace SpotTatterFilterNS {

class SpotTatterParams;

// The filter's own parameters; the spot group's are read by the distance model.
inline constexpr uint32_t kCompositeOptionsID = 0x92004A;
inline constexpr uint32_t kEdgeColorID = 0x92004B;
inline constexpr uint32_t kEdgeColorAmpID = 0x92004C;
inline constexpr uint32_t kTatterStyleID = 0x92004D;
inline constexpr uint32_t kTatterAmplitudeID = 0x92004E;
inline constexpr uint32_t kTatterStretchID = 0x92004F;
inline constexpr uint32_t kSnapToCycleID = 0x920050;
inline constexpr uint32_t kTatterSkewID = 0x920051;
inline constexpr uint32_t kTatterPhaseID = 0x920052;
inline constexpr uint32_t kAddOriginalID = 0x920053;

class SpotTatterRenderer : public BaseRenderer {
 public:
  SpotTatterRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                     const PixWorld& destination, SpotTatterParams& params);

  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  SpotTatterParams& mParams;
};

}  // namespace SpotTatterFilterNS
