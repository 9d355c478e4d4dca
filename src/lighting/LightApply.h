// One light's way of lighting a pixel: its colour combined with the lit pixel by one apply
// mode, mixed back toward the plain colour, and laid over the unlit pixel (dimmed to the
// ambient level) by the light's strength there. One object per light; the mode is chosen
// by the class when the object is made, so lighting a pixel neither branches on it nor
// allocates. Objects are fixed once made and may light pixels on several threads at once.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "pixelops/blend/PixelApplyMode.h"

class LightApply {
 public:
  using Base = BuildTraits::Base;
#if defined(KRV_BUILD_FLOAT)
  using Amount = float;   // 1.0 = full light
  using Weight = float;   // mix and ambient as fractions, 1.0 = full
#else
  using Amount = int32_t;  // 256 (8-bit) or 32768 (16-bit) = full light
  using Weight = int32_t;  // mix on the amount's scale; ambient out of 256
#endif
  // Mix on the light settings' 0..256 scale (256 = the mode's full result), ambient as a
  // percentage (100 or more leaves the unlit picture as it is).
  LightApply(const Pix& colour, float mix, float ambientPercent);
  virtual ~LightApply() = default;

  // Writes one lit pixel: source is the unlit pixel (the destination takes its alpha), base
  // the pixel the colour is combined with, amount the light's strength (above full counts as
  // full). The destination must not be the source or the base. The base class lights nothing.
  virtual void ApplyLight(Base* destination, const Base* source, const Base* base, Amount amount) const;

  Pix mColor;
  Weight mMix;
  Weight mAmbient;
};

// The light of one apply mode: Normal (0) through Transparency (21, which only removes
// opacity). Modes 1..20 combine like the same-numbered blend modes with the light colour on top.
template <int M>
class LightApplyFor final : public LightApply {
 public:
  static_assert(M >= kApplyNormal && M <= kApplyAlphaSubtract);
  using LightApply::LightApply;
  void ApplyLight(Base* destination, const Base* source, const Base* base, Amount amount) const override;
};

using LightApplyNormal = LightApplyFor<kApplyNormal>;
using LightApplyLighten = LightApplyFor<kApplyMaximum>;
using LightApplyDarken = LightApplyFor<kApplyMinimum>;
using LightApplyMultiply = LightApplyFor<kApplyMultiply>;
using LightApplyScreen = LightApplyFor<kApplyScreen>;
using LightApplyDifference = LightApplyFor<kApplyDifference>;
using LightApplyLighter = LightApplyFor<kApplyLighter>;
using LightApplyDarker = LightApplyFor<kApplyDarker>;
using LightApplyScaleMultiply = LightApplyFor<kApplyScaleMultiply>;
using LightApplyScaleScreen = LightApplyFor<kApplyScaleScreen>;
using LightApplyExpandDifference = LightApplyFor<kApplyDifferenceX2>;
using LightApplyExpandDifference2 = LightApplyFor<kApplyDifferenceX4>;
using LightApplyAdd = LightApplyFor<kApplyAdd>;
using LightApplySubtract = LightApplyFor<kApplySubtract>;
using LightApplyOverlay = LightApplyFor<kApplyOverlay>;
using LightApplySoftLight = LightApplyFor<kApplySoftLight>;
using LightApplyHardLight = LightApplyFor<kApplyHardLight>;
using LightApplyHue = LightApplyFor<kApplyHue>;
using LightApplySaturation = LightApplyFor<kApplySaturation>;
using LightApplyColor = LightApplyFor<kApplyColor>;
using LightApplyLuminosity = LightApplyFor<kApplyLuminosity>;
using LightApplyTransparency = LightApplyFor<kApplyAlphaSubtract>;

// A new light of the mode's class, or null for a mode outside 0..21 (22, Opacity, is drawn
// by the spot light itself). The caller owns the object.
LightApply* CreateLightApply(const Pix& colour, int mode, float ambientPercent, float mix);

// Lets renderers make their lights (BaseKRVRenderer::MakeLightApply). Installed when this
// module loads; the shell installs it again at startup.
void InstallLightApplyService();
