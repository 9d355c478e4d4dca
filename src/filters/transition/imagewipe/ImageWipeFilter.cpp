/*
 * Ties the gradient-ordered wipe to the host: it builds the control table, decides which controls
 * are enabled and prepares each frame for ImageWipeRenderer. Render hands the frame to the shared
 * RenderWipeRoad; PrepareWipeRender picks the gradient image and may widen the border softness,
 * and RenderWipe draws with the result. The chosen image is kept in mGradientImage and
 * mGradientLayer for one Render call only, so RenderWipe has to follow PrepareWipeRender within
 * that call.
 */
#include "filters/transition/imagewipe/ImageWipeFilter.h"

#include <cmath>
#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/imagewipe/ImageWipeIds.h"
#include "filters/transition/imagewipe/ImageWipeRenderer.h"
#include "params/ParamDescription.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ImageWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace transitionparams;

constexpr uint32_t kShadowOnID = DropShadowHelper::kShadowOn;
constexpr uint32_t kChooserViewID = 0x610021;  // "PixelChooser"

// The rows between the tuning and drop-shadow runs, and after them.
constexpr AEParamInfo kMiddleRows[] = {
    OwnRow(kPercentDoneID, "Percent Done", 2, nullptr, 0x800),
    OwnRow(kBorderSoftnessID, "Border Softness", 3),
    OwnRow(kAutoSoftnessID, "Auto Softness", 2, ""),
    OwnRow(kGradientSoftnessID, "Gradient Softness", 2),
    OwnRow(kGradientLayerID, "Gradient", 2),
    OwnRow(kGradientChannelID, "Gradient Channel", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"),
    OwnRow(kInverseGradientID, "Inverse Gradient", 2, ""),
};
// The popup texts stand in the order of the ApplyPixelChooser values, because the chosen item is
// compared with that enum directly: item 0 mixes, item 1 makes the weights the gradient.
constexpr AEParamInfo kTailRows[] = {
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
    OwnRow(kApplyPixelChooserID, "Apply PixelChooser", 2, "Mix with Original|Gradient"),
};

// The member's own descriptions beside the shared ones, each replacing what the identifier
// was described with before. The layer's
// default is its row's: no layer.
constexpr DescriptorRow kDescriptors[] = {
    Replacing(Limited(SliderRow(kBorderSoftnessID, {0, 2}, {0, 1}, 0.1f), {0, 2})),
    Replacing(CheckboxRow(kAutoSoftnessID, false)),
    Replacing(Limited(SliderRow(kGradientSoftnessID, {0, 100}, {0, 25}, 0), {0, 100})),
    Replacing(LayerRow(kGradientLayerID)),
    Replacing(PopupRow(kGradientChannelID, kLuminance)),
    Replacing(CheckboxRow(kInverseGradientID, false)),
    Replacing(PopupRow(kApplyPixelChooserID, kChooserMixes)),
};

// Earlier versions stored the preset header and controls 11 to 17 under other numbers.
constexpr int32_t kHistoricalIDs[] = {0, int32_t(familyparams::kPresetHeaderStoredID), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      1, 2, 3, 4, 5, 6, 7};
constexpr uint32_t kSupervised[] = {kAnimationID, kShadowOnID, kApplyPixelChooserID};

// The fields are positional. Both control lists are defined further down, which a constant allows
// because it needs only their addresses. The empty braces stand where Jaws passes its tracker
// target: this wipe has no point control of its own.
constexpr chooserwipe::Identity kIdentity{
    kFilterID, "KRV Image Wipe", 286, 58, 4, 0x1000, 2, 0, 3, kImageWipeEZModeControls, kImageWipeCheckOutParams,
    kHistoricalIDs, kSupervised, {}, 0x540, 0};

TAEFilterRegistrar<ImageWipeFilter> sRegistrar(kFilterID);

}  // namespace

const int32_t kImageWipeCheckOutParams[1] = {-1};
// The length declared in the header counts the closing -1, so a new entry needs that length raised
// as well.
const int32_t kImageWipeEZModeControls[25] = {
    0x710038, 0x710039, 0x710098, 0x710099, 0x71009a, 0x71009b, 0x71009c, 0x71009d, 0x7100b0,
    0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae, 0x8e008f,
    0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x74,     -1};

std::span<const AEParamInfo> sParamArray() {
  // Built on first use, so it is ready even for a static initialiser that asks early, and kept
  // until the program ends because the returned span points into it.
  static const std::vector<AEParamInfo> sTable =
      chooserwipe::BuildTable(kIdentity.displayName, kMiddleRows, kTailRows, pixelchooser::PCVariant::A);
  return sTable;
}

float AutoSoftness(float borderSoftness, double before, double after) {
  if (std::isnan(borderSoftness)) borderSoftness = 0.1f;
  // The absolute value makes a wipe that runs backwards widen the border as much as one that runs
  // forwards. A slider of 0.1 with progress 0.4 before and 0.6 after gives 0.1 + 0.5 × 0.2 = 0.2.
  const double speed = std::fabs(after - before);
  if (!std::isfinite(speed)) return borderSoftness;
  return float(double(borderSoftness) + 0.5 * speed);
}

