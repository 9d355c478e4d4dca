// What one render of "KRV Vevazidi Radev" hands its row-block pass: the emitter sampled once
// per past frame (PWEmissionRec), the time grid, the shutter, the template particle and the
// option record.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/raster/DrawTypes.h"
#include "filters/particle/vevazidiradev/PWOptionsData.h"
#include "filters/particle/vevazidiradev/RasterParticle.h"
#include "image/render/BaseGenericXYParams.h"
#include "platform/pixels/PixelTypes.h"

namespace ParticleWorldFilterNS {

struct PWEmissionRec {
  uint8_t skip = 1;
  float birthRate = 0.0f;  // Birth Rate × 256
  FX_D_Point radius;       // Radius X, Y, Z × Radius Scale × 0.01
  FX_D_Point producer;
  FX_D_Point producerPrev;
  FX_D_Point producerPrev2;
  int32_t animSystem = 0;  // zero-based items
  int32_t objectKind = 0;
  float extra = 0.0f;
  float gravity = 0.0f;    // Gravity / 600
  float velocity = 0.0f;   // Velocity × 0.02
  float extraAngle = 0.0f;  // −Extra Angle
  float maxOpacity = 0.0f;
  uint8_t useCustomColors = 0;
  PixFloat birthColor{{1.0f, 0.0f, 0.0f, 0.0f}};
  PixFloat deathColor{{1.0f, 0.0f, 0.0f, 0.0f}};
  PixFloat customColors[5] = {{{1.0f, 0.0f, 0.0f, 0.0f}}, {{1.0f, 0.0f, 0.0f, 0.0f}}, {{1.0f, 0.0f, 0.0f, 0.0f}},
                              {{1.0f, 0.0f, 0.0f, 0.0f}}, {{1.0f, 0.0f, 0.0f, 0.0f}}};
  int32_t colorMap = 0;
  float birthSize = 0.0f;
  float deathSize = 0.0f;
  float sizeRandomization = 0.0f;  // × 0.01
  float floor = 0.0f;
  float extraAnglePrev = 0.0f;  // −Extra Angle one step earlier
  float velocityPrev = 0.0f;    // Velocity / 50 one step earlier (high quality)
};

class ParticleWorldParams : public BaseGenericXYParams {
 public:
  ParticleWorldParams(Host* host, const PixWorld& source) : BaseGenericXYParams(host, &source) {}
  ~ParticleWorldParams() override = default;

  std::unique_ptr<PWEmissionRec[]> mEmissions;
  int64_t mEmissionCount = 0;
  float mLongevityFrames = 0.0f;
  int32_t mSimTime = 0;
  int32_t mAlignedSimTime = 0;
  int32_t mTimeScale = 0;
  int32_t mTimeStep = 0;
  float mShutter = 0.0f;
  float mFrameFraction = 0.0f;
  uint8_t mHighQuality = 0;
  int32_t mRandomSeed = 0;
  int32_t mStartIndex = 0;
  const RasterParticle* mTemplate = nullptr;
  const PWOptionsData* mOptions = nullptr;
};

}  // namespace ParticleWorldFilterNS
