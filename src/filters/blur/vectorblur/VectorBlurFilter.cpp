/*
 * Declares the controls of a vector blur, keeps their enabled state and names in step with the
 * user's choices, and runs one render. The constructor fills the parameter map in three steps: own
 * controls, pixel chooser, reactor. A render gathers the map source and the chooser's weights into
 * a VectorBlurParams snapshot, from which VectorBlurRenderer blurs into the destination; a mode
 * other than "Normal" then composites that result with the source. The snapshot holds plain
 * pointers, so the layer and the chooser's map must outlive the renderer.
 */
#include "filters/blur/vectorblur/VectorBlurFilter.h"

#include <cmath>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/blur/common/BlurParamTable.h"
#include "filters/blur/vectorblur/VectorBlurPopupStrings.h"
#include "filters/blur/vectorblur/VectorBlurRenderer.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "reactor/ReactorRows.h"
#include "host/Host.h"
#include "shell/layers/ShellLayer.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace VectorBlurFilterNS {

namespace {

using familytable::OwnRow;

constexpr const char* kDisplayName = "KRV Vector Blur";

constexpr uint8_t kTypeLayer = 19;
constexpr uint8_t kTypeGroupStart = 23;
constexpr uint8_t kTypeGroupEnd = 24;

constexpr const char* kVectorTypeItems = blurfamily::kVectorTypePopupStrings;
constexpr const char* kBaseMapItems = blurfamily::kMapChannelPopupStrings;
constexpr const char* kApplyModeItems =
    "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|Difference X 2|"
    "Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|Lightness|Boost Expo 1|"
    "Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix";
// Has to equal the number of items in kApplyModeItems and the 27 in the "Apply Mode" row:
// ApplyModeOverSource composites for items 1 to 26 and ignores the rest.
constexpr unsigned kApplyModeCount = 27;

// The layer row names the layer the effect is applied to by default.
constexpr AEParamInfo LayerRow(uint32_t id, const char* name) {
  // InitParameterMap declares the same default, 0xFFFFFFFF, for kVectorMapLayerID; change both
  // together.
  AEParamInfo row = OwnRow(id, name, 0);
  row.mHasDefault = 1;
  row.mDefault = 0xFFFFFFFFu;
  return row;
}

// From control 9 on; "Show Overlay Controls" is the frame's row 8.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kVectorTypeID, "Vector Type", 7, kVectorTypeItems),
    OwnRow(kAngularOffsetID, "Angular Offset", 0),
    OwnRow(kTextureID, "Texture", 1),
    OwnRow(kIgnoreEdgePixelsID, "Ignore Edge Pixels", 0, ""),
    OwnRow(kBlurLengthID, "Blur length", 1),
    LayerRow(kVectorMapLayerID, "Vector Map Layer"),
    OwnRow(kBaseMapOnID, "Base Map on", 8, kBaseMapItems),
    OwnRow(kMapSoftnessID, "Map Softness", 2),
    OwnRow(kApplyModeID, "Apply Mode", 27, kApplyModeItems),
    OwnRow(kApplyMixID, "Apply Mix", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
    OwnRow(kChooserGroupStartID, "Apply PixelChooser", 0),
    OwnRow(kScaleLengthID, "Scale Length", 2),
    OwnRow(kAngularShiftID, "Angular Shift", 0),
    OwnRow(kChooserGroupEndID, "", 0),
};

// The chooser acts only through the length and the direction, never in the final mix; its
// weight map is made even where it chooses everything.
constexpr BlurRoadOptions kRoad{false, BlurRoadOptions::Mix::kAlphaAwareNoMap, true};

constexpr float kDegreesToRadians = float(M_PI / 180.0);
// Up to this size a scale fraction or a shift in radians counts as off, and the pass skips that
// modulation.
constexpr float kModulationEpsilon = 1e-6f;

TAEFilterRegistrar<VectorBlurFilter> sRegistrar(kFilterID);

}  // namespace

StaticHostIndexMap VectorBlurFilter::sParamIDToHostIDMap;

