/*
 * Runs the one-sided stretch as a filter with a pixel chooser, a drop shadow and a mix back to the
 * source. The constructor describes the parameters in three groups. Render builds the chooser map,
 * lends it to the renderer as weights, draws into the shadow's render target, adds the shadow and
 * finally mixes. The shadow helper reads its values through mShadowView, which therefore needs the
 * current key frame before the helper is used.
 */
#include "filters/transition/scalewipes/ScaleWipeFilter.h"

#include <vector>

#include "chooser/PixelChooserDescriptors.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/scalewipes/ScaleWipeIds.h"
#include "filters/transition/scalewipes/ScaleWipeRenderer.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace ScaleWipeFilterNS {

const int32_t kScaleWipeCheckOutParams[1] = {-1};
// The first three entries are "Scale Amount", "Scale Center" and "Direction"; the centre is listed
// by its x identifier alone, without 0x7100a1 for y.
const int32_t kScaleWipeEZModeControls[13] = {0x71009f, 0x7100a0, 0x7100a2, 0x74,     0x8e00ad, 0x8e00ae, 0x8e008f,
                                              0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1};

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace scalewipe;

constexpr uint32_t kShowOverlaysID = familyparams::kShowOverlayControlsID;
constexpr uint32_t kMixID = familyparams::kMixWithOriginalID;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(0x2),
    OwnRow(kScaleAmountID, "Scale Amount", 1),
    OwnRow(kScaleCenterID, "Scale Center", 2),
    OwnRow(kDirectionID, "Direction", 1),
    OwnRow(kMixID, "Mix with Original", 1),
};

// "Mix with Original" keeps the standard table's description.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(kShowOverlaysID, true),
    SliderRow(kScaleAmountID, {-100, 100}, {-10, 10}, 0),
    PointRow(kScaleCenterID, 0.5f, 0.5f),
    AngleRow(kDirectionID, {-35999, 35999}, {-360, 360}, 50),
    SliderRow(kMixID, {0, 100}, {0, 100}, 0),
};

// "Scale Amount", "Scale Center" and "Direction" keep the identifiers of earlier versions.
constexpr int32_t kHistoricalIDs[6] = {0, int32_t(familyparams::kPresetHeaderStoredID), 0, 1, 2, 3};
constexpr FamilyTrackerTarget kTrackerTargets[] = {{"Scale Center", kScaleCenterID}};

// An array cannot have length zero, so this holds one unused element and the identity takes a span
// of length 0 over it.
constexpr uint32_t kNoSupervised[1] = {0};

const chooserwipe::Identity kIdentity{kFilterID,
                                      "KRV Zived Uzad",
                                      289,
                                      37,
                                      0,
                                      0x1000,
                                      2,
                                      0,
                                      0,
                                      kScaleWipeEZModeControls,
                                      kScaleWipeCheckOutParams,
                                      kHistoricalIDs,
                                      std::span<const uint32_t>(kNoSupervised, 0),
                                      kTrackerTargets,
                                      0,
                                      kScaleCenterID};

TAEFilterRegistrar<ScaleWipeFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    familytable::TableLayout layout;
    // This title goes to the preset header row and differs from the name in kIdentity, so renaming
    // the filter touches both places.
    layout.presetTitle = "KRV Zived Uzad (Obs.)";
    layout.ownRows = kOwnRows;
    layout.trackerRows = false;
    layout.chooser = pixelchooser::PCVariant::A;
    return familytable::BuildParamTable(layout);
  }();
  return sTable;
}

// Base classes are built in the order of the class declaration, not of this list. ShadowView has
// to stay ahead of DropShadowHelper there, or the helper would receive a pointer to a view not yet
// constructed.
ScaleWipeFilter::ScaleWipeFilter()
    : FamilyIdentityFrame(true, chooserwipe::FamilyIdentityOf(kIdentity), sParamArray(), kIdentity),
      ShadowView(this),
      DropShadowHelper(&mShadowView) {
  ParamDescription& map = GetParamDescription();
  // Each call names its class because a plain InitParameterMap would pick this class's version all
  // three times and leave the shadow and chooser parameters undescribed.
  ScaleWipeFilter::InitParameterMap(map, 0);
  DropShadowHelper::InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

ScaleWipeFilter::~ScaleWipeFilter() = default;

void ScaleWipeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kDescriptors, ValuesLimitedToSliderRange());
}

// Both conditions are needed: the new chooser scheme and a host for which sequence data is
// enabled.
bool ScaleWipeFilter::HasMotionTracker() const { return UsesNewPCScheme() && SequenceDataEnabledForHost(); }

void ScaleWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(kShowOverlaysID)) return;
  container.AddRotationOverlay(int(kDirectionID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, int(kScaleCenterID));
  container.AddXYMasterOverlay(int(kScaleAmountID), kOverlayColorBlue, 0.0f, int(kScaleCenterID), Vector2{0.5f, 0.5f});
}

PF_Err ScaleWipeFilter::HandleUserChangedSupervisorParameter() {
  AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  // A failure here returns before the shadow controls are touched.
  if (const PF_Err err = PrepareToUpdateContextualControls(); err != 0) return err;
  EnableDropShadowControls(IsParameterChecked(DropShadowHelper::kShadowOn));
  return 0;
}

void ScaleWipeFilter::RenderDropShadow() {
  // Set again here because this method is public and can be entered without going through Render.
  mShadowView.SetKeyFrame(GetKeyFrame());
  DropShadowHelper::RenderDropShadow();
}

PF_Err ScaleWipeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return PF_Interrupt_CANCEL;
  // The map has to exist before the parameters borrow it below. A true answer ends the render with
  // the current error status, before anything is stretched.
  if (MakePixChooserMap(source, dest, true, nullptr, false, false)) return GetErrorStatus();
  if (StopRequested()) return PF_Interrupt_CANCEL;
  BaseKeyFrame* keyFrame = GetKeyFrame();
  // Checked before the renderer's constructor dereferences the pointer.
  if (keyFrame == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  ScaleWipeParams params(GetHost(), dest);
  // A borrowed pointer: mPixelChooserMap keeps ownership and must not be rebuilt while the
  // renderer runs. Null means full weight for every pixel.
  params.mWeightMap = mPixelChooserMap.get();
  // The view gets its key frame first, because InitForDropShadow belongs to the helper that reads
  // through it; RenderTarget() is asked for only after that.
  mShadowView.SetKeyFrame(keyFrame);
  InitForDropShadow(dest);
  ScaleWipeRenderer renderer(GetHost(), *keyFrame, source, *RenderTarget(), params);
  if (renderer.Render() && GetErrorStatus() == 0) SetErrorStatus(PF_Interrupt_CANCEL);
  if (GetErrorStatus() != 0) return GetErrorStatus();
  RenderDropShadow();
  // Mixing comes last so that it acts on the finished picture, shadow included.
  if (!StopRequested()) MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, false);
  return GetErrorStatus();
}

}  // namespace ScaleWipeFilterNS
