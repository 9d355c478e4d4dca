// Two transitions that exist only for the tests of the animation helpers: one declares its
// controls in a table, the other builds the same controls with the helpers' in-code
// builders. Both copy the layer, write the automatic "Percent Done" and draw the preview.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyFrame.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/WipeHelper.h"
#include "image/PixWorld.h"
#include "params/ParamDescription.h"
#include "shell/FilterShell.h"
#include "shell/controls/LayerControls.h"
#include "shell/registry/AERegistry.h"

namespace transitiontest {

inline constexpr int32_t kTableTransitionID = 194;
inline constexpr int32_t kCodeTransitionID = 195;

// The host's percentage the next helper call sees, instead of the layer time's.
inline std::optional<float>& HostPercent() {
  static std::optional<float> percent;
  return percent;
}

inline std::span<const AEParamInfo> TransitionTable() {
  using familytable::OwnRow;
  using namespace transitionparams;
  static const AEParamInfo rows[] = {
      OwnRow(kAnimationID, "Animation", 2, kAutoPctDoneItems),
      OwnRow(kTuningGroupID, "Animation Tuning", 0),
      OwnRow(kViewEaseCurveID, "View Ease Curve", 0, "", 0x22),
      OwnRow(kHoldInID, "Hold In", 2, nullptr, 0x22),
      OwnRow(kHoldOutID, "Hold Out", 2, nullptr, 0x22),
      OwnRow(kEaseInID, "Ease In", 2, nullptr, 0x22),
      OwnRow(kEaseOutID, "Ease Out", 2, nullptr, 0x22),
      OwnRow(kTuningGroupEndID, "", 0),
      OwnRow(kPercentDoneID, "Percent Done", 2),
      OwnRow(kLayerToRevealID, "Layer to Reveal", 0),
  };
  static const std::vector<AEParamInfo> table = [] {
    familytable::TableLayout layout;
    layout.ownRows = rows;
    layout.trackerRows = false;
    return familytable::BuildParamTable(layout);
  }();
  return table;
}

inline constexpr uint32_t kSupervised[] = {transitionparams::kAnimationID};

inline FamilyIdentity TransitionIdentity(const char* name) {
  FamilyIdentity identity{};
  identity.displayName = name;
  identity.category = "KRV Transition Effect";
  identity.nameString = 0;
  identity.thumbnailId = 9000;
  identity.presetTitle = nullptr;
  identity.supervisedControls = kSupervised;
  return identity;
}

class TableTransition;
// Runs inside the next renders, on the filter with the render's key frame.
std::function<void(TableTransition&)>& RenderProbe();

class TableTransition : public FamilyFrame<FilterShell>, public WipeHelper {
 public:
  TableTransition() : TableTransition(TransitionIdentity("KRV Test Table Transition")) {}

  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  void InitParameterMap(ParamDescription& map, unsigned flags) override {
    // "Animation" is the transition's own: the helpers do not describe it.
    map.Declare(transitionparams::kAnimationID, ParamDescriptor(1u, 18, false));
    WipeHelper::InitParameterMap(map, flags);
  }
  PF_Err HandleUserChangedSupervisorParameter() override { return WipeHelper::HandleUserChangedSupervisorParameter(); }
  using FamilyFrame::InitParamObjects;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    CopyKeyFrameValues();
    if (RenderProbe()) RenderProbe()(*this);
    NewSetPercentDoneKeyFrame();
    source.CopyTo(dest);
    if (GetOption(transitionparams::kAnimationID) == 0) PreviewEaseCurve(dest);
    return GetErrorStatus();
  }

  using WipeHelper::HostTransitionFlag;
  using WipeHelper::RemapPctDone;

 protected:
  explicit TableTransition(const FamilyIdentity& identity) : FamilyFrame(true, identity, TransitionTable()), WipeHelper(this) {
    InitParameterMap(GetParamDescription(), 0);
  }
  float HostPercentDone() override {
    return HostPercent() ? *HostPercent() : WipeHelper::HostPercentDone();
  }
  virtual void CopyKeyFrameValues() {}
};

// The same controls built in code; the sliders keep their values to themselves, so a render
// copies them into its key frame first.
class CodeTransition : public TableTransition {
 public:
  CodeTransition() : TableTransition(TransitionIdentity("KRV Test Code Transition")) {}
  PF_Err InitParamObjects() override {
    SetControl(0, new AEInputLayerControl(0));
    WipeHelper::InitParamObjects(1, kTransitionAnimationMenu, true, false, false, 1);
    SetControl(10, new AELayerControl(10, "Layer to Reveal", 0));
    for (uint32_t id : kSupervised) SuperviseParameterControl(int(id));
    return 0;
  }

 protected:
  void CopyKeyFrameValues() override { WipeHelper::SetKeyframeValues(1, 9); }
};

inline std::function<void(TableTransition&)>& RenderProbe() {
  static std::function<void(TableTransition&)> probe;
  return probe;
}

// Registers both under their identifiers (after the suite's own filters).
inline void RegisterTestTransitions() {
  sAEFilterMgr()->Init();
  AERegistry::RegisterFilter(kTableTransitionID, &TAEFilterRegistrar<TableTransition>::CreateFilter, nullptr);
  AERegistry::RegisterFilter(kCodeTransitionID, &TAEFilterRegistrar<CodeTransition>::CreateFilter, nullptr);
}

}  // namespace transitiontest
