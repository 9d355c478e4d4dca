/*
 * Follows the active trackers from one frame to the next by matching image patches, and writes the
 * results into their MotionTrackData records. DoMotionTrackingAE loads the frame's search image
 * and runs TrackOne per tracker; TrackOne lets UpdateKeyFrameDataAE decide whether the user's
 * point sets the position, and otherwise calls Match. Match compares the target patch, and if
 * needed the previous frame's patch, with the search area. A frame builds on the record before it,
 * so parts must be tracked in order. The target and previous images act as a cache keyed by
 * mTargetFrame and mPrevFrame.
 */
#include "tracker/MotionTracker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "image/PixWorld.h"
#include "pixelops/floatmap/Float32Map.h"
#include "platform/math/Saturate.h"
#include "host/Host.h"
#include "shell/common/HostIdentification.h"
#include "shell/layers/ShellLayer.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/TrackerRegion.h"

namespace {

constexpr uint32_t kInputChannelID = 0x400805;
constexpr uint32_t kSubPixelAccuracyID = 0x400806;
// TrackOne shifts 1u by the level, so this cap keeps the shift within a 32-bit unsigned value.
constexpr unsigned kFinestSubPixelLevel = 30;
constexpr float kChannelScale = 255.0f;
constexpr int kMotionClearedMessage = 10;
// Beyond the pad the extraction keeps around a region.
constexpr int kCornerMargin = TrackerRegion::kVPad + 3;


Vector2 Plus(Vector2 a, Vector2 b) { return Vector2{a.x + b.x, a.y + b.y}; }
Vector2 Minus(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}; }

// A pixel coordinate on a side of `extent` pixels. Positions come from projects and imports:
// anything farther than one map away from it on either side is held there, which keeps every
// region a real track can have and every later conversion defined.
float ClampedCoordinate(float value, int extent) {
  // NaN is the one value unequal to itself; std::clamp would hand it on to the integer
  // conversions.
  if (value != value) return 0.0f;
  return std::clamp(value, -float(extent + kCornerMargin), float(2 * extent + kCornerMargin));
}

// A normalised rectangle (centre ∓ half, moved by shift) in the pixels of a map.
struct PixelBox {
  float top, left, bottom, right;
};

// On a map of 1000 rows a centre of 0.5 with a half height of 0.05 spans rows 450 to 550; a shift
// of 0.02 moves both edges down by 20.
PixelBox ToPixels(Vector2 centre, Vector2 half, Vector2 shift, const Float32Map& map) {
  const int rows = map.Rows(), columns = map.Columns();
  const float v = centre.x + shift.x, h = centre.y + shift.y;
  return PixelBox{ClampedCoordinate((v - half.x) * float(rows), rows),
                  ClampedCoordinate((h - half.y) * float(columns), columns),
                  ClampedCoordinate((v + half.x) * float(rows), rows),
                  ClampedCoordinate((h + half.y) * float(columns), columns)};
}

Vector2 PointInPixels(Vector2 p, const Float32Map& map) {
  return Vector2{ClampedCoordinate(p.x * float(map.Rows()), map.Rows()),
                 ClampedCoordinate(p.y * float(map.Columns()), map.Columns())};
}

int16_t Whole(float value) { return ClampToInt16(TruncateToInt32(value)); }
ShortPoint TopLeft(const PixelBox& b) { return ShortPoint{Whole(b.top), Whole(b.left)}; }
ShortPoint BottomRight(const PixelBox& b) { return ShortPoint{Whole(b.bottom), Whole(b.right)}; }

// The region's extended area with a margin, inside the map.
ShortRect ExtractionRect(const PixelBox& b, const Float32Map& map) {
  // Truncation can lose almost a pixel on the high side, so the 3 there matches the 2 on the low
  // side: both keep at least two pixels beyond the pad unless the map's edge cuts them.
  const auto low = [](float v, int pad) { return ClampToInt16(std::max(0, TruncateToInt32(v - float(pad) - 2.0f))); };
  const auto high = [](float v, int pad, int limit) {
    return ClampToInt16(std::min(limit, TruncateToInt32(v + float(pad) + 3.0f)));
  };
  return ShortRect{low(b.top, TrackerRegion::kVPad), low(b.left, TrackerRegion::kHPad),
                   high(b.bottom, TrackerRegion::kVPad, map.Rows()), high(b.right, TrackerRegion::kHPad, map.Columns())};
}

