// The snow renderer: soft white discs in a field twice the image's width and height and twice
// its width deep, centred on it, falling along one direction and swaying across it, wrapped
// around the field and drawn in perspective over the layer (in front of its plane) or under
// it. With motion blur each flake is drawn as copies along its path in the shutter, sharing
// its opacity.
#pragma once

#include "filters/particle/snow/SnowParams.h"
#include "image/render/BaseRenderer.h"

class Host;
class PixWorld;

namespace SnowFilterNS {

inline constexpr uint32_t kSnowAmountID = 0x7B0017;
inline constexpr uint32_t kSnowSpeedID = 0x7B0018;
inline constexpr uint32_t kFlakeSizeID = 0x7B0019;
inline constexpr uint32_t kSourceDepthID = 0x7B001A;
inline constexpr uint32_t kOpacityID = 0x7B001B;
inline constexpr uint32_t kAmplitudeID = 0x7B001C;
inline constexpr uint32_t kFrequencyID = 0x7B001D;
inline constexpr uint32_t kPerspectiveID = 0x7B001F;
inline constexpr uint32_t kAngularOffsetID = 0x7B0020;
inline constexpr uint32_t kSeedID = 0x84001B;

class SnowRenderer : public BaseRenderer {
 public:
  SnowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
               SnowParams& params);
  ~SnowRenderer() override;

  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  SnowParams& mParams;
};

}  // namespace SnowFilterNS
