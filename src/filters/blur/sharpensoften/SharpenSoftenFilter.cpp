/*
 * Implements two filters, one sharpening and one softening, as a single five-point convolution
 * with different weights. Each filter passes its kind and its own static table to the shared base
 * class, and the kind then selects the range of "Amount" and the formula in KernelFor. Render
 * reads the controls, builds the kernel and convolves the input the road supplies into the
 * destination.
 */
#include "filters/blur/sharpensoften/SharpenSoftenFilter.h"

#include <vector>

#include "filters/blur/common/BlurParamTable.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace sharpensoften {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kChannelsID, "Channels", 6, "RGBA|RGB|R|G|B|A"),
    OwnRow(kAmountID, "Amount", 1),
};

}  // namespace

// The five weights sum to 1 for both kinds, so flat areas keep their value, and an amount of 0
// leaves a centre of 1 and neighbours of 0, the unchanged image.
FivePointConvolutionParams KernelFor(Kind kind, float amount) {
  FivePointConvolutionParams p;
  float c, centre;
  if (kind == Kind::kSharpen) {
    c = (4.0f * amount) / 255.0f;
    // The centre is worked out while c is still positive. An amount of 100 gives c = 1.569, so a
    // centre of 7.275 against four neighbours of -1.569.
    centre = 1.0f + 4.0f * c;
    c = -c;
  } else {
    // The factor makes an amount of 100 give c = 0.2 and a centre of 0.2, the plain average of the
    // five pixels. A larger amount would weigh the centre less than its neighbours.
    c = ((amount * 4.0f) / 255.0f) * 0.1275f;
    centre = 1.0f - 4.0f * c;
  }
  p.weightTop = p.weightLeft = p.weightRight = p.weightBottom = c;
  p.weightCentre = centre;
  p.premultiplied = true;
  p.thresholdLow = 0.0f;
  p.thresholdHigh = 255.0f;
  return p;
}

std::vector<AEParamInfo> BuildTable(const char* displayName) {
  // The empty braces stand where the directional blur passes its Beat Reactor rows.
  return familytable::BuildParamTable(blurfamily::TableLayout(displayName, kOwnRows, pixelchooser::PCVariant::A, {},
                                                              familyparams::kPresetHeaderStoredID));
}

SharpenSoftenFilter::SharpenSoftenFilter(int32_t filterId, Kind kind, std::span<const AEParamInfo> table)
    : BlurSharpenFilter(filterId, table), mKind(kind) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

void SharpenSoftenFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kChannelsID, ParamDescriptor(0u, kParamTypePopup, false));
  if (mKind == Kind::kSharpen) {
    // Only the slider's end depends on this; the parameter's own range stays 0 to 4000.
    const float sliderMax = ValuesLimitedToSliderRange() ? 500.0f : 100.0f;
    map.Declare(kAmountID, ParamDescriptor(0.0f, 4000.0f, 0.0f, sliderMax, 0.0f, kParamTypeSlider, 0));
  } else {
    map.Declare(kAmountID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
  }
}

void SharpenSoftenFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kAmountID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err SharpenSoftenFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // No "Mix with Original" here: its default 0 leaves the weight map alone to mix, straight.
  BlurRoadOptions options;
  options.chooserBeforeEffect = false;
  options.mix = BlurRoadOptions::Mix::kStraight;
  return RenderRoad(source, dest, options, [&](const PixWorld& input) {
    const int32_t channels = int32_t(GetOption(kChannelsID));
    PreserveOpacityWhere(PreservesOpacity(channels));
    FivePointConvolutionParams params = KernelFor(mKind, GetParamFloat(kAmountID));
    // KernelFor does not set the mode, so the channel choice is added before the convolution runs.
    params.mode = channels;
    FivePointConvolution::Render(GetHost(), input, dest, params);
  });
}

}  // namespace sharpensoften

namespace SharpenFilterNS {
namespace {
TAEFilterRegistrar<SharpenFilter> sRegistrar(kFilterID);
}
std::span<const AEParamInfo> sParamArray() {
  // Sharpen and Soften each keep a table of their own because the display name is built into it.
  static const std::vector<AEParamInfo> sTable = sharpensoften::BuildTable("KRV Sharpen");
  return sTable;
}
SharpenFilter::SharpenFilter() : SharpenSoftenFilter(kFilterID, sharpensoften::Kind::kSharpen, sParamArray()) {}
}  // namespace SharpenFilterNS

namespace SoftenFilterNS {
namespace {
TAEFilterRegistrar<SoftenFilter> sRegistrar(kFilterID);
}
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = sharpensoften::BuildTable("KRV Soften");
  return sTable;
}
SoftenFilter::SoftenFilter() : SharpenSoftenFilter(kFilterID, sharpensoften::Kind::kSoften, sParamArray()) {}
}  // namespace SoftenFilterNS
