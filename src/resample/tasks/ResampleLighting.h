#pragma once

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"

class PolygonMatrix;
class RectangleMapper;

// The lights a polygon render passes its lines through: the seam the lighting subsystem's lit
// polygon resampler plugs into. A render without lighting has none, and the resampler then
// writes straight into the destination rows.
//
// Light values are floats in every build; the integer builds store their whole-number light
// values in them (exact below 2^24).
//
// Everything is set up on the host thread before the tasks run; the tasks then call the line
// operations concurrently for different lines, each with its own lines. A line operation
// writes the lights' row tables only at its own row.
class ResampleLighting {
 public:
  static constexpr int kMaxLights = 3;

  // A task's per-line work lines for the lit face: the source row and column of each column
  // (width + 1 entries each), and the light values of each light.
  struct LightLines {
    float* sourceRows = nullptr;
    float* sourceColumns = nullptr;
    float* const* values = nullptr;
  };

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
  // Grid geometry, best quality: the light values of pixel line `row` from the source points
  // of its corner row through the face's projective map; [first, end) is the row's span.
  virtual void ComputeGridLightForLine(int row, const PolygonMatrix& face, int first, int end,
                                       const LightLines& lines);
  // Grid geometry, draft quality: the same from the nearest source pixel of every pixel.
  virtual void ComputeDraftLightForLine(int line, const PolygonMatrix& face, int first, int end,
                                        const LightLines& lines);

  // Light `light` applied to `width` pixels of in, into out, with its light values; unlit is
  // the resampled line before any light, given to the lights after the first.
  virtual void ApplyLightToLine(int light, int line, const Pix* in, Pix* out, const Pix* unlit,
                                const float* lightValues, int width) const = 0;
};