// A record's search and target rectangles around a centre.
void SetRegionCorners(MotionTrackData& record, Vector2 centre, float target, Vector2 search) {
  record.mSearchTopLeft = Minus(centre, search);
  record.mSearchBottomRight = Plus(centre, search);
  record.mTargetTopLeft = Minus(centre, Vector2{target, target});
  record.mTargetBottomRight = Plus(centre, Vector2{target, target});
}

bool HasPixels(const PixWorld* image) { return image != nullptr && image->GetBaseAddress() != nullptr; }

// The layer part an image load asks for: twice the part when fields are rendered in time.
int32_t LoadedPart(int32_t part, bool doubled) {
  // Doubled in 64 bits, because a part above half of INT32_MAX would overflow; such a part is held
  // at INT32_MAX.
  return doubled ? int32_t(std::min<int64_t>(2 * int64_t(part), INT32_MAX)) : part;
}

std::unique_ptr<Float32Map> MapLike(Host* host, const PixWorld& image) {
  auto map = std::make_unique<Float32Map>(host, int(image.GetHeight()), int(image.GetWidth()), 0, 0u, false, false);
  if (!map->IsAllocated() || map->Rows() == 0 || map->Columns() == 0) return nullptr;
  return map;
}

}  // namespace

// data is read in the initialiser list and again by InitMotionTrack, so it must not be null. The
// range starts out ending at the data's mNumParts.
MotionTracker::MotionTracker(Host*, PixWorld* search, PixWorld* target, PixWorld* previous,
                             AEMotionTrackerFilter* filter, MotionTrackerAE* data)
    : mTargetPixMap(target),
      mSearchPixMap(search),
      mPrevPixMap(previous),
      mTrackerData(data),
      mRangeLast(data->mNumParts),
      mFilter(filter) {
  InitMotionTrack();
}

void MotionTracker::InitMotionTrack() {
  for (int u = 0; u < mTrackerData->TrackerSlots(); ++u) {
    if (!mTrackerData->IsTrackerOn(u)) continue;
    for (int64_t r = 0; r <= int64_t(mTrackerData->mNumParts); ++r) {
      if (MotionTrackData* record = mTrackerData->GetDataBlock(u, r)) record->mInRange = true;
    }
  }
}

float MotionTracker::PartTime(int32_t part) const { return mTrackerData->GetPartTime(part); }

int32_t MotionTracker::PartOfTime(float seconds) const {
  // Catches NaN as well as zero and negative times, all of which map to part 0.
  if (!(seconds > 0.0f)) return 0;
  const PF_InData* in = mFilter->GetInData();
  if (in == nullptr || in->time_step == 0) return 0;
  Host* host = mFilter->GetHost();
  const float h = (host != nullptr && host->GetFieldRendering()) || mTrackerData->mFieldRendering ? 0.5f : 1.0f;
  // The added 0.5 rounds to the nearest part and so absorbs the rounding of float times. With
  // scale 30 and step 1, 2 seconds give part 60, or 30 under field rendering.
  return TruncateToInt32(0.5 + double(seconds * (h * float(in->time_scale) / float(in->time_step))));
}

// Gives half-sizes as a fraction of the image. A target width of 9 makes t 0.05 and, without a
// search width control, s 0.2; on an image 640 pixels wide the cap is 0.05 + 64/640 = 0.15. The
// same fraction serves both axes.
Vector2 MotionTracker::GetSearchDims(int tracker) {
  const float t = float(mFilter->GetUserTargetWidth(tracker) + 1) * 0.005f;
  float s = 4.0f * t;
  if (mFilter->HasSearchWidthControl()) s = float(mFilter->GetUserSearchWidth(tracker) + 1) * 0.005f;
  if (HasPixels(mSearchPixMap) && mSearchPixMap->GetWidth() > 0) {
    s = std::min(s, t + 64.0f / float(mSearchPixMap->GetWidth()));
  }
  return Vector2{s, s};
}

