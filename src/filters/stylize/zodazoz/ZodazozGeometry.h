// Where a kaleidoscope pixel comes from: the output plane cut into square tiles, each tile
// folded by one of sixteen mirror and rotation patterns, turned and placed on a centre point
// in the source, the result bounced back into the frame at its borders. All lengths are in
// square pixels (x already multiplied by the pixel aspect).
#pragma once

#include <cstdint>

namespace ZodazozFilterNS {

// One tile set-up.
struct ZodazozInfo {
  int32_t mStyle = 0;  // style code; the fixed stars (10..14) are given as 15
  float mOriginX = 0.0f, mOriginY = 0.0f;  // corner of the primary tile
  float mCenterX = 0.0f, mCenterY = 0.0f;  // where the tile's centre samples the source
  float mTileSize = 0.0f;
  float mHalfTile = 0.0f;
  double mRot00 = 1.0, mRot01 = 0.0, mRot10 = 0.0, mRot11 = 1.0;  // placement of a folded offset
  int32_t mWidth = 0;   // frame width in square pixels
  int32_t mHeight = 0;  // frame height
  int32_t mSegments = 0;  // mirror segments of the polar fold
};

class ZodazozGeometry {
 public:
  // Takes the set-up. With segments, also the segment angle, and fills the shared arc-tangent
  // and sine tables the polar fold reads (call on the host thread before any job).
  void SetInfo(const ZodazozInfo& info);

  // The source position (sx, sy) of destination position (x, y); true when (x, y) lies in
  // the primary tile.
  bool RemapPoint(float x, float y, float& sx, float& sy) const;

  const ZodazozInfo& Info() const { return mInfo; }
  float SegmentAngle() const { return mSegmentAngle; }

  // A coordinate bounced between 0 and size − 1 (period size − 1). An axis too short to
  // bounce on, or a coordinate that is not a finite number, gives 0.
  static float Reflect(float v, int32_t size);
  // The 16.16 table sine of an angle in degrees, read as the polar fold reads it.
  static float TableSine(float degrees);

 private:
  ZodazozInfo mInfo;
  float mSegmentAngle = 0.0f;
};

}  // namespace ZodazozFilterNS
