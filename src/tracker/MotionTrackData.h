// One frame's track record of one tracker: where the tracker stood, what moved since the
// previous frame, which frame its target patch came from and the rectangles used. Points are
// (vertical, horizontal), normalised to the full-resolution layer; times are in seconds.
#pragma once

#include <cstdint>

#include "platform/math/Geometry.h"

class Stream;

// The unset point and time of a record.
Vector2 TrackUnsetPoint();
inline constexpr float kTrackUnsetTime = -999.999f;
// Both coordinates hold the unset value.
inline bool IsTrackUnset(const Vector2& p) {
  const Vector2 unset = TrackUnsetPoint();
  return p.x == unset.x && p.y == unset.y;
}

class MotionTrackData {
 public:
  static constexpr int16_t kVersion = 4;
  static constexpr int kRecordBytes = 79;         // version 4
  static constexpr int kObsoleteRecordBytes = 94;  // the unversioned form

  MotionTrackData();
  virtual ~MotionTrackData() = default;
  MotionTrackData(const MotionTrackData&) = default;
  MotionTrackData& operator=(const MotionTrackData&) = default;

  // Each answers the stream's error word: 0 when the whole record went through. A read
  // stops at the first failure and then changes nothing; non-finite values read become the
  // unset value of their field.
  virtual int32_t Read(Stream& stream);
  virtual int32_t ReadObsolete(Stream& stream);
  virtual int32_t Write(Stream& stream) const;

  void SetTime(float time) { mTime = time; }
  void SetTargetTime(float time) { mTargetTime = time; }
  // x horizontal, y vertical, both normalised; the part number is not consulted.
  void PopulateWithImportedTrackData(float x, float y, int32_t part, float time);
  // Back to "not tracked": keeps mInRange and mUserPosition.
  void Clear();

  Vector2 mDelta;
  Vector2 mAccumulatedMotion;
  Vector2 mPosition;
  float mTargetTime;
  float mTime;
  Vector2 mSearchTopLeft;
  Vector2 mSearchBottomRight;
  Vector2 mTargetTopLeft;
  Vector2 mTargetBottomRight;
  bool mInRange = true;
  bool mPending = true;
  bool mTracked = false;
  bool mSpareFlag = false;
  bool mLocked = false;
  Vector2 mUserPosition;

 private:
  void ReplaceNonFinite();
};