void MotionTracker::ExtractChannel(Float32Map& map, const PixWorld* image, InputChannel channel,
                                   const ShortRect* rect) {
  if (image == nullptr) return;
  switch (channel) {
    case kTrackLuminance: map.ExtractLuma(*image, kChannelScale, rect); break;
    case kTrackSaturation: map.ExtractSaturation(*image, kChannelScale, rect); break;
    case kTrackRed: map.ExtractRed(*image, kChannelScale, rect); break;
    case kTrackGreen: map.ExtractGreen(*image, kChannelScale, rect); break;
    case kTrackBlue: map.ExtractBlue(*image, kChannelScale, rect); break;
    default: break;
  }
}

int MotionTracker::Fetch(int32_t part, PixWorld* destination) {
  constexpr uint32_t kSourceLayerID = AEMotionTrackerFilter::kSourceLayerID;
  // The layer is requested at the target image's size whatever the destination, so mTargetPixMap
  // must exist even when another image is loaded.
  const short height = short(mTargetPixMap->GetHeight()), width = short(mTargetPixMap->GetWidth());
  const auto layerAt = [&](int control) {
    return std::make_unique<ShellLayer>(mFilter, control, height, width, float(part), false, true, 0,
                                        ShellLayer::kLayerEndDefault, false);
  };
  // A chosen source layer comes first; if there is none, or it is not valid, control 0 is used
  // instead.
  const long source = mFilter->GetControlNumber(kSourceLayerID);
  std::unique_ptr<ShellLayer> layer;
  if (source >= 1) {
    layer = layerAt(int(source));
    if (!layer->IsValid()) layer.reset();
  }
  if (!layer) layer = layerAt(0);
  const PixWorld& fetched = layer->World();
  if (!HasPixels(&fetched)) return kNoPixels;
  // The layer is destroyed when this method returns, so its pixels have to be duplicated into the
  // destination.
  destination->Duplicate(fetched);
  return HasPixels(destination) ? kLoaded : kNoPixels;
}

int MotionTracker::LoadTargetPixMap(int32_t part) {
  // part is a layer part as LoadedPart gives it. While it stays the same the image is reused, and
  // if the previous image already holds it, a copy replaces the fetch from the host.
  if (part == mTargetFrame) return kLoaded;
  mTargetFrame = part;
  if (part == mPrevFrame) {
    mPrevPixMap->CopyTo(*mTargetPixMap);
    return kLoaded;
  }
  const int result = Fetch(part, mTargetPixMap);
  if (result != kLoaded) mTargetFrame = -1;  // the image holds no part
  return result;
}

int MotionTracker::LoadPrevPixMap(int32_t part) {
  if (part == mPrevFrame) return kLoaded;
  mPrevFrame = part;
  if (part == mTargetFrame) {
    mTargetPixMap->CopyTo(*mPrevPixMap);
    return kLoaded;
  }
  const int result = Fetch(part, mPrevPixMap);
  // Clearing the key makes the next call for this part fetch again instead of taking the image as
  // loaded.
  if (result != kLoaded) mPrevFrame = -1;
  return result;
}

int MotionTracker::LoadSearchPixMap(int32_t part) {
  if (!HasPixels(mTargetPixMap) || !HasPixels(mSearchPixMap) || !HasPixels(mPrevPixMap)) return kNoPixels;
  const int result = Fetch(part, mSearchPixMap);
  if (result != kLoaded) return result;
  if (mFilter->IsParameterChecked(AEMotionTrackerFilter::kViewPreprocessedID)) {
    mFilter->PreFilter(*mSearchPixMap, *mSearchPixMap, nullptr);
  }
  return kLoaded;
}

