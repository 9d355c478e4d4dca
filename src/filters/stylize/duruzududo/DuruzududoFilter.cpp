/*
 * Describes the blob filter's controls and drives its render, both for the current filter and,
 * through a variant record, for the obsolete twin. Construction fills the parameter map from that
 * variant. A render makes the chooser map, fills a parameter record with the scales, blob image,
 * light and switches, hands it to the renderer and mixes the result toward the source. The record
 * borrows the blob layer and the chooser map, so both have to outlive the renderer.
 */
#include "filters/stylize/duruzududo/DuruzududoFilter.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/duruzududo/DuruzududoParams.h"
#include "filters/stylize/duruzududo/DuruzududoRenderer.h"
#include "filters/stylize/glass/GlassFilter.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "filters/stylize/glassfamily/RenderScales.h"
#include "lighting/KRVLightUI.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "platform/streams/LException.h"
#include "shell/layers/ShellLayer.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace DuruzududoFilterNS {

namespace {

using familytable::OwnRow;
using glassfamily::ChooserSwitch;
using namespace bumpgroupids;
using namespace stylizefamily;
using namespace familydescriptors;

// The answer to a stop seen before the renderer runs; a stop seen afterwards returns the filter's
// recorded error status instead.
constexpr PF_Err kStopped = PF_Interrupt_CANCEL;

// The twin takes this same list through ChooserSwitches(), so a change here alters the table and
// the descriptions of both filters.
constexpr ChooserSwitch kChooserSwitches[] = {{glassfamily::kModifyHeightID, "Modify Blob Height", true},
                                              {glassfamily::kModifyLightingID, "Modify Lighting", true},
                                              {glassfamily::kModifyDisplacementID, "Modify Displacement", false}};

constexpr AEParamInfo kBlobRows[] = {
    OwnRow(kBumpLayerID, "Blob Layer", 0),
    OwnRow(kChannelID, "Channel", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation"),
    OwnRow(kSmoothnessID, "Smoothness", 2),
    OwnRow(kDisplacementID, "Displacement", 2),
    OwnRow(kCutOffID, "Cut Off", 2),
};

// In the order the filter enters them; "Boost Depth" has no control and is read at its default.
constexpr DescriptorRow kBlobDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    Limited(SliderRow(kDisplacementID, {-1024, 1024}, {-100, 100}, 10), {-300, 300}),
    PopupRow(kChannelID, kBlobLuminance),
    Limited(SliderRow(kSmoothnessID, {0, 1000}, {0.25f, 25}, 10), {0, 100}),
    SliderRow(kCutOffID, {0, 100}, {0, 100}, 0),
    LayerRow(kBumpLayerID),
    CheckboxRow(kBoostDepthID, false),
};

// Ambient, diffuse and specular are given on a scale of 100 here; the twin sets mFractionRanges
// and gives fractions such as 0.1.
KRVLightParamInitData LightDefaults() {
  KRVLightParamInitData init;
  init.mElevation = 70;
  init.mAmbient = 50;
  init.mDiffuse = 50;
  init.mSpecular = 100;
  init.mSpecularSpread = 0.03f;
  return init;
}

std::vector<DescriptorRow> Descriptors() { return WithMixAndChooser(kBlobDescriptors); }

// Filter objects keep a reference to this record, not a copy, so it has static storage and
// outlives them.
const DuruzududoVariant kCurrent{kFilterID, sParamArray, Descriptors, LightDefaults(), false};

TAEFilterRegistrar<DuruzududoFilter> sRegistrar(kFilterID);

// A zero length divides by this instead.
constexpr float kLeastLength = 0.00001f;

}  // namespace

std::span<const glassfamily::ChooserSwitch> ChooserSwitches() { return kChooserSwitches; }

std::vector<DescriptorRow> WithMixAndChooser(std::span<const DescriptorRow> own) {
  std::vector<DescriptorRow> rows(own.begin(), own.end());
  rows.push_back(glassfamily::MixWithOriginalDescriptor());
  const std::vector<DescriptorRow> chooser = glassfamily::ApplyPixelChooserDescriptors(kChooserSwitches);
  rows.insert(rows.end(), chooser.begin(), chooser.end());
  return rows;
}

