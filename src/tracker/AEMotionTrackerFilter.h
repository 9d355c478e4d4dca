// The filter base that gives a filter a motion tracker: the tracker parameter group, the rules
// that enable its controls, the Clear Render Cache button and the tracker's trim settings.
// Filters answer HasMotionTracker; without one, the queries here answer false.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/FilterShell.h"
#include "tracker/FilterTrackerLink.h"
#include "tracker/TrackerParamIds.h"
#include "tracker/TrackerTimeModel.h"

class MotionTrackerAE;

// A message the tracker view draws into the frame; 0 is none. The tracker data files name
// the others.
enum MTDialogMsg : int32_t { kMTNoMessage = 0, kMTMissingTrackerData = 7 };

class AEMotionTrackerFilter : public FilterShell3D {
 public:
  // Identifiers the rules and queries read.
  static constexpr uint32_t kSourceLayerID = 0x400001;
  static constexpr uint32_t kActiveTrackerID = 0x400020;
  static constexpr uint32_t kAutoManID = 0x400023;
  static constexpr uint32_t kLinkTrimsID = 0x40002F;
  static constexpr uint32_t kExtrapolateID = 0x400048;
  static constexpr uint32_t kViewPreprocessedID = 0x40004E;
  static constexpr uint32_t kShowMotionPathID = 0x40005D;
  static constexpr uint32_t kPathFramesID = 0x40005F;
  static constexpr uint32_t kViewID = 0x40006C;
  static constexpr uint32_t kClearRenderCacheID = 0x400084;
  static constexpr uint32_t kRenderCacheCounterID = 0x400085;
  static constexpr uint32_t kTrackOnTheFlyID = 0x40082A;
  static constexpr uint32_t kApplyID = 0x40082F;

  AEMotionTrackerFilter();
  ~AEMotionTrackerFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;

  // Sequence data: the tracker data lives in the sequence record while unflattened and
  // follows the shell's header as its record while flattened.
  PF_Err SequenceSetup() override { return 0; }
  PF_Err SequenceSetdown() override;
  PF_Err Read(Stream& stream) override;
  PF_Err Write(Stream& stream) override;
  bool FreeFilterSequenceData() override;
  // Attaches the sequence record's tracker data, or makes it when `create` is set.
  virtual void RestoreMTSequenceData(bool create);
  MotionTrackerAE* GetTrackerSequenceData() const { return mTrackerSeqData; }
  bool IsTrackerDataOwned() const { return mTrackerDataOwned; }
  bool IsTrackerDataRestored() const { return mTrackerDataRestored; }

  virtual void DoTrackerDialog() { DoTrackerDialog(MTDialogMsg(2)); }
  virtual void DoTrackerDialog(MTDialogMsg message) { mTrackerMessage = message; }
  MTDialogMsg GetTrackerMessage() const { return mTrackerMessage; }

  // Supervision.
  PF_Err HandleUserChangedSupervisorParameter() override;
  bool HandleSupervisorChangeControls() override;
  virtual void DisableAllMTControls();
  virtual void EnableTrackingRegionControls(bool on);
  virtual void EnableTrackingControls(bool on);
  virtual void EnableApplyControls(bool on);
  virtual bool HasMTApplyPopup() { return true; }
  virtual bool HasMTViewPopup() { return true; }
  virtual bool SupportsUserMTTrims() { return true; }
  virtual bool SupportsMTExtrapolation() { return true; }
  virtual bool HasSearchWidthControl() { return true; }
  virtual int GetSourceLayerParam() { return -1; }
  virtual const char* GetMTMenuStrings() { return "None"; }
  virtual bool IsMotionTrackerEnabled();

  // Overrides of the shell's tracker interface.
  bool HasSequenceData() override { return HasMotionTracker(); }
  bool HasTrackerMotionPath() override { return true; }
  bool IsMotionTrackerViewMode() override;
  bool IsTrackingOnTheFly() override;
  const int* GetMTModeControls() const override;
  int GetNumMotionTrackers() override { return 1; }
  int GetMTApplyParam(unsigned) override { return 0; }
  bool ParameterIsAnimated(int id) override;
  // The group's one custom control is the tracker pane.
  AEControl* HandleAECustomInit(int controlNumber, AEParamInfo& entry) override;

  // Trims, in frames, loaded from the parameters at render.
  void InitTrimSettings();
  bool IsTrackerActive(int tracker);
  int32_t GetFirstTrackingFrame(int tracker) const { return mFirstTrackingFrame[tracker]; }
  int32_t GetLastTrackingFrame(int tracker) const { return mLastTrackingFrame[tracker]; }
  bool ExtrapolatesAtStart() const { return mExtrapolateStart; }
  bool ExtrapolatesAtEnd() const { return mExtrapolateEnd; }
  // The time model: parts are frames, or fields when fields are rendered in time (m = 2).
  static constexpr int32_t kNoDirtyFrame = 99999999;
  static constexpr int32_t kNoDirtyFrameForAnyTracker = 9999999;
  uint32_t GetFieldMultiplier();
  uint32_t GetTotalTimeInParts();
  uint32_t GetFirstTrackingPart(int tracker);
  uint32_t GetLastTrackingPart(int tracker);
  bool IsPartTrimmed(int tracker, uint32_t part);
  bool AreAllActiveTrackersTrimmed();
  bool CanExtrapolateTracker(int tracker, int64_t part);
  // Frames, not parts.
  int32_t GetFirstDirtyFrame(int tracker);
  int32_t GetFirstDirtyFrameForAnyActiveTracker();
  bool NeedsAnalysis();
  void SetLookAheadCount(int32_t frames) { mLookAheadCount = frames; }
  static int32_t ComputeTrackerRegionSize(double width, double size) {
    return tracker_time::ComputeTrackerRegionSize(width, size);
  }
  static int32_t ComputeInverseTrackerRegionSize(double pixels, double size) {
    return tracker_time::ComputeInverseTrackerRegionSize(pixels, size);
  }
  // The key-framed tracker point at a part, cached for this call's parts of the layer.
  void GetTrackerPointAtPart(int tracker, int64_t part, Vector2& out);
  int32_t GetUserTargetWidth(int tracker);
  int32_t GetUserSearchWidth(int tracker);

 protected:
  // Deletes the record's tracker data and forgets it.
  void DropTrackerData();

  // The rules of the group share this: passes the source layer's name, no other.
  void EnableTrackerParameter(uint32_t id, bool on);

  bool mTrackerDataOwned = false;
  bool mTrackerDataRestored = false;
  bool mTrackingOnTheFly = false;
  MotionTrackerAE* mTrackerSeqData = nullptr;  // belongs to the sequence record
  MTDialogMsg mTrackerMessage = kMTNoMessage;
  FilterTrackerLink mLink{*this};
  int32_t mFirstTrackingFrame[kTrackerCount] = {};
  int32_t mLastTrackingFrame[kTrackerCount] = {};
  bool mExtrapolateStart = false;
  bool mExtrapolateEnd = false;
  int32_t mLookAheadCount = 0;
  std::unique_ptr<Vector2[]> mPointCache[kTrackerCount];
  uint32_t mPointCacheSize[kTrackerCount] = {};

 private:
  // The current part: truncated in Combustion, rounded elsewhere.
  int64_t GetCurrentPart();
  // The key-framed tracker point, read now.
  Vector2 ReadTrackerPoint(int tracker, int64_t part);
};
