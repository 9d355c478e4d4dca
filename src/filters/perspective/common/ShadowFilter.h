// The frame both drop-shadow filters stand on, over the families' frame on the plain shell
// (no chooser, tracker or Beat Reactor): the output enlarged to hold the shadow and its
// bloom, the source copied into that frame for the renderer, the overlays and the
// supervision of "Lock Bloom", and the descriptions of the controls both declare.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyFrame.h"
#include "shell/FilterShell.h"

class BaseKeyFrame;
class ParamDescription;

namespace shadow {

// What distinguishes the two filters at the frame.
struct ShadowFilterIdentity {
  FamilyIdentity family;
  PF_OutFlags outFlags;
  const int* ezModeControls;    // ends with -1
  const int* checkOutControls;  // ends with -1
};

class ShadowFilter : public FamilyFrame<FilterShell> {
 public:
  ShadowFilter(const ShadowFilterIdentity& identity, std::span<const AEParamInfo> table);
  ~ShadowFilter() override;

  PF_OutFlags GetMyOutFlags() const override { return mOutFlags; }
  PF_OutFlags2 GetOutFlags2() const override { return 0x1000; }  // float-colour aware
  PF_Err About(char* text) const override;
  const int* GetEZModeControls() const override { return mEZModeControls; }
  const int* GetCheckOutControls() const override { return mCheckOutControls; }
  int GetFieldRenderDefaultValue() const override { return 1; }
  int GetFieldRenderPopupContent() const override { return 2; }
  bool NeedsTransparentDestImage() const override { return false; }
  bool HasAVXDropShadow() override { return false; }
  // No "Compare" rows.
  bool HasSplitScreenAuto() override { return false; }
  bool HasFrameSetup() override;
  PF_Err FrameSetup(FrameSetupData& frame) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  // The source copied into the output's frame, then the filter's renderer; out of memory is
  // raised as such, never answered as a finished frame.
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  // Added after every operation of the shell.
  virtual bool UsesNewPCScheme() { return true; }

 protected:
  // Builds the filter's renderer on the key frame over the source copy and renders.
  virtual void RenderShadow(BaseKeyFrame& keyFrame, const PixWorld& sourceCopy, const PixWorld& dest,
                            int sourceWidth, int sourceHeight) = 0;

  // The controls both filters declare, "Shadow Strength" defaulting to `strength`, and the
  // two descriptions nothing reads.
  void DescribeShadowControls(ParamDescription& map, float strength) const;

 private:
  PF_OutFlags mOutFlags;
  const int* mEZModeControls;
  const int* mCheckOutControls;
};

}  // namespace shadow
