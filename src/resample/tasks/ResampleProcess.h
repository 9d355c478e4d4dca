#pragma once

#include <memory>
#include <vector>

#include "image/render/FilterProcess.h"
#include "platform/math/Geometry.h"
#include "resample/polygon/LineSpans.h"
#include "resample/records/FixedDistortionMap.h"
#include "resample/tasks/DraftResample.h"

class PolygonBlur;
class PolygonMatrix;
class ResampleLighting;

// One render of a PolygonBlur on the job queue: the lines to render with their column spans,
// one corner map per face for the corner spans, the source's row table for draft sampling,
// and one ResampleTask per line group (16 groups with a queue, one without).
//
// Built and run on the host thread; while the tasks run everything here is read-only.
class ResampleProcess : public FilterProcess {
 public:
  // matrices: the face path's matrix per face, or null (the single matrix is set later).
  ResampleProcess(PolygonBlur& blur, const PixWorld& source, PolygonMatrix* const* matrices);
  ~ResampleProcess() override;

  // Lines r.top to r.bottom (inclusive) get [max(r.left, 0), min(r.right, width)); the others,
  // and all of them when r.right is negative, are unused.
  void InitBounds(ShortRect r);
  // Runs the tasks; true when the user stopped the render.
  bool Process() override;
  void CleanUp();

  void SetSingleMatrix(PolygonMatrix* matrix) { mSingleMatrix = matrix; }
  void SetLightUnion(const LineSpans* lightUnion) { mLightUnion = lightUnion; }
  LineSpans& Lines() { return mLines; }
  LineSpans& FaceLines(int face) { return mFaceLines[face]; }
  bool WasAborted() const { return mAbort; }

  // What the tasks read.
  PolygonBlur& Blur() const { return mBlur; }
  const PixWorld& Source() const { return *mSource; }
  const PixWorld& Destination() const { return *mDestination; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  bool UsesFaces() const { return mUseFaces; }
  bool IsRectangle() const { return mRectangle; }
  int FaceCount() const { return mFaceCount; }
  const LineSpans& ConstLines() const { return mLines; }
  FixedDistortionMap& Map(int face) const { return *mMaps[face]; }
  PolygonMatrix* Matrix(int face) const { return mMatrices != nullptr ? mMatrices[face] : mSingleMatrix; }
  const DraftResample& Draft() const { return *mDraft; }
  ResampleLighting* Lighting() const { return mLighting; }
  int LightCount() const { return mLightCount; }
  int LightFace() const { return mLightFace; }

 private:
  PolygonBlur& mBlur;
  int mWidth = 0;
  int mHeight = 0;
  bool mFields = false;
  bool mAbort = false;
  bool mUseFaces = false;
  bool mRectangle = false;
  int mFaceCount = 1;
  std::vector<std::unique_ptr<FixedDistortionMap>> mMaps;
  LineSpans mLines;
  std::vector<LineSpans> mFaceLines;
  const LineSpans* mLightUnion = nullptr;
  PolygonMatrix* mSingleMatrix = nullptr;
  PolygonMatrix* const* mMatrices = nullptr;
  ResampleLighting* mLighting = nullptr;
  int mLightCount = 0;
  int mLightFace = 0;
  std::unique_ptr<DraftResample> mDraft;
};