// Prepares the records before any matching and answers true when the part needs none, because the
// user's point places it or it lies beyond the range's end. A null record gives false, with the
// error status set.
bool MotionTracker::UpdateKeyFrameDataAE(int tracker, int32_t targetPart, int32_t part, bool nested) {
  MotionTrackData* current = mTrackerData->GetDataBlock(tracker, part);
  MotionTrackData* target = mTrackerData->GetDataBlock(tracker, targetPart);
  MotionTrackData* previous = part > 0 ? mTrackerData->GetDataBlock(tracker, part - 1) : current;
  if (current == nullptr || target == nullptr || previous == nullptr) {
    mFilter->SetErrorStatus(PF_Err_INTERNAL_STRUCT_DAMAGED);
    return false;
  }
  const float t = float(mFilter->GetUserTargetWidth(tracker) + 1) * 0.005f;
  const Vector2 s = GetSearchDims(tracker);
  const Vector2 centre = mFilter->GetUserPositionAETime(tracker, PartTime(part));
  const Vector2 targetCentre = mFilter->GetUserPositionAETime(tracker, PartTime(targetPart));

  // A target record whose user point or target time is unset is seeded from the user's point, so
  // that Match has a position to cut its patch from.
  if (IsTrackUnset(target->mUserPosition) || target->mTargetTime == kTrackUnsetTime) {
    SetRegionCorners(*target, targetCentre, t, s);
    target->mUserPosition = target->mPosition = targetCentre;
    target->mDelta = target->mAccumulatedMotion = Vector2{0.0f, 0.0f};
    target->mTime = target->mTargetTime = PartTime(targetPart);
    target->mTracked = true;
  }
  // Set after the test of the target, because both can be the same record and the test must see
  // its old state.
  current->mUserPosition = centre;
  // One nested call fills the previous record, so the comparison below has a real point; the
  // nested flag stops the recursion after that one step.
  if (IsTrackUnset(previous->mUserPosition) && !nested) {
    UpdateKeyFrameDataAE(tracker, targetPart, std::max(part - 1, 0), true);
  }

  const bool moved = centre.x != previous->mUserPosition.x || centre.y != previous->mUserPosition.y;
  // A change of the user's point between two parts starts the track afresh there, except on the
  // last part, which ignores such a change.
  const bool reanchored = nested || part == 0 || (uint32_t(part) != mTrackerData->mNumParts && moved);
  const bool outOfRange = uint32_t(part) > mRangeLast || uint32_t(part) < mRangeFirst;
  // A locked record keeps the position it already has, even on a key frame, and only gets its
  // rectangles set around it again.
  if ((reanchored || outOfRange) && !current->mLocked) {
    SetRegionCorners(*current, centre, t, s);
    current->mPosition = centre;
    current->mDelta = current->mAccumulatedMotion = Vector2{0.0f, 0.0f};
    if (outOfRange) {
      current->mTracked = false;
    } else {
      current->mTracked = true;
      current->mTime = current->mTargetTime = PartTime(part);
      current->mPending = true;
    }
    if (uint32_t(part) == mTrackerData->mNumParts) current->mTracked = false;
  } else {
    if (IsTrackUnset(current->mPosition)) current->mPosition = centre;
    SetRegionCorners(*current, current->mPosition, t, s);
  }
  return reanchored || uint32_t(part) > mRangeLast;
}

int MotionTracker::DoMotionTrackingAE(int32_t part) {
  const auto channel = InputChannel(mFilter->GetOption(kInputChannelID));
  const unsigned level = std::min(mFilter->GetOption(kSubPixelAccuracyID), kFinestSubPixelLevel);
  if (mFilter->ProgressReport(0, 0, true) != 0) return kCancelled;
  part = std::max(part, 0);
  if (!HasPixels(mSearchPixMap) || !HasPixels(mTargetPixMap)) return kStopped;
  mDoubled = mFilter->GetFieldRenderingInTime(true, true);
  // A frame whose layer the host could not give would be tracked from stale pixels.
  if (LoadSearchPixMap(LoadedPart(part, mDoubled)) != kLoaded) return kStopped;

  Scratch scratch;
  // Sized once per frame and shared by the trackers; Match filters just the rectangles of its own
  // tracker into it.
  if (mFilter->NeedsPreFilter()) {
    scratch.used = true;
    if (!scratch.target.Size(*mTargetPixMap, false) || !scratch.search.Size(*mSearchPixMap, false) ||
        !HasPixels(&scratch.target) || !HasPixels(&scratch.search)) {
      return kStopped;
    }
  }
  const int trackers = std::min(mFilter->GetNumMotionTrackers(), kTrackerCount);
  if (trackers <= 0) return kFrameDone;
  for (int u = 0; u < trackers; ++u) {
    if (mFilter->IsPartTrimmed(u, uint32_t(LoadedPart(part, mDoubled))) || !mFilter->IsTrackerActive(u)) continue;
    const int result = TrackOne(u, part, channel, level, scratch);
    if (result != kFrameDone) return result;
  }
  return kFrameDone;
}

