#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/FloatRect.h"
#include "platform/math/Geometry.h"
#include "resample/area/BaseResample.h"
#include "resample/area/LayerTransparency.h"
#include "resample/mapper/RectangleMapper.h"
#include "resample/records/DistortionData.h"
#include "resample/records/MotionBlurPixel.h"

class FixedDistortionMap;
class Matrix4;
class QuadriLateral;
class ResampleLighting;

// Renders one destination line at a time of a source layer placed by a geometric mapping,
// optionally integrating the layer over several positions in time (motion blur).
//
// Grid (1-D) geometry: the caller supplies two rows of source points of the pixel corners
// (the top and the bottom corners of the line); each pixel is the cell between four points,
// area-sampled through its bounding box. Rectangle (2-D) geometry: every position is an
// affine image of the source rectangle, described by one RectangleMapper per sample.
//
// Every render task owns one: the cell mixer and the mappers keep per-line state.
class MotionBlurResample : public BaseResample {
 public:
  static constexpr int kMaxSamples = 16;
  // The rectangle geometry holds one mapper per sample: 2^shift of them at most kMaxSamples.
  static constexpr int kMaxMapperStepShift = 4;
  // The grid geometry keeps no per-sample state; 2^shift must only stay an int.
  static constexpr int kMaxGridStepShift = 30;

  // Grid geometry. A type other than kMotionBlurNone limits the shift to 3; type
  // kMotionBlurNone to kMaxGridStepShift.
  MotionBlurResample(Host* host, const PixWorld& source, int lineLength, int stepShift, MotionBlurResampleType type,
                     const FloatRect& sourceRect, LayerTransparency transparency, const DistortionData* data,
                     const PixWorld* destination);
  // Rectangle geometry, one quadrilateral for every sample. A draft host turns types 1 and 2
  // into type 0 with shift 3.
  MotionBlurResample(Host* host, const PixWorld& source, int lineCount, int lineLength, int stepShift,
                     MotionBlurResampleType type, const Vector2* quad, const FloatRect& sourceRect,
                     ResampleLighting* lighting, const Matrix4* layer, LayerTransparency transparency,
                     const DistortionData* data, const PixWorld* destination);
  // Rectangle geometry, face i for sample i. The step count is the face count for type 3,
  // else 2^shift; a type other than 0 adds one sample that only widens the line ranges.
  // Samples beyond the faces held take the last face.
  MotionBlurResample(Host* host, const PixWorld& source, int lineCount, int lineLength, int stepShift, int faceCount,
                     MotionBlurResampleType type, const QuadriLateral* faces, const FloatRect& sourceRect,
                     ResampleLighting* lighting, const Matrix4* layer, LayerTransparency transparency,
                     const DistortionData* data, const PixWorld* destination);
  ~MotionBlurResample() override;

  // Grid geometry: the pixels [first, end) of the map's first span of the line, from the cells
  // between row (top corners) and nextRow (bottom corners).
  void ResampleNoMotionBlurLine(int line, Pix* out, const FixedDistortionMap& map, const Fixed24Point* row,
                                const Fixed24Point* nextRow);
  // Grid geometry: adds one position of the line to the accumulators.
  void ResampleMotionBlurLine(int line, MotionBlurPixel* sums, const Fixed24Point* row, const Fixed24Point* nextRow,
                              const FixedDistortionMap& map);
  void AccumulatePixelMotionBlur(Fixed24Point topLeft, Fixed24Point topRight, Fixed24Point bottomLeft,
                                 Fixed24Point bottomRight, MotionBlurPixel& sum);
  void AccumulatePixelOpaqueMotionBlur(Fixed24Point topLeft, Fixed24Point topRight, Fixed24Point bottomLeft,
                                       Fixed24Point bottomRight, MotionBlurPixel& sum);

  // Rectangle geometry: writes the pixels [first, end) of the line (the union of the samples'
  // ranges), then lets the lights compute the line's light values.
  void Resample2DLine(int line, Pix* out, float* const* lightValues);

