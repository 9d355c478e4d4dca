// The frame every filter of the "KRV Stylize" family is built on, over the families' common
// frame: the answers of the family's data (StylizeFamily.h), the table and the shared
// descriptions put together from it, and the render road around the filter's renderer with
// the tail the members share as options (the "Apply Mode" composite, the abort check and the
// final mix by each member's rule). StylizeFilter is the form over the pixel chooser; a
// member on the plain shell takes StylizeFrame<FamilyFrame<FilterShell>>.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyFrame.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/common/DescriptorRows.h"
#include "filters/stylize/common/StylizeFamily.h"

class BaseKeyFrame;
class ChannelProcessMap;

namespace stylizetail {

// How the source is mixed back after the renderer (and the composite), by the amount of
// "Mix with Original" / "Blend with Original".
enum class FinalMix {
  kNone,  // never
  // By the chooser's weight map when it exists and "Apply PixelChooser" is one of `mapItems`,
  // else uniformly by the amount when that is not 0.
  kByMapInItems,
  // By the weight map whenever it exists, else uniformly by the amount when that is not 0.
  kByMapWhenPresent,
  // Only by the weight map, at amount 0 (the map alone limits the effect); nothing without it.
  kMapOnlyAtZero,
  // Uniformly by the amount when that is not 0, never in a preview render.
  kUniformOutsidePreview,
};

struct Options {
  // Composite the result over the source in "Apply Mode" at "Apply Mix" before the mix.
  bool applyMode = false;
  FinalMix mix = FinalMix::kByMapWhenPresent;
  // Bit i: "Apply PixelChooser" item i mixes through the weight map (kByMapInItems).
  uint32_t mapItems = 0;
  // The identifier of the member's "Apply PixelChooser" (kByMapInItems).
  uint32_t chooserItemID = stylizefamily::kApplyPixelChooserID;
  // The chooser builds its weight map even where no setting narrows the selection.
  bool makeMapAlways = false;
};

// The final mix one render makes.
struct MixStep {
  bool run = false;     // false: the source is not mixed back
  bool byMap = false;   // through the chooser's weight map, else uniformly
  bool atZero = false;  // at amount 0 (the weights alone) instead of the mix amount
};

// The step of `options` for a render with or without a weight map, the "Apply PixelChooser"
// item and whether the render is a preview. (A uniform mix at amount 0 changes nothing;
// MixTowardSource leaves it out.)
MixStep PlanFinalMix(const Options& options, bool hasMap, unsigned chooserItem, bool preview);

}  // namespace stylizetail

// Family is FamilyFilter or FamilyFrame<FilterShell>; the members are instantiated for those
// in StylizeFilter.cpp.
template <class Family>
class StylizeFrame : public FamilyIdentityFrame<Family, stylizefamily::Identity> {
 public:
  // The family member `filterId` declaring the rows of `table` (control number = row); the
  // table's length must be the member's parameter count.
  StylizeFrame(int32_t filterId, std::span<const AEParamInfo> table);
  ~StylizeFrame() override;

  PF_OutFlags2 GetOutFlags2() const override { return stylizefamily::kOutFlags2; }
  void HasAVXPreGeometrics(bool& first, bool& second) override {
    this->AnswerGeometrics(this->Identity().preGeometrics, first, second);
  }
  bool HasSplitScreenAuto() override { return this->Identity().compare; }

  // The static table of member `filterId`: input layer, preset header, "Compare" where the
  // member has it, "Show Overlay Controls", the own rows, the tracker's rows, the chooser's
  // of the member's variant and the Beat Reactor's with `reactorApplyItems` (the "Apply
  // Parameter" items, GEN2::ReactorApplyItems) where the member has them.
  static std::vector<AEParamInfo> BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows,
                                             const char* reactorApplyItems = nullptr);

 protected:
  std::span<const typename Family::TrackerTarget> ExtraTrackerTargets() const override {
    return this->Identity().trackerTargets;
  }

  // The member's own rows, then the primary base's shared groups with the member's options
  // word. A member with the Beat Reactor describes the reactor's group afterwards.
  void DescribeOwnAndShared(ParamDescription& map, std::span<const familydescriptors::DescriptorRow> ownRows);
};

// A member of the family with the pixel chooser.
class StylizeFilter : public StylizeFrame<FamilyFilter> {
 public:
  using StylizeFrame::StylizeFrame;

  int GetPCSpecialControlNumber() override;

 protected:
  // The road of Render: the chooser's map (a chooser view ends the render but for the
  // graph), the Beat Reactor's outputs (its file warning ends the render with 0), `render`
  // with the key frame and the weight map (null without the chooser), then the tail of
  // `tail` and the reactor's graph. Answers the shell's error code.
  PF_Err RenderRoad(const PixWorld& source, const PixWorld& dest, const stylizetail::Options& tail,
                    const std::function<void(BaseKeyFrame& keyFrame, ChannelProcessMap* weights)>& render);

  // The tail after the renderer: the "Apply Mode" composite where the options have it, then,
  // unless the host asks to stop, the final mix by the options' rule. Answers false when a
  // stop skipped the mix.
  bool FinishRender(const PixWorld& source, const PixWorld& dest, const stylizetail::Options& tail,
                    bool preview = false);
};
