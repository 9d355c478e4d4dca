// Ray-traces the Advanced 3D card: every output pixel casts a ray from the eye through the
// pixel onto the card's plane, samples the layer at the hit point and lights it. One pose
// takes a footprint from the neighbouring rays; several poses (motion blur) are averaged
// with one footprint from the hit depth.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/threed/advanced3d/WorldInfo.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

namespace Advanced3DFilterNS {

class Advanced3DRenderer : public BaseKRVDistortionRenderer {
 public:
  static constexpr int kPowerTableLength = 16388;
  static constexpr float kPowerTableSteps = 16384.0f;

  // `poses` holds `samples` entries and outlives the renderer; width and height are the
  // full-resolution layer's.
  Advanced3DRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                     const WorldInfo* poses, unsigned samples, unsigned width, unsigned height);
  ~Advanced3DRenderer() override;

  void Render();
  void RenderLine(uint32_t line) override;

  // Turns the card's corners (out) and its centre by `rotation` about the anchor and projects
  // them onto the image plane at `distance`; returns the projected centre, or the centre
  // unprojected (corners at the layer's own) when a corner lies at depth below 1.
  static FX_D_Point GetPolyP(FX_D_Point corners[4], const FX_3D_Matrix& rotation, const FX_D_Point& centre,
                             float hw, float hh, float aox, float aoy, float distance);

  // The resampling box's half-size for a footprint in layer pixels.
  static float BoxHalfSize(float footprint);
  // The specular power s^shininess of the table, interpolated.
  static float TableSpecular(const float* table, float s);
  // The table for one shininess.
  static std::vector<float> BuildPowerTable(float shininess);

  bool HasPowerTable() const { return !mPowerTable.empty(); }

 private:
  // A pose as the rays meet it: the card's frame, its centre along each axis and the parts of
  // its light that do not change along a ray.
  struct PoseFrame {
    const WorldInfo* pose = nullptr;
    FX_D_Point normal, u, v;
    double centreAlongNormal = 0.0;
    bool throughEye = false;              // the plane holds the eye: seen edge-on
    double uOffset = 0.0, vOffset = 0.0;  // anchor - axis . centre
    double facingSign = 1.0;              // turns the normal toward the eye
    double lightAlongNormal = 0.0;        // L . N toward the eye
    double steadyLight = 0.0;             // ambient + diffuse term x diffuse
  };
  // One hit: layer coordinates from the layer centre, the depth and the ray's p . N.
  struct Hit {
    float u = 0.0f, v = 0.0f, depth = 0.0f;
    double along = 0.0;
  };
  // The ray through image-plane point p, its p . N and 1 / |p|.
  struct RayAt {
    FX_D_Point p;
    double alongNormal;
    double inverseLength;
  };

  static PoseFrame FrameOf(const WorldInfo& pose);
  // An eye ray through image-plane point p, with p . N of the pose it is to meet and |p|^2.
  struct EyeRay {
    double px, py, pz;
    double along, lengthSquared;
  };
  static EyeRay RayThrough(const PoseFrame& f, double px, double py, double pz, double lengthSquared);
  static bool Intersect(const PoseFrame& f, const EyeRay& ray, float distance, Hit& hit);
  // The light level of a pose for a ray: 0 neutral, 256 white, -256 black. With `table` the
  // specular power is read from it.
  static float LightLevel(const PoseFrame& f, const RayAt& ray, const float* table);
  void RenderOnePose(Pix* out, float y) const;
  void RenderPoses(Pix* out, float y) const;
  void Sample(float u, float v, float halfU, float halfV, Pix& out) const;

  int mSamples = 0;
  int mLevel = 0;  // log2 of the sample count for 4 to 32 samples, else 0
  float mW = 0.0f, mHW = 0.0f, mH = 0.0f, mHH = 0.0f;
  int mOutWidth = 0, mOutHeight = 0;
  float mSX = 0.0f, mSY = 0.0f;  // output size over the layer's
  float mInvSX = 0.0f, mInvSY = 0.0f;
  WorldInfo mFirstPose;
  const WorldInfo* mPoses = nullptr;
  bool mMulti = false;
  std::vector<float> mPowerTable;  // empty when the poses' shininess differs
  std::vector<PoseFrame> mFrames;  // one for each pose
};

}  // namespace Advanced3DFilterNS
