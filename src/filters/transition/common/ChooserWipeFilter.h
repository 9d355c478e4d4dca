// The frame of the pixel-chooser wipes (Grid Wipe, Jaws, Image Wipe): the family frame over
// the pixel chooser with the transition mix-in, the answers the three share, their
// supervision and the render road they share, with the members' differences as options and
// hooks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chooser/PixelChooserDescriptors.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/transition/common/TransitionIdentity.h"
#include "filters/transition/common/WipeHelper.h"

class BaseKeyFrame;
class ChannelProcessMap;

namespace chooserwipe {

inline constexpr const char* kCategory = transitionidentity::kCategory;
inline constexpr const char* kTransitionCategory = transitionidentity::kTransitionCategory;
inline constexpr int kThumbnailID = transitionidentity::kThumbnailID;

// A member's constants.
struct Identity {
  int32_t id;
  const char* displayName;  // also the preset header's title and the preset match name
  int nameString;
  int paramCount;
  int32_t outFlags;
  int32_t outFlags2;
  int rtLayers;
  int fieldRenderDefault;
  int fieldRenderPopupContent;
  std::span<const int32_t> ezModeControls;    // ends with -1
  std::span<const int32_t> checkOutControls;  // ends with -1
  std::span<const int32_t> historicalIDs;     // by control number; entry 1 the preset header
  std::span<const uint32_t> supervisedControls;
  std::span<const FamilyTrackerTarget> trackerTargets;  // after "None|PixelChooser"
  uint32_t chooserOptions;                              // options word of the chooser's descriptions
  uint32_t centerID;                                    // the point the chooser's special control is
};

// How a member's road differs from the others'.
struct RoadOptions {
  // Three stop checks after the shadow, each ending the render with 517 (the mix skipped at
  // the second); false: one check that only skips the mix.
  bool stopChecksEndRender = true;
  // The weight map mixes whenever it exists; false: only while the popup `mapChoiceID` shows
  // `mapChoice`, otherwise the plain mix.
  bool mixByMapAlways = true;
  uint32_t mapChoiceID = 0;
  unsigned mapChoice = 0;
};

FamilyIdentity FamilyIdentityOf(const Identity& identity);

// A member's static table: the input layer and the preset header titled `title`, "Show
// Overlay Controls" and "Animation", the "Animation Tuning" run, `middle`, the drop-shadow
// run, `tail` and the chooser's rows of `variant`.
std::vector<AEParamInfo> BuildTable(const char* title, std::span<const AEParamInfo> middle,
                                    std::span<const AEParamInfo> tail, pixelchooser::PCVariant variant);

}  // namespace chooserwipe

class ChooserWipeFilter : public FamilyIdentityFrame<FamilyFilter, chooserwipe::Identity>, public WipeHelper {
 public:
  ChooserWipeFilter(const chooserwipe::Identity& identity, std::span<const AEParamInfo> table);
  ~ChooserWipeFilter() override;

  const char* GetTransitionCategory() const override { return chooserwipe::kTransitionCategory; }
  PF_OutFlags2 GetOutFlags2() const override { return Identity().outFlags2; }
  bool HasMotionTracker() const override;
  bool NeedsTransparentDestImage() const override { return true; }
  bool HasSplitScreenAuto() override { return false; }
  void HasAVXGeometrics(bool& first, bool& second) override { first = second = false; }
  bool HasAVXDropShadow() override { return false; }
  // The control of the member's centre; a member without one answers as the chooser does.
  int GetPCSpecialControlNumber() override;

  // The member's own descriptions; its constructor calls it before DescribeSharedGroups.
  void InitParameterMap(ParamDescription& map, unsigned flags) override = 0;
  // The chooser's rules, then "Percent Done" unless automatic, the tuning group when
  // automatic and the shadow's controls by "Drop Shadow On".
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // Ends the ambiguity between the shell's slot and the helper's of the same name.
  using FamilyIdentityFrame::InitParamObjects;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override { return Identity().trackerTargets; }
  // The supervision after the chooser's rules: "Percent Done" unless automatic, the tuning
  // group when automatic and the shadow's controls by "Drop Shadow On".
  void EnableWipeControls();
  // The rows every member describes alike ("Show Overlay Controls" on, "Percent Done" as a
  // fraction, "Animation" on "Pct. Done", "Mix with Original"), then the member's own, each
  // replacing what was described before.
  void DescribeMemberRows(ParamDescription& map, std::span<const familydescriptors::DescriptorRow> rows);
  // The transition's groups, then the tracker's and the chooser's with the member's word.
  void DescribeSharedGroups(ParamDescription& map);

  // The shared road: the chooser's map, the automatic "Percent Done" (a fraction), the copy
  // at 0, the shadow's target, the member's renderer, the shadow, the mix and the preview.
  PF_Err RenderWipeRoad(const PixWorld& source, const PixWorld& dest, const chooserwipe::RoadOptions& options);
  // Between the copy at 0 and the shadow's target (Image Wipe's gradient layer).
  virtual void PrepareWipeRender(BaseKeyFrame&, const PixWorld&) {}
  // Renders the member's wipe of source into target; `weights` is the chooser's map or null.
  virtual void RenderWipe(BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& target,
                          ChannelProcessMap* weights) = 0;
};
