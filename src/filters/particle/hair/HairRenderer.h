// The strands of "KRV Vara" and of its obsolete twin: one strand grows from every point of a
// grid laid over the layer where the layer is not transparent, falls down the slope of a
// smoothed hairfall map, bends under gravity along one of six growth curves, curls, and is
// drawn lit as a thick anti-aliased line (high quality) or a one-pixel line. The renderer reads
// its settings from the key frame itself, prepares the maps and the host's lights, and runs
// HairPass over column blocks. Nothing is cleared: strands are laid over the destination.
#pragma once

#include <memory>

#include "filters/particle/hair/HairSettings.h"
#include "image/render/BaseRenderer.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelValue.h"

class AELights;
class BaseKeyFrame;
class Host;
class PixWorld;

namespace HairFilterNS {

// The sampling grid of a destination of width × height at density `density`, with sx and sy
// destination pixels per full-resolution unit: the longer side at full resolution gets the
// density's strands. Damaged inputs give an empty grid; a density above kMostDensity counts
// as it.
void LayGrid(float density, int32_t width, int32_t height, float sx, float sy, HairSettings& settings);

// The legacy light's unit vector from "Light Angle" (degrees) and "Light Height".
Vector3 LegacyLightDirection(float angle, float height);

// The Float32Map channel of a HairMapChannel choice; anything else gives the plain luminance.
Float32MapChannel MapChannelOf(int32_t choice);
// The same choice as the value of a pixel's fractions (ChannelValue::Of).
ProcessMapChannel ProcessChannelOf(int32_t choice);

class HairRenderer : public BaseRenderer {
 public:
  HairRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
               const PixWorld* hairfallMapSource, const PixWorld* weightMapSource, float unitScaleX,
               float unitScaleY, float aspectScaleX, float aspectScaleY, KRVLightParams* lightParams,
               bool legacyParams, float downsampleX, float downsampleY);
  ~HairRenderer() override;
  HairRenderer(const HairRenderer&) = delete;
  HairRenderer& operator=(const HairRenderer&) = delete;

  // Prepares the maps and the host's lights and grows every strand into the destination. True
  // when the host asked to stop meanwhile: the destination is then incomplete.
  bool Render();

  // The channel map of an image as a fraction of white in every build (the integer builds
  // from the pixels' fractions), blurred twice into itself by smoothness × scale × 0.7037037
  // (across also × the pixel aspect).
  std::unique_ptr<Float32Map> PrepFloat32Map(const PixWorld* image, int32_t channel, float smoothness) const;

  // Lights that stand for the composition's when the renderer cannot reach a filter (the
  // tests); used when "Use Host Lights" is on.
  void UseHostLights(std::unique_ptr<AELights> lights);

  const HairSettings& Settings() const { return mSettings; }
  // The prepared maps, for a caller that grows strands itself.
  void PrepareMaps();

 private:
  Host* mAEHost;
  const PixWorld& mSource;
  const PixWorld& mDestination;
  float mUnitScaleX, mUnitScaleY, mAspectScaleX, mAspectScaleY;
  HairSettings mSettings;
  std::unique_ptr<AELights> mOwnedHostLights;
  std::unique_ptr<Float32Map> mHairfallMap;
  std::unique_ptr<Float32Map> mWeightMap;
};

}  // namespace HairFilterNS
