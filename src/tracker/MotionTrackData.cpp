/*
 * Reads and writes one track record as a fixed sequence of stream values, and sets or resets its
 * fields. Both readers fill a copy, replace non-finite numbers in it and assign it to the record
 * only when the stream reports no error. The chained && stops at the first failed value, and the
 * stream's error word is what the caller gets. Write and Read must keep the same field order.
 */
#include "tracker/MotionTrackData.h"

#include <cmath>

#include "pixelops/blend/PixelTables.h"
#include "platform/streams/Stream.h"
#include "tracker/TrackStreamIO.h"

using namespace tracker_io;

namespace {

bool GetVector(Stream& stream, Vector2& value) { return Get(stream, value.x) && Get(stream, value.y); }
bool PutVector(Stream& stream, Vector2 value) { return Put(stream, value.x) && Put(stream, value.y); }

bool Finite(Vector2 value) { return std::isfinite(value.x) && std::isfinite(value.y); }

// The fifteen values every form holds, in stream order.
bool GetMotionAndRectangles(Stream& stream, MotionTrackData& record) {
  return GetVector(stream, record.mDelta) && GetVector(stream, record.mAccumulatedMotion) &&
         GetVector(stream, record.mPosition) && Get(stream, record.mTargetTime) &&
         GetVector(stream, record.mSearchTopLeft) && GetVector(stream, record.mSearchBottomRight) &&
         GetVector(stream, record.mTargetTopLeft) && GetVector(stream, record.mTargetBottomRight);
}

bool GetFlags(Stream& stream, MotionTrackData& record) {
  return GetFlag(stream, record.mInRange) && GetFlag(stream, record.mPending) && GetFlag(stream, record.mTracked) &&
         GetFlag(stream, record.mSpareFlag) && GetFlag(stream, record.mLocked);
}

}  // namespace

Vector2 TrackUnsetPoint() { return Vector2{kUninitializedPoint.v, kUninitializedPoint.h}; }

MotionTrackData::MotionTrackData()
    : mPosition(TrackUnsetPoint()),
      mTargetTime(kTrackUnsetTime),
      mTime(kTrackUnsetTime),
      mSearchTopLeft(TrackUnsetPoint()),
      mUserPosition(TrackUnsetPoint()) {}

void MotionTrackData::Clear() {
  mDelta = mAccumulatedMotion = Vector2{};
  mPosition = mSearchTopLeft = mSearchBottomRight = mTargetTopLeft = mTargetBottomRight = TrackUnsetPoint();
  mPending = true;
  mTracked = mSpareFlag = mLocked = false;
  mTime = mTargetTime = kTrackUnsetTime;
}

void MotionTrackData::PopulateWithImportedTrackData(float x, float y, int32_t, float time) {
  // The record stores the vertical coordinate first: x 0.25 and y 0.75 become {0.75, 0.25}.
  mPosition = Vector2{y, x};
  mTime = time;
  // MotionTracker::TrackOne tests the previous record's two times for the unset value before it
  // goes on, so an import fills both.
  mTargetTime = 0.0f;
  mTracked = mInRange = true;
  mLocked = mSpareFlag = false;
}

void MotionTrackData::ReplaceNonFinite() {
  for (Vector2* motion : {&mDelta, &mAccumulatedMotion}) {
    // One bad coordinate replaces the whole vector. Motions fall back to zero, as they are added
    // to positions later, while points become unset and can be recognised by IsTrackUnset.
    if (!Finite(*motion)) *motion = Vector2{};
  }
  for (Vector2* point : {&mPosition, &mSearchTopLeft, &mSearchBottomRight, &mTargetTopLeft, &mTargetBottomRight,
                         &mUserPosition}) {
    if (!Finite(*point)) *point = TrackUnsetPoint();
  }
  for (float* time : {&mTargetTime, &mTime}) {
    if (!std::isfinite(*time)) *time = kTrackUnsetTime;
  }
}

int32_t MotionTrackData::Read(Stream& stream) {
  MotionTrackData read = *this;
  int16_t version = 0;
  if (!Get(stream, version)) return stream.GetError();
  // Versions 3 to 9 share the leading layout, and from 4 on the user position and time follow;
  // version 3 leaves those two as they were. For version 10 nothing is read after the number.
  if (version >= 3 && version <= 9) {
    if (GetMotionAndRectangles(stream, read) && GetFlags(stream, read) && version >= 4) {
      GetVector(stream, read.mUserPosition) && Get(stream, read.mTime);
    }
  } else if (version != 10) {
    // A form this reader does not know: its fixed tail is skipped.
    Drop<int16_t>(stream, 1) && Drop<float>(stream, 3);
  }
  if (stream.GetError() != 0) return stream.GetError();
  read.ReplaceNonFinite();
  *this = read;
  return 0;
}

int32_t MotionTrackData::ReadObsolete(Stream& stream) {
  MotionTrackData read = *this;
  uint8_t ignored = 0;
  // The unversioned form holds 20 bytes before the shared values and 9 after them, none of which
  // are kept, then the five flags: 20 + 60 + 9 + 5 makes 94.
  if (Drop<float>(stream, 5) && GetMotionAndRectangles(stream, read) && Drop<float>(stream, 2) &&
      GetByte(stream, ignored)) {
    GetFlags(stream, read);
  }
  if (stream.GetError() != 0) return stream.GetError();
  read.ReplaceNonFinite();
  *this = read;
  return 0;
}

int32_t MotionTrackData::Write(Stream& stream) const {
  Put(stream, kVersion) && PutVector(stream, mDelta) && PutVector(stream, mAccumulatedMotion) &&
      PutVector(stream, mPosition) && Put(stream, mTargetTime) && PutVector(stream, mSearchTopLeft) &&
      PutVector(stream, mSearchBottomRight) && PutVector(stream, mTargetTopLeft) &&
      PutVector(stream, mTargetBottomRight) && PutFlag(stream, mInRange) && PutFlag(stream, mPending) &&
      PutFlag(stream, mTracked) && PutFlag(stream, mSpareFlag) && PutFlag(stream, mLocked) &&
      PutVector(stream, mUserPosition) && Put(stream, mTime);
  return stream.GetError();
}
