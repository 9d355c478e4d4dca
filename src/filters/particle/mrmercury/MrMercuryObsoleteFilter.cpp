// The earlier "KRV Vo. Zizevid": its table, its descriptions, its construction and its
// supervision. The render is in MrMercuryObsoleteRender.cpp.
#include "filters/particle/mrmercury/MrMercuryObsoleteFilter.h"

#include <vector>

#include "filters/common/DescriptorRows.h"
#include "filters/particle/mrmercury/MrMercuryControls.h"
#include "filters/particle/mrmercury/MrMercuryFilter.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "lighting/KRVLightUI.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

namespace MrMercuryFilterObsNS {

namespace {

using namespace familydescriptors;
using namespace MrMercuryFilterNS;

constexpr ValueRange kAngle{-35999, 35999}, kDial{-360, 360};

// One slider range on every host; every row only where the map has none.
constexpr DescriptorRow kOwnDescriptors[] = {
    SliderRow(kRadiusXID, {0, 1024}, {0, 100}, 5),
    SliderRow(kRadiusYID, {0, 1024}, {0, 100}, 5),
    SliderRow(kRadiusScaleID, {0, 1000}, {0, 500}, 100),
    PointRow(kProducerID, 0.5f, 0.5f),
    AngleRow(kDirectionID, kAngle, kDial, 360),
    SliderRow(kVelocityID, {-1024, 1024}, {0, 5}, 1),
    SliderRow(kBirthRateID, {0, 1024}, {0, 5}, 1),
    SliderRow(kLongevityID, {0, 3000}, {0, 12}, 2),
    SliderRow(kPrestartID, {-3000, 3000}, {0, 12}, 0),
    SliderRow(kGravityID, {-1024, 1024}, {-2, 2}, 1),
    SliderRow(kResistanceID, {0, 1024}, {0, 5}, 0),
    SliderRow(kExtraID, {-1024, 1024}, {-5, 5}, 1),
    PopupRow(kAnimationSystemID, 0),
    SliderRow(kBlobInfluenceID, {0, 1}, {0, 1}, 1, kParamTypePercentSlider),
    SliderRow(kBlobDisplacementID, {-10000, 10000}, {-300, 300}, 100),
    PopupRow(kInfluenceMapID, 2),
    SliderRow(kBlobBirthSizeID, {0, 1024}, {0, 2}, 0.125f),
    SliderRow(kBlobDeathSizeID, {0, 1024}, {0, 2}, 0.75f),
    SliderRow(kGrowthRateID, {-1000, 1000}, {-100, 100}, 0),
};

// The current filter's path group, which nothing here reads.
constexpr DescriptorRow kPathDescriptors[] = {
    PopupRow(kPathTypeID, 0),
    GroupRow(kMaskGroupID, kParamTypeGroupStart),
    PopupRow(kChoosePathID, 0),
    MaskPathRow(kSinglePathID),
    AngleRow(kPositionID, kAngle, kDial, 0),
    CheckboxRow(kSinglePhaseID, true),
    PopupRow(kPathDirectionID, 0),
    GroupRow(kMaskGroupEndID, kParamTypeGroupEnd),
};

// Default values for the light descriptions that the constructor adds. They carry no direction,
// because Render puts kFixedLightVector in place of the light's vector.
KRVLightParamInitData LightDefaults() {
  KRVLightParamInitData init;
  init.mAmbient = 10;
  init.mDiffuse = 40;
  init.mSpecular = 50;
  init.mSpecularSpread = 0.0125f;
  return init;
}

// The unqualified MrMercuryFilter is this namespace's class. The using-directive for
// MrMercuryFilterNS makes names there visible only as if at global scope, so the nearer
// declaration wins.
TAEFilterRegistrar<MrMercuryFilter> sRegistrar(kFilterID);

}  // namespace

// The table is built once, on the first call, and never changed afterwards, so the returned span
// stays valid for later callers. The order given to JoinRows is producer, mix, chooser.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = [] {
    const std::vector<AEParamInfo> producer = ProducerOnlyRows();
    const std::vector<AEParamInfo> chooser = ApplyChooserRows();
    const AEParamInfo mix = glassfamily::MixWithOriginalRow();
    const std::vector<AEParamInfo> own = glassfamily::JoinRows({producer, {&mix, 1}, chooser});
    return ParticleFilter::BuildTable(kFilterID, own, particlefamily::TableParts{});
  }();
  return sTable;
}

// The base class receives the finished table before the body fills the description map.
// InitParameterMap is virtual, but a call from a constructor runs this class's version even when a
// derived object is being built.
MrMercuryFilter::MrMercuryFilter() : ParticleFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  KRVLightUI::InitParameterMap(map, LightDefaults(), 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
}

MrMercuryFilter::~MrMercuryFilter() = default;

// No list replaces a row that the map already has, so the order matters: if two lists describe the
// same control, the earlier one wins.
void MrMercuryFilter::InitParameterMap(ParamDescription& map, unsigned) {
  Describe(map, kOwnDescriptors, false);
  Describe(map, glassfamily::ApplyPixelChooserDescriptors(ChooserSwitches()), false);
  Describe(map, NoControlDescriptors(), false);
  Describe(map, kPathDescriptors, false);
}

// No contextual controls of the mask group and no light supervision here.
PF_Err MrMercuryFilter::HandleUserChangedSupervisorParameter() {
  // A null copy ends the call with the result BeginSupervision gave, before any control is
  // supervised. Otherwise the animation and chooser controls are handled on that copy and the
  // stored status goes back.
  const Supervision s = BeginSupervision(*this);
  if (s.copy == nullptr) return s.result;
  SuperviseAnimationAndChooser(*this, s.copy, s.suite);
  return s.stored;
}

}  // namespace MrMercuryFilterObsNS