  int StepCount() const { return mStepCount; }
  int SampleCount() const { return mSampleCount; }
  MotionBlurResampleType Type() const { return mType; }
  LayerTransparency Transparency() const { return mTransparency; }
  RectangleMapper* Mapper(int sample) const { return mMappers[sample].get(); }

  // One cell of the rectangle geometry, by its mapper (public for the line modes' tests).
  Pix MixDraftPixel2D(int x, const RectangleMapper& mapper) const;
  Pix MixPixel2D(int x, const RectangleMapper& mapper) const;
  Pix MixOpaquePixel2D(int x, const RectangleMapper& mapper) const;
  Pix MixPixel2DNoComposite(int x, const RectangleMapper& mapper) const;

 private:
  void SetSampling(int steps, int samples, const FloatRect& sourceRect);
  void CommonInits(const FloatRect& sourceRect);
  void Create2DGeometricArrays(const Vector2* from, const Vector2* to);
  void Create2DGeometricArrays(const QuadriLateral* faces, int faceCount);
  void AddMapper(int sample, const Vector2* quad);
  void CleanUp();

  // How a cell's footprint is mixed: honouring the source alpha; taking the source as opaque
  // (a box crossing the edge gets the covered fraction as alpha); or as opaque only where the
  // box lies wholly inside, a box crossing the edge honouring the alpha (motion-blur positions).
  enum class CellMix { kAlpha, kOpaque, kOpaqueInside };
  Pix MixCell(Fixed24Point topLeft, Fixed24Point topRight, Fixed24Point bottomLeft, Fixed24Point bottomRight,
              CellMix mix);
  Pix MixOpaqueFootprint(int32_t x0, int32_t x1, int32_t y0, int32_t y1, bool honourAlphaAtEdge) const;
  bool ProbeCorner(int32_t v, int32_t h) const;
  bool IsDraft() const;
  Pix MixCell2D(int x, const RectangleMapper& mapper, int32_t cellWidth, int32_t cellHeight, bool opaque) const;
  void Mix2DSamples(int x, Pix& out) const;
  void MixDraftSamples(int x, Pix& out) const;
  void Compute2DLightForLine(int line, int first, int end, float* const* lightValues);
  bool ResampleTranslated(int line, Pix* out);

  int mStepShift = 0;
  int mStepCount = 1;
  int mSampleCount = 1;
  MotionBlurResampleType mType = kMotionBlurNone;
  bool mTwoD = false;
  int mCellWidths[kMaxSamples] = {};
  int mCellHeights[kMaxSamples] = {};
  float mCellAreas[kMaxSamples] = {};
  std::unique_ptr<RectangleMapper> mMappers[kMaxSamples];
  bool mSeveralSamples = false;
  float mStepCountFloat = 1.0f;
  ResampleLighting* mLighting = nullptr;
  const Matrix4* mLayer = nullptr;
  LayerTransparency mTransparency = kLayerNormal;
  FloatRect mSourceRect;
  int mLineCountFor2D = 0;
  std::vector<Pix> mSampleLine;
  MotionBlurPixelLine mSampleSums{0};
  const DistortionData* mData = nullptr;
  bool mFlatMapping = false;
  bool mPartialSource = false;
  bool mDeflicker = false;
  int mCompositeType = 0;
  PixFloat mBackgroundColor = PixFloat::Black;
  Pix mBackgroundPixel = Pix::Black;
  bool mDraft = false;
};

// Adds a sampled pixel to a motion-blur accumulator: alpha and weight grow by its alpha and the
// colours by alpha × colour (in the build's levels); a clear pixel adds nothing.
inline void AddToMotionBlurPixel(const Pix& p, MotionBlurPixel& sum) {
  if (p.alpha == 0) return;
  const float a = static_cast<float>(p.alpha);
  sum.red += a * static_cast<float>(p.red);
  sum.green += a * static_cast<float>(p.green);
  sum.blue += a * static_cast<float>(p.blue);
  sum.alpha += a;
  sum.weight += a;
}
