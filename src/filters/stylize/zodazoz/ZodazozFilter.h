// "KRV Zodazoz": a kaleidoscope that folds square tiles of a layer by one of sixteen styles,
// with a second tile set-up shown instead or blended in, undistortion, source flips, a
// two-times supersampling option and region previews; the Beat Reactor may drive the centre,
// the size, the rotation and the undistortion.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/WithBeatReactor.h"
#include "filters/stylize/common/StylizeFilter.h"
#include "filters/stylize/zodazoz/ZodazozParams.h"

namespace ZodazozFilterNS {

inline constexpr int32_t kFilterID = 179;

// The parameters the Beat Reactor may drive, by "Apply Parameter" item.
inline constexpr uint32_t s_ReactiveParamArray[] = {0, kCenterID, kCenterYID, kSizeID, kRotationID, kUndistortID};

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The height of the square-pixel images the "Web" style renders on for a layer of `height`
// rows at pixel aspect `aspect`: rounded, at least 1, at most an image's largest side.
int32_t SquarePixelHeight(int32_t height, float aspect);

class ZodazozFilter : public WithBeatReactor<StylizeFilter> {
 public:
  ZodazozFilter();

  PF_OutFlags GetMyOutFlags() const override { return OutFlagsForIntegratedAudio(0x100004, this); }
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The chooser, then the renderer on the given images (at twice their size for "Smoother"),
  // then the mix with the source outside the previews. Answers the shell's error code, or 4
  // when the supersampling images cannot be had.
  PF_Err DoRender(const PixWorld& source, const PixWorld& dest);

  static StaticHostIndexMap sParamIDToHostIDMap;

 protected:
  StaticHostIndexMap* HostIndexMap() override { return &sParamIDToHostIDMap; }
};

}  // namespace ZodazozFilterNS
