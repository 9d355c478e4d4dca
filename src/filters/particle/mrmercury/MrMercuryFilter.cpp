// "KRV Vo. Zizevid": its table, its descriptions, its construction and the enabling of its
// controls. The render is in MrMercuryFilterRender.cpp.
#include "filters/particle/mrmercury/MrMercuryFilter.h"

#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/DescriptorRows.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/particle/mrmercury/MrMercuryControls.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "lighting/KRVLightUI.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "shell/params/ShellParamState.h"
#include "shell/registry/AERegistry.h"

namespace MrMercuryFilterNS {

namespace {

using namespace familydescriptors;

// Builds the control table, fills the parameter descriptions and keeps the controls' enabled state
// in line with the popups. sParamArray joins the rows once, and the constructor hands that table
// to the base class before it describes its own parameters, the lights and the chooser, in that
// order. The position of a row is its control number, which the render looks up by parameter id.
// StyleFlagsOf is shared with the birth sampling, whose stored flags then steer the drops.
constexpr uint32_t kAfterEffects7Only = 0x20;

constexpr glassfamily::LightRowCount kLightCounts[] = {{lightgroup::kColorID, 1}, {lightgroup::kNoiseID, 1}};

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
};

// "Path Type" and the "AE Mask" group exist only under After Effects 7 or later.
constexpr uint32_t kMaskControls[] = {kPathTypeID,      kMaskGroupID, kChoosePathID,  kSinglePathID,
                                      kPathDirectionID, kPositionID,  kMaskGroupEndID};

// Nothing refers to this object by name; constructing it during static initialisation is what ties
// the class to its id.
TAEFilterRegistrar<MrMercuryFilter> sRegistrar(kFilterID);

}  // namespace

// The flags decide which extra values WriteBirths samples and which ones the drop loop reads.
// Style 9, for example, gives kStyleTurns, so in high quality the previous direction is stored and
// blended. Items without a flag and values out of range both give 0.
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

// The table is built on the first call and lives until the program ends, so the span stays valid.
// The language guarantees that concurrent first calls build it once.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    glassfamily::LightRowStyle light;
    light.counts = kLightCounts;
    light.supervisedFlags = false;
    light.checkboxText = "";
    const std::vector<AEParamInfo> lights = glassfamily::LightRows(light);
    const std::vector<AEParamInfo> chooser = ApplyChooserRows();
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    // Reordering these parts shifts the control numbers of the rows behind them.
    const std::vector<AEParamInfo> own = glassfamily::JoinRows({OwnRows(), lights, {&mix, 1}, chooser});
    particlefamily::TableParts parts;
    parts.showOverlayFlags = 0x02;
    return ParticleFilter::BuildTable(kFilterID, own, parts);
  }();
  return sTable;
}

// Virtual calls made here reach this class's version, even when a derived class overrides
// InitParameterMap.
MrMercuryFilter::MrMercuryFilter() : ParticleFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, particlefamily::LightDefaults(70, 10, 100, 100), 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
  map.mValuesLimitedToSliderRange = ValuesLimitedToSliderRange() ? 1 : 0;
  Internal_InitAudioReactorParams(map);
  // The list names both ends of the mask group as well as its contents, so the group cannot open
  // without closing.
  for (uint32_t id : kMaskControls) map.AddHostFlags(id, kAfterEffects7Only);
}

MrMercuryFilter::~MrMercuryFilter() = default;

// The limit switch is read once so that all four sets of descriptions use the same kind of range.
void MrMercuryFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  Describe(map, kAssigned, limited);
  Describe(map, kDeclared, limited);
  Describe(map, NoControlDescriptors(), limited);
  Describe(map, glassfamily::ApplyPixelChooserDescriptors(ChooserSwitches()), limited);
}

// Derives the enabled states from two popups, then lets the animation, chooser and light code
// handle their own controls with the same parameter copy. Without a copy nothing is touched.
PF_Err MrMercuryFilter::HandleUserChangedSupervisorParameter() {
  const Supervision s = BeginSupervision(*this);
  if (s.copy == nullptr) return s.result;

  // Popup values count from 0 here. Path type 0 enables only the producer point; type 1 with path
  // choice 2 enables the whole mask group including the single path, and with choice 0 the single
  // path alone stays disabled. Render tests the path type for 0 in the same way.
  const bool producer = GetParameterPopup(kPathTypeID) == 0;
  const bool single = GetParameterPopup(kChoosePathID) == 2;
  EnableParameter(long(kProducerID), "Producer", producer, true);
  EnableParameter(long(kMaskGroupID), "AE Mask", !producer, true);
  EnableParameter(long(kChoosePathID), "Choose Path", !producer, true);
  EnableParameter(long(kSinglePathID), "Single Path", !producer && single, true);
  EnableParameter(long(kPositionID), "Position", !producer, true);
  EnableParameter(long(kPathDirectionID), "Direction", !producer, true);
  EnableParameter(long(kMaskGroupEndID), "", !producer, true);

  SuperviseAnimationAndChooser(*this, s.copy, s.suite);
  KRVLightUI::HandleUserChangedSupervisorParameter(s.copy, s.suite, *this, kKRVLightFollowsCheckbox);
  return s.stored;
}

}  // namespace MrMercuryFilterNS