int MotionTracker::TrackOne(int tracker, int32_t part, InputChannel channel, unsigned level,
                            Scratch& scratch) {
  PointTracker* engine = mTrackerData->GetTracker(tracker);
  if (engine == nullptr) return kFrameDone;
  engine->mSubPixelLevel = int32_t(level);
  // Level 3 gives a step of 1/8 pixel.
  engine->mSubPixelStep = 1.0f / float(1u << level);

  MotionTrackData* current = mTrackerData->GetDataBlock(tracker, part);
  if (current == nullptr) {
    // The record is looked up again after the array has grown, and the previous one only after
    // that, so neither pointer predates the growth.
    mTrackerData->ExpandTrackerArray(uint32_t(part));
    current = mTrackerData->GetDataBlock(tracker, part);
  }
  if (current == nullptr) {
    mFilter->DoTrackerDialog();
    return kStopped;
  }
  const int32_t previousPart = part > 0 ? part - 1 : 0;
  MotionTrackData* previous = mTrackerData->GetDataBlock(tracker, previousPart);
  if (previous == nullptr) return kStopped;

  const double firstScale = mDoubled ? 0.5 : 1.0;
  // The first tracking part counts layer parts, so under doubling it is halved and truncated: 7
  // becomes 3.
  const bool first = double(part) == std::trunc(double(mFilter->GetFirstTrackingPart(tracker)) * firstScale);
  if ((previous->mTargetTime == kTrackUnsetTime || previous->mTime == kTrackUnsetTime) && !first) {
    if (!xIsRunningMotion()) {
      mFilter->DoTrackerDialog();
      return kStopped;
    }
    // In Motion, data that begins before this part means a gap, and tracking stops. Data that
    // begins at or after it is cleared before tracking goes on; with no data at all (-1) there is
    // nothing to clear.
    const int64_t tracked = mTrackerData->GetFirstPartWithTrackerData(tracker);
    if (tracked != -1 && tracked < part) {
      mFilter->DoTrackerDialog();
      return kStopped;
    }
    if (tracked >= 0) {
      mTrackerData->ClearData();
      mFilter->DoTrackerDialog(MTDialogMsg(kMotionClearedMessage));
    }
  }
  if (!mFilter->NeedsAnalysis()) return kFrameDone;

  // Carries on with the target frame of the previous record, so a run of frames keeps matching one
  // patch until a key frame or a second match in Match changes it.
  float from = first ? PartTime(int32_t(mFilter->GetFirstTrackingPart(tracker))) : previous->mTargetTime;
  if (from == kTrackUnsetTime) from = 0.0f;
  // The call stands left of || so that it runs on the first frame too, whose records it sets up.
  const bool anchored = UpdateKeyFrameDataAE(tracker, PartOfTime(from), part, false) || first;

  const float time = PartTime(part);
  float targetTime = time;
  int32_t targetPart = part;
  MotionTrackData* target = nullptr;
  if (!anchored) {
    if (previous->mTime == kTrackUnsetTime && part != 0) {
      mFilter->DoTrackerDialog();
      return kStopped;
    }
    targetTime = previous->mTargetTime;
    targetPart = PartOfTime(targetTime);
    target = mTrackerData->GetDataBlock(tracker, targetPart);
    if (target == nullptr) return kStopped;
  }
  // Loaded even for an anchored frame, which is its own target: the next frame then finds its
  // patch already in mTargetPixMap.
  if (LoadTargetPixMap(LoadedPart(targetPart, mDoubled)) == kNoPixels) return kStopped;

  if (!anchored) {
    Vector2 motion{};
    const int matched = Match(*engine, tracker, part, *previous, *target, channel, scratch, motion, targetTime);
    if (matched != kFrameDone) return matched;
    current->mDelta = motion;
    current->mAccumulatedMotion = Plus(previous->mAccumulatedMotion, motion);
    current->mPosition = Plus(previous->mPosition, motion);
  }
  current->mTracked = true;
  current->mTargetTime = targetTime;
  current->mTime = time;
  current->mPending = false;
  engine->mDirty = false;
  return kFrameDone;
}

