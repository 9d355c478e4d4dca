/*
 * Describes the water waves controls: their names, ranges, defaults, on-layer handles and the rule
 * for one dependent control. The constructor passes the table to the base class and then fills the
 * parameter map through InitParameterMap. WaterWavesRenderer does the drawing and reads the same
 * identifiers, so the units chosen here have to agree with its divisors. The Describe functions
 * outside the unnamed namespace also serve the simplified wave filters, so a range changed in one
 * of them changes there too.
 */
#include "filters/distort/waterwaves/WaterWavesFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/waterwaves/WaterWavesRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace WaterWavesFilterNS {

namespace {

using familytable::OwnRow;

// A popup's items count from 0 in the order written, and the renderer compares those numbers:
// "Transparent" is 2, "Manual" is 5. Reordering items means changing the constants beside the
// identifiers and, for the focus, the renderer's exponent table.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kWaveCountID, "Number of Waves", 0),
    OwnRow(kAmplitudeID, "Amplitude", 1),
    OwnRow(kSpeedID, "Speed of Waves", 1),
    OwnRow(kDirectionID, "Average Direction", 1),
    OwnRow(kDirectionSpreadID, "Direction Spread", 1),
    OwnRow(kWavelengthID, "Average Wavelength", 1),
    OwnRow(kWavelengthSpreadID, "Wavelength Spread", 1),
    OwnRow(kEdgeTreatmentID, "Edge Treatment", 3, kEdgeTreatmentItems),
    OwnRow(kViewTextureID, "View Texture", 3, "Off|X Y Combined|X Y Independent"),
    OwnRow(kSpotlightXID, "Spotlight", 2),
    OwnRow(kSpotColorID, "Spotlight Color", 0),
    OwnRow(kSpotIntensityID, "Spotlight Intensity", 1),
    OwnRow(kSpotFocusID, "Spotlight Focus", 6, "Hard Edge|Broad|Normal|Narrow|Laser|Manual"),
    OwnRow(kManualFocusID, "Manual Focus", 1),
    OwnRow(kSpotWidthID, "Spotlight Width", 1),
    OwnRow(kTopColorID, "Top Color", 0),
    OwnRow(kBottomColorID, "Bottom Color", 0),
    OwnRow(kLeftColorID, "Left Color", 0),
    OwnRow(kRightColorID, "Right Color", 0),
    OwnRow(kReflectionsID, "Reflections", 1),
    OwnRow(kAlphaFromWaveID, "Alpha From Wave", 0, ""),
    OwnRow(kLightOnlyID, "Render Light Only", 0, ""),
    OwnRow(kRandomSeedID, "Random Seed", 0),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Spotlight", kSpotlightXID}};

constexpr uint8_t kParamTypeSliderPercent = 39;

TAEFilterRegistrar<WaterWavesFilter> sRegistrar(kFilterID);

// The valid range comes first, then the narrower range the slider shows, then the default. All
// five are floats, so swapped arguments still compile.
ParamDescriptor Slider(float min, float max, float sliderMin, float sliderMax, float dephault) {
  return ParamDescriptor(min, max, sliderMin, sliderMax, dephault, kParamTypeSlider, 0);
}

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept from then on, so the returned span stays valid. A static
  // object in another file can call this during start-up and still get a finished table.
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

void DescribeAngle(ParamDescription& map, uint32_t id, float dephault) {
  // The limit is 99 whole turns and 359 degrees (99 x 360 + 359 = 35999), while the slider part
  // covers one turn either way.
  map.Declare(id, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, dephault, kParamTypeAngle, 0u, 0u, 0));
}

void DescribeEdgeTreatment(ParamDescription& map) {
  map.Declare(kEdgeTreatmentID, ParamDescriptor(unsigned(kEdgeRepeat), kParamTypePopup, true));
}

void DescribeRandomSeed(ParamDescription& map) { map.Declare(kRandomSeedID, Slider(0.0f, 32767.0f, 0.0f, 200.0f, 1.0f)); }

void DescribeCheckbox(ParamDescription& map, uint32_t id) { map.Declare(id, ParamDescriptor(0u, kParamTypeCheckbox, false)); }

void DescribeReflections(ParamDescription& map) {
  map.Declare(kReflectionsID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSliderPercent, 0));
}

void DescribeSpotIntensity(ParamDescription& map, float dephault) {
  // Percent: the renderer divides by 100, so the largest value, 2000, multiplies the light by 20.
  map.Declare(kSpotIntensityID, Slider(0.0f, 2000.0f, 0.0f, 300.0f, dephault));
}

