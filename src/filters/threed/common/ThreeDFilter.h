// The frame every filter of the "KRV Perspective" family is built on, over the families'
// common frame: the answers of the family's data, the table put together from the filter's
// own rows, the tracker's single target and the render around a renderer that may take one
// extra layer. ThreeDFilter is the form over the pixel chooser (without any chooser rows
// or "Compare"); ThreeDShellFilter the chooser-free form on the plain shell.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyFrame.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/threed/common/ThreeDFamily.h"
#include "shell/layers/ShellLayer.h"

// Family is FamilyFilter or FamilyFrame<FilterShell>; the members are instantiated for those
// in ThreeDFilter.cpp.
template <class Family>
class ThreeDFrame : public FamilyIdentityFrame<Family, threedfamily::Identity> {
 public:
  // The family member `filterId` declaring the rows of `table` (control number = row).
  ThreeDFrame(int32_t filterId, std::span<const AEParamInfo> table);
  ~ThreeDFrame() override;

  PF_OutFlags2 GetOutFlags2() const override { return threedfamily::kOutFlags2; }
  bool NeedsTransparentDestImage() const override { return this->Identity().transparentDest; }
  void HasAVXGeometrics(bool& first, bool& second) override {
    this->AnswerGeometrics(this->Identity().geometrics, first, second);
  }
  bool HasAVXDropShadow() override { return this->Identity().dropShadow; }
  int GetLegacySeqDataLength() override { return this->Identity().legacySeqDataLength; }
  bool CanReadVersion1SequenceData() override { return this->Identity().canReadVersion1; }
  // The family's tables carry no "Compare" rows.
  bool HasSplitScreenAuto() override { return false; }

  // The static table of member `filterId`: input layer, preset header, the own rows (from
  // "Show Overlay Controls" where the filter has it) and, over the chooser's base, the
  // tracker's rows.
  static std::vector<AEParamInfo> BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows);

 protected:
  std::span<const FamilyTrackerTarget> ExtraTrackerTargets() const override;

  // Builds Renderer(host, key frame, source, dest, no channel map, layer or null) with the
  // layer of parameter `layerID` checked out at the source's size, renders it and answers the
  // shell's error status. The layer is checked back in on every path, also when the renderer
  // throws.
  template <class Renderer>
  PF_Err RenderWithLayer(const PixWorld& source, const PixWorld& dest, uint32_t layerID) {
    const int control = int(this->GetControlNumber(layerID));
    const ShellLayer layer(this, control, short(source.GetHeight()), short(source.GetWidth()));
    const PixWorld* extra = layer.IsValid() && layer.World().GetBaseAddress() != nullptr ? &layer.World() : nullptr;
    {
      Renderer renderer(this->GetHost(), this->KeyFrameForRender(), source, dest, nullptr, extra);
      renderer.Render();
    }
    return PF_Err(this->GetErrorStatus());
  }

 private:
  FamilyTrackerTarget mTrackerTarget;
};

// A member on the chooser's base: Page Turn, Sphere, Cylinder.
class ThreeDFilter : public ThreeDFrame<FamilyFilter> {
 public:
  using ThreeDFrame::ThreeDFrame;

  bool HasPixelChooserUI() const override { return false; }
};

// A member on the plain shell: Advanced 3D and the shadows.
class ThreeDShellFilter : public ThreeDFrame<FamilyFrame<FilterShell>> {
 public:
  using ThreeDFrame::ThreeDFrame;

  virtual bool UsesNewPCScheme() const { return true; }
};
