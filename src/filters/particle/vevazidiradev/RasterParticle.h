// One particle of "KRV Vevazidi Radev" as the row-block pass builds, moves and draws it: the
// template the render driver prepares, the emission record's values copied in, and what the
// particle's own draws, animation and floor make of them.
#pragma once

#include <cstdint>

#include "draw/raster/DrawTypes.h"
#include "platform/pixels/PixelTypes.h"

class PixWorld;

namespace ParticleWorldFilterNS {

struct RasterParticle {
  const PixWorld* source = nullptr;
  const PixWorld* dest = nullptr;
  CameraRec* camera = nullptr;
  uint32_t emissionSeed = 0;
  uint32_t randomState = 0;
  FX_D_Point unitDir;
  FX_D_Point randomSpread;
  FX_D_Point randomRot;
  double random01 = 0.0;
  double sizeFactor = 0.0;
  double randomAngle = 0.0;
  double sizePixels = 0.0;
  double maxSizePixels = 0.0;
  double size = 0.0;
  FX_D_Point rotDistribution;
  int32_t rotates = 0;
  PixFloat color{};
  PixFloat emissionColor{};
  FX_D_Point motionDir;
  FX_D_Point gravityPrev;
  FX_D_Point gravityNow;
  FX_D_Point axisU;
  FX_D_Point axisV;
  double velocity = 0.0;
  double extraAngle = 0.0;
  FX_D_Point producerMotion;
  FX_D_Point axisDir;
  FX_D_Point birthPos;
  int32_t flags = 0;
  int32_t subFrameMode = 0;
  uint8_t extraAngleAnimated = 0;
  FX_D_Point pos;
  FX_D_Point prevPos;
  uint8_t skipFloorPhysics = 0;
  int32_t animSystem = 0;
  int32_t objectKind = 0;
  double longevityFrames = 0.0;
  double particleCount = 0.0;
  FX_D_Point radius;
  FX_D_Point producer;
  FX_D_Point producerPrev;
  FX_D_Point producerPrev2;
  double extra = 0.0;
  double gravity = 0.0;
  double velocityNow = 0.0;
  double velocityPrev = 0.0;
  double extraAngleNow = 0.0;
  double extraAnglePrev = 0.0;
  double maxOpacity = 0.0;
  PixFloat birthColor{};
  PixFloat deathColor{};
  int32_t colorMap = 0;
  double floor = 0.0;
  double sizeRandomization = 0.0;
  uint8_t useCustomColors = 0;
  PixFloat customColors[5] = {};
  double age = 0.0;
  double agePrev = 0.0;
  double ageBase = 0.0;
  double shutterSpan = 0.0;
  double frameScaleSq = 0.0;
  double lifeFraction = 0.0;
};

// Flags of the animation systems and the object kinds.
enum PWParticleFlag : int32_t {
  kFlagProducerMotion = 0x1,
  kFlagExtraAngleAcross = 0x2,
  kFlagNoOwnColour = 0x4,
  kFlagIceOnly = 0x8,
  kFlagRising = 0x10,
  kFlagRotates = 0x80,
  kFlagSparse = 0x100,
  kFlagPixel = 0x200,
};

// The flags of "Animation System" item `system` and "Particle Objects" item `kind` (0 for
// separators and items past the lists).
int32_t SystemFlags(int32_t system);
int32_t ObjectFlags(int32_t kind);

// The generator of every particle: state × 1103515245 + 12345 (mod 2³²), each draw the state's
// bits 16 to 30.
struct PWRandom {
  uint32_t state = 0;
  int32_t Next() {
    state = state * 1103515245u + 12345u;
    return int32_t((state >> 16) & 0x7FFF);
  }
  // [-1, 1] in single precision.
  double Signed() { return double(float(Next()) * (1.0f / 32767.0f) * 2.0f - 1.0f); }
  // [0, 1).
  double Unsigned() { return double(Next()) / 32768.0; }
};

}  // namespace ParticleWorldFilterNS