void DescribeWaveShape(ParamDescription& map, const WaveShape& defaults, bool limited) {
  // A count of 0 is valid, though the slider starts at 1; the renderer then treats the effect as
  // off.
  map.Declare(kWaveCountID, Slider(0.0f, 100.0f, 1.0f, limited ? 100.0f : 10.0f, defaults.waves));
  map.Declare(kAmplitudeID, Slider(-10000.0f, 10000.0f, limited ? -300.0f : 0.0f, limited ? 300.0f : 100.0f,
                                   defaults.amplitude));
  DescribeAngle(map, kDirectionSpreadID, defaults.directionSpread);
  // The lower end stays above 0 because the renderer divides by the wavelength. It clamps to the
  // same 2 .. 1000, so the two ranges change together.
  map.Declare(kWavelengthID, Slider(2.0f, 1000.0f, limited ? 2.0f : 5.0f, limited ? 200.0f : 100.0f, defaults.wavelength));
  map.Declare(kWavelengthSpreadID, Slider(0.0f, 1000.0f, 0.0f, limited ? 250.0f : 90.0f, defaults.wavelengthSpread));
}

WaterWavesFilter::WaterWavesFilter() : DistortFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // Called from a constructor, this runs this class's own version even when a derived object is
  // being built.
  InitParameterMap(map, 0);
  DescribeShared(map);
}

void WaterWavesFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  DescribeShowOverlayControls(map);
  // In WaveShape's order: 5 waves, amplitude 30, direction spread 90, wavelength 20, wavelength
  // spread 45.
  DescribeWaveShape(map, {5.0f, 30.0f, 90.0f, 20.0f, 45.0f}, limited);
  // A negative speed makes the wave phases run backwards in time.
  map.Declare(kSpeedID, Slider(-1000.0f, 10000.0f, limited ? -100.0f : 0.0f, 100.0f, 20.0f));
  DescribeAngle(map, kDirectionID, 45.0f);
  DescribeEdgeTreatment(map);
  map.Declare(kViewTextureID, ParamDescriptor(unsigned(kTextureOff), kParamTypePopup, true));
  DescribePoint(map, kSpotlightXID, 0.65f);
  map.Declare(kSpotColorID, ParamDescriptor(Pix32{{255, 150, 255, 255}}, kParamTypeColour, 0));
  DescribeSpotIntensity(map, 100.0f);
  map.Declare(kSpotFocusID, ParamDescriptor(unsigned(kFocusNormal), kParamTypePopup, true));
  // Hundredths of the spotlight's exponent: the default 100 gives 1.0, the same falloff as
  // "Normal".
  map.Declare(kManualFocusID, Slider(1.0f, 500.0f, 1.0f, 500.0f, 100.0f));
  map.Declare(kSpotWidthID, Slider(0.0f, 400.0f, 0.0f, limited ? 200.0f : 100.0f, 15.0f));
  for (uint32_t id : {kTopColorID, kBottomColorID, kRightColorID})
    map.Declare(id, ParamDescriptor(PixFloat::Black, kParamTypeColour, 0));
  map.Declare(kLeftColorID, ParamDescriptor(Pix32{{255, 0, 192, 0}}, kParamTypeColour, 0));
  DescribeReflections(map);
  DescribeCheckbox(map, kAlphaFromWaveID);
  DescribeCheckbox(map, kLightOnlyID);
  DescribeRandomSeed(map);
  DescribeUndistort(map);
  DescribeBlurMatte(map);
}

std::span<const FamilyFilter::TrackerTarget> WaterWavesFilter::ExtraTrackerTargets() const { return kTargets; }

void WaterWavesFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Every widget centres on the layer.
  container.AddRotationOverlay(int(kDirectionID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kSpeedID), kOverlayColorBlue, 0.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kAmplitudeID), kOverlayColorGreen, 30.0f, -1, Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kWavelengthID), kOverlayColorYellow, -30.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err WaterWavesFilter::HandleUserChangedSupervisorParameter() {
  // The chooser's rules, then "Manual Focus" only for the "Manual" focus; a failure of the
  // host's utilities is not passed on.
  SuperviseControls([this] {
    // For the other focus items the renderer takes the exponent from its table and ignores this
    // slider.
    EnableParameter(long(kManualFocusID), "Manual Focus", GetParameterPopup(kSpotFocusID) == kFocusManual, true);
  });
  return 0;
}

PF_Err WaterWavesFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderWith<WaterWavesRenderer>(source, dest);
}

}  // namespace WaterWavesFilterNS
