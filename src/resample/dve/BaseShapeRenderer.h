#pragma once

#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "platform/math/FloatRect.h"
#include "platform/math/Geometry.h"
#include "params/geometry/Matrix4.h"

// A renderer that draws one layer through a layer matrix: its own copy of the matrix.
class BaseMatrixRenderer : public BaseRenderer {
 public:
  BaseMatrixRenderer(Host* host, BaseKeyFrame& keyFrame, const Matrix4& matrix)
      : BaseRenderer(host, keyFrame), mMatrix(matrix) {}

 protected:
  Matrix4 mMatrix;
};

// The shape renderers' shared geometry: the crop rectangle and the drop shadow's offset and
// the grown layer image it needs.
class BaseShapeRenderer : public BaseMatrixRenderer {
 public:
  // Key-frame parameters read here.
  static constexpr uint32_t kCropLeft = 24, kCropTop = 25, kCropRight = 26, kCropBottom = 27;
  static constexpr uint32_t kShadowDistance = 15, kShadowDirection = 16;

  BaseShapeRenderer(Host* host, BaseKeyFrame& keyFrame, const Matrix4& matrix, const PixWorld& dest)
      : BaseMatrixRenderer(host, keyFrame, matrix), mDest(dest) {}

  // Moves the points by the shadow's direction and distance (vertical halved for fields).
  virtual void ShiftShadow(Vector2* points, short count);
  void SetShadowOffset();
  // The layer image a shadow needs: the destination grown by the whole shadow offset.
  ShortRect ComputeUnClippedRect() const;
  ShortRect CalcCropRect(const ShortRect& r);
  void CalcCropRect(const ShortRect& r, FloatRect& out);

  Vector2 ShadowOffset() const { return mShadowOffset; }
  LongPoint WholeShadowOffset() const { return mWholeShadowOffset; }

 protected:
  // Truncated toward zero, saturating at +-2^30; not a number gives 0.
  static int32_t SaturatingInt(double v);
  // Positive values rounded up to the next whole pixel; others give their integer part.
  static int32_t CeilPositive(float v);
  // The key frame's number; one that is not finite (damaged project data) reads 0.
  float Value(uint32_t id) const;
  // The host's aspect scale, or 1 when the host answers no positive number.
  float AspectScale() const;
  bool FieldRendering() const;

  Vector2 mShadowOffset{0, 0};
  LongPoint mWholeShadowOffset{0, 0};  // horizontal, vertical
  const PixWorld& mDest;
};
