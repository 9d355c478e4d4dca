// The frame every filter of the "KRV Blur & Sharpen" family is built on, over the families'
// common base: the family's identities with the host storage identifiers of earlier
// versions, the "Center" tracker target, "Link Vertical" and the render road around the
// filter's renderer (abort checks, pixel chooser, renderer, final mix).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "filters/blur/common/BlurFamily.h"
#include "filters/blur/common/FusedMix.h"
#include "filters/common/FamilyFilter.h"

// How a filter's render differs from the fullest road.
struct BlurRoadOptions {
  enum class Mix {
    kAlphaAware,         // the weight map where it applies after the effect, else by the mix amount
    kAlphaAwareWithMap,  // the weight map whenever it exists, else by the mix amount
    kStraight,           // the same, mixing every channel straight
    kAlphaAwareNoMap,    // the mix amount only, never the weight map
  };
  // The chooser may weight the renderer's input ("Apply PixelChooser" Pre-Effect and Both).
  bool chooserBeforeEffect = true;
  Mix mix = Mix::kAlphaAware;
  // The weight map is made (all 1) also where no region or matte is chosen.
  bool alwaysMakeMap = false;
  // The renderer overwrites its input, so it gets a working image of its own: the
  // chooser-weighted copy, or else a plain copy of the source. A failure the shell already
  // holds (a layer that could not be checked out) is thrown before the image is made.
  bool rendererOverwritesInput = false;
};

// A vertical amount that "Link Vertical" disables, with the name it gets back.
struct LinkedVertical {
  uint32_t id;
  const char* name;
};

class BlurSharpenFilter : public FamilyFilter {
 public:
  // The family member `filterId` declaring the rows of `table` (control number = row).
  BlurSharpenFilter(int32_t filterId, std::span<const AEParamInfo> table);
  ~BlurSharpenFilter() override;

  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_OutFlags2 GetOutFlags2() const override { return PF_OutFlag2_FLOAT_COLOR_AWARE; }
  PF_Err About(char* text) const override;

 protected:
  // Spin, Spiral and Zoom Blur let a tracker drive "Center".
  virtual bool OffersCenterTarget() const { return false; }
  std::span<const TrackerTarget> ExtraTrackerTargets() const override;

  // "Link Vertical" on disables the vertical amounts, off enables them under their names.
  void FollowLinkVertical(std::span<const LinkedVertical> verticals);

  // The road of Render around the filter's renderer, which draws into dest from its input
  // (the source, or the chooser-weighted copy). Returns 517 for a stop before the renderer,
  // else the shell's error code.
  PF_Err RenderRoad(const PixWorld& source, const PixWorld& dest, const BlurRoadOptions& options,
                    const std::function<void(const PixWorld& input)>& renderer);
  // The same road with the final mix offered to the renderer, which answers whether it made it.
  PF_Err RenderRoadWithFusedMix(const PixWorld& source, const PixWorld& dest, const BlurRoadOptions& options,
                                const std::function<bool(const PixWorld& input, const FusedMix& mix)>& renderer);

 private:
  // Whether the road's final mix goes by the weight map (where one exists).
  static bool ByWeightMap(BlurRoadOptions::Mix mix, bool chooserAfterEffect);
  // The road's final mix of dest toward the source by "Mix with Original" and the weight map.
  void MixWithSource(const PixWorld& source, const PixWorld& dest, BlurRoadOptions::Mix mix, bool chooserAfterEffect);

  const blurfamily::Member& mMember;
};
