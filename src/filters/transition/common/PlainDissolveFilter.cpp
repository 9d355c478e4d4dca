/*
 * Frames the dissolves that sit on the plain shell, joining the family frame with the wipe mix-in.
 * IdentityOf fills in the constants, and the constructor passes them to the family frame while the
 * mix-in receives the filter itself. At render time StartRender comes first, since it prepares the
 * key frame and yields the fraction the drawing depends on.
 */
#include "filters/transition/common/PlainDissolveFilter.h"

#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "host/Host.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

using namespace transitionparams;

namespace plaindissolve {

namespace {
// Kept at namespace scope so that the list outlives any view an identity holds of it.
constexpr uint32_t kSupervised[] = {kAnimationID};
} // namespace

effectdissolve::Identity IdentityOf(int32_t id, const char *displayName,
                                    int nameString, int paramCount,
                                    std::span<const int32_t> ezModeControls,
                                    std::span<const int32_t> checkOutControls) {
  return {.id = id,
          .displayName = displayName,
          .nameString = nameString,
          .paramCount = paramCount,
          .splitScreenAuto = false,
          .strengths = effectdissolve::StrengthScale::kDoubled,
          .ezModeControls = ezModeControls,
          .checkOutControls = checkOutControls,
          .supervisedControls = kSupervised,
          .trackerTargets = {},
          .outFlags = 4,
          .outFlags2 = 0x1000,
          .rtLayers = 1,
          .fieldRenderDefault = 1,
          .fieldRenderPopupContent = 2};
}

} // namespace plaindissolve

PlainDissolveFilter::PlainDissolveFilter(
    const effectdissolve::Identity &identity,
    std::span<const AEParamInfo> table)
    : FamilyIdentityFrame(true,
                          transitionidentity::FamilyIdentityOf(
                              identity.displayName, identity.nameString,
                              identity.supervisedControls),
                          table, identity),
      WipeHelper(this) {}

PlainDissolveFilter::~PlainDissolveFilter() = default;

void PlainDissolveFilter::RegisterGenericWidgets(PF_EventExtra *,
                                                 ContainerOverlay &container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID))
    return;
  // In the automatic mode the percentage is not the user's to set, so no widget is offered for it.
  if (GetParameterPopup(kAnimationID) == kAnimationAuto)
    return;
  container.AddXYMasterOverlay(int(kPercentDoneID), kOverlayColorRed, 0.0f, -1,
                               Vector2{0.5f, 0.5f});
}

PF_Err PlainDissolveFilter::HandleUserChangedSupervisorParameter() {
  // An error from the preparation is returned as it is, and the mix-in's enabling is then not run.
  if (const PF_Err err = PrepareToUpdateContextualControls(); err != 0)
    return err;
  // The qualifier is needed: without it this override would call itself without end.
  return WipeHelper::HandleUserChangedSupervisorParameter();
}

// When this answers true, fraction has not been written and must not be used. Otherwise a
// percentage of 130 settles to 100 and gives 1.0, while NaN settles to 50 and gives 0.5.
bool PlainDissolveFilter::StartRender(float &fraction) {
  Host *host = GetHost();
  // Without a host there is nobody to ask for an abort, and the preparation goes on.
  if (host != nullptr && host->ProgressReport(0, 0, true))
    return true;
  KeyFrameForRender();
  // Has to come before the read below, which would otherwise miss the percentage written here.
  NewSetPercentDoneKeyFrame();
  // A damaged "Percent Done" beyond 0..100 reads as its nearest end.
  fraction = float(double(effectdissolve::Settled(GetFloatParam(kPercentDoneID),
                                                  0, 100, 50)) *
                   0.01);
  return false;
}
