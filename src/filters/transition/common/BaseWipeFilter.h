// The frame of the wipes that carry the motion tracker (Light Wipe and the wipes after it):
// the family frame over the tracker alone with the transition mix-in, the wipe parameter
// group on top of the animation and drop-shadow groups, the remaining share of the transition
// in "Percent Done", the tracker hook on "Center", the transition answers, the enabling rules
// of the wipe group and its pattern presets. A wipe supplies its constants as one record, its
// table, its own descriptions and its render.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "filters/common/FamilyFrame.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/transition/common/WipeHelper.h"
#include "image/PixWorld.h"
#include "tracker/AEMotionTrackerFilter.h"

class ShellLayer;

namespace wipebase {

inline constexpr const char* kTransitionCategory = "KRV Transition";
inline constexpr const char* kPresetFamily = "SNQ Wipes and Patterns";
inline constexpr int kThumbnailID = 9000;
// The tracker's "Apply" targets after "None" unless a wipe gives its own.
inline constexpr FamilyTrackerTarget kCenterTarget[] = {{"Center", 0x710001}};

// A wipe's constants.
struct Identity {
  int32_t id;
  const char* displayName;  // also the preset header's title
  const char* category;
  int nameString;
  int paramCount;
  int32_t outFlags;
  int32_t outFlags2;
  std::span<const int32_t> ezModeControls;    // ends with -1
  std::span<const int32_t> checkOutControls;  // ends with -1
  std::span<const int32_t> historicalIDs;     // by control number; entry 1 the preset header
  std::span<const uint32_t> supervisedControls;
  std::span<const FamilyTrackerTarget> trackerTargets = kCenterTarget;  // after "None"
  int rtLayers = 0;
  int fieldRenderDefault = 0;
  int fieldRenderPopupContent = 0;
  int thumbnailId = kThumbnailID;
};

FamilyIdentity FamilyIdentityOf(const Identity& identity);

// A wipe's static table: the input layer, the preset header titled `title`, then `lead`, the
// "Animation Tuning" run, `middle` and the drop-shadow run.
std::vector<AEParamInfo> BuildWipeTable(const char* title, std::span<const AEParamInfo> lead,
                                        std::span<const AEParamInfo> middle);

// The flags of SetPercentDoneKeyFrame.
struct PercentDoneFlags {
  bool fraction;      // "Percent Done" is a 0..1 control
  bool secondChoice;  // "Manual|Auto|Pct. Done": choice 1 is automatic
  bool unused;
  bool outAndIn;      // "Auto Wipe Out|Auto Wipe In|Pct. Done"
  bool ease;          // the automatic value through the hold and ease curve
};

}  // namespace wipebase

using TrackerWipeFrame = FamilyIdentityFrame<FamilyFrame<AEMotionTrackerFilter>, wipebase::Identity>;

class BaseWipeFilter : public TrackerWipeFrame, public WipeHelper {
 public:
  // `hostTransition`: the host supplies the transition's progress; `bindDescriptions` as
  // ParamDescriptionOwner takes it. The wipe's constructor describes its own parameters, then
  // calls InitParameterMap of this class.
  BaseWipeFilter(bool hostTransition, bool bindDescriptions, const wipebase::Identity& identity,
                 std::span<const AEParamInfo> table);
  ~BaseWipeFilter() override;

  bool CanRenderYUV() override { return false; }
  // The wipe group, the animation and drop-shadow groups, then the tracker's when the wipe
  // has a tracker (the flags are not used).
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  const char* GetTransitionCategory() const override { return wipebase::kTransitionCategory; }
  const char* GetPresetMatchName() const override { return wipebase::kPresetFamily; }
  PF_OutFlags2 GetOutFlags2() const override { return Identity().outFlags2; }
  // The wipe group's enabling rules.
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEMotionTrackerFilter::HandleUserChangedSupervisorParameter;
  bool HasMotionTracker() const override { return false; }
  int ControlIndexingMethod() override { return 3; }
  bool CanBeOneInputFilter() const override { return false; }
  bool IsNLETransition() const override { return false; }
  bool NeedsTransparentDestImage() const override { return false; }
  bool HasSplitScreenAuto() override { return false; }
  void HasAVXGeometrics(bool& first, bool& second) override { first = second = false; }
  bool HasAVXDropShadow() override { return false; }
  // "Center" follows the tracker assigned to the wipe's centre, then the tracker base mixes
  // every driven point.
  void ApplyMotionTrackers(KeyFrame& keyFrame) override;
  using FamilyIdentityFrame::InitParamObjects;

  virtual bool SharesWipePresets() { return true; }
  virtual bool UsesNewPCScheme() const { return true; }
  virtual bool NeedsPixelChooserPresetPopup() const { return false; }
  virtual bool HasPixelChooserUI() const { return false; }
  // The wipe's manual size control ("Radius" or "Size").
  virtual int GetManualParamNumber() { return 0x710003; }
  virtual bool UsesCenterPointInAllModes() { return true; }
  // The key-frame values of the pattern chosen in 0x710075.
  virtual void SetPresetPatternKeyframeValues();

  // Writes the share of the transition still to come into "Percent Done" (the share done
  // with "Auto Wipe In").
  void SetPercentDoneKeyFrame(bool fraction, bool secondChoice, bool unused, bool outAndIn, bool ease);
  void SetPercentDoneKeyFrame(const wipebase::PercentDoneFlags& f) {
    SetPercentDoneKeyFrame(f.fraction, f.secondChoice, f.unused, f.outAndIn, f.ease);
  }
  // Whether "Animation" is automatic for the wipe's list.
  bool IsAutoAnimated(bool secondChoice, bool outAndIn);
  void EnablePercentDoneControl(bool enable);
  // The incoming layer a host-supplied transition delivers; null without one.
  const PixWorld* GetIncomingLayer(const PixWorld& unused) const;

  bool HostTransitionFlag() const override { return mHostTransition; }

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override { return Identity().trackerTargets; }
  // The host's progress of the transition, 0..1, when it supplies it.
  virtual double HostTransitionProgress() { return 0.0; }

  std::unique_ptr<ShellLayer> mIncomingLayer;
  bool mHasIncomingLayer = false;
  std::unique_ptr<ShellLayer> mLayers[4];
  PixWorld mScratch;

 private:
  bool mHostTransition;
};
