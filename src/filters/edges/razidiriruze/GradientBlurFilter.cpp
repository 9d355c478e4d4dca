/*
 * Defines the filter's controls and their defaults, keeps them enabled or disabled as others
 * change, and renders a frame. The name table and the descriptions are separate lists tied
 * together by parameter identifier, and the constructor applies the second on top of the first.
 * Render builds the chooser map, may mask the source by it, runs the blur, draws the preview
 * guides over the result and mixes with the source last. The item picked in "Apply PixelChooser"
 * decides at which of these steps the map takes part.
 */
#include "filters/edges/razidiriruze/GradientBlurFilter.h"

#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/edges/common/GradientOverlayWidget.h"
#include "filters/edges/razidiriruze/GradientBlurParams.h"
#include "filters/edges/razidiriruze/GradientBlurRenderer.h"
#include "image/PixWorld.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"
#include "ui/spot/GradientPreviewWidgetRenderer.h"

namespace GradientBlurFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// In the popup rows the number is the count of items between the bars. The item order must match
// the zero-based constants of GradientBlurIds.h: "None|Mirror|Repeat" is read as 0, 1 and 2, so an
// item inserted in the middle would make the code take one choice for another.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kPreviewMode, "Preview Mode", 3, "Off|View Gradient|Mask Gradient"),
    OwnRow(kBlurQuality, "Blur Quality", 3, "Fast|Standard|Best"),
    OwnRow(kBlurAlpha, "Blur Alpha", 2, ""),
    OwnRow(kBlurScale, "Blur Scale", 0),
    OwnRow(kGradientMode, "Gradient Mode", 2, "Linear|Radial"),
    OwnRow(kCyclingGroupStart, "Gradient Cycling", 2),
    OwnRow(kGradientStretch, "Gradient Stretch", 0),
    OwnRow(kGradientCycle, "Gradient Cycle", 3, "None|Mirror|Repeat"),
    OwnRow(kCyclePhase, "Cycle Phase", 2),
    OwnRow(kCyclingGroupEnd, "", 2),
    OwnRow(kGradientEase, "Gradient Ease", 0),
    OwnRow(kPosition1, "Position 1", 2),
    OwnRow(kPos1BlurAmount, "Pos 1 Blur Amount", 0),
    OwnRow(kPosition2, "Position 2", 2),
    OwnRow(kPos2BlurAmount, "Pos 2 Blur Amount", 0),
    OwnRow(kPosition3, "Position 3", 2),
    OwnRow(kPos3BlurAmount, "Pos 3 Blur Amount", 0),
    OwnRow(kPosition4, "Position 4", 2),
    OwnRow(kPos4BlurAmount, "Pos 4 Blur Amount", 0),
    OwnRow(kOffset, "Offset", 2),
    OwnRow(kLayerEdge, "Layer Edge", 2, "Mirror|Transparent"),
    OwnRow(kCompositing, "Compositing", 6,
           "Blur|Inverse Blur|Matte Blur|Matte Inverse Blur|Key Blur|Key Inverse Blur"),
    OwnRow(kApplyPixelChooser, "Apply PixelChooser", 5,
           "Pre Effect|Post Effect|Pre and Post Effect|Multiply Blur Amount|Replace Geometry"),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 0),
};

// The editing hosts start with the faster blur, alpha blurred too.
bool EditingHost() { return IsRunningAVX() || IsRunningFxPlug() || IsRunningPRM(); }

// Amounts up to 200 are valid, while the slider itself spans only 0 to 50.
constexpr ValueRange kAmountRange{0, kBlurAmountMost};
constexpr ValueRange kAmountSlider{0, 50};

// The four amounts differ only in identifier and default, so their ranges cannot drift apart.
DescriptorRow Amount(uint32_t id, float dephault) {
  return Limited(SliderRow(id, kAmountRange, kAmountSlider, dephault), {0, 200});
}

