// The frame of the two-layer dissolves on the plain shell (RGB Dissolve, Super
// Dissolve): the family frame over the shell alone with the transition mix-in,
// their shared answers, the supervision through the mix-in and the percent-done
// overlay.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyFrame.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/transition/common/EffectDissolveFilter.h"
#include "filters/transition/common/WipeHelper.h"

class ContainerOverlay;

namespace plaindissolve {

// A member's constants: field rendering 1 with popup content 2, one real-time
// layer, out flags 4 and 0x1000, no chooser, no tracker, empty lists.
effectdissolve::Identity IdentityOf(int32_t id, const char *displayName,
                                    int nameString, int paramCount,
                                    std::span<const int32_t> ezModeControls,
                                    std::span<const int32_t> checkOutControls);

} // namespace plaindissolve

class PlainDissolveFilter
    : public FamilyIdentityFrame<FamilyFrame<FilterShell>,
                                 effectdissolve::Identity>,
      public WipeHelper {
public:
  PlainDissolveFilter(const effectdissolve::Identity &identity,
                      std::span<const AEParamInfo> table);
  ~PlainDissolveFilter() override;

  bool CanRenderYUV() override { return false; }
  const char *GetTransitionCategory() const override {
    return effectdissolve::kTransitionCategory;
  }
  PF_OutFlags2 GetOutFlags2() const override { return Identity().outFlags2; }
  // With "Show Overlay Controls" on and "Pct. Done": the percent-done widget.
  void RegisterGenericWidgets(PF_EventExtra *event,
                              ContainerOverlay &container) override;
  // The shell's preparation, then the mix-in's enabling.
  PF_Err HandleUserChangedSupervisorParameter() override;
  bool HasMotionTracker() const override { return false; }
  bool HasSplitScreenAuto() override { return false; }
  bool NeedsTransparentDestImage() const override { return false; }
  bool IsFxPlugTransition() override { return false; }
  virtual bool UsesNewPCScheme() const { return true; }

protected:
  // Aborts before anything is drawn answer true; then the automatic percentage
  // is written and "Percent Done" read as a fraction 0..1.
  bool StartRender(float &fraction);
};