int MotionTracker::Match(PointTracker& engine, int tracker, int32_t part, const MotionTrackData& previous,
                         const MotionTrackData& target, InputChannel channel, Scratch& scratch, Vector2& motion,
                         float& targetTime) {
  Host* host = mFilter->GetHost();
  const auto targetMap = MapLike(host, *mTargetPixMap);
  const auto searchMap = MapLike(host, *mSearchPixMap);
  if (!targetMap || !searchMap) return kStopped;
  const float t = float(mFilter->GetUserTargetWidth(tracker) + 1) * 0.005f;
  const Vector2 half{t, t};
  const PixelBox targetBox = ToPixels(target.mPosition, half, Vector2{}, *targetMap);
  // The search area is centred where the previous motion would repeat: a position of 0.50 with a
  // delta of 0.02 is searched around 0.52. The target box gets no such shift.
  const PixelBox searchBox = ToPixels(previous.mPosition, GetSearchDims(tracker), previous.mDelta, *searchMap);
  engine.SetUpBoundaries(TopLeft(searchBox), BottomRight(searchBox), TopLeft(targetBox), BottomRight(targetBox),
                         PointInPixels(previous.mPosition, *searchMap), PointInPixels(target.mPosition, *targetMap));
  const ShortRect targetRect = ExtractionRect(targetBox, *targetMap);
  const ShortRect searchRect = ExtractionRect(searchBox, *searchMap);
  const PixWorld* targetSource = mTargetPixMap;
  const PixWorld* searchSource = mSearchPixMap;
  if (scratch.used) {
    mFilter->PreFilter(*mTargetPixMap, scratch.target, &targetRect);
    mFilter->PreFilter(*mSearchPixMap, scratch.search, &searchRect);
    targetSource = &scratch.target;
    searchSource = &scratch.search;
  }
  ExtractChannel(*targetMap, targetSource, channel, &targetRect);
  ExtractChannel(*searchMap, searchSource, channel, &searchRect);
  engine.InitTracker(searchMap.get(), part, targetMap.get(), PartOfTime(targetTime), 0, false, part);
  engine.Tracking();
  // Turns pixels into layer fractions: 10.8 pixels on 1080 rows become 0.01.
  const auto inLayerUnits = [&](Vector2 offset) {
    return Vector2{offset.x / float(searchMap->Rows()), offset.y / float(searchMap->Columns())};
  };
  motion = inLayerUnits(engine.mLastOffset);

  const int32_t previousPart = part - 1;
  // Taken now, because the second run overwrites mBestError; the same goes for the motion read
  // from mLastOffset above.
  const float firstError = std::sqrt(engine.mBestError);
  if (!TriesSecondMatch(previousPart, firstError)) return kFrameDone;

  // The previous frame's patch at its tracked place, in the same search area.
  if (LoadPrevPixMap(LoadedPart(previousPart, mDoubled)) != kLoaded) return kStopped;
  PixWorld previousScratch;
  if (scratch.used && (!previousScratch.Size(*mPrevPixMap, false) || !HasPixels(&previousScratch))) return kStopped;
  const auto previousMap = MapLike(host, *mPrevPixMap);
  if (!previousMap) return kStopped;
  // This patch is cut at the previous position while the search box stays the same, so the two
  // errors compared below come from one search area.
  const PixelBox previousBox = ToPixels(previous.mPosition, half, Vector2{}, *previousMap);
  engine.SetUpBoundaries(TopLeft(searchBox), BottomRight(searchBox), TopLeft(previousBox), BottomRight(previousBox),
                         Vector2{}, Vector2{});
  const ShortRect previousRect = ExtractionRect(previousBox, *previousMap);
  const PixWorld* previousSource = mPrevPixMap;
  if (scratch.used) {
    mFilter->PreFilter(*mSearchPixMap, scratch.search, &searchRect);
    mFilter->PreFilter(*mPrevPixMap, previousScratch, &previousRect);
    previousSource = &previousScratch;
  }
  ExtractChannel(*previousMap, previousSource, channel, &previousRect);
  ExtractChannel(*searchMap, searchSource, channel, &searchRect);
  engine.InitTracker(searchMap.get(), part, previousMap.get(), previousPart, 0, false, part);
  engine.Tracking();
  // If the second match loses, motion and targetTime keep the first run's values. If it wins,
  // TrackOne stores the new target time in the record, and the next frame reads it from there.
  if (SecondMatchWins(firstError, std::sqrt(engine.mBestError))) {
    motion = inLayerUnits(engine.mLastOffset);
    targetTime = previous.mTime;  // the previous frame becomes the target frame of those that follow
  }
  return kFrameDone;
}
