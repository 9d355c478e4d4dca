/*
 * Carries what a ring wipe needs around the renderer: the constants, the table assembly, the
 * parameter descriptions and the closing steps of a render. A derived filter passes its identity,
 * table and descriptors to the constructor. Later it settles the key frame and calls RenderRing,
 * which draws the ring and then adds the shadow and the preview.
 */
#include "filters/transition/scalewipes/RingWipeFilter.h"

#include "filters/common/FamilyParamTable.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/TransitionTableRows.h"
#include "filters/transition/scalewipes/RadialScaleWipeRenderer.h"
#include "filters/transition/scalewipes/ScaleWipeIds.h"
#include "shell/sequence/SequenceDataAccess.h"

namespace scalewipe {

// The length is part of the type and is repeated in the header's declaration and in references to
// this array, so adding a control means changing each of them.
const int32_t kRingWipeEZModeControls[24] = {0x710038, 0x710039, 0x71003a, 0x710001, 0x710003, 0x710005,
                                             0x71008c, 0x7a0008, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad,
                                             0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae, 0x8e008f,
                                             0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1};
const int32_t kRingWipeCheckOutParams[1] = {-1};

wipebase::Identity RingWipeIdentity(int32_t id, const char* name, const char* category, int nameString, int params,
                                    std::span<const int32_t> historicalIDs, std::span<const uint32_t> supervised) {
  return wipebase::Identity{id,
                            name,
                            category,
                            nameString,
                            params,
                            4,
                            0x1000,
                            kRingWipeEZModeControls,
                            kRingWipeCheckOutParams,
                            historicalIDs,
                            supervised,
                            wipebase::kCenterTarget,
                            2,
                            1,
                            2};
}

std::vector<AEParamInfo> RingWipeTable(const char* title, std::initializer_list<std::span<const AEParamInfo>> runs,
                                       bool trackerRows) {
  familytable::TableLayout layout;
  layout.presetTitle = title;
  // Kept as a named local because the layout refers to these rows until BuildParamTable has
  // returned.
  const std::vector<AEParamInfo> rows = transitionrows::Joined(runs);
  layout.ownRows = rows;
  layout.trackerRows = trackerRows;
  return familytable::BuildParamTable(layout);
}

RingWipeFilter::RingWipeFilter(const wipebase::Identity& identity, std::span<const AEParamInfo> table,
                               std::span<const familydescriptors::DescriptorRow> descriptors)
    : BaseWipeFilter(false, true, identity, table), mDescriptors(descriptors) {
  // The filter's own descriptors go first because the first description of an identifier wins; in
  // the other order the base's groups would override them.
  RingWipeFilter::InitParameterMap(GetParamDescription(), 0);
  BaseWipeFilter::InitParameterMap(GetParamDescription(), 0);
}

// Describes only the filter's own rows; the base's groups are added by the constructor's second
// call, not from here.
void RingWipeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  familydescriptors::Describe(map, mDescriptors, ValuesLimitedToSliderRange());
}

RingWipeFilter::~RingWipeFilter() = default;

bool RingWipeFilter::HasMotionTracker() const { return SequenceDataEnabledForHost(); }

// The caller must have called InitForDropShadow, since the ring is drawn into RenderTarget();
// `dest` serves only the preview.
PF_Err RingWipeFilter::RenderRing(const PixWorld& source, const PixWorld& dest, bool rectangular) {
  RadialScaleWipeRenderer renderer(GetHost(), KeyFrameForRender(), source, *RenderTarget(), rectangular);
  // True means the host stopped the render. Cancel is recorded only when no error is set, so an
  // earlier error keeps its code, and either one skips the shadow and the preview.
  if (renderer.Render() && GetErrorStatus() == 0) SetErrorStatus(PF_Interrupt_CANCEL);
  if (GetErrorStatus() == 0) {
    RenderDropShadow();
    if (GetOption(transitionparams::kAnimationID) == kAuto) PreviewEaseCurve(dest);
  }
  return GetErrorStatus();
}

}  // namespace scalewipe