ImageWipeFilter::ImageWipeFilter() : ChooserWipeFilter(kIdentity, sParamArray()), KRVFilterShell(this) {
  // A virtual call made in a constructor reaches this class's own version, so a class derived from
  // this one could not change the descriptions here.
  InitParameterMap(GetParamDescription(), 0);
  DescribeSharedGroups(GetParamDescription());
}

// Defined here and not in the header, where ShellLayer is only declared: the unique_ptr needs the
// complete type to delete it.
ImageWipeFilter::~ImageWipeFilter() = default;

void ImageWipeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  DescribeMemberRows(map, kDescriptors);
}

void ImageWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  if (GetParameterPopup(kAnimationID) != kAnimationAuto)
    container.AddXYMasterOverlay(int(kPercentDoneID), kOverlayColorRed, 0.0f, -1, middle);
  // The -1 stands where Jaws names its "Center" control; there is no such control to attach these
  // handles to.
  container.AddXYMasterOverlay(int(kBorderSoftnessID), kOverlayColorGreen, 30.0f, -1, middle);
  container.AddXYMasterOverlay(int(kGradientSoftnessID), kOverlayColorBlue, -30.0f, -1, middle);
}

PF_Err ImageWipeFilter::HandleUserChangedSupervisorParameter() {
  // The chooser's own rules run before the check below, so they are applied even when the rest is
  // given up.
  AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  // Without the host's parameter utilities nothing more can change.
  if (PrepareToUpdateContextualControls() != 0) return 0;
  const bool chooserOn = GetParameterPopup(kChooserViewID) != 0;
  const bool gradientFromChooser = GetParameterPopup(kApplyPixelChooserID) == kChooserIsGradient;
  // The gradient controls are idle only when the chooser is on and its weights serve as the
  // gradient. With the chooser off, a leftover "Gradient" choice in the popup does not disable
  // them.
  const bool ownGradient = !(chooserOn && gradientFromChooser);
  EnableParameter(long(kGradientChannelID), "Gradient Channel", ownGradient, true);
  EnableParameter(long(kGradientLayerID), "Gradient ", ownGradient, true);
  EnableParameter(long(kApplyPixelChooserID), "Apply PixelChooser", chooserOn, true);
  // Auto softness is measured from the movement of "Percent Done", so both are enabled in the same
  // animation mode, the one PrepareWipeRender also tests for. The ease controls take the opposite
  // state.
  const bool pct = GetParameterPopup(kAnimationID) == 1;
  EnableParameter(long(kAutoSoftnessID), "Auto Softness", pct, true);
  EnableParameter(long(kPercentDoneID), "Percent Done", pct, true);
  EnableEaseControls(!pct, false);
  EnableDropShadowControls(IsParameterChecked(kShadowOnID));
  return 0;
}

PF_Err ImageWipeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The gradient layer is given back at every exit, an exception's included.
  struct LayerRelease {
    ImageWipeFilter& filter;
    ~LayerRelease() {
      // The pointer may lead into the layer's world, so it is cleared before the layer is
      // released.
      filter.mGradientImage = nullptr;
      filter.mGradientLayer.reset();
    }
  } release{*this};
  chooserwipe::RoadOptions options;
  options.stopChecksEndRender = false;
  options.mixByMapAlways = false;
  options.mapChoiceID = kApplyPixelChooserID;
  options.mapChoice = kChooserMixes;
  return RenderWipeRoad(source, dest, options);
}

void ImageWipeFilter::PrepareWipeRender(BaseKeyFrame&, const PixWorld& source) {
  // The source orders its own wipe unless a usable layer replaces it below.
  mGradientImage = &source;
  if (ParameterHasAControl(kGradientLayerID)) {
    mGradientLayer = std::make_unique<ShellLayer>(this, int(GetControlNumber(kGradientLayerID)),
                                                  short(source.GetHeight()), short(source.GetWidth()));
    const PixWorld& layer = mGradientLayer->World();
    // A layer without pixels or of another size is passed over and the source stays the gradient:
    // a 960 × 540 layer is not stretched over a 1920 × 1080 source.
    if (mGradientLayer->IsValid() && layer.GetBaseAddress() != nullptr && layer.GetWidth() == source.GetWidth() &&
        layer.GetHeight() == source.GetHeight())
      mGradientImage = &layer;
  }
  // This exit comes after the gradient is chosen, since the gradient is needed with or without
  // auto softness.
  if (GetOption(kAutoSoftnessID) == 0 || GetOption(kAnimationID) != 1) return;
  const PF_InData* in = GetInData();
  if (in == nullptr) return;
  const int t = in->current_time, step = in->time_step, scale = int(in->time_scale);
  const double before = Get_Fix_Slider(const_cast<PF_InData*>(in), int(kPercentDoneID), t - step, step, scale);
  const double after = Get_Fix_Slider(const_cast<PF_InData*>(in), int(kPercentDoneID), t + step, step, scale);
  // The widened value goes under the identifier the renderer reads its band width from. It can
  // pass the slider's limit of 2, which is why the renderer's own limit is kLargestBorderSoftness.
  SetParam(kBorderSoftnessID, AutoSoftness(GetParamFloat(kBorderSoftnessID), before, after));
}

void ImageWipeFilter::RenderWipe(BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& target,
                                 ChannelProcessMap* weights) {
  ImageWipeRenderer renderer(GetHost(), keyFrame, &source, &target, mGradientImage, weights);
  renderer.Render();
}

}  // namespace ImageWipeFilterNS
