#pragma once

#include <memory>

#include "image/PixWorld.h"
#include "platform/math/Geometry.h"

class BaseKeyFrame;
class Host;
class PolygonBlur;
struct DistortionData;

// What the layer-shape renderer uses of other subsystems, installed by them: the lights of a
// lit render and the soft drop shadow. Without lights a render is the plain polygon resample;
// a shadow asked for without its service fails with kImageServiceMissingErr.

// The lights of one polygon render: the key frame's light settings, with the lights that
// reach nothing removed, and the lit polygon resampler that draws through them.
class DVELighting {
 public:
  virtual ~DVELighting();
  // Reads the light settings for the destination box at the host's quality and removes the
  // unused lights (the spot lights switched off first when spotLightsOff); the count in use.
  virtual int Retrieve(const ShortRect& destBox, BaseKeyFrame& keyFrame, bool spotLightsOff, Host* host) = 0;
  // True when the ambient is below 100 or some light is in use.
  virtual bool IsLit() const = 0;
  // Clears the spot lights' clip to the cone (a shadow's layer is lit without it).
  virtual void SwitchOffSpotLights() = 0;
  // The polygon resampler of data, with the retrieved lights (data's light arrays are set
  // to them); with no light counted it resamples like PolygonBlur.
  virtual std::unique_ptr<PolygonBlur> MakeBlur(Host* host, const PixWorld& dest, DistortionData& data) = 0;
};

// A soft shadow of a layer's alpha laid into the destination.
struct DVEShadowParams {
  uint32_t colour = 0;        // packed: bytes 0 to 3 alpha, red, green, blue
  Vector2 offset;             // vertical, horizontal, in pixels
  LongPoint wholeOffset;      // the layer's whole-pixel offset (horizontal, vertical)
  float opacity = 0.0f;       // percent
  float softness = 0.0f;
  int blurQuality = 5;
  float amount = 1.0f;
};

struct DVEServices {
  std::unique_ptr<DVELighting> (*createLighting)(Host* host) = nullptr;
  void (*simpleShadow)(Host* host, const PixWorld& layer, const PixWorld& dest, const DVEShadowParams& params) = nullptr;
};

DVEServices& GetDVEServices();
