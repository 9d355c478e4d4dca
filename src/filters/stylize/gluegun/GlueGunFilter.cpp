/*
 * Defines the glue stroke effect: its control table, defaults, control states, overlay and render.
 * The constructor fills the parameter map from the rows below, and the same switch list serves the
 * table, the descriptors and the enabling of controls. Render makes the chooser map, settles the
 * number of strokes from the brush or the masks, has RunSetup fill a parameter record, lets the
 * renderer paint from it and finally mixes with the source. mObsolete selects the twin's defaults
 * and setup along the way.
 */
#include "filters/stylize/gluegun/GlueGunFilter.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "filters/stylize/gluegun/GlueGunParams.h"
#include "filters/stylize/gluegun/GlueGunRenderer.h"
#include "filters/stylize/gluegun/GlueGunSetup.h"
#include "lighting/KRVLightUI.h"
#include "params/ParamDescription.h"
#include "platform/streams/LException.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace GlueGunFilterNS {

namespace {

using familytable::OwnRow;
using glassfamily::ChooserSwitch;
using namespace gluegunids;
using namespace stylizefamily;
using namespace familydescriptors;

constexpr uint32_t kMaskGroupID = 0x7A0118;
constexpr uint32_t kPaintStyleGroupID = 0x870008;
constexpr uint32_t kAfterEffects7Only = 0x20;
constexpr PF_Err kStopped = PF_Interrupt_CANCEL;

// Shared by the table, the descriptors and the enabling code, so a switch added here reaches all
// three.
constexpr ChooserSwitch kChooserSwitches[] = {{glassfamily::kMaskResultID, "Mask Result", true},
                                              {glassfamily::kModifyHeightID, "Clip Height", true}};

// For a popup the number is its count of items and must match the list beside it. The order of the
// items is part of the code: values are read zero-based, and Render casts "Choose Path" straight
// to ChooseMaskPath, so item 2 must stay the single path.
constexpr AEParamInfo kStrokeRows[] = {
    OwnRow(kPathTypeID, "Path Type", 2, "Brush Position|AE Mask"),
    OwnRow(kBrushPositionID, "Brush Position (Must Animate)", 0),
    OwnRow(kMaskGroupID, "AE Mask", 0),
    OwnRow(kChoosePathID, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path"),
    OwnRow(kSinglePathID, "Single Path", 0),
    OwnRow(kPositionID, "Position", 0),
    OwnRow(kPathDirectionID, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward"),
    OwnRow(kMaskGroupEndID, "", 0),
    OwnRow(kStrokeWidthID, "Stroke Width", 2),
    OwnRow(kDensityID, "Density", 2),
    OwnRow(kTimeSpanID, "Time Span (secs)", 2),
    OwnRow(kReflectionAmountID, "Reflection Amount", 2),
    OwnRow(kBlobInfluenceID, "Blob Influence", 2),
    OwnRow(kPaintStyleGroupID, "Paint Style", 0),
    OwnRow(kPaintActionID, "Paint Action", 2, "Plain|Wobbly"),
    OwnRow(kWobbleWidthID, "Wobble Width", 2),
    OwnRow(kWobbleHeightID, "Wobble Height", 2),
    OwnRow(kWobbleSpeedID, "Wobble Speed", 2),
    OwnRow(kRandomSeedID, "Random Seed", 0),
    OwnRow(kStrokeGroupEndID, "", 0),
};

// Covers the same controls as kStrokeRows, with the overlay checkbox in front. A control added to
// one list needs its row in the other.
constexpr DescriptorRow kStrokeDescriptors[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    PopupRow(kPathTypeID, 0),
    PointRow(kBrushPositionID, 0.5f, 0.5f),
    GroupRow(kMaskGroupID, kParamTypeGroupStart),
    PopupRow(kChoosePathID, kAllPathsSeparate),
    MaskPathRow(kSinglePathID),
    AngleRow(kPositionID, {-35999, 35999}, {-360, 360}, 0),
    PopupRow(kPathDirectionID, 0),
    GroupRow(kMaskGroupEndID, kParamTypeGroupEnd),
    Limited(SliderRow(kStrokeWidthID, {0, 1024}, {0, 25}, 4), {0, 500}),
    SliderRow(kDensityID, {0, 200}, {2, 100}, 25),
    SliderRow(kTimeSpanID, {0, 3000}, {0, 20}, 0),
    Limited(SliderRow(kReflectionAmountID, {0, 200}, {0, 150}, 100), {0, 200}),
    SliderRow(kBlobInfluenceID, {0, 100}, {0, 100}, 100),
    GroupRow(kPaintStyleGroupID, kParamTypeGroupStart),
    PopupRow(kPaintActionID, 0),
    SliderRow(kWobbleWidthID, {0, 1024}, {0, 10}, 2.5f),
    SliderRow(kWobbleHeightID, {0, 1024}, {0, 10}, 2.5f),
    SliderRow(kWobbleSpeedID, {0, 500}, {0, 100}, 25),
    SliderRow(kRandomSeedID, {0, 32000}, {0, 32000}, 0),
    GroupRow(kStrokeGroupEndID, kParamTypeGroupEnd),
};

// The mask-path controls: they exist only under After Effects 7 or later, elsewhere the key
// frame holds their defaults and the filter paints with the brush.
constexpr uint32_t kMaskControls[] = {kPathTypeID,  kMaskGroupID,     kChoosePathID,  kSinglePathID,
                                      kPathDirectionID, kPositionID, kMaskGroupEndID};

// The twin has no light controls: its light is these defaults, whatever the user does.
KRVLightParamInitData LightDefaults(bool obsolete) {
  // The elevation is common to both filters; the current one keeps the specular spread that the
  // structure starts with.
  KRVLightParamInitData init;
  init.mElevation = 70;
  init.mAmbient = obsolete ? 10 : 25;
  init.mDiffuse = obsolete ? 40 : 75;
  init.mSpecular = obsolete ? 50 : 100;
  if (obsolete) init.mSpecularSpread = 0.0125f;
  return init;
}

// The twin's "Blob Influence" is a fraction shown as a percentage, its "Wobble Speed" an angle
// whose default is one turn.
constexpr DescriptorRow kObsoleteBlobInfluence =
    SliderRow(kBlobInfluenceID, {0, 1}, {0, 1}, 1, kParamTypePercentSlider);
constexpr DescriptorRow kObsoleteWobbleSpeed = AngleRow(kWobbleSpeedID, {-35999, 35999}, {-360, 360}, 360);

// Constructed during static initialization, which registers the filter without any call from here.
TAEFilterRegistrar<GlueGunFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept for the life of the program, so the returned span stays valid
  // for every filter that holds it.
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> chooser = glassfamily::ApplyPixelChooserRows(kChooserSwitches);
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    const std::vector<AEParamInfo> own =
        glassfamily::JoinRows({kStrokeRows, glassfamily::LightRows(), {&mix, 1}, chooser});
    return StylizeFilter::BuildTable(kFilterID, own);
  }();
  return sTable;
}

GlueGunFilter::GlueGunFilter() : GlueGunFilter(kFilterID, sParamArray(), false) {}

GlueGunFilter::GlueGunFilter(int32_t filterId, std::span<const AEParamInfo> table, bool obsolete)
    : StylizeFilter(filterId, table), KRVFilterShell(this), mObsolete(obsolete) {
  ParamDescription& map = GetParamDescription();
  // mObsolete is already set here, which the method needs to pick its rows. As this is a
  // constructor, the call reaches this class's version even while a derived filter is being built.
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, LightDefaults(obsolete), 0);
  AEPixelChooserFilter::InitParameterMap(map, Identity().chooserOptions);
  // Comes after the rows themselves have been described above.
  for (uint32_t id : kMaskControls) map.AddHostFlags(id, kAfterEffects7Only);
}

void GlueGunFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // A copy, because the twin replaces rows and the table itself is constant.
  std::vector<DescriptorRow> rows(std::begin(kStrokeDescriptors), std::end(kStrokeDescriptors));
  if (mObsolete) {
    // Whole rows are replaced under the same ID, so their position in the list does not change.
    for (DescriptorRow& row : rows) {
      if (row.id == kBlobInfluenceID) row = kObsoleteBlobInfluence;
      if (row.id == kWobbleSpeedID) row = kObsoleteWobbleSpeed;
    }
  }
  rows.push_back(glassfamily::MixWithOriginalDescriptor());
  const std::vector<DescriptorRow> chooser = glassfamily::ApplyPixelChooserDescriptors(kChooserSwitches);
  rows.insert(rows.end(), chooser.begin(), chooser.end());
  // The provider's single-phase switch; no control, so it stays on.
  rows.push_back(CheckboxRow(kSinglePhaseID, true));
  Describe(map, rows, ValuesLimitedToSliderRange());
}

PF_Err GlueGunFilter::HandleUserChangedSupervisorParameter() {
  // Without an effect reference every host call would name no effect: the chooser's too.
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  if (HasPixelChooserUI()) AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  // The result is kept and returned at the end, after the controls have been updated.
  const PF_Err state = PrepareToUpdateContextualControls();
  if (GetParamUtilsSuite() == nullptr) return 0;
  if (!mObsolete) EnablePathControls();

  // Item 0 is "Plain", for which the wobble controls and the seed are disabled.
  const bool wobbly = GetParameterPopup(kPaintActionID) != 0;
  for (uint32_t id : {kWobbleWidthID, kWobbleHeightID, kWobbleSpeedID, kRandomSeedID})
    EnableParameter(long(id), nullptr, wobbly, true);

  // The chooser's switches are enabled only while its view mode is something other than item 0.
  glassfamily::EnableApplyPixelChooser(*this, GetParameterPopup(pixelchooser::kViewModeID) != 0, kChooserSwitches,
                                       glassfamily::SwitchNaming::kAlways);
  // The twin's light group has no controls.
  if (!mObsolete)
    KRVLightUI::HandleUserChangedSupervisorParameter(ParamState().mParamCopy.data(), GetParamUtilsSuite(), *this,
                                                     kKRVLightFollowsCheckbox);
  return state;
}

