// The filter base that gives a filter a motion tracker: the tracker parameter group, the rules
// that enable its controls, the Clear Render Cache button and the tracker's trim settings.
// Filters answer HasMotionTracker; without one, the queries here answer false.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/FilterShell.h"
#include "tracker/FilterTrackerLink.h"
#include "tracker/MTParamGroup.h"
#include "tracker/MotionSmoother.h"
#include "tracker/TrackerParamIds.h"
#include "tracker/TrackerTimeModel.h"

class KeyFrame;
class MotionTrackerAE;
struct OpaqueWindowPtr;

// A message the tracker view draws into the frame; 0 is none.
enum MTDialogMsg : int32_t {
  kMTNoMessage = 0,
  kMTLookAheadExceeded = 2,
  kMTTrackerDataReset = 3,
  kMTInsufficientResolution = 5,
  kMTCorruptTracker = 6,
  kMTMissingTrackerData = 7,
  kMTSourceTooSmall = 8,
  kMTSizeMismatch = 9,
  kMTStartPointChanged = 10,
  kMTNoActiveTrackers = 11,
  kMTOutsideTrimRange = 12,
};

class AEMotionTrackerFilter : public FilterShell3D {
 public:
  // Identifiers the rules and queries read.
  static constexpr uint32_t kSourceLayerID = 0x400001;
  static constexpr uint32_t kActiveTrackerID = 0x400020;
  static constexpr uint32_t kAutoManID = 0x400023;
  // Added to every tracker's user offset.
  static constexpr uint32_t kAdditionalOffsetXID = 0x40003E;
  static constexpr uint32_t kAdditionalOffsetYID = 0x40003F;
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

  // No dialog is shown: the message is kept for the tracker view of this call, and both
  // answer 0. The tracker-reset message asks the host to render again (not in Final Cut Pro).
  virtual int DoTrackerDialog() { return DoTrackerDialog(kMTLookAheadExceeded); }
  virtual int DoTrackerDialog(MTDialogMsg message);
  // The pane's load button: imports a tracker data file into the instance's tracker data,
  // then turns Track On-the-Fly off and Show Motion Path on. Whether a file was imported.
  virtual bool LoadMotionTrackerData(OpaqueWindowPtr* parent);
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

  // The tracker overlay in the composition window (tracker/overlay) and the pane's buttons.
  bool HasCompWindowEventHandling() const override;
  PF_Err HandleCompWindowEvent(PF_EventExtra* event) override;
  // Takes composition-window events while the tracker view is on; 512 without an event.
  PF_Err HandleTrackerOverlay(bool* handled, PF_EventExtra* event) override;
  PF_Err ClearAllMouseOverStates(PF_EventExtra* event) override;
  bool CustomControlEventFilter(PF_EventExtra& event, unsigned short control, bool* refresh,
                                AEControl* owner) override;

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
  int32_t GetLookAheadCount() const { return mLookAheadCount; }
  // The frame the look-ahead message names; negative for none.
  int32_t GetAlertFrame() const { return mAlertFrame; }
  void SetAlertFrame(int32_t frame) { mAlertFrame = frame; }

  // Tracked positions, normalised, vertical first (a Vector2's x is the vertical coordinate).
  // Where no tracked position exists the key-framed tracker point stands in, so none of
  // these answers the unset point.
  Vector2 GetTrackerKFPosition(short tracker);
  Vector2 GetUserPositionAETime(int tracker, float seconds);
  Vector2 GetUserOffset(short tracker);
  Vector2 GetUserOffsetAtTime(short tracker, float seconds);
  Vector2 GetUnsmoothedTrackerPosition(int tracker, int64_t part);
  Vector2 GetSmoothedTrackerPosition(int tracker, int64_t part, bool unused = false);
  Vector2 GetExtrapolatedTrackerPosition(int tracker, int64_t part, bool smoothed);
  Vector2 GetCorrectedTrackerPosition(int tracker, int64_t part);
  Vector2 GetInterpolatedTrackerPosition(int tracker, float part);
  Vector2 GetCorrectedTrackerPositionAtTime(int tracker, float seconds);
  Vector2 GetCorrectedCurrentTrackerPosition(int tracker);
  MotionSmoother* GetSmoother(int tracker) const { return mSmoothers[tracker].get(); }

