// A 3D light bound to one transformed layer face (its Matrix4 and corners). Per destination
// row it limits the lit span to the light's footprint on the face, computes every lit pixel's
// light strength from the pixel's position on the face, and applies the light to the row
// with the spot light's blend code.
//
// Built on the host thread; the resample tasks then call the row operations concurrently,
// each for its own rows (the row tables are written only at the caller's row).
#pragma once

#include "lighting/ThreeDLight.h"

class Matrix4;
class RectangleMapper;

class ThreeDSpotLight : public ThreeDLight {
 public:
  // The two worlds, the edge block and light are not used.
  ThreeDSpotLight(Host* host, const PixWorld& source, const PixWorld& destination, const PixWorld* unused,
                  SpotLightDataBlock& settings, LightApplyDataBlock& apply, FindEdgesDataBlock* edges,
                  const Matrix4* layer, const Vector3* aim, const Vector2* corners, int light);
  ~ThreeDSpotLight() override;

  // The face point of layer position (x right, y down): through the face's polygon offset,
  // field scale and affine layer matrix.
  Vector3 FacePoint(float x, float y) const;

  // The row's light and no-falloff limits from the cone; p0 and p1 are the row's ends in space.
  void LimitLightToFootprint(int row, const Vector3& p0, const Vector3& p1);
  // The line origin + t · direction against the cone of half-angle cosine cosHalf about axis
  // from apex. roots[1], roots[2] receive the projected points (vertical first); count the
  // roots on the lit nappe in front of the eye, last the number of the last such root. True
  // when a lit-side root lies at or behind the eye.
  bool MakeRoots(float cosHalf, const Vector3& origin, const Vector3& direction, const Vector3& apex,
                 const Vector3& axis, int& count, int& last, Vector2* roots, bool flag) const;

  // The light strength over the row's lit span, from per-pixel layer positions; out is
  // indexed by destination column. The lines hold floats in every build: the integer builds'
  // light values are whole numbers there, which floats hold exactly below 2^24.
  void ComputeLightForLine(const float* ys, const float* xs, int row, float* out) const;
  void Compute2DLightForLine(const RectangleMapper& mapper, int row, float* out) const;

  // The light applied to one row; ref, the unlit row, chains this light after another.
  void ApplyLightToLine(const Pix* src, Pix* dst, const Pix* ref, const float* light, int row) const;
  void RenderLineDefault(const Pix* src, Pix* dst, const LightValue* light, int row) const;
  void RenderLineGeneral(const Pix* src, Pix* dst, const Pix* ref, LightValue* light, int row) const;

  // The strength of one pixel with face point s (the light's formulas; public for tests).
  LightValue FalloffLight(const Vector3& s) const;
  LightValue FlatLight(const Vector3& s) const;
  LightValue StripLight(const Vector3& s) const;

  const Matrix4* mLayerMatrix = nullptr;
  float mLightDistance = 0.0f;
  bool mLightBehindLayer = false;
  std::unique_ptr<Plane> mLayerPlane;
  bool mClipToCone = false;

 private:
  template <typename PositionOf>
  void ComputeSpan(int row, float* out, PositionOf positionOf) const;
  LightValue FromCosine(float c, float r) const;
  FalloffValue FalloffOf(float c) const;
#if defined(KRV_BUILD_FLOAT)
  // The light of cosine c with FromCosine's base.
  LightValue FromBase(float c, float base) const;
  // The row's spans four pixels at a time (the formulas' values bit for bit).
  struct LaneGeometry;
  typedef float Floats __attribute__((vector_size(16)));
  LaneGeometry GeometryOf(const float* xs, const float* ys) const;
  Floats BaseOf(Floats r) const;
  // FromBase of four lanes for a soft edge (neither a ring nor a falloff bias).
  Floats SoftEdgeFromBase(Floats c, Floats base) const;
  template <typename PerLanes>
  void ForLanes(const float* ys, const float* xs, int first, int end, float* out, PerLanes perLanes) const;
  void FalloffSpan(const float* ys, const float* xs, int first, int end, float* out) const;
  void FlatSpan(const float* ys, const float* xs, int first, int end, float* out) const;
#endif
};