// The terms are only ever scaled down, and their proportions stay: 0.5, 0.5 and 1 sum to 2 and
// become 0.25, 0.25 and 0.5, while 0.2, 0.3 and 0.4 sum to 0.9 and stay as they are.
void SurfaceTermsWithinOne(KRVLightParams& light) {
  const float sum = light.mAmbient + light.mDiffuse + light.mSpecular;
  // Negated so that a sum that is not a number also returns here, with the terms undivided.
  if (!(sum > 1.0f)) return;
  light.mAmbient /= sum;
  light.mDiffuse /= sum;
  light.mSpecular /= sum;
}

// For the twin's default position (0.3, 0.4), x is −0.2 and y is −0.1, r is about 0.447 and z
// about 0.553. The length is about 0.596, which gives roughly (−0.335, −0.168, 0.927): light
// mostly from the front, leaning toward the upper left.
Vector3 LightDirectionFromPosition(float px, float py) {
  const float x = px - 0.5f, y = py - 0.5f;
  const float r = 2.0f * std::sqrt(x * x + y * y);
  const double z = 1.0 - double(r);
  const float length = float(std::sqrt(double(x) * x + double(y) * y + z * z));
  const double divisor = length != 0.0f ? length : kLeastLength;
  return {float(double(x) / divisor), float(double(y) / divisor), float(z / divisor)};
}

// Built on the first call and kept in a function static, so the returned span stays valid for
// later callers.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> chooser = glassfamily::ApplyPixelChooserRows(kChooserSwitches);
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    // The join order becomes the order of the controls: blob rows, light rows, the mix, then the
    // chooser. The table is indexed by control number, so moving a group renumbers what follows
    // it.
    const std::vector<AEParamInfo> own =
        glassfamily::JoinRows({kBlobRows, glassfamily::LightRows(), {&mix, 1}, chooser});
    return StylizeFilter::BuildTable(kFilterID, own);
  }();
  return sTable;
}

DuruzududoFilter::DuruzududoFilter() : DuruzududoFilter(kCurrent) {}

// The base classes are given the constructor's argument because mVariant is not bound until they
// have been built.
DuruzududoFilter::DuruzududoFilter(const DuruzududoVariant& variant)
    : StylizeFilter(variant.filterId, variant.table()), KRVFilterShell(this), mVariant(variant) {
  ParamDescription& map = GetParamDescription();
  // A virtual call made in a constructor reaches this class's version, even while a derived filter
  // is being built. The twin therefore supplies its descriptions through the variant and could not
  // do so by overriding InitParameterMap.
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, mVariant.light, 0);
  AEPixelChooserFilter::InitParameterMap(map, Identity().chooserOptions);
}

void DuruzududoFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, mVariant.descriptors(), ValuesLimitedToSliderRange());
}

// The suite comes from the frame's slot, which the filter object releases: one acquisition a
// filter, not one a supervised change.
PF_Err DuruzududoFilter::HandleUserChangedSupervisorParameter() {
  // Without an effect reference every host call would name no effect: the chooser's too.
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  // The twin leaves the "Apply PixelChooser" group and the light controls as they are.
  if (mVariant.obsolete) {
    return HasPixelChooserUI() ? AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false) : 0;
  }
  PF_Err result = 0;
  if (HasPixelChooserUI()) result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  // Runs before the suite is tested because the light controls below are updated through that
  // suite. An error from the chooser takes precedence over this call's result, which is returned
  // only at the end.
  const PF_Err state = PrepareToUpdateContextualControls();
  if (GetParamUtilsSuite() == nullptr || result != 0) return result;

  // A view mode other than 0 counts as the chooser being on, and the switches follow that state.
  glassfamily::EnableApplyPixelChooser(*this, GetParameterPopup(pixelchooser::kViewModeID) != 0, kChooserSwitches,
                                       glassfamily::SwitchNaming::kByHostConvention);
  KRVLightUI::HandleUserChangedSupervisorParameter(ParamState().mParamCopy.data(), GetParamUtilsSuite(), *this,
                                                   kKRVLightFollowsCheckbox);
  return state;
}

void DuruzududoFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // The twin is ruled out first: it describes the checkbox as on but gives it no control, so a
  // user could not turn the handles off.
  if (mVariant.obsolete || !IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(kSmoothnessID), kOverlayColorRed, 15.0f, -1, middle);
  container.AddXYMasterOverlay(int(kDisplacementID), kOverlayColorBlue, -15.0f, -1, middle);
}

// Both filters start from the shared initialiser. The twin then has its surface terms rescaled in
// place and its light vector replaced, and keeps the rest of what the initialiser set.
void DuruzududoFilter::FillLight(KRVLightParams& light, const PixWorld& dest, float scaleX, float scaleY) {
  KRVLightUI::InitializeLightParams(light, *this, dest, scaleX, scaleY, mVariant.obsolete);
  if (!mVariant.obsolete) return;
  SurfaceTermsWithinOne(light);
  light.mLightVector =
      LightDirectionFromPosition(GetFloatParam(lightgroup::kPositionID), GetFloatParam(lightgroup::kPositionYID));
  // A position that is not a number yields a direction that is not a number, so this call has to
  // come after the vector is assigned.
  GlassFilterNS::LightFromAboveWhereNotFinite(light);
}

PF_Err DuruzududoFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  // A true result ends the render before the record is filled, answering with the status already
  // recorded in the filter.
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;
  PreserveOpacityWhere(true);

  DuruzududoParams params;
  // The scales come first: FillLight takes mScaleX and mScaleY from the record, and the renderer's
  // constructor divides by the downsample and aspect factors.
  glassfamily::FillRenderScales(*this, params);

  try {
    // A "Blob Layer" that fails to check out, or has no pixels, leaves the source as the blobs;
    // the failed checkout is no failure of the render.
    std::unique_ptr<ShellLayer> layer;
    const int32_t statusBeforeCheckout = mErrorStatus;
    if (ParameterHasAControl(kBumpLayerID))
      layer = std::make_unique<ShellLayer>(this, int(GetControlNumber(kBumpLayerID)), short(source.GetHeight()),
                                           short(source.GetWidth()));
    const bool layerPresent = layer && layer->IsValid() && layer->World().GetBaseAddress() != nullptr;
    if (!layerPresent) mErrorStatus = statusBeforeCheckout;
    // The address points into the checked-out layer, which is declared ahead of the renderer in
    // this block and so is destroyed after it.
    params.mBlobWorld = layerPresent ? &layer->World() : &source;
    // The renderer's destructor deletes whatever this points to. Null gives it nothing to delete
    // when the render stops before a map is made.
    params.mHeightMap = nullptr;
    FillLight(params.mLightParams, dest, params.mScaleX, params.mScaleY);
    params.mHighQuality = GetQuality() == 2;
    params.mChooserMap = mPixelChooserMap.get();
    // Without a chooser map the three switches stay off whatever the controls say, so a set switch
    // implies a map that is not null.
    const bool weighted = params.mChooserMap != nullptr;
    params.mModifyHeight = weighted && GetOption(glassfamily::kModifyHeightID) != 0;
    params.mModifyDisplacement = weighted && GetOption(glassfamily::kModifyDisplacementID) != 0;
    params.mModifyLighting = weighted && GetOption(glassfamily::kModifyLightingID) != 0;
    params.mCompatibility = mVariant.obsolete;
    // The renderer keeps a reference to the record, and its constructor writes the channel,
    // smoothness, refraction, cut-off and boost into it from the key frame. Values set here for
    // those fields would be overwritten.
    DuruzududoRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, params);
    // Returns nothing, even when interrupted; the stop check after the block is what notices it
    // and skips the mix.
    renderer.Render();
  } catch (const LException& e) {
    // The shell answers a thrown memory code as out of memory.
    throw int(e.GetErrorCode());
  }
  // A stop after the renderer leaves its output unmixed.
  if (StopRequested()) return PF_Err(GetErrorStatus());
  MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, false);
  return PF_Err(GetErrorStatus());
}

}  // namespace DuruzududoFilterNS
