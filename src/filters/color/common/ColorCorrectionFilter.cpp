/*
 * Gives the colour filters their shared identity lookup and the fixed sequence around a render. A
 * derived filter passes its drawing code to RenderRoad, which runs the chooser and reactor steps
 * first, then the drawing, the mix with the source and the reactor graph. Each step can depend on
 * the one before it, so the order matters.
 */
#include "filters/color/common/ColorCorrectionFilter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "image/BuildPixel.h"

namespace {

// The id must be in the family table. The reference points to static data, so it can be kept for
// the filter's lifetime.
const colorfamily::Identity& IdentityOf(int32_t filterId) {
  const colorfamily::Identity* identity = colorfamily::FindIdentity(filterId);
  assert(identity != nullptr && "not a member of the colour-correction family");
  return *identity;
}

FamilyIdentity FamilyIdentityOf(const colorfamily::Identity& identity) {
  return {identity.displayName, colorfamily::kCategory, identity.nameString, colorfamily::kThumbnailID,
          identity.presetTitle};
}

}  // namespace

// The base class is initialised before mIdentity, so its argument has to look the identity up
// separately.
ColorCorrectionFilter::ColorCorrectionFilter(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyFilter(false, FamilyIdentityOf(IdentityOf(filterId)), table), mIdentity(IdentityOf(filterId)) {
  assert(GetNumberOfParams() == mIdentity.paramCount && "the table's rows are the filter's parameters");
}

ColorCorrectionFilter::~ColorCorrectionFilter() = default;

// The buffer must hold at least 256 characters, terminator included.
PF_Err ColorCorrectionFilter::About(char* text) const {
  std::snprintf(text, 256, "%sKervala 7.0.0.377\rThe KRV 7 effects suite.\rColour, corrected.",
                mIdentity.obsolete ? "Obsolete " : "");
  return 0;
}

PF_Err ColorCorrectionFilter::HandleUserChangedSupervisorParameter() {
  return AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
}

void ColorCorrectionFilter::EnableControls(std::span<const NamedControl> controls, bool enable) {
  const bool rename = UseUnusedNamingConvention();
  for (const NamedControl& control : controls) {
    if (enable) {
      EnableParameter(long(control.id), control.name, true, rename);
    } else {
      DisableParameter(long(control.id), rename);
    }
  }
}

void ColorCorrectionFilter::MixWithSource(const PixWorld& source, const PixWorld& dest) {
  float amount = MixWithOriginalAmount();
  // The integer weight-map mix takes whole 256ths; the mix without a map keeps the fraction.
  if constexpr (BuildTraits::kIsInteger) {
    // With a map, 100.7 becomes 100 and 300 becomes 256.
    if (mPixelChooserMap) amount = std::clamp(std::trunc(amount), 0.0f, 256.0f);
  }
  MixTowardSource(source, dest, amount, MixKind::kStraight, true);
}

PF_Err ColorCorrectionFilter::RenderRoad(const PixWorld& source, const PixWorld& dest,
                                         const std::function<void()>& renderer) {
  if (StopRequested()) return PF_Interrupt_CANCEL;
  // A true result skips the renderer and the mix, but the graph is still drawn.
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) {
    RenderReactorGraph(dest);
    return PF_Err(GetErrorStatus());
  }
  if (StopRequested()) return PF_Interrupt_CANCEL;
  // When this returns true the render ends here as a success, with neither renderer nor graph run.
  if (OutputReactorToKeyFrame(dest)) return 0;
  // Asked after the reactor step, which decides whether a graph will be drawn over alpha.
  PreserveOpacityWhere(WouldPreserveOpacity());
  renderer();
  // A stop during drawing skips the mix, while the error status is still reported below.
  if (!StopRequested()) MixWithSource(source, dest);
  // Drawn after the mix so that the source isn't blended over the graph.
  RenderReactorGraph(dest);
  return PF_Err(GetErrorStatus());
}
