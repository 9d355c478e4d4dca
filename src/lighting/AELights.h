// The host's composition lights of one frame as the drawing code reads them. The lighting subsystem
// supplies the records and the surface terms they share.
#pragma once

#include <vector>

#include "platform/math/Geometry.h"

struct OpaquePixFloat {
  float red = 0.0f, green = 0.0f, blue = 0.0f;
};

class AELightKRV {
 public:
  virtual ~AELightKRV() = default;
  // Writes the light's contribution at output pixel (x, y) for the surface colour and unit normal,
  // and the specular factor it used. May leave out and specular untouched (no term, outside a
  // spot's cone), so callers clear both first.
  virtual void RenderLight(OpaquePixFloat& out, OpaquePixFloat surface, const Vector3& normal, int x, int y,
                           float& specular) const = 0;
};

class AELights {
 public:
  std::vector<const AELightKRV*> mLights;  // in the host's order

  int Count() const { return int(mLights.size()); }
  const AELightKRV& Light(int i) const { return *mLights[size_t(i)]; }
};
