// The lights' side of one face's projective map: which part of a row the lights reach, and
// the light values of that part from the source positions of its pixels. The resample tasks
// compute the face's corner points and pixels themselves; on the lit face they ask for the
// light values of the same row through these workers.
#pragma once

#include "resample/tasks/ResampleLighting.h"

class PolygonMatrix;
class ThreeDSpotLight;

class PolygonLightMatrix {
 public:
  PolygonLightMatrix(const PolygonMatrix& face, ThreeDSpotLight* const* lights, int count, int width);

  // Limits every light to its footprint on the row, from the source positions of columns a
  // and b − 1 (a + 1 when the span is one column); true when some light reaches the row, with
  // [lo, hi) the union of the lights' spans.
  bool Set3DLightRange(int row, bool& lit, int& lo, int& hi, int a, int b) const;

  // The row's light values over [first, end): from the source points of the corner row
  // (best quality), or from the nearest source pixel of every pixel (draft; the face path's
  // draft accumulation samples the same pixels). Without light nothing is computed.
  void ComputeMapPointsAndLight(int row, int first, int end, const ResampleLighting::LightLines& lines,
                                bool withLight) const;
  void ResampleAndLight(int row, int first, int end, const ResampleLighting::LightLines& lines,
                        bool withLight) const;

  // The source position of a corner; a point the map cannot compute (zero denominator) is
  // (8388608, 8388608).
  void CornerSource(int row, int column, float& sourceRow, float& sourceColumn) const;

 private:
  void ComputeLights(int row, const ResampleLighting::LightLines& lines) const;

  const PolygonMatrix& mFace;
  ThreeDSpotLight* const* mLights;
  int mCount;
  int mWidth;
};
