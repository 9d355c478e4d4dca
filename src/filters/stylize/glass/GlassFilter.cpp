/*
 * Describes the glass effect's controls, switches them on and off, and prepares its render. What
 * differs between the current filter and its obsolete twin comes in through GlassVariant: the ID,
 * the control table, the descriptors, the light defaults and a flag. Render runs in a fixed order:
 * chooser map, then scales, light and switches into GlassParams, then the bump image, then
 * GlassRenderer, then the mix with the source. The bump image is the source itself, the "Bump Map"
 * layer, or mask strokes painted with the glue filter's code.
 */
#include "filters/stylize/glass/GlassFilter.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/glass/GlassParams.h"
#include "filters/stylize/glass/GlassRenderer.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "filters/stylize/glassfamily/RenderScales.h"
#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "filters/stylize/gluegun/GlueGunParams.h"
#include "filters/stylize/gluegun/GlueGunRenderer.h"
#include "filters/stylize/gluegun/GlueGunSetup.h"
#include "filters/stylize/gluegun/GlueGunStrokePaint.h"
#include "lighting/KRVLightUI.h"
#include "params/ParamDescription.h"
#include "platform/streams/LException.h"
#include "shell/layers/ShellLayer.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace GlassFilterNS {

namespace {

using familytable::OwnRow;
using glassfamily::ChooserSwitch;
using namespace bumpgroupids;
using namespace gluegunids;
using namespace stylizefamily;
using namespace familydescriptors;

constexpr uint32_t kMaskGroupID = 0x7A0118;
constexpr uint32_t kPaintStyleGroupID = 0x870008;
constexpr uint32_t kUnusedMaskSwitchID = 0x7A011F;
constexpr uint32_t kAfterEffects7Only = 0x20;
// Answer for a stop noticed before the renderer has run; a stop after it answers with the error
// status instead.
constexpr PF_Err kStopped = PF_Interrupt_CANCEL;

// The control rows, the descriptors and the enabling code all take this one array, so a switch
// added here reaches the three together.
constexpr ChooserSwitch kChooserSwitches[] = {{glassfamily::kModifyHeightID, "Modify Height", true},
                                              {glassfamily::kModifyLightingID, "Modify Lighting", true},
                                              {glassfamily::kModifyDisplacementID, "Modify Displacement", false}};

constexpr const char* kChannelItems = "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation";

// Row order makes the nesting: "AE Mask" opens at kMaskGroupID and closes at kMaskGroupEndID, with
// "Paint Style" and its end, kStrokeGroupEndID, inside. Moving a row across one of these ends
// moves its control to another group.
constexpr AEParamInfo kBumpRows[] = {
    OwnRow(kPathTypeID, "Path Type", 2, "Bump Map|AE Mask"),
    OwnRow(kBumpLayerID, "Bump Map", 0),
    OwnRow(kMaskGroupID, "AE Mask", 0),
    OwnRow(kPaintStyleGroupID, "Paint Style", 0),
    OwnRow(kPaintActionID, "Paint Action", 2, "Plain|Wobbly"),
    OwnRow(kWobbleWidthID, "Wobble Width", 2),
    OwnRow(kWobbleHeightID, "Wobble Height", 2),
    OwnRow(kWobbleSpeedID, "Wobble Speed", 2),
    OwnRow(kRandomSeedID, "Random Seed", 0),
    OwnRow(kStrokeGroupEndID, "", 0),
    OwnRow(kChoosePathID, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path"),
    OwnRow(kSinglePathID, "Single Path", 0),
    OwnRow(kPositionID, "Position", 0),
    OwnRow(kPathDirectionID, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward"),
    OwnRow(kStrokeWidthID, "Stroke Width", 2),
    OwnRow(kDensityID, "Density", 2),
    OwnRow(kTimeSpanID, "Time Span (secs)", 2),
    OwnRow(kMaskGroupEndID, "", 0),
    OwnRow(kChannelID, "Channel", 8, kChannelItems),
    OwnRow(kSmoothnessID, "Smoothness", 2),
    OwnRow(kHeightID, "Height", 2),
    OwnRow(kDisplacementID, "Displacement", 2),
};

// Always written, over whatever the standard descriptions held.
constexpr DescriptorRow kBumpDescriptors[] = {
    Replacing(LayerRow(kBumpLayerID)),
    Replacing(PopupRow(kChannelID, kGlassLuminance)),
    Replacing(Limited(SliderRow(kSmoothnessID, {0, 1000}, {0.25f, 25}, 10), {0, 50})),
    Replacing(Limited(SliderRow(kHeightID, {-200, 200}, {-100, 100}, 50), {-200, 200})),
    Replacing(Limited(SliderRow(kDisplacementID, {-1000, 1000}, {-100, 100}, 25), {-200, 200})),
};

// Added where missing; the last four have no control and stand for what the mask and stroke
// machinery reads.
constexpr DescriptorRow kOtherDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    PopupRow(kPathTypeID, 0),
    GroupRow(kMaskGroupID, kParamTypeGroupStart),
    GroupRow(kPaintStyleGroupID, kParamTypeGroupStart),
    PopupRow(kPaintActionID, 0),
    SliderRow(kWobbleWidthID, {0, 1024}, {0, 10}, 2.5f),
    SliderRow(kWobbleHeightID, {0, 1024}, {0, 10}, 2.5f),
    SliderRow(kWobbleSpeedID, {0, 500}, {0, 100}, 25),
    SliderRow(kRandomSeedID, {0, 32000}, {0, 32000}, 0),
    GroupRow(kStrokeGroupEndID, kParamTypeGroupEnd),
    PopupRow(kChoosePathID, kAllPathsSeparate),
    MaskPathRow(kSinglePathID),
    AngleRow(kPositionID, {-35999, 35999}, {-360, 360}, 0),
    PopupRow(kPathDirectionID, 0),
    Limited(SliderRow(kStrokeWidthID, {0, 1024}, {0, 25}, 4), {0, 500}),
    SliderRow(kDensityID, {0, 200}, {2, 100}, 25),
    SliderRow(kTimeSpanID, {0, 3000}, {0, 20}, 0),
    GroupRow(kMaskGroupEndID, kParamTypeGroupEnd),
    CheckboxRow(kSinglePhaseID, true),
    CheckboxRow(kUnusedMaskSwitchID, false),
    Limited(SliderRow(kReflectionAmountID, {0, 200}, {0, 150}, 100), {0, 200}),
    SliderRow(kBlobInfluenceID, {0, 100}, {0, 100}, 100),
};

// The mask-path and stroke controls exist only under After Effects 7 or later.
constexpr uint32_t kMaskControls[] = {kPathTypeID,      kMaskGroupID,   kChoosePathID,      kSinglePathID,
                                      kPathDirectionID, kPositionID,    kMaskGroupEndID,    kStrokeWidthID,
                                      kDensityID,       kTimeSpanID,    kPaintStyleGroupID, kPaintActionID,
                                      kWobbleWidthID,   kWobbleHeightID, kWobbleSpeedID,    kRandomSeedID,
                                      kStrokeGroupEndID};

KRVLightParamInitData LightDefaults() {
  KRVLightParamInitData init;
  init.mElevation = 70;
  init.mAmbient = 50;
  init.mDiffuse = 50;
  init.mSpecular = 100;
  init.mSpecularSpread = 0.03f;
  return init;
}

std::vector<DescriptorRow> Descriptors() {
  std::vector<DescriptorRow> rows(std::begin(kBumpDescriptors), std::end(kBumpDescriptors));
  rows.insert(rows.end(), std::begin(kOtherDescriptors), std::end(kOtherDescriptors));
  rows.push_back(glassfamily::MixWithOriginalDescriptor());
  const std::vector<DescriptorRow> chooser = glassfamily::ApplyPixelChooserDescriptors(kChooserSwitches);
  rows.insert(rows.end(), chooser.begin(), chooser.end());
  return rows;
}

// Has to stand before sRegistrar: objects of one file are initialised in order, so a filter made
// through the registrar finds the variant complete. The table and the descriptors go in as
// functions and are built when asked for.
const GlassVariant kCurrent{kFilterID, sParamArray, Descriptors, LightDefaults(), false};

TAEFilterRegistrar<GlassFilter> sRegistrar(kFilterID);

}  // namespace

// Cuts off the first row by position, so "Show Overlay Controls" must stay first in
// kOtherDescriptors; another row put there would go missing from this list.
std::span<const familydescriptors::DescriptorRow> StrokeDescriptors() {
  // "Show Overlay Controls" leads the list; the rest stand for the mask road.
  return std::span<const DescriptorRow>(kOtherDescriptors).subspan(1);
}

std::span<const glassfamily::ChooserSwitch> ChooserSwitches() { return kChooserSwitches; }

// The obsolete twin's light position in pixels. 1920 × 1080 gives third = 1000, so an elevation of
// 0.5 at position 0.5, 0.5 yields 960, 540, 500.001. The added 0.001 keeps the light off the image
// plane when the elevation is 0 or the image is empty.
Vector3 ObsoletePointLight(int32_t width, int32_t height, float elevation, float px, float py) {
  const int32_t third = (width + height) / 3;
  return {float(width) * px, float(height) * py, elevation * float(third) + 0.001f};
}

// One component that is infinite or not a number replaces the whole vector. The type is reset with
// it, as a light of type 1 can hold a pixel position in the same field, which the unit vector is
// not.
void LightFromAboveWhereNotFinite(KRVLightParams& light) {
  const Vector3& v = light.mLightVector;
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return;
  light.mLightType = 0;
  light.mLightVector = {0.0f, 0.0f, 1.0f};
}

// Built once, on the first call, and kept until the program ends, which is what lets a span be
// returned. The rows are joined in the order bump, light, mix, chooser.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> chooser = glassfamily::ApplyPixelChooserRows(kChooserSwitches);
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    const std::vector<AEParamInfo> own =
        glassfamily::JoinRows({kBumpRows, glassfamily::LightRows(), {&mix, 1}, chooser});
    return StylizeFilter::BuildTable(kFilterID, own);
  }();
  return sTable;
}

