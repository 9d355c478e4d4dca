/*
 * Describes a four-colour ramp filter to the host and renders it. The tables give the controls
 * with their ranges and defaults, and a change of Ramp Style or Ramp Cycle decides which of them
 * are enabled. Render draws the ramp into the destination, lays optional noise over it, joins it
 * with the source by masking or an apply mode, adds the guides, and last mixes the result with the
 * original. The steps work on the same destination in turn, so their order shapes the picture.
 */
#include "filters/edges/veruzoriz/PowerRampFilter.h"

#include <cmath>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/distort/slownoise/SlowNoiseParams.h"
#include "filters/distort/slownoise/SlowNoiseRenderer.h"
#include "filters/edges/common/GradientOverlayWidget.h"
#include "filters/edges/veruzoriz/PowerRampParams.h"
#include "filters/edges/veruzoriz/PowerRampRenderer.h"
#include "image/PixWorld.h"
#include "params/BaseKeyFrame.h"
#include "params/ParamDescription.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "reactor/ReactorRows.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"
#include "ui/spot/GradientPreviewWidgetRenderer.h"

namespace PowerRampFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;

// The item's position, counted from 0, is cast straight to KrvIceApplyMode in Render, so the order
// must match that enum. The obsolete items hold their places to keep the later numbers right, and
// the row that uses this list must state its 33 items.
constexpr const char* kApplyModeItems =
    "Normal|Add|Subtract Top|Subtract Bottom|Difference|Multiply|AND [Obsolete]|OR [Obsolete]|XOR [Obsolete]|"
    "Maximum|Minimum|Lighten|Darken|Screen|Overlay|Soft Light|Hard Light|Dissolve|Dancing Dissolve|Hue|"
    "Saturation|Color|Luminosity|Scale Multiply|Scale Screen|Difference X 2|Difference X 4|Boost Expo 1|"
    "Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix";

// "Preview Mode" item that draws the guides.
constexpr int32_t kPreviewGuideLines = 1;

// For the popups the number after the name is the count of items in the list, and the two must
// change together. Colors and opacities 2 to 4 take the ids that follow kColor1 and kOpacity1, so
// those ids must stay free for them.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kPreviewMode, "Preview Mode", 2, "Off|View Guide Lines"),
    OwnRow(kRampStyle, "Ramp Style", 4, "RGB|RGBA|RGBA with Apply Modes|A"),
    OwnRow(kRampGeometry, "Ramp Geometry", 2, "Linear|Radial"),
    OwnRow(kCyclingGroupStart, "Ramp Cycling", 2),
    OwnRow(kRampStretch, "Ramp Stretch", 1),
    OwnRow(kRampCycle, "Ramp Cycle", 3, "None|Mirror|Repeat"),
    OwnRow(kCyclePhase, "Cycle Phase", 2),
    OwnRow(kCyclingGroupEnd, "", 2),
    OwnRow(kRampEase, "Ramp Ease", 1),
    OwnRow(kPosition1, "Position 1", 2),
    OwnRow(kColor1, "Color 1", 1),
    OwnRow(kOpacity1, "Opacity 1", 1),
    OwnRow(kPosition2, "Position 2", 2),
    OwnRow(kColor1 + 1, "Color 2", 1),
    OwnRow(kOpacity1 + 1, "Opacity 2", 1),
    OwnRow(kPosition3, "Position 3", 2),
    OwnRow(kColor1 + 2, "Color 3", 1),
    OwnRow(kOpacity1 + 2, "Opacity 3", 1),
    OwnRow(kPosition4, "Position 4", 2),
    OwnRow(kColor1 + 3, "Color 4", 1),
    OwnRow(kOpacity1 + 3, "Opacity 4", 1),
    OwnRow(kOffset, "Offset", 2),
    OwnRow(kNoiseGroupStart, "Ramp Noise", 2),
    OwnRow(kNoiseAmount, "Noise Amount", 1),
    OwnRow(kNoiseBlur, "Noise Blur", 1),
    OwnRow(kNoiseFrequency, "Noise Frequency", 1),
    OwnRow(kNoiseChannel, "Noise Channel", 9, kSlowNoiseChannelItems),
    OwnRow(kNoiseGroupEnd, "", 2),
    OwnRow(kApplyMode, "Apply Mode", 33, kApplyModeItems),
    OwnRow(kApplyPixelChooser, "Apply PixelChooser", 2, "Post Mask|Replace Geometry"),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr Pix32 Colour(uint8_t r, uint8_t g, uint8_t b) { return Pix32{255, r, g, b}; }

