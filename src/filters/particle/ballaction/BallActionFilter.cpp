/*
 * Describes the ball field's controls, keeps their enabled state in step with each other, and runs
 * the render from source to dest. Render builds the chooser map, makes a working image, optionally
 * paints the mask strokes into it, fills a BallActionParams and hands both to BallActionRenderer,
 * then mixes the original back in. The order matters, because later steps read what earlier ones
 * put into the params, the working image and dest. The constructor fills the parameter map in a
 * similar fixed sequence.
 */
#include "filters/particle/ballaction/BallActionFilter.h"

#include <cmath>
#include <memory>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/particle/ballaction/BallActionRenderer.h"
#include "filters/particle/common/ParticleMaskRoad.h"
#include "filters/stylize/glassfamily/RenderScales.h"
#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "filters/stylize/gluegun/GlueGunStrokePaint.h"
#include "lighting/KRVLightUI.h"
#include "params/ParamDescription.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"

namespace BallActionFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace gluegunids;
using namespace lightgroup;

constexpr uint32_t kChooserGroupID = 0x88000E;
constexpr uint32_t kChooserGroupEndID = 0x880014;

// In the popup rows with listed items the number equals the item count, nine for "Rotation Axis".
// The item order has to match BallRotationAxis, BallTwistProperty and BallLighting, because the
// popup's item number is used as the enum value.
constexpr AEParamInfo kBallRows[] = {
    OwnRow(kScatterID, "Scatter", 2),
    OwnRow(kRotationAxisID, "Rotation Axis", 9,
           "X Axis|Y Axis|Z Axis|XY Axis|XZ Axis|YZ Axis|XYZ Axis|X15Z Axis|XY15Z Axis"),
    OwnRow(kRotationID, "Rotation", 2),
    OwnRow(kTwistPropertyID, "Twist Property", 13,
           "X Axis|Y Axis|Center X|Center Y|Radius|Random|Red|Green|Blue|Brightness|Diamond|Rectangular|Fast Top"),
    OwnRow(kTwistAngleID, "Twist Angle", 2),
    OwnRow(kPerspectiveID, "Perspective", 2),
    OwnRow(kGridSpacingID, "Grid Spacing", 2),
    OwnRow(kBallSizeID, "Ball Size", 2),
    OwnRow(kSizeRandomizationID, "Size Randomization", 2),
    OwnRow(kInstabilityID, "Instability State", 2),
    OwnRow(BallActionFilterNS::kRandomSeedID, "Random Seed", 0),
    OwnRow(kUseHostLightsID, "Use Host Lights", 0, ""),
    OwnRow(kLightingID, "Lighting", 3, "None|Simple|Standard"),
    OwnRow(kShadingID, "Shading", 2),
    OwnRow(kGeometryGroupID, "Light Geometry", 0),
    OwnRow(kLightTypeID, "Light Type", 2, "Distant|Point"),
    OwnRow(kElevationID, "Elevation", 2),
    OwnRow(kDirectionID, "Direction", 2),
    OwnRow(lightgroup::kPositionID, "Position", 0),
    OwnRow(kGeometryGroupEndID, "", 0),
    OwnRow(kPropertiesGroupID, "Light Properties", 0),
    OwnRow(kIntensityID, "Light Intensity", 2),
    OwnRow(kColorID, "Light Color", 0),
    OwnRow(kAmbientID, "Ambient", 2),
    OwnRow(kDiffuseID, "Diffuse", 2),
    OwnRow(kSpecularID, "Specular", 2),
    OwnRow(kSpecularSpreadID, "Specular Spread", 2),
    OwnRow(kMetallicID, "Metallic", 2),
    OwnRow(kNoiseID, "Noise", 1),
    OwnRow(kPropertiesGroupEndID, "", 0),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
    OwnRow(kChooserGroupID, "Apply PixelChooser", 0),
    OwnRow(kMaskSourceID, "Mask Source", 0, ""),
    OwnRow(kMaskResultID, "Mask Result", 0, ""),
    OwnRow(kModifyBallSizeID, "Modify Ball Size", 0, ""),
    OwnRow(kModifyScatterID, "Modify Scatter", 0, ""),
    OwnRow(kModifyTwistAngleID, "Modify Twist Angle", 0, ""),
    OwnRow(kChooserGroupEndID, "", 0),
};

