// The snapshot "KRV Divadevo Dorezid OZ" hands its engine: the timing of the render, one
// emission batch per step of particle age (the emitter as it was when that generation was
// born) and the light record; and the particle record the engine hands the drawing.
// Positions and sizes are destination pixels, angles 512ths of a turn.
#pragma once

#include <cstdint>
#include <memory>

#include "image/render/BaseGenericXYParams.h"
#include "lighting/KRVLight.h"
#include "platform/pixels/PixelTypes.h"

class FilterShell;
class Host;
class PixWorld;

namespace KRVDivadevoDorezidOZFilterNS {

// One generation of particles.
struct EmissionBatch {
  uint8_t empty = 1;        // no particles: born at or before time 0, or no birth rate
  float birthRate = 0.0f;   // "Birth Rate" × 256
  float radiusX = 0.0f, radiusY = 0.0f;
  double positionX = 0.0, positionY = 0.0;
  int32_t animationSystem = 0;
  int32_t particleKind = 0;
  float extra = 0.0f;
  float gravity = 0.0f;     // "Gravity" × D / 2000
  float velocity = 0.0f;    // "Velocity" × D / 60
  float direction = 0.0f;   // the negated "Direction" in 512ths
  float maxOpacity = 0.0f;
  PixFloat birthColour{{1.0f, 0.0f, 0.0f, 0.0f}};
  PixFloat deathColour{{1.0f, 0.0f, 0.0f, 0.0f}};
  int32_t opacityMap = 0;
  int32_t colourMap = 0;
  float birthSize = 0.0f, deathSize = 0.0f;  // units of D / 30
  float sizeRandomization = 0.0f;            // fraction
  float airResistance = 0.0f;                // "Air Resistance" × 0.25
  int32_t opacityShape = 0;
  int32_t lightStyle = 0;
  float lightIntensity = 0.0f;               // fraction
  double previousX = 0.0, previousY = 0.0;   // normalised, one step before the birth
  double secondPreviousX = 0.0, secondPreviousY = 0.0;  // two steps before
  float previousDirection = 0.0f;
};

// One particle as the drawing gets it.
struct ParticleRec {
  int32_t kind = 0;
  float direction = 0.0f;
  float size = 0.0f;         // (birth size + size change) × D / 30
  float birthSize = 0.0f, sizeChange = 0.0f, deathSize = 0.0f;
  float sizeUnit = 0.0f;     // D / 30
  float trailX = 0.0f, x = 0.0f, trailY = 0.0f, y = 0.0f;
  PixFloat colour{};
  float birthX = 0.0f, birthY = 0.0f;
  float sizeFactor = 1.0f;
  float rotationX = 0.0f, rotationY = 0.0f, rotationZ = 0.0f;  // degrees
  float travelTime = 0.0f;   // d1
  int32_t opacityShape = 0;
  int32_t lightStyle = 0;
  float lightIntensity = 0.0f;
};

class DivadevoDorezidOZParams : public BaseGenericXYParams {
 public:
  DivadevoDorezidOZParams(FilterShell& shell, const PixWorld& image);
  // The geometry of the host's downsampling and aspects (all 1 without a host), no batches.
  explicit DivadevoDorezidOZParams(Host* host);
  ~DivadevoDorezidOZParams() override;

  std::unique_ptr<EmissionBatch[]> mBatches;
  int32_t mBatchCount = 0;
  float mLife = 0.0f;           // seconds, then steps (N)
  int32_t mEmitterTime = 0;     // E: current time plus the prestart
  int32_t mBatchRandomTime = 0;
  int32_t mTimeScale = 0;
  int32_t mStep = 0;
  float mShutterFraction = 1.0f;
  float mSubStep = 0.0f;        // f
  bool mHighQuality = false;
  int32_t mRandomSeed = 0;
  KRVLightParams mLight{};
};

}  // namespace KRVDivadevoDorezidOZFilterNS
