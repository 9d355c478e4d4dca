// The glue's lit, refracted image: each pixel shaded from its height and its left and upper
// neighbours by the lit-blob shader, cut out below a quarter of full height.
#pragma once

#include <cstdint>
#include <memory>

#include "image/render/GenericXYProcess.h"
#include "lighting/BlobRIPJobs.h"

class AELights;
class AreaResample;
class BaseKeyFrame;
class BlobRIP;
class Float32Map;
class KRVLight;
struct GlueGunParams;

namespace GlueGunFilterNS {

class GlueGunDistortPass : public BaseGenericXYPass {
 public:
  // groups is the process's line-group count: each group shades through its own light and
  // shader, so no job steps the noise another reads.
  GlueGunDistortPass(Host* host, const PixWorld& source, const PixWorld& destination, const GlueGunParams& params,
                     int32_t groups, Float32Map& map, BaseKeyFrame& keyFrame);
  ~GlueGunDistortPass() override;

  void RenderLine(uint32_t line, int32_t group) override;

  const AELights* HostLights() const { return mHostLights.get(); }

 private:
  const GlueGunParams& mParams;
  Float32Map& mMap;
  std::unique_ptr<KRVLight> mLight;
  std::unique_ptr<AreaResample> mResample;
  std::unique_ptr<AELights> mHostLights;
  std::unique_ptr<BlobRIP> mShader;
  std::unique_ptr<BlobRIPJobs> mJobs;
};

}  // namespace GlueGunFilterNS
