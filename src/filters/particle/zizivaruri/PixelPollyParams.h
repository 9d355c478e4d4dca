// One frame of the shattered layer: the parameter snapshot the renderer fills from the key
// frame and the time integrals the filter hands over, and the list of pieces it cuts the
// layer into. Geometry is in layer units (full resolution, square pixels); the scales of the
// base turn it into pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "image/render/BaseGenericXYParams.h"

namespace PixelPollyFilterNS {

inline constexpr uint32_t kShiftStartTimeID = 0x7B0015;
inline constexpr uint32_t kScatterSpeedID = 0x7B0018;
inline constexpr uint32_t kGravityID = 0x7B007F;
inline constexpr uint32_t kRotationSpeedID = 0x7B0080;
inline constexpr uint32_t kCenterForceID = 0x7B0081;  // y under 0x7B0082
inline constexpr uint32_t kCenterForceYID = 0x7B0082;
inline constexpr uint32_t kDirectionRandomnessID = 0x7B0083;
inline constexpr uint32_t kSpeedRandomnessID = 0x7B0084;
inline constexpr uint32_t kGridSpacingID = 0x7B0085;
inline constexpr uint32_t kObjectID = 0x7B0086;
inline constexpr uint32_t kDepthSortID = 0x7B0087;
inline constexpr uint32_t kRandomSeedID = 0x84001B;

// "Object", zero-based as key frames hold it (item 2 is the menu's separator).
enum ObjectType : int32_t { kPolygon = 0, kTexturedPolygon = 1, kSquare = 3, kTexturedSquare = 4 };

inline constexpr float kDefaultGridSpacing = 15.0f;

// One piece as the pass draws it.
struct PollyPiece {
  double x = 0.0;  // centre after motion and perspective
  double y = 0.0;
  double z = 0.0;  // toward the viewer (larger is nearer)
  float rotX = 0.0f, rotY = 0.0f, rotZ = 0.0f;  // degrees
  float homeX = 0.0f;  // the cell's place, where the colour or texture comes from
  float homeY = 0.0f;
  int32_t flip = 0;  // 1: the point-down triangle
};

class PixelPollyParams : public BaseGenericXYParams {
 public:
  PixelPollyParams(Host* host, const PixWorld& destination);
  ~PixelPollyParams() override;

  int32_t mObjectType = kTexturedPolygon;
  float mGridSpacing = kDefaultGridSpacing;  // whole layer units, at least 1
  float mScatter = 0.0f;   // seconds × the doubled sum of "Scatter Speed"; set by the filter
  float mGravity = 0.0f;   // g × |g| of the integrated "Gravity" g; set by the filter
  float mRotation = 0.0f;  // degrees turned since time 0; set by the filter
  float mCenterX = 0.0f;   // "Center Force" in layer units × 65536
  float mCenterY = 0.0f;
  bool mDepthSort = false;  // "Enable Depth Sort" at best quality
  float mDirectionRandomness = 0.0f;
  float mSpeedRandomness = 0.0f;
  std::vector<PollyPiece> mPieces;  // filled by ComputeParticleList
  int64_t mPieceCount = 0;
  int32_t mSeed = 0;
  bool mHighQuality = false;
  // Line groups of the pass; 0: the job framework's count (tests choose others).
  int32_t mGroups = 0;
};

}  // namespace PixelPollyFilterNS