  // Mixes the tracked positions into the point parameters the trackers drive, by Tracker
  // Auto-Man; only in render and smart render.
  virtual void ApplyMotionTrackers(KeyFrame& keyFrame);
  // The same at a time, in any command; offsets and amount are still the current ones.
  virtual void ApplyMotionTrackersAtTime(KeyFrame& keyFrame, float seconds);
  // Called after tracked data changed; nothing by default.
  virtual void SetParamChanged() {}
  virtual void StuffMTParamsInKeyFrame(KeyFrame& keyFrame, MTParamGroup& group);
  // Copies the tracker's settings into a key frame for filters with a retrofitted tracker.
  void StuffMotionTrackerParmsInKeyframe(KeyFrame* keyFrame, bool force);
  // The point a tracker drives reads tracked; every other point reads as the shell gives it.
  bool GetPointFromControl(int control, FX_D_2DPoint* point, bool atTime, float seconds) override;
  bool GetPointFromControl(int control, Vector2* point, bool atTime, float seconds) override;
  bool GetPointFromControl(int control, float* x, float* y, bool atTime, float seconds) override;

  // The tracker view. RenderMotionTracker answers 0 (render the effect, the tracked positions
  // written into the key frame), 1 (the view is the output), 2 (tracker failure) or
  // 3 (interrupted).
  int RenderMotionTracker(const PixWorld& source, const PixWorld& output, unsigned*, short) override;
  void CompositeMotionPath(const PixWorld& output) override;
  void CompositeMotionPath(const PixWorld& output, int tracker) override;
  void CompositeTrackerPosition(const PixWorld& output, int64_t part);
  void CompositeUserInfo(const PixWorld& output, int64_t part);
  void CompositeTrackedFrameMarks(const PixWorld& output);
  void CompositeKeyFrameMarks(const PixWorld& output);
  void CompositeTrimMarks(const PixWorld& output);
  void CompositeRelativeCTILocation(const PixWorld& output, int64_t part);
  void CompositeFrameMark(const PixWorld& output, float frame, const PixFloat& a, const PixFloat& b, float opacity,
                          int rows, int offset, int width);
  void DrawCenteredQuad(const PixWorld& output, float halfSize, const PixFloat& colour, Vector2 centre);
  // The dimmed source with the tracker message drawn over it.
  void PostRenderMessage(const PixWorld& source, const PixWorld& output);
  // Pixels of a region's half-size for a width control on an output of that smaller side.
  static int32_t RegionHalfSize(float width, long smallerSide) {
    return int32_t((width + 1.0f) * 0.005f * float(smallerSide) + 0.5f);
  }
  float GetTrackingResolution() const { return mTrackingResolution; }

  // Preprocessing of the tracking source: levels, then a blur or a sharpen, by the tracker
  // group's Input Black, Input White, Gamma and Blur - Sharpen of the current key frame.
  static constexpr uint32_t kInputBlackID = 0x400030;
  static constexpr uint32_t kInputWhiteID = 0x400031;
  static constexpr uint32_t kGammaID = 0x400032;
  static constexpr uint32_t kBlurSharpenID = 0x400033;
  virtual bool NeedsPreFilter();
  // Into `output` over the region (null: the source bounds). Raises the memory error when a
  // copy cannot be had.
  virtual void PreFilter(const PixWorld& source, const PixWorld& output, const ShortRect* region = nullptr);
  // The blur's radius for a negative Blur - Sharpen, the sharpen's for a positive one.
  static float PreFilterBlurRadius(float blurSharpen, long sourceWidth) {
    return -blurSharpen * 0.02f * float(sourceWidth) / 320.0f;
  }
  static float PreFilterSharpenRadius(float blurSharpen, long inputWidth) {
    return blurSharpen * 0.0002f * float(inputWidth);
  }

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
  std::unique_ptr<MotionSmoother> mSmoothers[kTrackerCount];
  int32_t mAlertFrame = -99999;
  float mTrackingResolution = 1.0f;

 private:
  // The current part: truncated in Combustion, rounded elsewhere.
  int64_t GetCurrentPart();
  // The key-framed tracker point, read now.
  Vector2 ReadTrackerPoint(int tracker, int64_t part);
  // A stored position at a part clamped into the tracker's data range.
  Vector2 StoredPosition(int tracker, int64_t part);
  bool InDataRange(int tracker, int64_t part);
  // Mixes every driven point toward its tracker's position at a time (null: now).
  void MixTrackedPoints(KeyFrame& keyFrame, const float* seconds);
  // The tracked position plus the offsets, mixed into a driven point's pair.
  void MixDrivenPoint(KeyFrame& keyFrame, int control, int tracker, Vector2 position);
};