std::span<const AEParamInfo> sParamArray() {
  // Both tables are built on the first call and not changed afterwards, so the returned span stays
  // valid. As local statics they are also ready for a caller that runs during static
  // initialisation.
  static const std::vector<AEParamInfo> sReactorRows =
      GEN2::MakeAudioReactorRows(1, GEN2::ReactorApplyItems({"Blur Length"}));
  static const std::vector<AEParamInfo> sTable = familytable::BuildParamTable(
      blurfamily::TableLayout(kDisplayName, kOwnRows, pixelchooser::PCVariant::A, sReactorRows));
  return sTable;
}

VectorBlurFilter::VectorBlurFilter() : WithBeatReactor(s_ReactiveParamArray, kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // Inside a constructor this call resolves to this class's version, even for an object of a
  // derived class. The chooser's version is called separately because the override does not call
  // it.
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
  DescribeReactor(map);
}

void VectorBlurFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // Affects the slider ends alone, not the valid range: "Blur length" accepts -500 to 500 either
  // way, while its slider reaches 300 or 100 to each side.
  const bool limited = ValuesLimitedToSliderRange();
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kVectorTypeID, ParamDescriptor(uint32_t(kDirectionFading), kParamTypePopup, false));
  map.Declare(kAngularOffsetID, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  map.Declare(kTextureID, ParamDescriptor(-100.0f, 100.0f, 0.0f, 10.0f, 1.0f, kParamTypeSlider, 0));
  // On for new instances; projects saved before the box existed read it as off.
  ParamDescriptor ignoreEdges(1u, kParamTypeCheckbox, false);
  ignoreEdges.mHasAltDefault = 1;
  ignoreEdges.mAltDefault = ParameterValue::FromInt(0);
  map.Declare(kIgnoreEdgePixelsID, ignoreEdges);
  const float lengthSlider = limited ? 300.0f : 100.0f;
  map.Declare(kBlurLengthID, ParamDescriptor(-500.0f, 500.0f, -lengthSlider, lengthSlider, 20.0f, kParamTypeSlider, 0));
  map.Declare(kVectorMapLayerID, ParamDescriptor(0xFFFFFFFFu, kTypeLayer, false));
  map.Declare(kBaseMapOnID, ParamDescriptor(uint32_t(kMapLuminance), kParamTypePopup, false));
  map.Declare(kMapSoftnessID, limited ? ParamDescriptor(0.0f, 1000.0f, 0.0f, 100.0f, 15.0f, kParamTypeSlider, 0)
                                      : ParamDescriptor(0.0f, 1000.0f, 4.0f, 50.0f, 15.0f, kParamTypeSlider, 0));
  // Item 0, "Normal", makes ApplyModeOverSource return early, so by default the plain blur is the
  // result.
  map.Declare(kApplyModeID, ParamDescriptor(0u, kParamTypePopup, false));
  map.Declare(kApplyMixID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 100.0f, kParamTypeSlider, 0));
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
  map.Declare(kChooserGroupStartID, ParamDescriptor(0u, kTypeGroupStart, false));
  map.Declare(kScaleLengthID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 100.0f, kParamTypeSlider, 0));
  map.Declare(kAngularShiftID, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  map.Declare(kChooserGroupEndID, ParamDescriptor(0u, kTypeGroupEnd, false));
}

// The chooser's handler runs first, and this filter's enabled states are updated only if it
// returned 0. Its result is returned in either case.
PF_Err VectorBlurFilter::HandleUserChangedSupervisorParameter() {
  PrepareToUpdateContextualControls();
  const PF_Err result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  if (mInData == nullptr || mInData->effect_ref == nullptr) return result;
  const bool rename = UseUnusedNamingConvention();
  const unsigned type = GetParameterPopup(kVectorTypeID);
  if (result == 0) {
    PrepareToUpdateContextualControls();
    EnableDisableReactorControls();
    EnableParameter(long(kApplyMixID), "Apply Mix", GetParameterPopup(kApplyModeID) != 0, true);
    // The offset angle has an effect in types 3 to 6; types 0 to 2 do not turn their vector by it.
    EnableParameter(long(kAngularOffsetID), "Angular Offset", type >= unsigned(kDirectionCenter), rename);
    // The group's start and end rows switch together with the two controls between them, which act
    // through the chooser's weights.
    const bool chooserOn = GetParameterPopup(pixelchooser::kViewModeID) != 0;
    EnableParameter(long(kChooserGroupStartID), "Apply PixelChooser", chooserOn, rename);
    EnableParameter(long(kScaleLengthID), "Scale Length", chooserOn, rename);
    EnableParameter(long(kAngularShiftID), "Angular Shift", chooserOn, rename);
    EnableParameter(long(kChooserGroupEndID), "", chooserOn, rename);
  }
  // Renamed whatever the chooser's handler answered.
  const bool fromMap = type == unsigned(kDirectionCenter) || type == unsigned(kDirectionFading);
  // In the two direction types the texture setting multiplies the map value into the angle, so
  // more of it varies the directions more. In the slope types it sits under the root that divides
  // the length, so more of it shortens the blur on shallow slopes.
  EnableParameter(long(kTextureID), fromMap ? "Increase Texture" : "Decrease Texture", true, true);
  return result;
}

void VectorBlurFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kBlurLengthID), kOverlayColorRed, 15.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kMapSoftnessID), kOverlayColorBlue, -15.0f, -1, Vector2{0.5f, 0.5f});
}

const std::map<uint32_t, long>& VectorBlurFilter::ParamIDToHostIDMap() { return sParamIDToHostIDMap.ids; }

// Without a chooser map, present is 0, which zeroes both amounts, turns both flags off and leaves
// the weights null. With one, "Scale Length" 50 gives mScale 0.5, and the pass multiplies the
// length by 1 - (1 - w) * 0.5: 0.6 for a weight of 0.2, and 1 for a weight of 1.
void VectorBlurFilter::FillChooserModulation(VectorBlurParams& params) {
  const ChannelProcessMap* weights = mPixelChooserMap.get();
  const float present = weights != nullptr ? 1.0f : 0.0f;
  params.mScale = GetParamFloat(kScaleLengthID) / 100.0f * present;
  params.mAngularShift = GetParamFloat(kAngularShiftID) * kDegreesToRadians * present;
  params.mScaleLengthOn = std::fabs(params.mScale) > kModulationEpsilon;
  params.mAngularShiftOn = std::fabs(params.mAngularShift) > kModulationEpsilon;
  // Borrowed, not owned: mPixelChooserMap has to stay in place until the renderer is done.
  params.mChooserWeights = params.mScaleLengthOn || params.mAngularShiftOn ? weights : nullptr;
}

void VectorBlurFilter::ApplyModeOverSource(const PixWorld& source, const PixWorld& dest) {
  const unsigned item = GetOption(kApplyModeID);
  Host* host = GetHost();
  // A cancelled render leaves dest with the blur alone.
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  // An item past the menu (a damaged project) composites nothing, as "Normal".
  if (item == 0 || item >= kApplyModeCount) return;
  LayeredCompositeDataBlock block;
  // Turns percent into a scale where 256 is full: 100 becomes 256 and 50 becomes 128.
  block.layerOpacity = float(double(GetParamFloat(kApplyMixID)) * 2.56);
  block.composite.firstMode = ConvertCompositeApplyMode(::CompositeApplyMode(int(item)));
  // dest is passed twice, as the blurred layer and as the output, so the composite replaces the
  // blur in place.
  LayeredComposite composite(source, dest, dest, block, 0, nullptr);
  composite.Render(nullptr);
}

PF_Err VectorBlurFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, kRoad, [&](const PixWorld& input) {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    VectorBlurParams params(*this, dest);
    // Has to live to the end of the lambda, because mMapSource may point at its world.
    const ShellLayer layer(this, int(GetControlNumber(kVectorMapLayerID)), short(source.GetHeight()),
                           short(source.GetWidth()));
    const bool fromLayer = layer.IsValid() && layer.World().GetBaseAddress() != nullptr;
    // With no usable layer the map comes from source, not from input, which is the picture the
    // blur samples.
    params.mMapSource = fromLayer ? &layer.World() : &source;
    FillChooserModulation(params);
    {
      // The inner scope destroys the renderer before dest is composited.
      VectorBlurRenderer renderer(GetHost(), *keyFrame, input, dest, params);
      renderer.Render();
    }
    ApplyModeOverSource(source, dest);
  });
}

}  // namespace VectorBlurFilterNS
