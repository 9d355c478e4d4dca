// "KRV Vo. Zizevid": its table, its descriptions, its construction and the enabling of its
// controls. The render is in MrMercuryFilterRender.cpp.
#include "filters/particle/mrmercury/MrMercuryFilter.h"

#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "lighting/KRVLightUI.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"

namespace MrMercuryFilterNS {

namespace {

using familytable::OwnRow;
using glassfamily::ChooserSwitch;
using namespace familydescriptors;

constexpr uint32_t kAfterEffects7Only = 0x20;

constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kRadiusXID, "Radius X", 2),
    OwnRow(kRadiusYID, "Radius Y", 2),
    OwnRow(kRadiusScaleID, "Radius Scale", 1),
    OwnRow(kPathTypeID, "Path Type", 2, "Producer|AE Mask"),
    OwnRow(kProducerID, "Producer", 2),
    OwnRow(kMaskGroupID, "AE Mask", 0),
    OwnRow(kChoosePathID, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path"),
    OwnRow(kSinglePathID, "Single Path", 0),
    OwnRow(kPositionID, "Position", 2),
    OwnRow(kPathDirectionID, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward"),
    OwnRow(kMaskGroupEndID, "", 0),
    OwnRow(kDirectionID, "Direction", 1),
    OwnRow(kVelocityID, "Velocity", 2),
    OwnRow(kBirthRateID, "Birth Rate", 2),
    OwnRow(kLongevityID, "Longevity (secs)", 2),
    OwnRow(kPrestartID, "Prestart (secs)", 2),
    OwnRow(kGravityID, "Gravity", 2),
    OwnRow(kResistanceID, "Resistance", 3),
    OwnRow(kExtraID, "Extra", 2),
    OwnRow(kAnimationSystemID, "Animation System", 14,
           "Explosive|Fractal Explosive|Twirl|Twirly|Vortex|Fire|(-|Direction|Direction Normalized|Bidirectional|"
           "Bidirectional Normalized|(-|Jet|Jet Sideways"),
    OwnRow(kBlobInfluenceID, "Blob Influence", 1),
    OwnRow(kBlobDisplacementID, "Blob Displacement", 1),
    OwnRow(kInfluenceMapID, "Influence Map", 5, "Go out|Come in|Come in&out|Go out sharp|Constant"),
    OwnRow(kBlobBirthSizeID, "Blob Birth Size", 2),
    OwnRow(kBlobDeathSizeID, "Blob Death Size", 2),
    OwnRow(kGrowthRateID, "Growth Rate", 2),
};

constexpr glassfamily::LightRowCount kLightCounts[] = {{lightgroup::kColorID, 1}, {lightgroup::kNoiseID, 1}};

constexpr ChooserSwitch kChooserSwitches[] = {{kBaseBlobHeightID, "Base Blob Height", true},
                                              {kClipHeightID, "Clip Height", true},
                                              {kModifyLightingID, "Modify Lighting", true},
                                              {kModifyDisplacementID, "Modify Displacement", true}};

constexpr ValueRange kAngle{-35999, 35999}, kDial{-360, 360};

// Written at every construction.
constexpr DescriptorRow kAssigned[] = {
    Replacing(CheckboxRow(familyparams::kShowOverlayControlsID, true)),
    Replacing(Limited(SliderRow(kRadiusXID, {0, 1024}, {0, 100}, 5), {0, 200})),
    Replacing(Limited(SliderRow(kRadiusYID, {0, 1024}, {0, 100}, 5), {0, 200})),
    Replacing(Limited(SliderRow(kRadiusScaleID, {0, 1000}, {0, 500}, 100), {0, 1000})),
    Replacing(PointRow(kProducerID, 0.5f, 0.5f)),
    Replacing(Limited(SliderRow(kPrestartID, {-3000, 3000}, {0, 12}, 0), {-20, 20})),
    Replacing(PopupRow(kPathTypeID, 0)),
    Replacing(GroupRow(kMaskGroupID, kParamTypeGroupStart)),
    Replacing(PopupRow(kChoosePathID, 0)),
    Replacing(MaskPathRow(kSinglePathID)),
    Replacing(CheckboxRow(kSinglePhaseID, true)),
    Replacing(AngleRow(kPositionID, kAngle, kDial, 0)),
    Replacing(PopupRow(kPathDirectionID, 0)),
    Replacing(GroupRow(kMaskGroupEndID, kParamTypeGroupEnd)),
};

// Written only where the map has none.
constexpr DescriptorRow kDeclared[] = {
    AngleRow(kDirectionID, kAngle, kDial, 0),
    Limited(SliderRow(kVelocityID, {-1024, 1024}, {0, 5}, 1), {-10, 10}),
    Limited(SliderRow(kBirthRateID, {0, 1024}, {0, 5}, 1), {0, 50}),
    Limited(SliderRow(kLongevityID, {0, 3000}, {0, 12}, 2), {0, 20}),
    Limited(SliderRow(kGravityID, {-1024, 1024}, {-2, 2}, 1), {-10, 10}),
    Limited(SliderRow(kResistanceID, {0, 1024}, {0, 5}, 0), {0, 50}),
    Limited(SliderRow(kExtraID, {-1024, 1024}, {-5, 5}, 1), {-50, 50}),
    PopupRow(kAnimationSystemID, 0),
    SliderRow(kBlobInfluenceID, {0, 100}, {0, 100}, 100),
    SliderRow(kBlobDisplacementID, {-10000, 10000}, {-300, 300}, 100),
    PopupRow(kInfluenceMapID, 2),
    Limited(SliderRow(kBlobBirthSizeID, {0, 1024}, {0, 2}, 0.12f), {0, 10}),
    Limited(SliderRow(kBlobDeathSizeID, {0, 1024}, {0, 2}, 0.75f), {0, 10}),
    Limited(SliderRow(kGrowthRateID, {-1000, 1000}, {-100, 100}, 0), {-200, 200}),
    // No control: the height-field view, the single job, and six that nothing reads.
    CheckboxRow(kViewBlobMapID, false),
    CheckboxRow(kSingleJobID, false),
    CheckboxRow(0x7A0019, false),
    CheckboxRow(0x7A0031, false),
    PopupRow(0x7A0016, 0),
    PopupRow(0x7A0017, 0),
    SliderRow(0x7A001A, {-1000, 1000}, {0, 100}, 0),
    SliderRow(0x7A001B, {-1000, 1000}, {0, 100}, 0),
};

// "Path Type" and the "AE Mask" group exist only under After Effects 7 or later.
constexpr uint32_t kMaskControls[] = {kPathTypeID,      kMaskGroupID, kChoosePathID,  kSinglePathID,
                                      kPathDirectionID, kPositionID,  kMaskGroupEndID};

// The labels of "Direction", "Gravity" and "Extra" by "Animation System" item (0-based);
// null: "Extra" stays greyed out.
struct Labels {
  const char* direction;
  const char* gravity;
  const char* extra;
};
constexpr Labels kLabels[] = {
    {"Direction", "Gravity", nullptr},                   // Explosive
    {"Direction", "Gravity", "Turbulence"},              // Fractal Explosive
    {"Twirl Amount", "Gravity", "Deceleration"},         // Twirl
    {"Twirl Amount", "Gravity", "Deceleration"},         // Twirly
    {"Rotation Speed", "Vortex Width", "Deceleration"},  // Vortex
    {"Rotation Speed", "Rise", "Oscillation"},           // Fire
    {nullptr, nullptr, nullptr},                         // separator
    {"Direction", "Gravity", "Nozzle Width"},            // Direction
    {"Direction", "Gravity", "Nozzle Width"},            // Direction Normalized
    {"Direction", "Gravity", "Nozzle Width"},            // Bidirectional
    {"Direction", "Gravity", "Nozzle Width"},            // Bidirectional Normalized
    {nullptr, nullptr, nullptr},                         // separator
    {"Direction", "Gravity", "Turbulence"},              // Jet
    {"Direction", "Gravity", "Turbulence"},              // Jet Sideways
};

TAEFilterRegistrar<MrMercuryFilter> sRegistrar(kFilterID);

}  // namespace

int32_t StyleFlagsOf(int32_t style) {
  switch (style) {
    case 2:
      return kStyleNoiseRadius;
    case 8:
    case 9:
    case 10:
    case 11:
      return kStyleTurns;
    case 13:
    case 14:
      return kStyleFollowsEmitter;
    default:
      return 0;
  }
}

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    glassfamily::LightRowStyle light;
    light.counts = kLightCounts;
    light.supervisedFlags = false;
    light.checkboxText = "";
    const std::vector<AEParamInfo> lights = glassfamily::LightRows(light);
    std::vector<AEParamInfo> chooser = glassfamily::ApplyPixelChooserRows(kChooserSwitches);
    for (size_t i = 1; i + 1 < chooser.size(); ++i) chooser[i].mText = "";
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    const std::vector<AEParamInfo> own = glassfamily::JoinRows({kOwnRows, lights, {&mix, 1}, chooser});
    particlefamily::TableParts parts;
    parts.showOverlayFlags = 0x02;
    return ParticleFilter::BuildTable(kFilterID, own, parts);
  }();
  return sTable;
}

