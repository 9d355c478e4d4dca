// The filter base that gives a filter the pixel chooser: the chooser parameter group, the
// cache of its control numbers in the current or the old numbering, the conversion of region
// choices for presets, the tracker "Apply" popup and the rules that enable, disable and
// rename the group's controls. It sits between the tracker base and the filters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chooser/PixelChooserParamIds.h"
#include "tracker/AEMotionTrackerFilter.h"

class AVXSplineInterface;
class CPathGroup;
class ChannelProcessMap;
class ShellLayer;
struct ShortRect;
struct Vector2;

class AEPixelChooserFilter : public AEMotionTrackerFilter {
 public:
  AEPixelChooserFilter();
  ~AEPixelChooserFilter() override;

  // ---- virtual operations this base introduces, in slot order ----
  // The supervision rules; force supervises as if the chooser were on. Answers the host's
  // snapshot result, or 0 when nothing was done.
  virtual PF_Err HandleUserChangedSupervisorParameter(bool force);
  virtual bool NeedsPixelChooserPresetPopup() const { return true; }
  virtual bool UsesNewPCScheme() const { return false; }
  virtual bool IsStandAlonePC() const { return (mPixelChooserOptions & pixelchooser::kOptionStandAlone) != 0; }
  virtual bool HasCurve() { return false; }
  virtual void GetSplineParamAndValue(int&, int&) const {}
  virtual void SetSplineInterface(AVXSplineInterface* spline) { mSplineInterface = spline; }
  virtual bool HasPixelChooser() const { return true; }
  // False switches off supervision, per-frame settings, overlays and the weight map.
  virtual bool HasPixelChooserUI() const { return true; }
  virtual bool IsPixelChooserEnabled();
  // Writes the chooser's settings of the current time into a key frame, with the chosen
  // mask path attached beside the values; nothing without the chooser's controls.
  virtual void StuffPixelChooserParmsInKeyframe(KeyFrame& keyFrame);
  // The "PC Layer" image when it names a layer, otherwise the given world (the rectangle
  // form: null).
  virtual const PixWorld& GetPixelChooserWorld(const PixWorld& world);
  virtual const PixWorld* GetPixelChooserWorld(const ShortRect& bounds);
  // The control number of the filter's centre point for "Distance to Effect Center".
  virtual int GetPCSpecialControlNumber() { return -1; }
  // Marks the controls whose changes the rules follow as supervised; filters call it once
  // their controls exist.
  virtual void SetSupervisorParameters();

  // ---- overrides ----
  bool IsPixelChooserRegionID(unsigned id) override;
  int UserChoiceToPCRType(unsigned choice) override;
  int PCRTypeToUserChoice(int stored) override;
  void InitParameterMap(ParamDescription& map, unsigned options) override;
  // The chooser's composition-window overlay (chooser/overlay): its events, its hover and
  // the point parameters it takes from the generic point handles.
  bool CustomFilterShellOverlayWidgetAdjust(AEFilterShellOverlayWidget& widget) override;
  PF_Err HandleCompWindowEvent(PF_EventExtra* event) override;
  PF_Err HandlePixelChooserOverlay(PF_EventExtra* event) override;
  PF_Err ClearPixelChooserOverlayStates(PF_EventExtra* event) override;
  PF_Err ClearAllMouseOverStates(PF_EventExtra* event) override;
  // The two preset step buttons; every other custom control is the tracker's.
  AEControl* HandleAECustomInit(int controlNumber, AEParamInfo& entry) override;
  PF_Err HandleUserChangedSupervisorParameter() override { return HandleUserChangedSupervisorParameter(false); }
  // Only a filter of the current numbering, on a host that keeps sequence data.
  bool HasMotionTracker() const override;
  bool HasCompWindowEventHandling() const override;
  bool CustomControlEventFilter(PF_EventExtra& event, unsigned short control, bool* refresh,
                                AEControl* owner) override;
  bool NeedsAVXOverlay() const override { return HasMotionTracker(); }
  // The items of every tracker's "Apply" popup.
  int BuildDynamicPopupString(std::string& text, int id) override;
  using AEMotionTrackerFilter::BuildDynamicPopupString;
  bool IsCustomSplineMasterControlParam(int id) const override;
  // "Point 1" for a tracker whose "Apply" popup chooses the chooser, otherwise 0.
  int GetMTApplyParam(unsigned tracker) override;
  // The trackers' own points, then the chooser's region moved by the tracker on "Point 1".
  void ApplyMotionTrackers(KeyFrame& keyFrame) override;

  // ---- non-virtual ----
  // Whether the chooser's own widgets take the composition window.
  bool IsPCOverlayActive();
  // Maps the filter's identifiers to control numbers and caches each role's control number,
  // once per filter object.
  void InitOldEnums();
  // Re-reads the "PixelChooser" control; false when there is none.
  bool PixelChooserIsDisabled();
  // The cached control number of a role, -1 without a control.
  // Prepares the chooser for one frame: true when it has written a view into dest (the filter
  // then renders nothing), false when the filter renders and mixes through mPixelChooserMap,
  // which is null when nothing is to be weighted.
  bool MakePixChooserMap(const PixWorld& source, const PixWorld& dest, bool alwaysMakeMap,
                         Vector2* offset, bool forceOn, bool useShellKeyFrame);
  int64_t GetRoleControl(pixelchooser::PCRole role) const { return mRoleControls[role]; }
  uint32_t GetPixelChooserOptions() const { return mPixelChooserOptions; }

 protected:
  // The weight map, the chosen mask path and the matte layer are filled by the frame settings.
  std::unique_ptr<ChannelProcessMap> mPixelChooserMap;
  // Shared with the settings key frame, which may hold the group past this object.
  std::shared_ptr<CPathGroup> mMaskPathGroup;
  AVXSplineInterface* mSplineInterface = nullptr;  // not owned
  std::unique_ptr<ShellLayer> mMatteLayer;
  bool mMatteLayerUsed = false;
  uint32_t mPixelChooserOptions = 0;
  float mBoxHalfWidth = 0.0f;
  float mBoxHalfHeight = 0.0f;
  bool mEnumsInitialised = false;
  int64_t mRoleControls[pixelchooser::kRoleCount];

 private:
  // The rules of one supervision run, given whether the chooser is active.
  void SuperviseHead(bool active);
  void SuperviseRegion(bool active);
  void SuperviseMatte(bool active);
  // Records a wish on a role's control; a name renames it.
  void EnableRole(pixelchooser::PCRole role, const char* name);
  void DisableRole(pixelchooser::PCRole role);
  int RolePopup(pixelchooser::PCRole role);
};
