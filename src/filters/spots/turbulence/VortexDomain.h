// Where a render pixel lies in the vortices' domain: full-resolution pixels, twice the frame in
// each direction, the frame in its middle.
#pragma once

namespace SpotTurbulenceFilterNS {

struct VortexDomain {
  float width = 0.0f;  // the frame, render pixels
  float height = 0.0f;
  float scaleX = 1.0f;  // render pixels per full-resolution pixel
  float scaleY = 1.0f;

  float X(int x) const { return (float(x) + width * 0.5f) / scaleX; }
  float Y(int y) const { return (float(y) + height * 0.5f) / scaleY; }
};

}  // namespace SpotTurbulenceFilterNS