// In the order the descriptions are entered: the host-dependent pair first.
std::vector<DescriptorRow> Descriptors() {
  // Asked once so that both host-dependent defaults agree: an editing host gets item 1,
  // "Standard", with alpha blurred, and any other host item 2, "Best", with alpha left alone.
  const bool editing = EditingHost();
  // The default points lie at 0.3, 0.45, 0.55 and 0.7 on one level with amounts 20, 0, 0 and 10,
  // so the blur fades out towards the second point, is absent up to the third and grows again to
  // the fourth.
  return {
      Replacing(PreviewPopupRow(kPreviewMode, uint32_t(kPreviewOff))),
      Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0)),
      PopupRow(kBlurQuality, editing ? 1 : 2),
      CheckboxRow(kBlurAlpha, editing),
      PopupRow(kGradientMode, 0),
      GroupRow(kCyclingGroupStart, kParamTypeGroupStart),
      GroupRow(kCyclingGroupEnd, kParamTypeGroupEnd),
      SliderRow(kGradientStretch, {-100, 100}, {-100, 100}, 0),
      PopupRow(kGradientCycle, uint32_t(kCycleNone)),
      AngleRow(kCyclePhase, {-35999, 35999}, {-360, 360}, 0),
      Limited(SliderRow(kBlurScale, {0, kBlurScaleMost}, {0, 200}, 100), {0, 400}),
      SliderRow(kGradientEase, {-100, 100}, {-100, 100}, 0),
      PointRow(kPosition1, 0.3f, 0.5f),
      PointRow(kPosition2, 0.45f, 0.5f),
      PointRow(kPosition3, 0.55f, 0.5f),
      PointRow(kPosition4, 0.7f, 0.5f),
      PointRow(kOffset, 0.5f, 0.5f),
      Amount(kPos1BlurAmount, 20),
      Amount(kPos2BlurAmount, 0),
      Amount(kPos3BlurAmount, 0),
      Amount(kPos4BlurAmount, 10),
      PopupRow(kCompositing, 0),
      PopupRow(kLayerEdge, 0),
      PopupRow(kApplyPixelChooser, uint32_t(kPreAndPostEffect)),
  };
}

// The controls a preview leaves without effect where the host has no composition-window UI.
struct NamedControl {
  // EnableControl takes the identifier and the name together, hence the pair.
  uint32_t id;
  const char* name;
};
constexpr NamedControl kBlurControls[] = {{kBlurQuality, "Blur Quality"},
                                          {kBlurAlpha, "Blur Alpha"},
                                          {kBlurScale, "Blur Scale"},
                                          {kLayerEdge, "Layer Edge"},
                                          {kCompositing, "Compositing"}};

// Holds a damaged value to Off: 1 and 2 pass through, while a 7 gives 0 and no guides are drawn.
int32_t EffectivePreview(unsigned value) {
  return value == unsigned(kPreviewViewGradient) || value == unsigned(kPreviewMaskGradient) ? int32_t(value)
                                                                                          : kPreviewOff;
}

// Constructed during static initialisation, before any code here is called by name.
TAEFilterRegistrar<GradientBlurFilter> sRegistrar(kFilterID);

}  // namespace

// The table is built on the first call and never changed afterwards, so the returned span stays
// valid for later callers and does not depend on the order in which static objects are
// initialised.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

// The base is constructed with the table first; only then can its parameter description be filled
// in by the body.
GradientBlurFilter::GradientBlurFilter() : ImageFamilyFilter(kFilterID, sParamArray()) {
  DescribeOwnAndShared(GetParamDescription(), Descriptors());
}

GradientBlurFilter::~GradientBlurFilter() = default;

// Preview Mode and Gradient Cycle are supervised because the handler below enables other controls
// by their values. Both calls are made whatever the base returned, and the base's result is passed
// on.
PF_Err GradientBlurFilter::InitParamObjects() {
  const PF_Err err = ImageFamilyFilter::InitParamObjects();
  SuperviseParameterControl(int(kPreviewMode));
  SuperviseParameterControl(int(kGradientCycle));
  return err;
}

