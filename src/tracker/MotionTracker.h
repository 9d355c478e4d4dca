// One tracking analysis: loads the source layer at the parts it needs into the tracker data's
// working images, anchors records to the key-framed centre where the user moved it, cuts
// one-channel float maps around the target patch and the search area, and lets each active
// tracker's block matcher find the motion. Lives for one MotionTrackerAE::Analyze call, so
// its frame numbers let the target and previous images serve several loads within it.
#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "platform/math/Geometry.h"

class AEMotionTrackerFilter;
class Float32Map;
class Host;
class MotionTrackData;
class MotionTrackerAE;
class PointTracker;

// The channel that is tracked: the items of "Input Channel".
enum InputChannel : int32_t { kTrackLuminance = 0, kTrackSaturation, kTrackRed, kTrackGreen, kTrackBlue };

class MotionTracker {
 public:
  // Results of the loads and of a frame.
  static constexpr int kLoaded = 0;
  static constexpr int kNoPixels = 4;
  static constexpr int kFrameDone = 1;
  static constexpr int kStopped = 2;
  static constexpr int kCancelled = 3;
  // The second match runs when the first leaves at least this RMS error, and wins when it
  // lowers the error by more than the margin.
  static constexpr float kSecondMatchError = 0.07f;
  static constexpr float kSecondMatchMargin = 0.04f;

  MotionTracker(Host* host, PixWorld* search, PixWorld* target, PixWorld* previous, AEMotionTrackerFilter* filter,
                MotionTrackerAE* data);

  void InitMotionTrack();
  // Search half size, normalised, the same in both components.
  Vector2 GetSearchDims(int tracker);
  // The channel scaled to 0 .. 255 into the map's cells inside the rectangle.
  static void ExtractChannel(Float32Map& map, const PixWorld* image, InputChannel channel, const ShortRect* rect);
  int LoadTargetPixMap(int32_t part);
  int LoadPrevPixMap(int32_t part);
  int LoadSearchPixMap(int32_t part);
  // True when record `part` was re-anchored to the key-framed centre (or lies past the range).
  bool UpdateKeyFrameDataAE(int tracker, int32_t targetPart, int32_t part, bool nested);
  int DoMotionTrackingAE(int32_t part);

  static bool TriesSecondMatch(int32_t previousPart, float firstError) {
    return previousPart > 0 && firstError >= kSecondMatchError;
  }
  static bool SecondMatchWins(float firstError, float secondError) {
    return firstError - secondError > kSecondMatchMargin;
  }

  // Seconds of a part, and the part of a time.
  float PartTime(int32_t part) const;
  int32_t PartOfTime(float seconds) const;

 private:
  // Part n of the tracking source into the destination: 0 or 4.
  int Fetch(int32_t part, PixWorld* destination);
  // Images the preprocessed target and search areas go to, when the filter preprocesses.
  struct Scratch {
    bool used = false;
    PixWorld target;
    PixWorld search;
  };
  // Tracker u at part f; 1 to go on, 2 to stop.
  int TrackOne(int tracker, int32_t part, InputChannel channel, unsigned subPixelLevel, Scratch& scratch);
  // The motion from the previous record, against the target record's patch and, when that
  // leaves a large error, against the previous frame's patch; 1, or 2 to stop.
  int Match(PointTracker& engine, int tracker, int32_t part, const MotionTrackData& previous,
            const MotionTrackData& target, InputChannel channel, Scratch& scratch, Vector2& motion,
            float& targetTime);

  PixWorld* mTargetPixMap;
  PixWorld* mSearchPixMap;
  PixWorld* mPrevPixMap;
  int32_t mTargetFrame = -1;
  int32_t mPrevFrame = -1;
  MotionTrackerAE* mTrackerData;
  uint32_t mRangeFirst = 0;
  uint32_t mRangeLast = 0;
  AEMotionTrackerFilter* mFilter;
  // Fields are rendered in time: images load twice the part number.
  bool mDoubled = false;
};
