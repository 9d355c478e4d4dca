// An owned list of path objects, as the host mask readers hand them on, with a map that
// readers apply after each path's own.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/LPath.h"

class CPathGroup {
 public:
  struct GroupRecord {
    LPath* path;   // owned by the group
    int32_t mode;  // 0 for every path in this system
  };

  CPathGroup();
  ~CPathGroup();
  CPathGroup(const CPathGroup&) = delete;
  CPathGroup& operator=(const CPathGroup&) = delete;

  // Appends the path, growing the records by 32 when full; drops the cached mask.
  void AddPath(std::unique_ptr<LPath> path, int32_t mode);

  int32_t GetPathCount() const { return mCount; }
  int32_t GetCapacity() const { return mCapacity; }
  // The record of the 0-based `index`; the caller checks the index against GetPathCount.
  const GroupRecord& GetRecord(int32_t index) const { return mRecords[index]; }
  LPath* GetPath(int32_t index) const { return mRecords[index].path; }

  const MatrixRecord& GetMap() const { return mMap; }
  void SetMap(const MatrixRecord& map) { mMap = map; }

  // Owner data that no operation here reads beyond keeping it current as stated.
  int16_t mUserValue = 0;
  FixedRect mBounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  bool mBoundsDirty = false;  // set by AddPath
  std::unique_ptr<uint8_t[]> mCachedMask;

 private:
  static constexpr int32_t kGrowth = 32;

  std::unique_ptr<GroupRecord[]> mRecords;
  int32_t mCount = 0;
  int32_t mCapacity = 0;
  MatrixRecord mMap;
};
