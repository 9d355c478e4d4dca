// The motion tracker's per-instance store: one point tracker per tracker slot with its track
// records, the part count and frame rate the track was made for, and the tracking pass's
// working images. It lives in the unflattened sequence data; flattened, it is the version-2
// record written and read here, with the trackers' records nested in it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/PixWorld.h"
#include "platform/math/Geometry.h"
#include "tracker/MTParamGroup.h"
#include "tracker/PointTracker.h"
#include "tracker/TrackerOwner.h"
#include "tracker/TrackerParamIds.h"

class AEMotionTrackerFilter;
class FileDescriptor;
class FileOutputSimple;
class FilterShell;
class MotionTrackerFilterLink;
class Stream;
struct OpaqueWindowPtr;
namespace tracker_text {
struct ParsedBlocks;
}

class MotionTrackerAE : public TrackerOwner {
 public:
  static constexpr int16_t kVersion = 2;
  static constexpr int kMaxTrackers = kTrackerCount;
  // The largest End Tracking Frame: the record cap never falls below twice it plus 90.
  static constexpr uint32_t kLongestTrack = 30000;

  // `parts` is the layer's part count (0 when unknown); `trackers` the filter's slot count.
  MotionTrackerAE(short trackers, uint32_t parts, MotionTrackerFilterLink* filter);
  ~MotionTrackerAE() override;
  MotionTrackerAE(const MotionTrackerAE&) = delete;
  MotionTrackerAE& operator=(const MotionTrackerAE&) = delete;

  // Both stop at the first stream failure, leave it in the stream and answer it. Read
  // probes first: bytes that hold no record (or an entry list it rejects) are left unread,
  // with the stream where it began and the answer 0.
  virtual int32_t Read(Stream& stream);
  // The frame rates a record may hold; any other marks bytes that hold no record.
  static bool IsReadableFrameRate(float rate) { return rate >= 0.00001f && rate <= 100000.0f; }
  virtual int32_t Write(Stream& stream) const;
  virtual void ResetTransformer();
  int32_t WriteMotionData(Stream& stream) const;
  int32_t ReadMotionData(Stream& stream, bool* accepted);

  PointTracker* CreateTracker(int index);
  PointTracker* GetTracker(int index) const;
  bool IsTrackerOn(int index) const { return GetTracker(index) != nullptr; }
  MotionTrackData* GetDataBlock(int tracker, int64_t record) const;

  // Record index of a part: halved for fields, scaled by the ratio of the frame rates.
  float GetTrackerPart(int64_t part) const;
  Vector2 GetTrackerPositionAtPart(int tracker, int64_t part) const;
  Vector2 GetTrackerPositionAbsolute(int tracker, int64_t part) const;
  Vector2 GetTrackerPositionAbsoluteNoInterp(int tracker, int64_t part) const;
  bool HasTrackerDataAtPart(int tracker, int64_t part, Vector2* userPosition) const;
  bool ContainsSomeTrackedData() const;
  int64_t GetFirstPartWithTrackerData(int tracker) const;

  // Tracking on the fly at the current part of a layer of `layerParts` parts: the track grows
  // to reach the current part, or is cut back to twice the layer's length plus 90. The layer
  // length also sets the record cap.
  void FitToLayer(uint32_t currentPart, uint32_t layerParts);
  void TrimTrackerArray(uint32_t parts);
  void ExpandTrackerArray(uint32_t parts) override;

  void AddApplyParamGroup(int tracker, MTParamGroup group);
  void ClearApplyParamList(int tracker);
  int GetTrackerIdFromXParam(uint32_t x) const;

  void ClearData();
  void SetDirty();

  // Brings every active tracker up to date from the first dirty frame to `part`, tracking in
  // images of the bounds' size: 1 done, 2 stopped (with a tracker message where one applies),
  // 3 cancelled, 4 the first frame to track lies beyond `part` with the look-ahead on.
  int Analyze(const ShortRect& bounds, int part);

  // Tracker data files: keyframe-data text in the "Motion Tracker" presets folder. Each
  // answers success; failures post their alert. The export writes the whole file through a
  // temporary file, so the chosen file stays as it was when anything fails.
  bool ExportTrackedData(OpaqueWindowPtr* parent);
  bool ExportTrackedDataToFile(FileDescriptor& file);
  // The file's three parts, each in one write: the header's eight lines; a block per tracker
  // (title, column line, one row per tracked record, an empty line); an empty line and
  // "End of Keyframe Data". Without a filter the header and blocks write nothing.
  void WriteHeaderToFile(FileOutputSimple& file) const;
  void WriteTrackerDataToFile(FileOutputSimple& file) const;
  void WriteFooterToFile(FileOutputSimple& file) const;
  // The import reads and checks the whole file before it changes any tracker: a file that
  // cannot be read changes nothing. A file without rows clears the trackers and succeeds.
  bool ImportTrackedData(OpaqueWindowPtr* parent);
  bool ImportTrackerDataFromFile(FileDescriptor& file);
  // Parses text into the trackers for a layer of that size; whether any row was taken.
  bool ReadTrackerDataFromFile(const std::function<size_t(char*, size_t)>& read, int32_t width, int32_t height);
  static bool LocateDefaultTrackerDataFolder(FileDescriptor& folder);
  // The open panel on the default folder; whether a file was chosen (then in `file`).
  static bool GetTrackerFileDesc(FileDescriptor* file, OpaqueWindowPtr* parent, FilterShell* filter);

  // TrackerOwner.
  uint32_t GetRecordCap() const override;
  float GetPartTime(int32_t part) const override;

  // The layer's total part count d, which sets the record cap 2 × max(d, 30000) + 90.
  void SetLayerParts(uint32_t parts) { mLayerParts = parts; }
  void SetFilter(MotionTrackerFilterLink* filter) { mFilter = filter; }
  PixWorld* GetSearchPixMap() { return &mSearchPixMap; }
  int TrackerSlots() const { return int(mTrackers.size()); }

  uint16_t mVersion = kVersion;
  PixWorld mTargetPixMap;
  PixWorld mPrevPixMap;
  PixWorld mSearchPixMap;
  int32_t mReserved1 = 1;
  int32_t mReserved2 = 0;
  float mFrameRate = 0.0f;
  bool mIsAnalyzing = false;
  uint32_t mNumParts = 0;
  bool mFieldRendering = false;

 private:
  // A record holds tracked data: motion set and both times set.
  static bool HoldsTrackedData(const MotionTrackData& record);
  static Vector2 PositionOf(const MotionTrackData& record);
  int64_t LastPart() const { return int64_t(mNumParts) - 1; }
  bool WriteBody(Stream& stream) const;
  // The trackers that take a file's blocks, in order: the filter's slots that hold one.
  std::vector<PointTracker*> ImportTargets() const;
  AEMotionTrackerFilter* TrackerFilter() const;
  void FillImported(const tracker_text::ParsedBlocks& parsed);
  int32_t ReadBody(Stream& stream, int64_t start);

  std::vector<std::unique_ptr<PointTracker>> mTrackers;
  MotionTrackerFilterLink* mFilter;
  uint32_t mLayerParts = 0;
};
