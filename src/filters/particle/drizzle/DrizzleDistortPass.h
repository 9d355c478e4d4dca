// The ripple surface lit and refracting the source: each row's normals from the height map
// (the pixel, the one to its right and the one below), shaded by the lit refraction shader
// with the built-in light or the host's lights, the chooser's weight easing the slope, the
// lighting and the refraction where its switches say.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "filters/particle/drizzle/DrizzleParams.h"
#include "image/render/GenericXYProcess.h"
#include "lighting/BlobRIPJobs.h"

class AELights;
class AreaResample;
class BaseKeyFrame;
class BlobRIP;
class Float32Map;
class KRVLight;

namespace DrizzleFilterNS {

class DrizzleDistortPass : public BaseGenericXYPass {
 public:
  // groupCount is the process's line-group count: each group shades through its own copy of
  // the light and the shader, and every row restarts the noise from its own seed.
  DrizzleDistortPass(Host* host, const PixWorld& source, const PixWorld& destination, const DrizzleParams& params,
                     int32_t groupCount, const Float32Map& map, BaseKeyFrame& keyFrame);
  ~DrizzleDistortPass() override;

  void RenderLine(uint32_t row, int32_t group) override;

  const AELights* HostLights() const { return mHostLights.get(); }
  const BlobRIP& Shader() const { return *mRip; }

 private:
  const DrizzleParams& mParams;
  const Float32Map& mMap;
  std::unique_ptr<KRVLight> mLight;
  std::unique_ptr<AreaResample> mResampler;
  std::unique_ptr<AELights> mHostLights;
  std::unique_ptr<BlobRIP> mRip;
  std::unique_ptr<BlobRIPJobs> mJobs;
  // Each group's row of right-hand neighbours.
  std::vector<std::vector<float>> mRights;
};

}  // namespace DrizzleFilterNS
