// Everything one textured ball needs, filled once per frame by the caller and updated per
// ball (centre and radius); lengths are in layer units unless said otherwise.
#pragma once

#include "image/PixWorld.h"

class AreaResample;
class PixWorldAccessor;
class KRVLight;   // the built-in surface light of shading mode 3 (lighting subsystem)
class AELights;   // the host's composition lights of shading mode 4 (lighting subsystem)

struct SDrawTexSphereParams {
  ShortRect* clip = nullptr;            // the render task's tile
  PixWorld* texture = nullptr;          // the source: its size bounds point reads and sets the mirror period
  PixWorld* destination = nullptr;
  AreaResample* resampler = nullptr;    // filtered reads (texture mode 1 with smooth)
  PixWorldAccessor* accessor = nullptr; // bilinear reads of the same image (smooth, other modes)
  bool over = true;
  float radius = 0.0f;
  float x = 0.0f, y = 0.0f;
  int textureMode = 0;                  // 1 filtered, 3 flat colour, otherwise point sampled
  float bulge = 0.0f;                   // lens strength: negative shrinks toward the rim
  bool upright = true;                  // false: the source turned through the ball's centre
  int shadingMode = 0;                  // 0 none, 1 lighten, 2 darken, 3 built-in light, 4 host lights
  float shadingAmount = 0.0f;
  int alphaProfile = 0;                 // 1 t, 2 t², 3 1 - t, 4 (1 - t)², t = d² / R²
  float opacity = 1.0f;
  bool smooth = false;
  float scaleX = 1.0f, scaleY = 1.0f;   // layer units to output pixels
  float unitX = 1.0f, unitY = 1.0f;     // output pixels to layer units
  float lookBlend = 0.0f;               // 0..1 toward (lookX, lookY)
  float lookX = 0.0f, lookY = 0.0f;
  KRVLight* light = nullptr;
  Pix colour{};                         // the flat colour of texture mode 3
  AELights* hostLights = nullptr;
  // Optional: one light per row of the clip rectangle (entry 0 for its top row), which shading
  // mode 3 uses for that row's pixels in place of `light`, so that a caller can key the noise
  // to rows. Null: `light` everywhere.
  KRVLight* const* rowLights = nullptr;
};

// Draws one ball; writes only the destination inside the clip rectangle.
void SDrawTexSphere(SDrawTexSphereParams& params);
