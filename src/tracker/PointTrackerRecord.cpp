// The stored form of a tracker (version 3, or the unversioned forms 0 and 1 before it) and
// its rows in a tracker data file. Records come from projects: every count is bounded, every
// index checked, and reading stops at the first stream failure with the error left set, so
// the caller can keep the original bytes.
#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/files/FileSimple.h"
#include "platform/streams/Stream.h"
#include "shell/Alerts.h"
#include "tracker/PointTracker.h"
#include "tracker/TrackerDataText.h"
#include "tracker/TrackStreamIO.h"

using namespace tracker_io;

namespace {
constexpr int32_t kEndOfRecords = -1;
}  // namespace

int32_t PointTracker::Write(Stream& stream) const {
  try {
    WriteBody(stream);
  } catch (...) {
    PostStringAlert("Error writing Point Tracker object");
    if (stream.GetError() == 0) stream.SetError(kMemFullErr);
  }
  return stream.GetError();
}

bool PointTracker::WriteBody(Stream& stream) const {
  if (!(Put(stream, kVersion) && Put(stream, int16_t(1)) && PutByte(stream, mDirty ? 1 : 0) &&
        Put(stream, mRecordReserved) && Put(stream, int16_t(mApplyGroups.size())))) {
    return false;
  }
  for (const MTParamGroup& group : mApplyGroups) {
    if (!Put(stream, group.mX) || !Put(stream, group.mY)) return false;
  }
  if (!Put(stream, uint32_t(mData.size()))) return false;
  for (size_t i = 0; i < mData.size(); ++i) {
    if (!mData[i]->mTracked) continue;
    if (!Put(stream, int32_t(i)) || mData[i]->Write(stream) != 0) return false;
  }
  return Put(stream, kEndOfRecords);
}

int32_t PointTracker::Read(Stream& stream) {
  try {
    ClearData();
    int16_t version = 0, ignored = 0;
    if (Get(stream, version) && Get(stream, ignored)) {
      if (version <= 1) {
        ReadObsoleteBody(stream);
      } else {
        ReadRecords(stream);
      }
    }
  } catch (...) {
    PostStringAlert("Error reading PointTracker object");
    if (stream.GetError() == 0) stream.SetError(kMemFullErr);
  }
  return stream.GetError();
}

int32_t PointTracker::ReadRecords(Stream& stream) {
  uint8_t dirty = 0;
  int16_t groupCount = 0;
  if (!(GetByte(stream, dirty) && Get(stream, mRecordReserved) && Get(stream, groupCount))) return stream.GetError();
  mDirty = dirty != 0;
  if (groupCount > kMaxApplyGroups) {
    stream.SetError(kIOErr);
    return stream.GetError();
  }
  // The pairs are read one by one, so a count larger than the bytes left ends at their end.
  std::vector<MTParamGroup> groups;
  for (int16_t g = 0; g < groupCount; ++g) {
    MTParamGroup group;
    if (!Get(stream, group.mX) || !Get(stream, group.mY)) return stream.GetError();
    groups.push_back(group);
  }
  mApplyGroups = std::move(groups);

  uint32_t count = 0;
  if (!Get(stream, count)) return stream.GetError();
  CreateDataList(int64_t(std::min(count, GetRecordCap())) - 1);
  MotionTrackData scratch;
  for (;;) {
    int32_t index = 0;
    if (!Get(stream, index) || index == kEndOfRecords) break;
    MotionTrackData* record = GetRecord(index);
    if (record == nullptr) {
      scratch.Clear();
      record = &scratch;  // read for its length, then dropped
    }
    if (record->Read(stream) != 0) break;
  }
  return stream.GetError();
}

int32_t PointTracker::ReadObsolete(Stream& stream) {
  try {
    ClearData();
    ReadObsoleteBody(stream);
  } catch (...) {
    PostStringAlert("Error reading PointTracker object");
    if (stream.GetError() == 0) stream.SetError(kMemFullErr);
  }
  return stream.GetError();
}

int32_t PointTracker::ReadObsoleteBody(Stream& stream) {
  uint8_t dirty = 0, ignoredByte = 0;
  uint32_t count = 0;
  if (!(GetByte(stream, dirty) && GetByte(stream, ignoredByte) && Get(stream, mRecordReserved) &&
        Get(stream, count))) {
    return stream.GetError();
  }
  mDirty = dirty != 0;
  CreateDataList(int64_t(std::min(count, GetRecordCap())) - 1);
  if (!mData.empty()) {
    uint32_t ignoredWord = 0;
    if (!(GetByte(stream, ignoredByte) && Drop<float>(stream, 2) && GetByte(stream, ignoredByte) &&
          Get(stream, ignoredWord))) {
      return stream.GetError();
    }
  }
  // The stream holds `count` records, whatever the list held before; those beyond the cap
  // are read and dropped.
  MotionTrackData scratch;
  for (uint32_t i = 0; i < count; ++i) {
    MotionTrackData* record = GetRecord(int32_t(std::min<uint32_t>(i, INT32_MAX)));
    if (record == nullptr) {
      scratch.Clear();
      record = &scratch;
    }
    if (record->ReadObsolete(stream) != 0) return stream.GetError();
  }
  uint32_t ignoredWord = 0;
  Get(stream, ignoredWord);
  return stream.GetError();
}

void PointTracker::WriteOneTrackToFile(FileOutputSimple& file, int32_t width, int32_t height) const {
  file.write(TrackRowsText(width, height));
}

std::string PointTracker::TrackRowsText(int32_t width, int32_t height) const {
  std::string text;
  for (size_t i = 0; i < mData.size(); ++i) {
    const MotionTrackData& record = *mData[i];
    if (!record.mTracked) continue;
    // Single-precision products, as the import divides them back.
    text += tracker_text::FormatRow(int32_t(i), float(width) * record.mPosition.y, float(height) * record.mPosition.x);
  }
  return text;
}
