/*
 * Holds the parameter set-up, control supervision and render entry that the multi-pass blurs have
 * in common. A derived filter describes its own parameters and calls one of the describing methods
 * here, then renders through RenderFromCopy, which supplies the image and key frame its renderer
 * works on. The "Kind" popup decides whether "Falloff" is enabled.
 */
#include "filters/blur/common/SmearBlurFilter.h"

#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"

// Only the pointer is kept, so the name must outlive the filter; a string literal does.
SmearBlurFilter::SmearBlurFilter(int32_t filterId, std::span<const AEParamInfo> table, const char* falloffName)
    : BlurSharpenFilter(filterId, table), mFalloffName(falloffName) {}

bool SmearBlurFilter::Smears() { return GetParameterPopup(familyparams::kKindID) != 0; }

PF_Err SmearBlurFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    const bool rename = UseUnusedNamingConvention();
    if (Smears()) {
      EnableParameter(long(familyparams::kFalloffID), mFalloffName, true, rename);
    } else {
      DisableParameter(long(familyparams::kFalloffID), rename);
    }
  });
}

int CenteredBlurFilter::GetPCSpecialControlNumber() {
  // Control numbers follow the table's layout, so "Center" is found by its identifier; a table
  // without it gives -1.
  for (int n = 0; n < GetNumberOfParams(); ++n) {
    if (MapControlID(short(n)) == int(blurfamily::kCenterID)) return n;
  }
  return -1;
}

void SmearBlurFilter::DescribeSmearParameters(ParamDescription& map) {
  using namespace familyparams;
  map.Declare(kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kKindID, ParamDescriptor(0u, kParamTypePopup, false));
  // In the directional blur the default 50 makes a smear's weight halve every half blur length: 50
  // pixels for a length of 100.
  map.Declare(kFalloffID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 50.0f, kParamTypeSlider, 0));
  map.Declare(kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
  // Described without a control: renders always read the default.
  map.Declare(kInterpolationID, ParamDescriptor(1u, kParamTypePopup, false));
}

void CenteredBlurFilter::DescribeSharedParameters(ParamDescription& map) {
  using namespace blurfamily;
  map.Declare(kCenterID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, kParamTypePoint, 0u, 0u, 0));
  map.Declare(kCenterYID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, kParamTypePointVertical, 0u, 0u, 0));
  // Described without a control: renders always read these defaults.
  map.Declare(kGainID, ParamDescriptor(1.0f, 200.0f, 1.0f, 200.0f, 1.0f, kParamTypeSlider, 0));
  map.Declare(kGainTimesFourID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  DescribeSmearParameters(map);
}

PF_Err SmearBlurFilter::RenderFromCopy(const PixWorld& source, const PixWorld& dest,
                                       const std::function<void(const PixWorld&, BaseKeyFrame&)>& renderer) {
  BlurRoadOptions options;
  // From its second pass on, RunSamplePlan writes into the image it was given as source, so that
  // image must not be the caller's own.
  options.rendererOverwritesInput = true;
  return RenderRoad(source, dest, options, [&](const PixWorld& working) {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    renderer(working, *keyFrame);
  });
}
