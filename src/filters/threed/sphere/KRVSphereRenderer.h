// Ray-traces "KRV Sphere": every destination pixel looks through the image plane at a ball
// carrying the source as a longitude/latitude texture turned by three angles. The front is
// lit by one directional light and may reflect an image or a grey noise; where the front is
// transparent the inside of the far half shows, lit with the inward normal and optionally
// shadowed by the texture between it and the light. Pixels off the ball are not written.
#pragma once

#include <cstdint>

#include "filters/threed/sphere/SphereFrontKernel.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace KRVSphereFilterNS {

struct Vec3d {
  double x = 0.0, y = 0.0, z = 0.0;
};

class KRVSphereRenderer : public BaseKRVDistortionRenderer {
 public:
  // The reflection image, when given, must outlive the renderer; it is used only when
  // "Reflective" is not 0.
  KRVSphereRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                    ChannelProcessMap* map, const PixWorld* reflection);

  void Render();
  void RenderLine(uint32_t line) override;

  // The pixel at layer point (x, y); q is left as it is off the ball.
  void RaySphere(float x, float y, Pix& q) const;

  // The texture position of unit vector v in source pixels, with the area sampler's half
  // sizes for the footprint (without one: the fixed half size of the shadow lookup).
  struct TexturePosition {
    float x, y, halfWidth, halfHeight;
  };
  TexturePosition TextureAt(const Vec3d& v, bool footprint) const;

  // Where a ray meets the ball's front: the rim's fade, the unit ray, the half chord terms
  // (b, w), the outward normal and, with the front drawn, its texel and light.
  struct FrontHit {
    float e = 1.0f;
    Vec3d ray, normal;
    float b = 0.0f, w = 0.0f;
    float level = 0.0f, shine = 0.0f;
    TexturePosition texel{};
  };
  // False off the ball (q stays as it is).
  bool FrontGeometry(float x, float y, FrontHit& hit) const;
  // The pixel from its front hit: the front's texel shaded, the back where it shows, the fade.
  void ShadeHit(const FrontHit& hit, Pix& q) const;

  float mTexMaxX = 0.0f, mTexMaxY = 0.0f;
  float mLayerWidth = 0.0f, mLayerHeight = 0.0f;
  float mCenterX = 0.0f, mCenterY = 0.0f;
  float mEye = 0.0f, mEyeSq = 0.0f, mTwoEye = 0.0f;
  float mRimOuterSq = 0.0f;
  float mRadiusSq = 0.0f, mRadius = 0.0f, mInvRadius = 0.0f;
  float mRimInnerSq = 0.0f;
  float mInvRimWidth = 0.0f;
  float mTexScaleX = 0.0f, mTexScaleY = 0.0f;
  float mSpecular = 0.0f, mDiffuse = 0.0f, mAmbient = 0.0f;
  float mSpecPower = 0.0f;
  float mReflective = 0.0f;
  float mRotX = 0.0f, mRotY = 0.0f, mRotZ = 0.0f;  // degrees
  double mRotation[9] = {};                         // R00 .. R22, row order
  Vec3d mLight;                                     // unit, or 0
  bool mInternalShadows = false;
  bool mTransparencyFalloff = false;
  bool mDrawFront = true;
  bool mDrawBack = true;
  // Rows take the eight-pixel front kernel where the processor has it and every setting is
  // finite; tests turn it off to check the scalar path.
  bool mVectorFront = false;

 private:
  struct Lit {
    Vec3d reflected;        // the reflection vector (0 without specular and reflection)
    Vec3d footprintNormal;  // the normal the reflection's footprint is measured from
    float shine = 0.0f;
    float level = 0.0f;     // T * 512 - 256: 0 is neutral
  };
  void Sample(const TexturePosition& at, Pix& out) const;
  Vec3d Reflected(const Vec3d& normal, const Vec3d& ray) const;
  Lit Light(const Vec3d& normal, const Vec3d& ray, const Vec3d* innerPoint) const;
  void ApplyLight(Pix& p, const Lit& lit, const Vec3d& ray) const;
  void Reflect(Pix& p, const Lit& lit, const Vec3d& ray) const;
  void PrepareKernel();
  void RenderLineWithKernel(Pix* out, float y) const;

  bool HasReflectionImage() const { return mAlternateImage != nullptr; }

  FrontKernelSetup mKernelSetup;
};

}  // namespace KRVSphereFilterNS
