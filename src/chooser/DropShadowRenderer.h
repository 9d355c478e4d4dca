#pragma once

#include <cstdint>

#include "pixelops/processmap/ProcessMap.h"
#include "pixelops/alpha/AlphaProcess.h"  // BlurQuality
#include "resample/dve/DVE.h"

class ProcessMapCompositor;

// The drop shadow of a transformed layer: the shadow settings of the layer's key frame
// (distance and angle, opacity, colour, softness) cast through a SimpleShadow in explicit
// mode.
class DropShadowRenderer : public DVE {
 public:
  // scale 0 or less: the host's aspect scale. origin null: (0, 0).
  DropShadowRenderer(Host* host, BaseKeyFrame& keyFrame, const Matrix4& matrix, const PixWorld& destination,
                     float sourceOpacity, const LongPoint* origin, float scale, BlurQuality quality, float gamma);

  // Moves the points by distance x scale along the angle (degrees, 0 to the right, 90 down),
  // the vertical move halved for fields.
  void ShiftShadow(Vector2* points, short count) override;
  // With a compositor only its matte is filled and blurred (from in when given); without one
  // the whole shadow with the source over it is drawn into the destination.
  void Render(const PixWorld& source, ProcessMapCompositor* compositor, ProcessMap* in);

  float Scale() const { return mScale; }

 private:
  float mSourceOpacity;
  LongPoint mOrigin;
  float mScale;
  BlurQuality mQuality;
  float mGamma;
};

// A key frame's packed shadow colour: bytes alpha, red, green, blue from the lowest up, each
// as a fraction of 255.
PixFloat UnpackShadowColour(uint32_t packed);