// The four points start at 0.2, 0.4, 0.6 and 0.8 at half height, an even ramp from left to right.
// With noise at 0, style RGB and apply mode 0, the defaults also take the shortest way through
// Render: no noise and no separate blend.
constexpr DescriptorRow kDescriptors[] = {
    Replacing(PreviewPopupRow(kPreviewMode, 0)),
    Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0)),
    PopupRow(kRampStyle, uint32_t(kStyleRGB)),
    PopupRow(kRampGeometry, 0),
    GroupRow(kCyclingGroupStart, kParamTypeGroupStart),
    GroupRow(kCyclingGroupEnd, kParamTypeGroupEnd),
    SliderRow(kRampStretch, {-100, 100}, {-100, 100}, 0),
    PopupRow(kRampCycle, uint32_t(kCycleNone)),
    AngleRow(kCyclePhase, {-35999, 35999}, {-360, 360}, 0),
    SliderRow(kRampEase, {-100, 100}, {-100, 100}, 0),
    PointRow(kPosition1, 0.2f, 0.5f),
    ColourRow(kColor1, Colour(45, 18, 130)),
    SliderRow(kOpacity1, {0, 100}, {0, 100}, 100),
    PointRow(kPosition2, 0.4f, 0.5f),
    ColourRow(kColor1 + 1, Colour(239, 2, 31)),
    SliderRow(kOpacity1 + 1, {0, 100}, {0, 100}, 100),
    PointRow(kPosition3, 0.6f, 0.5f),
    ColourRow(kColor1 + 2, Colour(255, 239, 1)),
    SliderRow(kOpacity1 + 2, {0, 100}, {0, 100}, 100),
    PointRow(kPosition4, 0.8f, 0.5f),
    ColourRow(kColor1 + 3, Colour(212, 251, 150)),
    SliderRow(kOpacity1 + 3, {0, 100}, {0, 100}, 100),
    PointRow(kOffset, 0.5f, 0.5f),
    GroupRow(kNoiseGroupStart, kParamTypeGroupStart),
    Limited(SliderRow(kNoiseAmount, {0, 2000}, {0, 100}, 0), {0, 200}),
    SliderRow(kNoiseBlur, {0, 200}, {0, 100}, 0),
    Limited(SliderRow(kNoiseFrequency, {0, 50}, {0, 10}, 0), {0, 50}),
    PopupRow(kNoiseChannel, uint32_t(kSlowNoiseRGBAMono)),
    GroupRow(kNoiseGroupEnd, kParamTypeGroupEnd),
    PopupRow(kApplyMode, 0),
    PopupRow(kApplyPixelChooser, uint32_t(kPostMask)),
};

// These four arrays are read with the same index, so entry k must mean the same colour stop in
// each.
constexpr uint32_t kColours[4] = {kColor1, kColor1 + 1, kColor1 + 2, kColor1 + 3};
constexpr uint32_t kOpacities[4] = {kOpacity1, kOpacity1 + 1, kOpacity1 + 2, kOpacity1 + 3};
constexpr const char* kColourNames[4] = {"Color 1", "Color 2", "Color 3", "Color 4"};
constexpr const char* kOpacityNames[4] = {"Opacity 1", "Opacity 2", "Opacity 3", "Opacity 4"};

// The host's time in frames x 100, 0 without a time step.
float NoiseTime(float now, float step) { return step != 0.0f ? now / step * 100.0f : 0.0f; }

