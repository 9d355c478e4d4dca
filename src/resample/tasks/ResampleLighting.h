#pragma once

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"

class RectangleMapper;

// The lights a polygon render passes its lines through: the seam the lighting subsystem's lit
// polygon resampler plugs into. A render without lighting has none, and the resampler then
// writes straight into the destination rows.
//
// Everything is set up on the host thread before the tasks run; the tasks then call the line
// operations concurrently for different lines, each with its own light-value lines.
class ResampleLighting {
 public:
  static constexpr int kMaxLights = 3;

  virtual ~ResampleLighting();

  // 1 to kMaxLights.
  virtual int LightCount() const = 0;
  // The face (motion-blur position) whose geometry the lights use.
  virtual int LightFace() const { return 0; }
  // The union of the lines to be rendered (used flag, left and right column per line).
  virtual void SetLightLimits(const bool* used, const int* left, const int* right, int lines);

  // Rectangle geometry: the destination span of a line and the layer-space points of its ends.
  // True when some light reaches the line; its light values are then computed along the mapper.
  virtual bool LimitLightsToFootprint(int line, int first, int end, const Vector3& firstPoint,
                                      const Vector3& endPoint);
  virtual void Compute2DLightForLine(int line, const RectangleMapper& mapper, float* const* lightValues);
  // Grid geometry: the light values of one row of corner points, columns [left, right].
  virtual void ComputeGridLightForLine(int line, const Fixed24Point* row, int left, int right,
                                       float* const* lightValues);

  // Light `light` applied to `width` pixels of in, into out, with its light values; unlit is
  // the resampled line before any light (null when there is a single light).
  virtual void ApplyLightToLine(int light, int line, const Pix* in, Pix* out, const Pix* unlit,
                                const float* lightValues, int width) const = 0;
};