MrMercuryFilter::MrMercuryFilter() : ParticleFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, particlefamily::LightDefaults(70, 10, 100, 100), 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
  map.mValuesLimitedToSliderRange = ValuesLimitedToSliderRange() ? 1 : 0;
  Internal_InitAudioReactorParams(map);
  for (uint32_t id : kMaskControls) map.AddHostFlags(id, kAfterEffects7Only);
}

MrMercuryFilter::~MrMercuryFilter() = default;

void MrMercuryFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  Describe(map, kAssigned, limited);
  Describe(map, kDeclared, limited);
  Describe(map, glassfamily::ApplyPixelChooserDescriptors(kChooserSwitches), limited);
}

PF_Err MrMercuryFilter::HandleUserChangedSupervisorParameter() {
  const PF_Err result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  if (mInData == nullptr || mInData->effect_ref == nullptr) return result;
  const PF_Err stored = PrepareToUpdateContextualControls();
  const PF_ParamUtilsSuite1* suite = GetParamUtilsSuite();
  if (suite == nullptr || result != 0) return result;
  PF_ParamDef* copy = ParamState().mParamCopy.data();

  const bool producer = GetParameterPopup(kPathTypeID) == 0;
  const bool single = GetParameterPopup(kChoosePathID) == 2;
  EnableParameter(long(kProducerID), "Producer", producer, true);
  EnableParameter(long(kMaskGroupID), "AE Mask", !producer, true);
  EnableParameter(long(kChoosePathID), "Choose Path", !producer, true);
  EnableParameter(long(kSinglePathID), "Single Path", !producer && single, true);
  EnableParameter(long(kPositionID), "Position", !producer, true);
  EnableParameter(long(kPathDirectionID), "Direction", !producer, true);
  EnableParameter(long(kMaskGroupEndID), "", !producer, true);

  DisableParameter(long(kExtraID), copy, suite, true, nullptr);
  const long item = GetParameterPopup(kAnimationSystemID);
  if (item >= 0 && item < long(std::size(kLabels)) && kLabels[item].direction != nullptr) {
    const Labels& l = kLabels[item];
    if (l.extra == nullptr) DisableParameter(long(kExtraID), copy, suite, true, nullptr);
    EnableParameter(long(kDirectionID), copy, suite, l.direction);
    EnableParameter(long(kGravityID), copy, suite, l.gravity);
    if (l.extra != nullptr) EnableParameter(long(kExtraID), copy, suite, l.extra);
  }

  const bool chooserOn = GetParameterPopup(pixelchooser::kViewModeID) != 0;
  const uint32_t options[] = {glassfamily::kApplyPixelChooserGroupID, kBaseBlobHeightID, kClipHeightID,
                              kModifyLightingID, kModifyDisplacementID, glassfamily::kApplyPixelChooserGroupEndID};
  for (uint32_t id : options) {
    if (chooserOn) {
      EnableParameter(long(id), copy, suite, nullptr);
    } else {
      DisableParameter(long(id), copy, suite, false, nullptr);
    }
  }
  KRVLightUI::HandleUserChangedSupervisorParameter(copy, suite, *this, kKRVLightFollowsCheckbox);
  return stored;
}

}  // namespace MrMercuryFilterNS