TAEFilterRegistrar<PowerRampFilter> sRegistrar(kFilterID);

}  // namespace

StaticHostIndexMap PowerRampFilter::sParamIDToHostIDMap;

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and unchanged afterwards, so the returned span stays valid for the
  // rest of the program. A plain local vector would leave the span dangling.
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(
      kFilterID, kOwnRows, GEN2::ReactorApplyItems({"Cycle Phase", "Ramp Stretch"}));
  return sTable;
}

// The base is built from the table and the reactive ids first. The body then adds ranges and
// defaults to the description.
PowerRampFilter::PowerRampFilter()
    : WithBeatReactor(std::span<const uint32_t>(s_ReactiveParamArray, kReactiveCount), kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  DescribeOwnAndShared(map, kDescriptors);
  DescribeReactor(map);
}

PowerRampFilter::~PowerRampFilter() = default;

PF_Err PowerRampFilter::InitParamObjects() {
  const PF_Err err = ImageFamilyFilter::InitParamObjects();
  // These two are supervised because HandleUserChangedSupervisorParameter reads just their values.
  SuperviseParameterControl(int(kRampStyle));
  SuperviseParameterControl(int(kRampCycle));
  return err;
}

PF_Err PowerRampFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseFamilyControls([this] {
    int32_t style = GetParameterPopup(kRampStyle);
    // An unknown style counts as RGB, as it does in Render.
    if (style < kStyleRGB || style > kStyleA) style = kStyleRGB;
    const int32_t cycle = GetParameterPopup(kRampCycle);
    const bool repeat = cycle == kCycleRepeat;
    // These are the styles that can reach the layered blend in Render. RGBA and A go through
    // RenderCorrectMasking, which is not given an apply mode.
    EnableControl(kApplyMode, "Apply Mode", style == kStyleRGB || style == kStyleRGBAWithApplyModes);
    for (int k = 0; k < 4; ++k) {
      const bool last = k == 3;
      // Style A turns off the colours and style RGB the opacities, while Repeat also turns off the
      // fourth stop. RGBA with Repeat, for example, leaves colours and opacities 1 to 3 enabled.
      EnableControl(kColours[k], kColourNames[k], style != kStyleA && !(last && repeat));
      EnableControl(kOpacities[k], kOpacityNames[k], style != kStyleRGB && !(last && repeat));
    }
    // The phase is open for Mirror and Repeat and closed for None.
    EnableControl(kCyclePhase, "Cycle Phase", cycle == kCycleMirror || repeat);
  });
}

bool PowerRampFilter::HasCompWindowEventHandling() const { return HostSupportsCompWindowCustomUI(); }

PF_Err PowerRampFilter::HandleCompWindowEvent(PF_EventExtra* event) {
  // The widget lives for one event, so the hover state that must last between events sits in a
  // static member, which ClearAllMouseOverStates resets. Any geometry item other than 0 is passed
  // as 1.
  GradientOverlayWidget widget(event, *this, int(kPosition1), int(kPosition2), int(kPosition3), int(kPosition4),
                               GetOption(kRampGeometry) != 0 ? 1 : 0);
  return widget.HandleStandardOverlayEvent(event, true);
}

PF_Err PowerRampFilter::ClearAllMouseOverStates(PF_EventExtra* event) {
  const PF_Err result = ImageFamilyFilter::ClearAllMouseOverStates(event);
  // The state is shared by all instances of the filter. The reset happens whatever the base
  // returned, and the base's result is still what the host gets.
  GradientOverlayWidget::mGradientMouseOverState = GradientOverlayWidget::kNothing;
  return result;
}

