// The frame of the effect dissolves (Blur Dissolve, the threshold dissolves and the six
// filtered dissolves): the family frame over the pixel chooser with the transition mix-in,
// the answers they share, their supervision, the percent-done overlay and the road they all
// render on: the automatic percentage, the layer to reveal checked out at the source's size,
// the shortcuts at 0 and 1, the timing, the effect on the source, on the reveal or on the
// dissolved picture (the member's RenderFilter), and the cross-fade between them.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/transition/common/EffectDissolveTiming.h"
#include "filters/transition/common/TransitionIdentity.h"
#include "filters/transition/common/WipeHelper.h"
#include "shell/params/KRVFilterShell.h"

class ContainerOverlay;

namespace effectdissolve {

using transitionidentity::kTransitionCategory;

// Identifiers of the road's own controls.
inline constexpr uint32_t kDissolveApplyModeID = 0x7100BF;  // "Dissolve Apply Mode"
inline constexpr uint32_t kDissolveApplyMixID = 0x7100C0;   // "Dissolve Apply Mix"
inline constexpr uint32_t kBoostContrastID = 0x7100C1;      // "Boost Contrast", no control
inline constexpr uint32_t kExtrasGroupID = 0x7100BC;        // "Filter Extras" group start
inline constexpr uint32_t kExtrasGroupEndID = 0x7100BD;     // its group end
inline constexpr uint32_t kFilterApplyModeID = 0x840027;    // "Filter Apply Mode"
inline constexpr uint32_t kFilterApplyMixID = 0x840028;     // "Filter Apply Mix"

// A member's constants.
struct Identity {
  int32_t id;
  const char* displayName;  // also the preset header's title and the preset match name
  int nameString;
  int paramCount;
  bool splitScreenAuto;
  StrengthScale strengths;
  std::span<const int32_t> ezModeControls;    // ends with -1
  std::span<const int32_t> checkOutControls;  // ends with -1
  std::span<const uint32_t> supervisedControls;
  std::span<const FamilyTrackerTarget> trackerTargets;  // after "None|PixelChooser"
  int32_t outFlags = 4;
  int32_t outFlags2 = 0x1000;
  int rtLayers = 2;
  int fieldRenderDefault = 0;
  int fieldRenderPopupContent = 3;
};

FamilyIdentity FamilyIdentityOf(const Identity& identity);

// One run of a member's effect.
struct FilterStep {
  const PixWorld& input;
  const PixWorld& output;
  float strength;      // 1: the effect at its set amount
  bool inputIsReveal;  // the layer to reveal (or its filtered copy) rather than the source
  float pathProgress;  // progress along a point path: the strength on the layers, m on the dissolve
};

}  // namespace effectdissolve

class EffectDissolveFilter : public FamilyIdentityFrame<FamilyFilter, effectdissolve::Identity>,
                             public KRVFilterShell,
                             public WipeHelper {
 public:
  EffectDissolveFilter(const effectdissolve::Identity& identity, std::span<const AEParamInfo> table);
  ~EffectDissolveFilter() override;

  const char* GetTransitionCategory() const override { return effectdissolve::kTransitionCategory; }
  PF_OutFlags2 GetOutFlags2() const override { return Identity().outFlags2; }
  bool HasMotionTracker() const override { return false; }
  bool HasSplitScreenAuto() override { return Identity().splitScreenAuto; }
  bool NeedsTransparentDestImage() const override { return false; }

  // The member's own descriptions; its constructor calls it before DescribeSharedGroups.
  void InitParameterMap(ParamDescription& map, unsigned flags) override = 0;
  // The chooser's rules, the two apply mixes by their modes, "Percent Done" unless automatic,
  // the tuning group when automatic, "Layer to Reveal", then the member's own rules.
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // With "Show Overlay Controls" on: the percent-done widget unless automatic, then the
  // member's own.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  // The road.
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  using FamilyIdentityFrame::InitParamObjects;

  // The cross-fade of source into reveal (none: into transparency) at progress g, into target.
  void RenderTransition(const PixWorld& source, const PixWorld* reveal, const PixWorld& target, float g);

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override { return Identity().trackerTargets; }
  // The transition's groups, then the chooser's with the options word 64.
  void DescribeSharedGroups(ParamDescription& map);

  // Runs the member's effect; true when the output already holds the frame (the chooser drew
  // its view, or the shell holds an error), which ends the road.
  virtual bool RenderFilter(const effectdissolve::FilterStep& step) = 0;
  // Where a member keeps values before its effect writes into the key frame: at the road's
  // start, and once "Percent Done" is read (before the layer to reveal is checked out).
  enum class RoadPoint { kStart, kPercentDoneRead };
  virtual void CaptureRoadValues(RoadPoint) {}
  // Whether the road copies the source at exactly 0 and the reveal at exactly 1 (outside "View
  // Chosen Pixels"); a member may take the shortcuts under a further condition.
  virtual bool TakesShortcuts() { return true; }
  virtual void EnableOwnControls() {}
  virtual void RegisterOwnWidgets(ContainerOverlay&) {}

  // A slider's control value limited to its valid range (see effectdissolve::Settled).
  float SettledParam(uint32_t id, float min, float max, float dephault);
  // "Filter Apply Mode" (0x840027) laid over input into output with "Filter Apply Mix" ramped
  // by strength; "Normal" lays nothing.
  void ComposeFilterApplyMode(const PixWorld& input, const PixWorld& output, float strength);
  // Whether ComposeFilterApplyMode lays anything ("Filter Apply Mode" other than "Normal").
  bool LaysFilterApplyMode();

 private:
  // Render's steps; a working image refused throws LException, which Render hands on as the
  // shell's memory code.
  PF_Err RenderRoad(const PixWorld& source, const PixWorld& dest);
  // Working storage of the source's bounds; without pixels the memory error is thrown.
  static void SizeWorkingImage(const PixWorld& source, PixWorld& image);
  const char* RowName(uint32_t id);
};