// "Path Type" itself is never disabled here, so the user can switch back. With "AE Mask" chosen,
// the brush point is disabled and the mask controls are enabled, but "Single Path" also needs
// "Choose Path" at item 2.
void GlueGunFilter::EnablePathControls() {
  const bool brush = GetParameterPopup(kPathTypeID) == 0;
  const bool single = GetParameterPopup(kChoosePathID) == kChooseSinglePath;
  EnableParameter(long(kBrushPositionID), "Brush Position (Must Animate)", brush, true);
  EnableParameter(long(kMaskGroupID), "AE Mask", !brush, true);
  EnableParameter(long(kChoosePathID), "Choose Path", !brush, true);
  EnableParameter(long(kPositionID), "Position", !brush, true);
  EnableParameter(long(kPathDirectionID), "Direction", !brush, true);
  EnableParameter(long(kMaskGroupEndID), "", !brush, true);
  EnableParameter(long(kSinglePathID), "Single Path", !brush && single, true);
}

void GlueGunFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // The twin has no handle, and the current filter shows one only while its overlay checkbox is
  // on.
  if (mObsolete || !IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // One overlay serves both the stroke width and the brush position, with the middle of the layer
  // as its default point.
  container.AddXYMasterOverlay(int(kStrokeWidthID), kOverlayColorRed, 0.0f, int(kBrushPositionID),
                               Vector2{0.5f, 0.5f});
}

// The two setups share a class name but live in different namespaces. Both read mNumStrokes, so
// Render must set it before this call. The provider is null for the brush; a nonzero result is an
// error code that ends the render.
int GlueGunFilter::RunSetup(const PixWorld& dest, GlueGunParams& params, AEMaskPositionProvider* provider) {
  if (mObsolete) {
    GlueGunFilterObsNS::GlueGunSetup setup;
    setup.mNumStrokes = mNumStrokes;
    return setup.GlueGunParamSetup(this, dest, params, provider);
  }
  GlueGunSetup setup;
  setup.mNumStrokes = mNumStrokes;
  return setup.GlueGunParamSetup(this, dest, params, provider);
}

PF_Err GlueGunFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  // Made before the strokes because the weights are needed twice: to limit the blobs' height and,
  // at the end, to blend the result back.
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;

  std::unique_ptr<AEMaskPositionProvider> provider;
  // With the brush the provider stays null, and that is how the setup learns that there are no
  // masks.
  if (GetOption(kPathTypeID) == 0) {
    mNumStrokes = 1;
  } else {
    // The single-phase switch has no control and stays on, so the "Position" angle drives all
    // masks and their expansions are not read. A scale of 1 and a depth ID of -1 leave the points
    // unscaled and without lift.
    provider = std::make_unique<AEMaskPositionProvider>(this, int(kPositionID), int(kSinglePhaseID),
                                                        ChooseMaskPath(GetOption(kChoosePathID)), int(kSinglePathID),
                                                        int(kPathDirectionID), kOffsetFromPathEnd, 1.0f, -1);
    // Tested before anything is asked of the provider, whose constructor reports host failures
    // only through this status.
    if (GetErrorStatus() != 0) return PF_Err(GetErrorStatus());
    // Must come before the count, which would still include the masks of a stopped walk.
    if (provider->Stopped()) return kStopped;
    // Joined masks make one stroke; a single path holds its chosen mask alone.
    mNumStrokes = provider->GetNumberOfEntities();
    // No mask: the output keeps the transparent fill it was given.
    if (mNumStrokes == 0) return PF_Err(GetErrorStatus());
  }

  // The record owns what the setup allocates in it, freed on every path out of here.
  GlueGunParams params;
  if (const int failed = RunSetup(dest, params, provider.get())) return PF_Err(failed);

  // Only borrowed: the filter keeps ownership of the map, and the pointer is null when there is
  // none.
  ChannelProcessMap* weights = mPixelChooserMap.get();
  params.mChooserMap = weights;
  // Clipping needs both the map and the switch, so a true value guarantees a map to read.
  params.mClipHeight = weights != nullptr && GetOption(glassfamily::kModifyHeightID) != 0;
  {
    // The record is declared outside this block and so outlives the renderer, which is destroyed
    // before the mix begins.
    GlueGunRenderer renderer(GetHost(), KeyFrameForRender(), source, dest, mNumStrokes, params);
    // Only LException is turned into its integer code; any other exception passes through
    // unchanged.
    try {
      renderer.Render();
    } catch (const LException& e) {
      // The shell answers a thrown memory code as out of memory.
      throw int(e.GetErrorCode());
    }
  }
  // A stop right after the renderer leaves its output unmixed.
  if (StopRequested()) return PF_Err(GetErrorStatus());
  // The chooser's weights blend back even at amount 0 while "Mask Result" is on.
  MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware,
                  GetOption(glassfamily::kMaskResultID) != 0);
  // Errors recorded in the shell during painting or mixing reach the host through this value.
  return PF_Err(GetErrorStatus());
}

}  // namespace GlueGunFilterNS
