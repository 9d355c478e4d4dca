#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "filters/threed/cylinder/CylinderGeometry.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;
namespace Advanced3DFilterNS {
struct CamTransfer;
}

// Wraps the layer once around a cylinder and ray-traces every output pixel onto it: the outer
// surface, the inner one, or the outer over the inner, lit by one directional light. The
// sampling box of each pixel comes from where the rays of its right and lower neighbours meet
// the same surface; pixels at the silhouette are faded by how far inside it the ray passes.
class KRVCylinderRenderer : public BaseKRVDistortionRenderer {
 public:
  KRVCylinderRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                      ChannelProcessMap* chooserMap);

  // The rotation and focal scale of the key frame's angles and lens.
  void SetCamera(Advanced3DFilterNS::CamTransfer& camera);
  // Nothing when the radius is too small to draw.
  void Render();
  void RenderLine(uint32_t line) override;
  // One output pixel for the full-resolution position (x, y).
  void RenderitHQ(float x, float y, Pix& out) const;

  // A ray through an image-plane point and where it meets the cylinder (the hits only when
  // it does).
  struct Ray {
    cylinder::Vec3 d;  // P inv, P on the image plane (at depth D)
    float inv;
    cylinder::RayHits hits;
    bool meets;
    cylinder::Hit nearHit, farHit;
    float nearTurn;  // the near hit's angle over pi
  };
  // The ray from the point P along P inv.
  void Trace(const cylinder::Vec3& P, float inv, Ray& ray) const;
  Ray Trace(const cylinder::Vec3& P, float inv) const;
  // The ray of the image-plane point of full-resolution position (x, y), along its unit direction.
  void PixelRay(float x, float y, Ray& ray) const;
  // The pixel of a ray that meets the cylinder, with the rays one full-resolution pixel to
  // its right and below it.
  void Draw(const Ray& ray, const Ray& right, const Ray& below, Pix& out) const;
  // The rays of the pixels of a full-resolution line, and of one more to the right: traced
  // in [first, end), the others passing the cylinder by.
  struct TracedRow {
    std::vector<Ray> rays;
    size_t first = 0, end = 0;
    const Ray& operator[](size_t i) const;
  };
  void TraceRow(int32_t line, TracedRow& row) const;
  void RenderFullResolutionLine(uint32_t line, Pix* out) const;

  cylinder::Record mCylinder;
  cylinder::Vec3 mLight{};
  float mAmbient = 0.0f, mDiffuse = 0.0f, mSpecular = 0.0f, mShininess = 0.0f;
  float mFullWidth = 0.0f, mFullHeight = 0.0f;
  float mHalfWidth = 0.0f, mHalfHeight = 0.0f;
  float mUsableHalfWidth = 0.0f;  // the half width less half an output pixel
  float mStepX = 1.0f, mStepY = 1.0f;  // full-resolution units per output pixel
  int32_t mRenderChoice = 0;
  bool mSkip = false;
  const uint64_t mRenderSerial;
};