// Assigned at every construction, over whatever the map held.
constexpr DescriptorRow kBallDescriptors[] = {
    Replacing(Limited(SliderRow(kScatterID, {-1024, 1024}, {0, 100}, 0), {-1024, 1024})),
    Replacing(WithReservedFlag(PopupRow(kRotationAxisID, kAxisX))),
    Replacing(AngleRow(kRotationID, {-35999, 35999}, {-360, 360}, 0)),
    Replacing(WithReservedFlag(PopupRow(kTwistPropertyID, kTwistX))),
    Replacing(AngleRow(kTwistAngleID, {-35999, 35999}, {-360, 360}, 0)),
    Replacing(Limited(SliderRow(kGridSpacingID, {0, 50}, {1, 10}, 5), {0, 50})),
    Replacing(Limited(SliderRow(kBallSizeID, {0, 100}, {0, 4}, 1), {0, 10})),
    Replacing(AngleRow(kInstabilityID, {-35999, 35999}, {-360, 360}, 0)),
    Replacing(SliderRow(kPerspectiveID, {0, 500}, {0, 100}, 55)),
    Replacing(SliderRow(kSizeRandomizationID, {0, 100}, {0, 100}, 0)),
    Replacing(SliderRow(BallActionFilterNS::kRandomSeedID, {0, 32000}, {0, 32000}, 1024)),
    Replacing(WithReservedFlag(PopupRow(kLightingID, kLightingSimple))),
    Replacing(SliderRow(kShadingID, {0, 100}, {0, 100}, 50)),
    Replacing(CheckboxRow(familyparams::kShowOverlayControlsID, true)),
};

constexpr DescriptorRow kMixDescriptor[] = {
    Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0)),
};

// Added where missing, kept from the first construction on. 0x7A0117, 0x7A011B, 0x870006 and
// 0x870007 have no control: they stand for what the mask and stroke machinery reads.
constexpr DescriptorRow kAddedDescriptors[] = {
    GroupRow(kChooserGroupID, kParamTypeGroupStart),
    CheckboxRow(kMaskSourceID, false),
    CheckboxRow(kMaskResultID, true),
    CheckboxRow(kModifyBallSizeID, false),
    CheckboxRow(kModifyScatterID, false),
    CheckboxRow(kModifyTwistAngleID, false),
    GroupRow(kChooserGroupEndID, kParamTypeGroupEnd),
};

// The group's start and end ids are in the list too, so the group is enabled and disabled together
// with its options.
constexpr uint32_t kChooserOptions[] = {kChooserGroupID,   kMaskSourceID,       kMaskResultID,    kModifyBallSizeID,
                                        kModifyScatterID, kModifyTwistAngleID, kChooserGroupEndID};

TAEFilterRegistrar<BallActionFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built once, on the first call; the static vector keeps the returned span valid. The mask rows
  // come before the ball rows. Rows() is called separately for begin and end, so both calls must
  // refer to the same sequence.
  static const std::vector<AEParamInfo> sTable = [] {
    particlefamily::TableParts parts;
    parts.showOverlayFlags = 0x02;
    std::vector<AEParamInfo> own(particlemask::Rows().begin(), particlemask::Rows().end());
    own.insert(own.end(), std::begin(kBallRows), std::end(kBallRows));
    return ParticleFilter::BuildTable(kFilterID, own, parts);
  }();
  return sTable;
}

// The ball descriptions go in first and the mask and chooser options later, so
// MarkAfterEffects7Only runs on a map that already holds the mask rows.
// AEPixelChooserFilter::InitParameterMap is called by its qualified name because the plain name
// means this class's override.
BallActionFilter::BallActionFilter() : ParticleFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, particlefamily::LightDefaults(50, 10, 100, 50), 0);
  InitParameterMap2(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
  particlemask::MarkAfterEffects7Only(map);
}

BallActionFilter::~BallActionFilter() = default;

void BallActionFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kBallDescriptors, ValuesLimitedToSliderRange());
}

// The mix row overwrites an existing description, while the other two tables leave one that is
// already there. A second call therefore resets "Mix with Original" alone.
void BallActionFilter::InitParameterMap2(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  Describe(map, kMixDescriptor, limited);
  Describe(map, kAddedDescriptors, limited);
  Describe(map, particlemask::Descriptors(), limited);
}

