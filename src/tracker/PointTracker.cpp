/*
 * Builds a point tracker and manages its per-part records: one owned block stores them, and a list
 * of pointers exposes the first ones in order. Growth can replace the block, so record pointers
 * must be fetched again after it. An import calls SetupToAddImportedDataElements once to blank the
 * old data, then AddImportedDataElementToList for each row.
 */
#include "tracker/PointTracker.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "tracker/TrackerOwner.h"

PointTracker::PointTracker(uint32_t, TrackerOwner* owner, int16_t index, bool flag)
    : mOwner(owner), mIndex(index), mFlag(flag) {
  CreateDataList(5);
  mApplyGroups.reserve(10);
  mApplyGroups.push_back(MTParamGroup{});
}

PointTracker::~PointTracker() {
  DeleteDataList();
  DeleteParamList();
}

uint32_t PointTracker::GetRecordCap() const {
  return mOwner != nullptr ? mOwner->GetRecordCap() : kDefaultTrackRecordCap;
}

namespace {
// Record blocks count in int32; a larger request is an allocation that cannot succeed.
void CheckRecordCount(int64_t count) {
  if (count > int64_t(INT32_MAX)) throw std::bad_alloc();
}
}  // namespace

// Here n is the highest index, not a count: 5 gives six records and -1 asks for none. A list that
// is already long enough keeps its contents; otherwise the old records are dropped and all new
// ones start cleared.
void PointTracker::CreateDataList(int64_t n) {
  const int64_t wanted = n + 1;
  if (int64_t(mData.size()) >= wanted) return;
  CheckRecordCount(wanted);
  DeleteDataList();
  mData.reserve(size_t(wanted));
  mBlock.reset(new MotionTrackData[size_t(wanted)]);
  mDataCapacity = int32_t(wanted);
  for (int64_t i = 0; i < wanted; ++i) {
    MotionTrackData* record = &mBlock[size_t(i)];
    record->Clear();
    mData.push_back(record);
  }
}

void PointTracker::ExpandDataList(int64_t n) {
  if (int64_t(mData.size()) >= n) return;
  // Room left in the block is used by adding pointers only, so existing record pointers stay valid
  // on this path.
  if (mDataCapacity >= n) {
    for (int64_t i = int64_t(mData.size()); i < n; ++i) mData.push_back(&mBlock[size_t(i)]);
    return;
  }
  // Doubling spares later copies: asking for 10 with a block of six allocates 20 and lists 10, and
  // growth up to 20 then needs no new block.
  const int64_t capacity = 2 * n;
  CheckRecordCount(capacity);
  std::unique_ptr<MotionTrackData[]> block(new MotionTrackData[size_t(capacity)]);
  // The list still points into the old block, so the copy must finish before mBlock is replaced.
  for (size_t i = 0; i < mData.size(); ++i) block[i] = *mData[i];
  mBlock = std::move(block);
  mDataCapacity = int32_t(capacity);
  mData.clear();
  for (int64_t i = 0; i < n; ++i) mData.push_back(&mBlock[size_t(i)]);
}

void PointTracker::TrimDataList(int64_t n) {
  if (n >= 0 && int64_t(mData.size()) > n) mData.resize(size_t(n));
}

void PointTracker::DeleteDataList() {
  if (mData.empty()) return;
  mData.clear();
  mBlock.reset();
  mDataCapacity = 0;
}

void PointTracker::ClearData() {
  for (MotionTrackData* record : mData) record->Clear();
  mDirty = true;
}

void PointTracker::SetupToAddImportedDataElements() {
  ClearData();
  DeleteParamList();
}

bool PointTracker::AddImportedDataElementToList(int32_t part, float x, float y) {
  if (part < 0) return false;
  // Adding 1 after the cast to unsigned keeps the largest int32 part from overflowing.
  const uint32_t wanted = uint32_t(part) + 1;
  if (mOwner != nullptr) {
    mOwner->ExpandTrackerArray(wanted);
  } else if (wanted <= GetRecordCap()) {
    ExpandDataList(wanted);
  }
  MotionTrackData* record = GetRecord(part);
  if (record == nullptr) return false;
  record->Clear();
  record->PopulateWithImportedTrackData(x, y, part, mOwner != nullptr ? mOwner->GetPartTime(part) : 0.0f);
  return true;
}
