// Glass Wipe's renderer: the chosen channel of the gradient image thresholded at the share of
// the transition still to come, softened by two blurs into a height ramp, and every pixel of
// the ramp's slope lit and refracted by the bump-lit shader, which mixes the layer into the
// Layer to Reveal by the height. Away from the border the pixels are copies of either image.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "filters/transition/glasswipe/GlassWipeIds.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"
#include "image/render/FittedSource.h"
#include "image/render/GenericXYProcess.h"
#include "lighting/KRVLight.h"
#include "pixelops/floatmap/Float32Map.h"

class AreaResample;
class BlobRIP;
class BlobRIPJobs;

namespace GlassWipeFilterNS {

struct GlassWipeParams : public BaseGenericXYParams {
  GlassWipeParams(Host* host, const PixWorld& destination) : BaseGenericXYParams(host, &destination) {}

  bool mHighQuality = false;
  const PixWorld* mGradientImage = nullptr;  // not owned; null: the source
  std::unique_ptr<Float32Map> mHeightMap;    // made by PrepFloat32Map
  int32_t mChannel = kGlassWipeLightness;
  float mSmoothness = 0.0f;                  // "Smoothness" × 1.125
  const PixWorld* mIncomingImage = nullptr;  // not owned; null: the source
  float mDisplacement = 0.0f;                // "Displacement" × the edge ramp
  float mThreshold = 0.0f;                   // the share still to come, 0 to 1
  KRVLightParams mLight;
};

// The refraction's share at remaining share r: 0 at and beyond both ends, rising by 20 r over
// the first twentieth and falling by 20 (1 − r) over the last, 1 between.
float EdgeRamp(float r);
// The remaining share a key frame's "Percent Done" gives: 0.01 × value, within 0 to 1; a
// value that is not a number has not started.
float RemainingShare(float percentDone);
// The level a channel value must reach to count as revealed at share r: r itself in float;
// in the integer builds the smallest whole level at or above r × white, that is the least level
// whose share of white, in single precision as the float build compares, is at least r.
Float32MapThreshold ThresholdLevel(float r);

class GlassWipeRenderer : public BaseRenderer {
 public:
  // Reads the channel, smoothness, displacement and threshold from the key frame into params.
  GlassWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                    GlassWipeParams& params);
  ~GlassWipeRenderer();

  void Render();
  // The snapshot's height map: the image's channel thresholded at the snapshot's threshold, then
  // blurred twice into itself; false when the host asked to stop before the blurs.
  bool PrepFloat32Map(const PixWorld& image, int32_t channel, float smoothness);

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  GlassWipeParams& mParams;
};

class GlassWipeTransitionPass : public BaseGenericXYPass {
 public:
  // groups: the process's group count; each group shades through its own copies of the light
  // and the shader. Throws 4 (out of memory) when a sampler cannot be made.
  GlassWipeTransitionPass(Host* host, const PixWorld* source, const PixWorld* destination,
                          const GlassWipeParams& params, int32_t groups);
  ~GlassWipeTransitionPass() override;

  void RenderLine(uint32_t line, int32_t group) override;
  // Renders rows claimed from the rows still to do until none are left, whatever the block.
  void RenderBlock(ShortRect& block, int32_t group) override;
  using BaseGenericXYPass::RenderColumn;

 private:
  const GlassWipeParams& mParams;
  // The Layer to Reveal read at the destination's size.
  std::optional<FittedSource> mIncoming;
  std::unique_ptr<KRVLight> mLight;
  std::unique_ptr<AreaResample> mResample, mResample2;
  std::unique_ptr<BlobRIP> mShader;
  std::unique_ptr<BlobRIPJobs> mJobs;
};

}  // namespace GlassWipeFilterNS