// Updates which controls are enabled after a supervising one has changed. Without host data or the
// parameter suite it returns 0 and leaves the controls below as they are. The result of
// PrepareToUpdateContextualControls does not cut the update short; it is only returned at the end.
PF_Err BallActionFilter::HandleUserChangedSupervisorParameter() {
  if (HasPixelChooserUI()) AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  const PF_Err state = PrepareToUpdateContextualControls();
  const PF_ParamUtilsSuite1* suite = GetParamUtilsSuite();
  if (suite == nullptr) return 0;
  PF_ParamDef* copy = ParamState().mParamCopy.data();

  const int32_t lighting = int32_t(GetParameterPopup(kLightingID));
  const bool hostLights = IsParameterChecked(kUseHostLightsID);
  auto enableIf = [&](uint32_t id, bool on) {
    if (on) {
      EnableParameter(long(id), copy, suite, nullptr);
    } else {
      DisableParameter(long(id), copy, suite, false, nullptr);
    }
  };
  // Host lights take the place of the "Lighting" popup, so the popup is disabled while they are
  // on.
  enableIf(kLightingID, !hostLights);
  // "Shading" belongs to simple lighting alone: with "Standard" chosen, or with host lights on, it
  // is disabled.
  enableIf(kShadingID, lighting == kLightingSimple && !hostLights);

  EnableMaskRoadControls();
  // The option group follows the chooser alone.
  const bool chooserOn = GetParameterPopup(pixelchooser::kViewModeID) != 0;
  // View mode item 0 means the chooser is off, which disables the whole group.
  for (uint32_t id : kChooserOptions) enableIf(id, chooserOn);

  KRVLightUI::HandleUserChangedSupervisorParameter(
      copy, suite, *this, lighting == kLightingStandard ? kKRVLightForcedOn : kKRVLightForcedOff);
  return state;
}

// PaintMaskRoad is handed mMaskPathCount, the count that MaskPathCount() later reports.
PF_Err BallActionFilter::PaintMaskStrokes(const PixWorld& dest, PixWorld& work) {
  return PaintMaskRoad(dest, work, mMaskPathCount);
}

// Returns kStopped for a stop before any drawing. Once the renderer has been started dest may hold
// part of the picture, so a stop then goes through StoppedRender(dest).
PF_Err BallActionFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return kStopped;
  // The map has to exist before ChooserActive is asked and before its pointer goes into params.
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;

  BallActionParams params;
  params.mLight.mColor = Pix{BuildTraits::kWhite, 0, 0, 0};
  params.mLight.mLightVector = {0.0f, 0.0f, 0.0f};
  params.mLight.mViewVector = {0.0f, 0.0f, 0.0f};

  Host* host = GetHost();
  // The chooser's options count only while it is active; otherwise all five flags are false,
  // whatever the checkboxes say.
  const bool active = ChooserActive(dest);
  const bool maskSource = active && GetOption(kMaskSourceID) != 0;
  const bool maskResult = active && GetOption(kMaskResultID) != 0;
  params.mModifyBallSize = active && GetOption(kModifyBallSizeID) != 0;
  params.mModifyScatter = active && GetOption(kModifyScatterID) != 0;
  params.mModifyTwistAngle = active && GetOption(kModifyTwistAngleID) != 0;
  // Borrowed, not owned: the filter's map must stay in place until the renderer is done. The
  // pointer is set even with an inactive chooser, and the mModify flags decide whether the weights
  // have any effect.
  params.mChooserMap = mPixelChooserMap.get();

  PixWorld work;
  MakeWorkingImage(source, maskSource, work);
  // Has to come before InitializeLightParams, which is passed the downsample and aspect factors
  // from params; without this they would still be 1.
  glassfamily::FillRenderScales(*this, params);

  // Reset for each render, so a render without the mask road does not report the count of an
  // earlier one.
  mMaskPathCount = 0;
  if (GetOption(kApplyAEMaskID) != 0) {
    // Runs after MakeWorkingImage, since it changes work, and before the renderer, since it uses
    // dest as its painting surface and clears it again.
    if (const PF_Err failed = PaintMaskStrokes(dest, work)) return failed;
  }

  KRVLightUI::InitializeLightParams(params.mLight, *this, dest, params.mDownsampleX * params.mInvPixelAspect,
                                    params.mDownsampleY * params.mFieldAspectY, false);
  {
    // The scope destroys the renderer, and with it the depth buffer it owns, before the mixing
    // starts. params is declared outside because the renderer writes mDepthBuffer back to null in
    // it.
    BallActionRenderer renderer(host, KeyFrameForRender(), work, dest, params);
    if (renderer.Render()) return StoppedRender(dest);
  }
  if (StopRequested()) return StoppedRender(dest);
  // Mixing comes last because it needs the finished balls in dest; maskResult lets the chooser
  // mask them at this point.
  MixWithOriginal(source, dest, maskResult);
  return PF_Err(GetErrorStatus());
}

}  // namespace BallActionFilterNS
