// One tracker of an effect instance: its per-part track records, the point parameters it
// drives, and the block-matching engine that finds where a target patch from an earlier
// frame lies in the search area of the current one. All pairs are (vertical, horizontal).
//
// Calling order within one frame: SetUpBoundaries, InitTracker, Tracking; then mLastOffset,
// mPosition and mBestError hold the result.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Geometry.h"
#include "tracker/CandidateArray.h"
#include "tracker/MTParamGroup.h"
#include "tracker/MotionTrackData.h"
#include "tracker/TrackerMatching.h"
#include "tracker/TrackerRegion.h"

class FileOutputSimple;
class Float32Map;
class Stream;
class TrackerOwner;

class PointTracker {
 public:
  static constexpr int16_t kVersion = 3;
  // Apply groups a stored record may list.
  static constexpr int16_t kMaxApplyGroups = 64;

  // Six records whatever the part count; one apply group (0, 0). The flag is kept only.
  PointTracker(uint32_t parts, TrackerOwner* owner, int16_t index, bool flag);
  virtual ~PointTracker();
  PointTracker(const PointTracker&) = delete;
  PointTracker& operator=(const PointTracker&) = delete;

  // Stream forms. Each answers the stream's error word and stops at the first failure,
  // leaving it in the stream; a record count is capped at the owner's record cap, and a
  // record listed outside the list is read and dropped.
  virtual int32_t Read(Stream& stream);
  virtual int32_t ReadObsolete(Stream& stream);
  virtual int32_t Write(Stream& stream) const;
  // One "\t%i\t%f\t%f\n" row (part, x and y in pixels) per tracked record.
  virtual void WriteOneTrackToFile(FileOutputSimple& file, int32_t width, int32_t height) const;
  std::string TrackRowsText(int32_t width, int32_t height) const;

  // Matching, in pixels of the frame maps.
  void SetUpBoundaries(ShortPoint searchTopLeft, ShortPoint searchBottomRight, ShortPoint targetTopLeft,
                       ShortPoint targetBottomRight, Vector2 position, Vector2 targetFramePosition);
  void InitTracker(const Float32Map* searchMap, int32_t searchFrame, const Float32Map* targetMap,
                   int32_t targetFrame, unsigned blur, bool flag, int32_t currentFrame);
  Vector2 Tracking();
  Vector2 FindNewPosition();
  void FindFirstCandidates(ShortPoint& min, ShortPoint& max);
  void FindCandidates(CandidateArray& array, ShortPoint min, ShortPoint max);
  void FindBest(int level, CandidateArray& array);
  Vector2 GetWeightedAverage(const CandidateArray& array) const;
  float GetMSE(Vector2 displacement) const;
  Vector2 FindBestSubPixel(int depth, Vector2 position);

  // Record list: one block of records, the list pointing at its first records in order.
  void CreateDataList(int64_t n);
  void ExpandDataList(int64_t n);
  void TrimDataList(int64_t n);
  void DeleteDataList();
  void ClearData();
  void SetupToAddImportedDataElements();
  bool AddImportedDataElementToList(int32_t part, float x, float y);
  void DeleteParamList() { mApplyGroups.clear(); }

  int32_t GetNumRecords() const { return int32_t(mData.size()); }
  MotionTrackData* GetRecord(int32_t i) const { return i >= 0 && i < GetNumRecords() ? mData[size_t(i)] : nullptr; }
  uint32_t GetRecordCap() const;

  // What the last search did, for tests and diagnostics.
  struct SearchTrace {
    int32_t candidatesScored = 0;
    int32_t deepestRefinementLevel = 0;  // 0: no refinement ran
    int32_t deepestSubPixelDepth = -1;  // -1: no sub-pixel grid searched
  };

  float mSubPixelStep = 0.5f;
  int32_t mSubPixelLevel = 4;
  TrackerRegion mSearchRegion;
  TrackerRegion mTargetRegion;
  int16_t mNumOffsetsV = 0;
  int16_t mNumOffsetsH = 0;
  Vector2 mBaseOffset;
  Vector2 mBaseOffsetInt;
  Vector2 mPosition;
  Vector2 mDisplacement;
  Vector2 mLastOffset;
  float mTargetMean = 1.0f;
  float mBestError = 1e10f;
  std::vector<MotionTrackData*> mData;
  int32_t mDataCapacity = 0;
  std::vector<MTParamGroup> mApplyGroups;
  bool mDirty = true;
  float mSearchThreshold = 256.0f;
  float mCandidateThreshold = 0.0f;
  uint32_t mRecordReserved = 1;
  TrackerOwner* mOwner;
  int16_t mIndex;
  float mInitialError = 0.0f;
  SearchTrace mTrace;

 private:
  int32_t ReadRecords(Stream& stream);
  int32_t ReadObsoleteBody(Stream& stream);
  bool WriteBody(Stream& stream) const;
  ShortPoint IntegerBase() const;
  // The running sum of the 3 × 3 block differences; false once it passes the threshold or
  // can no longer beat the worst entry of a full list.
  bool ScoreBlocks(ShortPoint base, int ch, int cw, const float* targetBlocks, int dv, int dh, float threshold,
                   float normaliser, float worstKept, float& running) const;
  void ScoreCandidatesHere(CandidateArray& array, const BlockGrid& grid, const float* blockSums) const;

  std::unique_ptr<MotionTrackData[]> mBlock;
  [[maybe_unused]] bool mFlag;  // kept from construction; nothing consults it
};
