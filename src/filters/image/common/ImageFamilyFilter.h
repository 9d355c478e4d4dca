// The frame every image, edge and spot filter is built on, over the families' common frame:
// the answers of the family's data (ImageFamily.h), the table put together from it, the
// descriptions of a member's own rows before the chooser's and tracker's, the supervision
// form with the family's common rule, and the render road with the options in which the
// members differ.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/image/common/ImageFamily.h"

class BaseKeyFrame;
class ChannelProcessMap;

class ImageFamilyFilter : public FamilyIdentityFrame<FamilyFilter, imagefamily::Identity> {
 public:
  // The host's answer to a stopped render.
  static constexpr PF_Err kStopped = PF_Interrupt_CANCEL;

  // The family member `filterId` declaring the rows of `table` (control number = row); the
  // table's length must be the member's parameter count.
  ImageFamilyFilter(int32_t filterId, std::span<const AEParamInfo> table);
  ~ImageFamilyFilter() override;

  // GetMyOutFlags answers the row's flags; the member with the Beat Reactor applies the
  // reactor's host rule to them itself (OutFlagsForIntegratedAudio).
  PF_OutFlags2 GetOutFlags2() const override { return imagefamily::kOutFlags2; }
  bool HasSplitScreenAuto() override { return Identity().compare; }
  void HasAVXPreGeometrics(bool& first, bool& second) override {
    AnswerGeometrics(Identity().preGeometrics, first, second);
  }
  bool HasAVXDropShadow() override { return Identity().dropShadow; }
  bool CanHaveTitleMatteControls() const override { return Identity().titleMatte; }
  bool CanRenderIn16Bit() const override { return Identity().renders16Bit; }
  bool ConvertsKRVSmallNumberParams() override { return Identity().smallNumberParams; }
  bool ReallySuperviseAllControls() const override { return Identity().supervisesAll; }

  // The static table of member `filterId`: input layer, preset header, "Compare" where the
  // member has it, "Show Overlay Controls" where it has it, the own rows, the tracker's rows,
  // the chooser's of the member's variant and, for the member with the Beat Reactor, its rows
  // with `reactorApplyItems` (the "Apply Parameter" items).
  static std::vector<AEParamInfo> BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows,
                                             const char* reactorApplyItems = nullptr);

  // How the source is mixed back after the renderer by "Mix with Original".
  enum class MixRoute {
    // Through the chooser's weight map whenever it exists (also at amount 0), else uniformly
    // when the amount is not 0.
    kByMapWhenPresent,
    // Through the map only when it exists and "Apply PixelChooser" is one of `mapItems`, else
    // uniformly when the amount is not 0.
    kByMapInItems,
    kNever,
  };

  struct RoadOptions {
    // The chooser builds its weight map even where no setting narrows the selection
    // (MakePixChooserMap's first flag).
    bool makeMapAlways = false;
    MixKind mix = MixKind::kStraight;
    MixRoute route = MixRoute::kByMapWhenPresent;
    // Bit i: "Apply PixelChooser" item i mixes through the map (kByMapInItems).
    uint32_t mapItems = 0;
    uint32_t chooserItemID = imagefamily::kApplyPixelChooserID;
    // In the integer builds the map mix takes the amount (m x 256) truncated to a whole
    // number, as the integer chooser mixes do; the uniform mixes always take it unrounded.
    bool wholeMapAmount = true;
  };

  // The amount the map mix takes for a "Mix with Original" amount in 256ths.
  static float MapMixAmount(float amount, bool wholeMapAmount);

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override { return Identity().trackerTargets; }

  // The member's own descriptions, each in its row's form, then "Show Overlay Controls" (on)
  // where the member has it and nobody described it first, then the chooser's and tracker's
  // with the member's options word. The member with the Beat Reactor describes the reactor's
  // group afterwards.
  void DescribeOwnAndShared(ParamDescription& map, std::span<const familydescriptors::DescriptorRow> ownRows);

  // Enables control `id` under `name`, or greys it out, by the host's naming convention.
  void EnableControl(uint32_t id, const char* name, bool enabled);

  // The supervision of every member: the chooser's rules, then (with the host's effect
  // reference and its parameter utilities) the Beat Reactor's, "Apply PixelChooser" enabled
  // while the chooser is not off (in the members that have it), and the member's own enabling.
  PF_Err SuperviseFamilyControls(const std::function<void()>& ownEnabling = {});

  // The road of Render: a stop (kStopped), the chooser's map (a chooser view ends the render
  // with the shell's code), a second stop, the Beat Reactor's outputs (its file warning ends
  // the render with 0), `render` with the key frame and the weight map (null without the
  // chooser), then unless the host asks to stop the final mix by `options`, and the
  // reactor's graph. Answers the shell's error code.
  PF_Err RenderRoad(const PixWorld& source, const PixWorld& dest, const RoadOptions& options,
                    const std::function<void(BaseKeyFrame& keyFrame, ChannelProcessMap* weights)>& render);

  // The final mix of the road alone, for members whose render runs its own steps: false
  // when a stop skipped it.
  bool MixUnlessStopped(const PixWorld& source, const PixWorld& dest, const RoadOptions& options);

  // The host's current time of the frame, in host time units (0 without the host's record).
  int32_t CurrentTime() const;
};
