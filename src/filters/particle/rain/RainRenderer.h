// The rain renderer: falling drops in a box 50 units on a side in front of the viewer, each
// from a random start and direction, moved by the travel and wrapped around the box, drawn in
// perspective as anti-aliased streaks over the layer (in front of its plane) or under it
// (behind). In alpha-only mode the drops build a matte in the alpha channel instead: the
// output is the source's colours with alpha = drop coverage × source alpha.
//
// Any caller with a key frame holding "Rain Amount" (0x7B0017), "Rain Angle", "Angular
// Spread", "Drop Size", "Source Depth", "Random Seed", "Perspective", "Color" and "Opacity"
// can run it; it needs no filter of its own.
#pragma once

#include "filters/particle/rain/RainParams.h"
#include "image/render/BaseRenderer.h"

class Host;
class PixWorld;

namespace RainFilterNS {

inline constexpr uint32_t kRainAmountID = 0x7B0017;
inline constexpr uint32_t kRainSpeedID = 0x7B0018;
inline constexpr uint32_t kDropSizeID = 0x7B0019;
inline constexpr uint32_t kSourceDepthID = 0x7B001A;
inline constexpr uint32_t kOpacityID = 0x7B001B;
inline constexpr uint32_t kPerspectiveID = 0x7B001F;
inline constexpr uint32_t kRainAngleID = 0x7B0021;
inline constexpr uint32_t kAngularSpreadID = 0x7B0022;
inline constexpr uint32_t kColorID = 0x7B0023;
inline constexpr uint32_t kSeedID = 0x84001B;

class RainRenderer : public BaseRenderer {
 public:
  // Reads the key frame's values into `params`; keeps references to the images and params.
  RainRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
               RainParams& params);
  ~RainRenderer() override;

  // Draws the rain into the destination in bands of rows on the job queue.
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  RainParams& mParams;
};

}  // namespace RainFilterNS