PF_Err PowerRampFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  // A Beat Reactor file that cannot be loaded leaves its warning drawn.
  if (OutputReactorToKeyFrame(dest)) return 0;
  // The map has to exist before the ramp, which may take its geometry from it. A failure ends the
  // render with the stored error status.
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  auto item = [&](uint32_t id) { return keyFrame.GetParamValue(id).Int(); };
  ChannelProcessMap* weights = mPixelChooserMap.get();
  // With "Replace Geometry" the map shapes the ramp itself. Without a map the ramp keeps its own
  // geometry, whatever the item says.
  const bool replace = weights != nullptr && item(kApplyPixelChooser) == kReplaceGeometry;
  {
    // The inner block ends the life of the ramp and noise records before the guides and the final
    // mix.
    PowerRampParams params(*this, dest);
    params.mChooserMap = replace ? weights : nullptr;
    params.mUseChooserMap = replace;
    const float amount = keyFrame.GetParamValue(kNoiseAmount).Float();
    // Amounts up to 0.005 count as no noise, and so does the channel item for none.
    const bool noise = amount / 50.0f > 0.0001f && item(kNoiseChannel) != kSlowNoiseNone;
    // Without noise an opaque ramp in "Normal" is its colour under the source's alpha.
    const int32_t style = item(kRampStyle);
    const bool opaque = !(style > kStyleRGB && style <= kStyleA);  // the other items render as RGB
    // When this is set, the ramp pass has already produced the final pixels and the blend below is
    // skipped. RGB with Multiply, or with noise, leaves it unset and goes on to LayeredComposite.
    params.mSourceAlpha = !noise && opaque && item(kApplyMode) == 0;
    PowerRampRenderer renderer(GetHost(), keyFrame, source, dest, params);
    renderer.RenderMainRamp();
    if (StopRequested()) return kStopped;

    if (noise) {
      SlowNoiseParams noiseParams(*this, dest);
      const PF_InData* in = GetInData();
      // Counts time in hundredths of a frame: a current time of 5000 with a step of 1000 is frame
      // 5 and gives 500.
      noiseParams.mNoiseTime = NoiseTime(in != nullptr ? float(in->current_time) : 0.0f, float(GetTimeStep(true)));
      // The destination is passed as source and target, so the noise works on the ramp just drawn
      // there. It must run before the masking or blend.
      SlowNoiseRenderer noiseRenderer(GetHost(), keyFrame, dest, dest, noiseParams);
      noiseRenderer.Render();
      if (StopRequested()) return kStopped;
    }

    // Styles with their own alpha are masked here. An unknown style falls to the other branch and
    // is blended like RGB.
    if (style == kStyleRGBA || style == kStyleA) {
      renderer.RenderCorrectMasking();
    } else if (!params.mSourceAlpha) {
      LayeredCompositeDataBlock block;
      block.InitForKrvIceModes(KrvIceApplyMode(item(kApplyMode)), 100.0f, kLayeredAlphaSource);
      // Takes the source and the ramp as its two layers and writes over the ramp.
      LayeredComposite composite(source, dest, dest, block);
      // The seed follows the current time, so rendering the same time again uses the same seed.
      composite.SetSeed(CurrentTime());
      composite.Render(nullptr);
    }
  }
  // Drawn after the blend, so the apply mode does not alter the guides, but before the mix, which
  // receives them as part of the destination.
  if (item(kPreviewMode) == kPreviewGuideLines) {
    GradientPreviewWidgetParams guides(*this, dest);
    GradientPreviewWidgetRenderer drawing(GetHost(), keyFrame, source, dest, guides);
    drawing.Render();
  }
  RoadOptions road;
  road.mix = MixKind::kAlphaAware;
  road.route = MixRoute::kByMapInItems;
  // Names "Post Mask" as the one item for which the map takes part in the mix. Under "Replace
  // Geometry" the map has already shaped the ramp and is not applied a second time.
  road.mapItems = 1u << kPostMask;
  road.chooserItemID = kApplyPixelChooser;
  // The graph comes last, so it is not mixed with the original, and it is left out when the mix
  // was stopped.
  if (MixUnlessStopped(source, dest, road)) RenderReactorGraph(dest);
  return PF_Err(GetErrorStatus());
}

}  // namespace PowerRampFilterNS
