// What the multi-pass blurs share: "Falloff" serves only "Smear", the renderers' fixed settings
// are described without controls, and the renderers get a fresh copy of their input, which
// their passes overwrite. Those about a "Center" point (Zoom, Spin and Spiral Blur) also let the
// tracker and the chooser's "Distance to Effect Center" use it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "filters/blur/common/BlurSharpenFilter.h"
#include "filters/common/SharedParamIds.h"

namespace blurfamily {

inline constexpr uint32_t kCenterYID = 0x8F0021;
inline constexpr uint32_t kGainID = 0x8F0024;
inline constexpr uint32_t kGainTimesFourID = 0x8F0026;
// The "Kind" popup of the geometric blurs.
inline constexpr const char* kGeometricBlurTypePopupStrings = "Blur|Smear";
// The chooser's options: its "Distance to Effect Center" measures from "Center".
inline constexpr unsigned kCenteredChooserOptions = 1280;

}  // namespace blurfamily

// The multi-pass blurs with a "Kind" of "Blur" or "Smear" (Directional, Zoom, Spin and Spiral
// Blur).
class SmearBlurFilter : public BlurSharpenFilter {
 public:
  SmearBlurFilter(int32_t filterId, std::span<const AEParamInfo> table, const char* falloffName);

  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;

 protected:
  // "Kind" is "Smear".
  bool Smears();
  // "Show Overlay Controls", "Kind", "Falloff" and "Mix with Original", and the renderer's fixed
  // interpolation.
  void DescribeSmearParameters(ParamDescription& map);
  // The road of Render with the renderer handed a working image of its own (the
  // chooser-weighted copy, or else a copy of the source), which it may overwrite, and the
  // filter's key frame. An error the shell holds by then is thrown before anything renders.
  PF_Err RenderFromCopy(const PixWorld& source, const PixWorld& dest,
                        const std::function<void(const PixWorld& working, BaseKeyFrame& keyFrame)>& renderer);

 private:
  const char* mFalloffName;
};

class CenteredBlurFilter : public SmearBlurFilter {
 public:
  using SmearBlurFilter::SmearBlurFilter;

  // The control number of "Center".
  int GetPCSpecialControlNumber() override;

 protected:
  bool OffersCenterTarget() const override { return true; }
  // The smear parameters, "Center", and the renderer's fixed gain.
  void DescribeSharedParameters(ParamDescription& map);
};
