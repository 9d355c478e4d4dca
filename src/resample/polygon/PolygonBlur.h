#pragma once

#include <memory>

#include "platform/math/FloatRect.h"
#include "platform/math/Geometry.h"
#include "platform/math/QuadriLateral.h"
#include "params/geometry/Matrix4.h"
#include "resample/records/DistortionData.h"
#include "host/HostDependent.h"

class PixWorld;
class PolygonMatrix;
class ResampleLighting;

// What re-aiming a polygon resampler takes from a snapshot of one layer of a multi-plane
// render: its light count, its whole transform and its destination quadrilateral.
struct MultiPlaneLayerData {
  int lightCount = 0;
  Matrix4 matrix;
  QuadriLateral destination;
};

// Maps a source image, or an axis-aligned rectangle of it, onto a destination quadrilateral,
// or onto up to 16 faces at once (the positions of a layer in motion, accumulated).
//
// Three paths: destinations that are rectangles (axis-aligned or turned) render through the
// rectangle mappers; any other quadrilateral through its projective mapping, limited to the
// lines in front of the eye and on the visible side of the horizon; faces through one
// projective mapping each, accumulated per pixel. The lines run as ResampleTask jobs.
//
// Lives for one render on the caller's stack; Render runs on the host thread.
class PolygonBlur : public HostDependent {
 public:
  static constexpr int kMaxFaces = 16;

  // Copies data (and the layer transform it points to); with initNow calls Init with the
  // data's source corners.
  PolygonBlur(Host* host, const PixWorld& dest, const PixWorld** secondLayers, const DistortionData& data,
              bool initNow, bool twoDOnly);
  ~PolygonBlur() override;
  PolygonBlur(const PolygonBlur&) = delete;
  PolygonBlur& operator=(const PolygonBlur&) = delete;

  void Init(const Vector2* sourcePoly, const PixWorld& dest, bool twoDOnly);
  void Init1(const Vector2* sourcePoly, const PixWorld& dest);
  void Init2(const Vector2* sourcePoly, const PixWorld& dest);

  // Re-aims the resampler at a new layer snapshot (its destination becomes the one
  // quadrilateral), keeping the source corners, for a further Render.
  void ResetSnapShot(const MultiPlaneLayerData& layer);

  // Renders the source into the destination; true when the user stopped the render.
  bool Render(const PixWorld& source);
  bool RenderRectangles(const PixWorld& source);
  // The face path.
  virtual bool ResampleUsingWeightedPixMap(const PixWorld& source);
  // Hands the union of the lines to be rendered to the lights.
  virtual void InitLightLimits(const bool* used, const int* left, const int* right, int lines);
  // True when the working corners are seen edge-on (two consecutive edges within 1 degree of
  // a line) under a transform that is not scaled to nothing.
  bool IsEdgeView(const Matrix4& m) const;

  const DistortionData& Data() const { return mData; }
  const Matrix4* LayerTransform() const { return mHasLayer ? &mLayer : nullptr; }
  const PixWorld& Destination() const { return mDest; }
  const Vector2* WorkingCorners() const { return mCorners; }
  const Vector2* SourceCorners() const { return mSourceCorners; }
  const FloatRect& SourceBounds() const { return mSourceBounds; }
  const QuadriLateral* Faces() const { return mFaces; }
  int FaceCount() const { return mData.useFaces ? mData.faceCount : 1; }
  bool IsRectangle() const { return mRectangle; }
  PolygonMatrix* FaceMatrix() const { return mMatrix.get(); }
  ResampleLighting* GetLighting() const { return mLighting; }

 protected:
  ShortRect DestinationBox() const;
  void NormaliseMotionBlur();

  // The lit subclass's lights (not owned); none for a plain render.
  ResampleLighting* mLighting = nullptr;

 private:
  DistortionData mData;
  Matrix4 mLayer;
  bool mHasLayer = false;
  const PixWorld& mDest;
  const PixWorld** mSecondLayers;
  Vector2 mCorners[4];
  Vector2 mSourceCorners[4];
  Vector2 mSnapShotCorners[4];
  FloatRect mSourceBounds;
  QuadriLateral mFaces[kMaxFaces];
  std::unique_ptr<PolygonMatrix> mMatrix;
  bool mRectangle = false;
};
