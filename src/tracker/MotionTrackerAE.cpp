/*
 * Manages the set of point trackers and the length of their record lists. The constructor fixes
 * the number of slots and fills them through CreateTracker, which takes its sub-pixel precision
 * from the filter. FitToLayer records the layer's length first, because GetRecordCap derives from
 * it the limit that both trimming and expanding obey. The remaining methods look up trackers by
 * slot or by X parameter and mark or clear the active ones, treating empty slots as absent.
 */
#include "tracker/MotionTrackerAE.h"

#include <algorithm>
#include <new>

#include "tracker/MotionTrackerFilterLink.h"

namespace {
constexpr int kDefaultSubPixelLevel = 3;
}  // namespace

// The part count is set in the initialiser list because CreateTracker passes it to each new
// tracker.
MotionTrackerAE::MotionTrackerAE(short trackers, uint32_t parts, MotionTrackerFilterLink* filter)
    : mNumParts(parts), mFilter(filter) {
  const int slots = std::clamp<int>(trackers, 0, kMaxTrackers);
  mTrackers.resize(size_t(slots));
  for (int i = 0; i < slots; ++i) CreateTracker(i);
  mFrameRate = filter != nullptr ? filter->GetHostFPS() : 0.0f;
}

MotionTrackerAE::~MotionTrackerAE() = default;

PointTracker* MotionTrackerAE::CreateTracker(int index) {
  if (index < 0 || index >= kMaxTrackers || index >= TrackerSlots()) return nullptr;
  std::unique_ptr<PointTracker>& slot = mTrackers[size_t(index)];
  // An existing tracker is never rebuilt; while the part count is 0 the answer is null, though the
  // slot stays filled.
  if (slot) return mNumParts != 0 ? slot.get() : nullptr;
  try {
    slot = std::make_unique<PointTracker>(mNumParts, this, int16_t(index), false);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  const int choice = mFilter != nullptr ? mFilter->GetSubPixelChoice() : -1;
  // Capping the level at 30 keeps the shift below within 32 bits. Level 3 gives a step of 1/8
  // pixel; a negative choice, or no filter, takes that default.
  slot->mSubPixelLevel = choice >= 0 ? std::min(choice, 30) : kDefaultSubPixelLevel;
  slot->mSubPixelStep = 1.0f / float(1u << slot->mSubPixelLevel);
  return slot.get();
}

PointTracker* MotionTrackerAE::GetTracker(int index) const {
  return index >= 0 && index < TrackerSlots() ? mTrackers[size_t(index)].get() : nullptr;
}

MotionTrackData* MotionTrackerAE::GetDataBlock(int tracker, int64_t record) const {
  const PointTracker* t = GetTracker(tracker);
  if (t == nullptr || record < 0 || record >= t->GetNumRecords()) return nullptr;
  return t->GetRecord(int32_t(record));
}

// A layer of 1000 parts still gives 2 × 30000 + 90 = 60090; one of 40000 gives 80090.
uint32_t MotionTrackerAE::GetRecordCap() const { return 2 * std::max(mLayerParts, kLongestTrack) + 90; }

float MotionTrackerAE::GetPartTime(int32_t part) const {
  if (mFilter == nullptr) return 0.0f;
  const uint32_t scale = mFilter->GetTimeScale();
  if (scale == 0) return 0.0f;
  // With fields a part spans two time steps: part 10 at step 100 and scale 2500 is 0.4 s, or 0.8 s
  // with fields.
  const int fields = mFilter->GetFieldRendering() || mFieldRendering ? 2 : 1;
  return float(part) * float(fields) * float(mFilter->GetTimeStep()) / float(scale);
}

void MotionTrackerAE::FitToLayer(uint32_t currentPart, uint32_t layerParts) {
  SetLayerParts(layerParts);
  // Widened to 64 bits so that doubling cannot wrap. A 100-part layer allows 290 parts, so a
  // 500-part track is cut to 290.
  const uint64_t longest = 2 * uint64_t(layerParts) + 90;
  if (uint64_t(currentPart) + 1 > mNumParts) {
    ExpandTrackerArray(uint32_t(std::min<uint64_t>(uint64_t(currentPart) + 1, GetRecordCap())));
  } else if (mNumParts > longest) {
    TrimTrackerArray(uint32_t(longest));
  }
}

void MotionTrackerAE::TrimTrackerArray(uint32_t parts) {
  parts = std::min(parts, GetRecordCap());
  for (const auto& tracker : mTrackers) {
    if (!tracker) continue;
    mNumParts = parts;
    // Each list is sized to one record more than the part count. With no tracker present, the part
    // count stays as it was.
    tracker->TrimDataList(int64_t(parts) + 1);
  }
}

void MotionTrackerAE::ExpandTrackerArray(uint32_t parts) {
  parts = std::min(parts, GetRecordCap());
  for (const auto& tracker : mTrackers) {
    if (!tracker) continue;
    mNumParts = parts;
    tracker->ExpandDataList(int64_t(parts) + 1);
  }
}

void MotionTrackerAE::AddApplyParamGroup(int tracker, MTParamGroup group) {
  PointTracker* t = GetTracker(tracker);
  if (t == nullptr) return;
  std::vector<MTParamGroup>& groups = t->mApplyGroups;
  // A group whose X is 0 replaces the whole list; any other is appended unless its X is already
  // there.
  if (group.mX == 0) {
    groups.clear();
  } else if (std::any_of(groups.begin(), groups.end(), [&](const MTParamGroup& g) { return g.mX == group.mX; })) {
    return;
  }
  groups.push_back(group);
}

void MotionTrackerAE::ClearApplyParamList(int tracker) {
  if (PointTracker* t = GetTracker(tracker)) t->DeleteParamList();
}

int MotionTrackerAE::GetTrackerIdFromXParam(uint32_t x) const {
  if (x == 0) return -1;
  for (const auto& tracker : mTrackers) {
    if (!tracker) continue;
    for (const MTParamGroup& g : tracker->mApplyGroups) {
      if (g.mX == x) return tracker->mIndex;
    }
  }
  return -1;
}

void MotionTrackerAE::ClearData() {
  for (int i = 0; i < TrackerSlots(); ++i) {
    if (mTrackers[size_t(i)] && mFilter != nullptr && mFilter->IsTrackerActive(i)) mTrackers[size_t(i)]->ClearData();
  }
}

void MotionTrackerAE::SetDirty() {
  for (int i = 0; i < TrackerSlots(); ++i) {
    if (mTrackers[size_t(i)] && mFilter != nullptr && mFilter->IsTrackerActive(i)) mTrackers[size_t(i)]->mDirty = true;
  }
}

void MotionTrackerAE::ResetTransformer() {
  for (const auto& tracker : mTrackers) {
    // Inactive trackers are marked dirty too, whereas ClearData below reaches only the active ones
    // and needs a filter.
    if (tracker) tracker->mDirty = true;
  }
  ClearData();
}
