// A spot light built from records the test fills, over test-host images.
#pragma once

#include <memory>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "lighting/LightDataBlocks.h"
#include "lighting/SpotLight.h"

namespace spotlighttest {

constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr bool k8Bit = BuildTraits::kWhite == 255;
// Full light on the build's light scale.
constexpr double kFullLight = kInteger ? (k8Bit ? 256 : 32768) : 1;
constexpr double kFullFalloff = kInteger ? 65536 : 1;

// A spot straight below a light 300 pixels up, aimed at the frame's middle.
inline SpotLightDataBlock Spot(float cone = 60.0f, float width = 0.3f, float bias = 0.0f) {
  SpotLightDataBlock s;
  s.mLightY = 243;
  s.mLightX = 360;
  s.mTargetY = 243;
  s.mTargetX = 360;
  s.mLightHeight = 300;
  s.mLightType = 1;
  s.mConeAngle = cone;
  s.mFalloffWidth = width;
  s.mFalloffBias = bias;
  s.mScale = 1;
  s.mQuality = 2;
  return s;
}

inline LightApplyDataBlock Apply(float intensity = 256.0f) {
  LightApplyDataBlock p;
  p.mColor = Pix::White;
  p.mAmbient = 100;
  p.mIntensity = intensity;
  p.mMode = 0;
  p.mMix = 256;
  return p;
}

// An edge light that is on.
inline FindEdgesDataBlock EdgesOn() {
  FindEdgesDataBlock edges;
  edges.mEdgeIntensity = 0.75f;
  edges.mEdgeMode = 1;
  return edges;
}

class Scene {
 public:
  Scene(int width = 720, int height = 486) : mSource(width, height), mDestination(width, height), mGel(width, height) {}

  std::unique_ptr<SpotLight> Make(SpotLightDataBlock s, LightApplyDataBlock p, FindEdgesDataBlock* edges = nullptr,
                                  PixWorld* secondLayer = nullptr) {
    mSettings = s;
    return std::make_unique<SpotLight>(&mHost, mSource, mDestination, mGel, secondLayer, mSettings, p, edges);
  }

  ScriptedHost mHost;
  PixWorld mSource;
  PixWorld mDestination;
  PixWorld mGel;
  SpotLightDataBlock mSettings;  // as the light left it
};

}  // namespace spotlighttest