PF_Err GradientBlurFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    const bool customUI = HostSupportsCompWindowCustomUI();
    // False only when the host has no composition-window UI and a preview is chosen. With "View
    // Gradient" on such a host the five blur controls and "Apply PixelChooser" are disabled; back
    // at Off they are enabled again.
    const bool on = customUI || GetParameterPopup(kPreviewMode) == kPreviewOff;
    if (!customUI) {
      for (const NamedControl& control : kBlurControls) EnableControl(control.id, control.name, on);
    }
    const int32_t cycle = GetParameterPopup(kGradientCycle);
    // The phase enters the ramp coordinate only when the gradient is cycled, so under None the
    // control would do nothing.
    EnableControl(kCyclePhase, "Cycle Phase", cycle == kCycleMirror || cycle == kCycleRepeat);
    EnableControl(kPos4BlurAmount, "Pos 4 Blur Amount", cycle != kCycleRepeat);
    // Needs both conditions: no preview in the way, and a chooser view mode other than item 0.
    EnableControl(kApplyPixelChooser, "Apply PixelChooser", on && GetParameterPopup(pixelchooser::kViewModeID) != 0);
  });
}

bool GradientBlurFilter::HasCompWindowEventHandling() const { return HostSupportsCompWindowCustomUI(); }

// A widget on the stack is enough for one event because what must survive between events is held
// in its static members. Mode 0 gives line guides, any other value circles.
PF_Err GradientBlurFilter::HandleCompWindowEvent(PF_EventExtra* event) {
  GradientOverlayWidget widget(event, *this, int(kPosition1), int(kPosition2), int(kPosition3), int(kPosition4),
                               int(GetOption(kGradientMode)));
  return widget.HandleStandardOverlayEvent(event, true);
}

// The widget's hover state is static, so it is reset without an instance, and also when the base
// reports an error.
PF_Err GradientBlurFilter::ClearAllMouseOverStates(PF_EventExtra* event) {
  const PF_Err result = ImageFamilyFilter::ClearAllMouseOverStates(event);
  GradientOverlayWidget::mGradientMouseOverState = GradientOverlayWidget::kNothing;
  return result;
}

PF_Err GradientBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;
  // Borrowed from the member that owns it. When it is null, the tests below skip the masking and
  // the two items that read the map during the blur.
  ChannelProcessMap* weights = mPixelChooserMap.get();
  const unsigned apply = GetOption(kApplyPixelChooser);
  const bool before = weights != nullptr && (apply == unsigned(kPreEffect) || apply == unsigned(kPreAndPostEffect));
  // Before the effect the blur reads only the chosen pixels; freed on every way out.
  PixWorld masked;
  if (before) MaskSourceByChooser(source, masked);
  // Binds to one of the two images without copying, so masked has to outlive both renderers and
  // the final composite.
  const PixWorld& input = before ? masked : source;
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  {
    GradientBlurParams params(*this, dest);
    // The two items exclude each other. With "Multiply Blur Amount" a weight of 0.5 turns a radius
    // of 20 into 10; with "Replace Geometry" the same weight picks the middle of the gradient's
    // span instead of the pixel's position.
    if (weights != nullptr && (apply == unsigned(kMultiplyBlurAmount) || apply == unsigned(kReplaceGeometry))) {
      params.mChooserMap = weights;
      params.mMultiplyBlur = apply == unsigned(kMultiplyBlurAmount);
      params.mUseChooserMap = apply == unsigned(kReplaceGeometry);
    }
    GradientBlurRenderer renderer(GetHost(), keyFrame, input, dest, params);
    renderer.Render();
  }
  // Comes after the blur because it draws into the same destination, and before the mix, which
  // therefore applies to the guides too.
  if (EffectivePreview(GetOption(kPreviewMode)) != kPreviewOff) {
    GradientPreviewWidgetParams guides(*this, dest);
    GradientPreviewWidgetRenderer drawing(GetHost(), keyFrame, input, dest, guides);
    drawing.Render();
  }
  RoadOptions road;
  road.mix = MixKind::kAlphaAware;
  road.route = MixRoute::kByMapInItems;
  // Bits 1 and 2, a mask of 6: the items "Post Effect" and "Pre and Post Effect".
  road.mapItems = (1u << kPostEffect) | (1u << kPreAndPostEffect);
  road.chooserItemID = kApplyPixelChooser;
  // The order of the operands matters: the mix has to run for every item, and the composite
  // follows only if the mix was not stopped and the source was masked beforehand.
  if (MixUnlessStopped(source, dest, road) && before) CompositeEffectOverSource(source, dest, masked);
  return PF_Err(GetErrorStatus());
}

}  // namespace GradientBlurFilterNS
