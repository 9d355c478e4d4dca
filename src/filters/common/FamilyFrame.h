// What the frames of the filter families share, over either primary base (the pixel
// chooser's or the motion tracker's alone): the answers that follow from a filter's identity
// and its static table, the host storage identifiers of earlier versions, the supervision of
// a change, the tracker's "Apply" targets, the Beat Reactor's hook points, the abort check
// and the preserves-opacity step. FamilyFilter is the form over the pixel chooser.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "aesdk/aesdk.h"
#include "params/ParamDescriptionOwner.h"
#include "shell/params/ShellParamTypes.h"

// The constants a family member answers the host with.
struct FamilyIdentity {
  const char* displayName;  // also the preset match name
  const char* category;
  int nameString;           // entry of the filter-name string list
  int thumbnailId;
  const char* presetTitle;  // the preset header's title; null: no header, controls from row 1
  // Stored identifiers of earlier versions by control number (entry 0 unused): an entry above
  // 0 is declared to the host instead of the row's identifier. Empty: the rows' identifiers.
  std::span<const int32_t> historicalIDs = {};
  // Whether InitParamObjects has the pixel chooser supervise its own controls (only over the
  // chooser's base).
  bool supervisesChooser = true;
  // Controls of the filter's own that InitParamObjects marks supervised.
  std::span<const uint32_t> supervisedControls = {};
  // Whether the tracker's "Apply" popup offers the chooser's point ("PixelChooser") before
  // the filter's own targets (only over the chooser's base).
  bool trackerDrivesChooser = true;
};

// A parameter a tracker may drive, with its "Apply" popup item.
struct FamilyTrackerTarget {
  const char* item;
  uint32_t id;
};

// PrimaryBase is AEPixelChooserFilter, AEMotionTrackerFilter or FilterShell itself (no chooser,
// no tracker); the members are instantiated for those in FamilyFrame.cpp.
template <class PrimaryBase>
class FamilyFrame : public ParamDescriptionOwner, public PrimaryBase {
 public:
  using TrackerTarget = FamilyTrackerTarget;
  // The preserves-opacity bit of the second output-flag word of one call.
  static constexpr PF_OutFlags2 kOutFlag2PreservesOpacity = 0x20000000;

  // `bindDescriptions` as ParamDescriptionOwner takes it; `table` declares the controls
  // (control number = row).
  FamilyFrame(bool bindDescriptions, const FamilyIdentity& identity, std::span<const AEParamInfo> table);
  ~FamilyFrame() override;

  const char* GetFilterName() const override { return mIdentity.displayName; }
  const char* GetFilterCategory() const override { return mIdentity.category; }
  int GetFilterNameStringID() override { return mIdentity.nameString; }
  int GetThumbnailId() override { return mIdentity.thumbnailId; }
  int GetNumberOfParams() const override { return int(mTable.size()); }
  PF_Err InitParamObjects() override;
  const AEParamInfo* GetAEParamInfoArray() override { return mTable.data(); }
  int MapControlID(short controlNumber) override;
  int MapControlIDForHostStorage(short controlNumber) override;
  bool HasSplitScreenAuto() override { return true; }
  bool NeedsTransparentDestImage() const override { return false; }
  // The tracker's "Apply" items: "None", "PixelChooser" over the chooser's base unless the
  // identity leaves it out, then the filter's own targets.
  int BuildDynamicPopupString(std::string& text, int id) override;
  using PrimaryBase::BuildDynamicPopupString;
  int GetMTApplyParam(unsigned tracker) override;

 protected:
  // The filter's own targets, in popup order.
  virtual std::span<const TrackerTarget> ExtraTrackerTargets() const { return {}; }

  // The supervision of a change: the primary base's rules, then (with the host's effect
  // reference and its parameter utilities) the Beat Reactor's and the filter's own enabling.
  PF_Err SuperviseControls(const std::function<void()>& ownEnabling);

  // Beat Reactor hook points; nothing happens in filters without the reactor.
  virtual void EnableDisableReactorControls() {}
  // Writes the reactor's outputs into the key frame; true when the render is done (the
  // reactor drew its file warning into dest instead).
  virtual bool OutputReactorToKeyFrame(const PixWorld&) { return false; }
  // Draws the reactor's graph over the finished output.
  virtual void RenderReactorGraph(const PixWorld&) {}

  // True when the host asks the render to stop.
  bool StopRequested();
  // The "Apply" items before the filter's own targets.
  int LeadTrackerItems() const;
  // Has the host keep the source's opacity where the host knows the bit and `wanted`.
  void PreserveOpacityWhere(bool wanted);

 private:
  FamilyIdentity mIdentity;
  std::span<const AEParamInfo> mTable;
};