GlassFilter::GlassFilter() : GlassFilter(kCurrent) {}

GlassFilter::GlassFilter(const GlassVariant& variant)
    : StylizeFilter(variant.filterId, variant.table()), KRVFilterShell(this), mVariant(variant) {
  ParamDescription& map = GetParamDescription();
  // Inside a constructor this runs GlassFilter's own version, even for a derived class, so other
  // descriptors have to come through the variant.
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, mVariant.light, 0);
  AEPixelChooserFilter::InitParameterMap(map, Identity().chooserOptions);
  // The twin has no mask controls.
  if (!mVariant.obsolete)
    for (uint32_t id : kMaskControls) map.AddHostFlags(id, kAfterEffects7Only);
}

void GlassFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, mVariant.descriptors(), ValuesLimitedToSliderRange());
}

PF_Err GlassFilter::HandleUserChangedSupervisorParameter() {
  // Without an effect reference every host call would name no effect: the chooser's too.
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  // The twin leaves the "Apply PixelChooser" group and the light controls as they are.
  if (mVariant.obsolete) {
    return HasPixelChooserUI() ? AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false) : 0;
  }
  if (HasPixelChooserUI()) AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  // Runs before the first EnableParameter call below, and its result is what the method returns at
  // the end; the chooser's own result above is dropped.
  const PF_Err state = PrepareToUpdateContextualControls();
  if (GetParamUtilsSuite() == nullptr) return 0;

  const bool masks = GetParameterPopup(kPathTypeID) != 0;
  const bool single = GetParameterPopup(kChoosePathID) == kChooseSinglePath;
  const bool wobbly = GetParameterPopup(kPaintActionID) != 0;
  EnableParameter(long(kBumpLayerID), "Bump Map", !masks, true);
  EnableParameter(long(kMaskGroupID), "AE Mask", masks, true);
  EnableParameter(long(kChoosePathID), "Choose Path", masks, true);
  // The "Choose Path" popup is read even when "Path Type" is "Bump Map" and can still say single
  // path then; the masks test keeps this control off in that case.
  EnableParameter(long(kSinglePathID), "Single Path", masks && single, true);
  EnableParameter(long(kPositionID), "Position", masks, true);
  EnableParameter(long(kPathDirectionID), "Direction", masks, true);
  EnableParameter(long(kMaskGroupEndID), "", masks, true);
  EnableParameter(long(kPaintStyleGroupID), "Paint Style", masks, true);
  EnableParameter(long(kPaintActionID), "Paint Action", masks, true);
  // On only for "AE Mask" together with "Wobbly"; with "Plain" the wobble controls and the seed
  // stay off while the rest of the group is on.
  EnableParameter(long(kWobbleWidthID), "Wobble Width", masks && wobbly, true);
  EnableParameter(long(kWobbleHeightID), "Wobble Height", masks && wobbly, true);
  EnableParameter(long(kWobbleSpeedID), "Wobble Speed", masks && wobbly, true);
  EnableParameter(long(kRandomSeedID), "Random Seed", masks && wobbly, true);
  EnableParameter(long(kStrokeGroupEndID), "", masks, true);
  EnableParameter(long(kStrokeWidthID), "Stroke Width", masks, true);
  EnableParameter(long(kDensityID), "Density", masks, true);
  EnableParameter(long(kTimeSpanID), "Time Span (secs)", masks, true);

  glassfamily::EnableApplyPixelChooser(*this, GetParameterPopup(pixelchooser::kViewModeID) != 0, kChooserSwitches,
                                       glassfamily::SwitchNaming::kByHostConvention);
  KRVLightUI::HandleUserChangedSupervisorParameter(ParamState().mParamCopy.data(), GetParamUtilsSuite(), *this,
                                                   kKRVLightFollowsCheckbox);
  return state;
}

void GlassFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (mVariant.obsolete || !IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 middle{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(kSmoothnessID), kOverlayColorRed, 0.0f, -1, middle);
  container.AddXYMasterOverlay(int(kHeightID), kOverlayColorGreen, 30.0f, -1, middle);
  container.AddXYMasterOverlay(int(kDisplacementID), kOverlayColorBlue, -30.0f, -1, middle);
}

// Fills bump with the source as the mask strokes cut it out, using dest as the painting surface.
// It returns 0 also when there is no mask. dest holds the strokes afterwards until the renderer
// writes the picture, so this must run before the renderer.
PF_Err GlassFilter::PaintMaskBump(const PixWorld& source, const PixWorld& dest, PixWorld& bump) {
  bump.Size(unsigned(source.GetWidth()), unsigned(source.GetHeight()), true);
  // Done before the masks are looked at, so that leaving early for want of a mask still hands back
  // a usable image.
  source.CopyTo(bump);
  auto provider = std::make_unique<AEMaskPositionProvider>(this, int(kPositionID), int(kSinglePhaseID),
                                                           ChooseMaskPath(GetOption(kChoosePathID)),
                                                           int(kSinglePathID), int(kPathDirectionID),
                                                           kOffsetFromPathEnd, 1.0f, -1);
  // An error set so far goes out under its own code, ahead of a plain stop. Both answers must
  // differ from 0, since Render takes 0 as a finished bump.
  if (GetErrorStatus() != 0) return PF_Err(GetErrorStatus());
  if (provider->Stopped()) return kStopped;
  // Joined masks make one stroke; a single path holds its chosen mask alone.
  mNumMaskPaths = provider->GetNumberOfEntities();
  // Without a mask the bump stays the source.
  if (mNumMaskPaths <= 0) return 0;

  // For any caller but the glue filter the setup turns the light and the refraction off: the
  // strokes cut the source out.
  if (const int failed =
          GlueGunFilterNS::PaintMaskStrokes(*this, KeyFrameForRender(), *provider, mNumMaskPaths, bump, dest,
                                            mPixelChooserMap.get(), GetOption(glassfamily::kModifyHeightID) != 0))
    return PF_Err(failed);
  // The strokes were painted from bump into dest, which the renderer is about to fill with the
  // picture, so the result needs an image of its own.
  dest.CopyTo(bump);
  return 0;
}

