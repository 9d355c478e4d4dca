#pragma once

#include <cstdint>

#include "platform/pixels/PixelTypes.h"
#include "platform/math/Geometry.h"
#include "resample/area/LayerTransparency.h"

class Matrix4;
class QuadriLateral;
struct SpotLightDataBlock;
struct LightApplyDataBlock;
struct FindEdgesDataBlock;

// The line mode of the motion-blur resampler.
enum MotionBlurResampleType : int32_t {
  kMotionBlurNone = 0,      // 2^shift equally weighted samples
  kMotionBlurSteps = 1,     // motion blur with 2^shift steps
  kMotionBlurStepsAlt = 2,  // the same, the other form of the control
  kMotionBlurAdaptive = 3,  // the step count given explicitly (the face count)
  kMotionBlurReplaced = 4,  // replaced by kMotionBlurNone before rendering
};

// What a caller hands to polygon and face resampling: where the source goes, how, with which
// lights and transparency. Filled by the caller, copied whole by the resampler; the caller
// owns everything it points to.
struct DistortionData {
  Vector2* destPoly = nullptr;  // four destination corners, vertical first
  QuadriLateral* faceQuads = nullptr;
  bool useFaces = false;
  MotionBlurResampleType motionBlurType = kMotionBlurNone;
  int motionBlurShift = 0;
  int faceCount = 1;             // 1 to 16
  Vector2* sourcePoly = nullptr;  // corners 0 and 2 used; null: the destination's frame
  SpotLightDataBlock* spotLights = nullptr;
  LightApplyDataBlock* lightApply = nullptr;
  FindEdgesDataBlock* findEdges = nullptr;
  Matrix4* layerMatrix = nullptr;  // null: identity
  Matrix4* faceMatrices = nullptr;
  LayerTransparency transparency = kLayerNormal;
  bool flatMapping = false;
  int lightCount = 0;
  bool displaceComposite = false;
  bool deflicker = false;
  bool useBackgroundColor = false;
  PixFloat backgroundColor = PixFloat::Black;
};