// Needs mScaleX and mScaleY already filled in, so Render calls FillRenderScales first.
void GlassFilter::FillLight(GlassParams& params, const PixWorld& dest) {
  KRVLightParams& light = params.mLightParams;
  KRVLightUI::InitializeLightParams(light, *this, dest, params.mScaleX, params.mScaleY, mVariant.obsolete);
  if (mVariant.obsolete && light.mLightType == 1) {
    // A world without pixels counts as 0 × 0, which puts the light at 0, 0, 0.001.
    const bool image = dest.GetBaseAddress() != nullptr;
    light.mLightVector =
        ObsoletePointLight(image ? dest.GetWidth() : 0, image ? dest.GetHeight() : 0,
                           GetFloatParam(lightgroup::kElevationID), GetFloatParam(lightgroup::kPositionID),
                           GetFloatParam(lightgroup::kPositionYID));
  }
  // Comes last so that it covers both ways of setting the vector.
  LightFromAboveWhereNotFinite(light);
}

PF_Err GlassFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;
  PreserveOpacityWhere(true);

  GlassParams params;
  glassfamily::FillRenderScales(*this, params);
  FillLight(params, dest);
  params.mHighQuality = GetQuality() == 2;
  // Borrowed: the filter keeps ownership, so the map must not be replaced while the renderer uses
  // params.
  params.mChooserMap = mPixelChooserMap.get();
  // Without a map nothing is weighted: with "Modify Height" ticked but the map null, mModifyHeight
  // is still false, so the flags do not ask for a map that is not there.
  const bool weighted = params.mChooserMap != nullptr;
  params.mModifyHeight = weighted && GetOption(glassfamily::kModifyHeightID) != 0;
  params.mModifyLighting = weighted && GetOption(glassfamily::kModifyLightingID) != 0;
  params.mModifyDisplacement = weighted && GetOption(glassfamily::kModifyDisplacementID) != 0;
  params.mCompatibility = mVariant.obsolete;

  // Only LException is turned into an int here; other exceptions pass through. Leaving the block
  // by return or throw frees the bump and the layer.
  try {
    // Declared ahead of the renderer, because params only points at it and locals are destroyed in
    // reverse order.
    PixWorld bump;
    const bool masks = GetOption(kPathTypeID) != 0;
    if (masks) {
      if (const PF_Err failed = PaintMaskBump(source, dest, bump)) return failed;
    }
    // A "Bump Map" that fails to check out, or has no pixels, leaves the source as the bump;
    // the failed checkout is no failure of the render.
    std::unique_ptr<ShellLayer> layer;
    // Saved after the masks are painted and just before the checkout, so putting it back undoes
    // only what the checkout changed.
    const int32_t statusBeforeCheckout = mErrorStatus;
    if (ParameterHasAControl(kBumpLayerID))
      layer = std::make_unique<ShellLayer>(this, int(GetControlNumber(kBumpLayerID)), short(source.GetHeight()),
                                           short(source.GetWidth()));
    const bool layerPresent = layer && layer->IsValid() && layer->World().GetBaseAddress() != nullptr;
    if (!layerPresent) mErrorStatus = statusBeforeCheckout;
    // Masks win over the layer, and the layer over the source. With masks chosen but none drawn,
    // bump is a copy of the source, so the relief is the same as with the source itself.
    params.mBumpWorld = masks ? &bump : layerPresent ? &layer->World() : &source;
    params.mHeightMap = nullptr;
    GlassRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, params);
    renderer.Render();
  } catch (const LException& e) {
    // The shell answers a thrown memory code as out of memory.
    throw int(e.GetErrorCode());
  }
  // A stop after the renderer leaves its output unmixed.
  if (StopRequested()) return PF_Err(GetErrorStatus());
  // Works on the finished dest, so it must come after the renderer. The status is read once more
  // behind it, which lets an error recorded in either step reach the caller.
  MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, false);
  return PF_Err(GetErrorStatus());
}

}  // namespace GlassFilterNS
