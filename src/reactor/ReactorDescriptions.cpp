// The Beat Reactor group's descriptions. A description map outlives the filter object, so the
// group is described once per map (3171 marks a described map); the first construction of a
// filter in the process therefore decides the host-dependent parts.
#include "params/ParamDescription.h"
#include "platform/math/Geometry.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/common/HostIdentification.h"

namespace {

using namespace GEN2;

constexpr uint32_t kHostFlagNotInAE7 = 8;
// PictureButton takes three ids in a row from here, so button i starts at 6132 + 3 * i: the four
// buttons start at 6132, 6135, 6138 and 6141, and the last picture used is 6143.
constexpr int32_t kFirstPicture = 6132;  // three pictures (up, down, disabled) per button

// Shorthand for declaring entries in one map. It keeps a reference, so it must not outlive the
// map. Every method builds its descriptor completely and passes it on in a single Declare call.
class Describer {
 public:
  explicit Describer(ParamDescription& map) : mMap(map) {}

  void Value(uint32_t id, uint8_t type, uint32_t dephault = 0) {
    mMap.Declare(id, ParamDescriptor(dephault, type, false));
  }
  // The first pair bounds the value itself and the second pair the travel of the slider, which may
  // be narrower: the falloff time accepts 0 to 10 while its slider runs from 0 to 3.
  void Slider(uint32_t id, float lo, float hi, float sliderLo, float sliderHi, float dephault,
              uint8_t type = kBRTypeSlider) {
    mMap.Declare(id, ParamDescriptor(lo, hi, sliderLo, sliderHi, dephault, type, 0));
  }
  // A point and its two coordinates, as fractions (of the graph box or of the frame).
  void Coordinate(uint32_t id, uint8_t type, float dephault) {
    // The bounds reach far beyond 0 to 1, so a point may be placed outside the box or frame that
    // its fractions refer to.
    mMap.Declare(id, ParamDescriptor(-100.0f, 100.0f, -1.5f, 2.0f, dephault, type, 0u, 0u, 0));
  }
  // x and y are the ids of two coordinate entries, not positions; both are declared separately,
  // each with its own default.
  void Point(uint32_t id, uint32_t x, uint32_t y) { mMap.Declare(id, ParamDescriptor(x, y, Vector2{})); }
  void Colour(uint32_t id, PixFloat colour) { mMap.Declare(id, ParamDescriptor(colour, kBRTypeColour, 0)); }
  void Colour(uint32_t id, Pix32 colour) { mMap.Declare(id, ParamDescriptor(colour, kBRTypeColour, 0)); }
  // A button's up, down and disabled pictures follow one another.
  void PictureButton(uint32_t id, int32_t firstPicture) {
    // Both extra picture ids are set on the local descriptor before Declare, so the map never
    // holds a button with only its first picture.
    ParamDescriptor button(uint32_t(firstPicture), kBRTypePictureButton, false);
    button.mDownResourceID = firstPicture + 1;
    button.mDisabledResourceID = firstPicture + 2;
    mMap.Declare(id, button);
  }

 private:
  ParamDescription& mMap;
};

// Declares the settings that exist once for the group; whatever repeats per slot belongs in
// DescribeSlot.
void DescribeShared(Describer& d) {
  d.Value(kBRExternalFile, kBRTypeAudioFileButton);
  d.Value(kBRWatchFolder, kBRTypeFolderButton);
  d.Slider(kBRRerenderTrigger, 0.0f, 30000.0f, 0.0f, 30000.0f, 0.1f, kBRTypeHiddenSlider);
  d.Slider(kBRFramesPerSecond, 2.0f, 2000.0f, 30.0f, 240.0f, 60.0f);
  d.Value(kBRGroupStart, kBRTypeGroupStart);
  d.Value(kBRGroupEnd, kBRTypeGroupEnd);
  d.Value(kBRGraphGroupStart, kBRTypeGroupStart);
  d.Value(kBRGraphGroupEnd, kBRTypeGroupEnd);
  d.Slider(kBRGraphOpacity, 0.0f, 100.0f, 0.0f, 100.0f, 50.0f);
  d.Value(kBRReactorCache, kBRTypeCheckbox);
  d.Value(kBRShowGraph, kBRTypePopup);
  d.Value(kBRPropagationKind, kBRTypePopup);
  d.Slider(kBRPropagationDelay, 0.0f, 300.0f, 0.0f, 2.0f, 0.5f);
  // With corners at 0.005 and 0.99, ReadGraphBox gets a width and height of 0.985, a left edge of
  // 0.005 and a bottom of 1 - 0.99 = 0.01, because y counts down from the top.
  d.Coordinate(kBRGraphTopLeftX, kBRTypeHorizontal, 0.005f);
  d.Coordinate(kBRGraphTopLeftY, kBRTypeVertical, 0.005f);
  d.Point(kBRGraphTopLeft, kBRGraphTopLeftX, kBRGraphTopLeftY);
  d.Coordinate(kBRGraphBottomRightX, kBRTypeHorizontal, 0.99f);
  d.Coordinate(kBRGraphBottomRightY, kBRTypeVertical, 0.99f);
  d.Point(kBRGraphBottomRight, kBRGraphBottomRightX, kBRGraphBottomRightY);
  d.Value(kBRAbsoluteSamplerCorners, kBRTypePopup);
  // Percentages that MakeFormat multiplies together: a band gain of 100 with a scale of 100 gives
  // a factor of 1, and so does 200 with 50.
  for (uint32_t gain : {kBRBassGain, kBRSubBassGain, kBRMidRangeGain, kBRTrebleGain, kBRScale})
    d.Slider(gain, 0.0f, 20000.0f, 0.0f, 500.0f, 100.0f);
  // A percentage of the graph's entries: 5 on a graph of 32 entries becomes a radius of 1.6.
  d.Slider(kBRSmoothness, 0.0f, 100.0f, 0.0f, 100.0f, 5.0f);
  d.Slider(kBRLowCutoff, -196.0f, -10.0f, -120.0f, -10.0f, -50.0f);
  // Both frequencies share one range, so the minimum can be set at or above the maximum.
  // ComputeReactorBand then returns false and no reactor is built.
  d.Slider(kBRMinFrequency, 0.0f, 20000.0f, 0.0f, 20000.0f, 20.0f);
  d.Slider(kBRMaxFrequency, 0.0f, 20000.0f, 0.0f, 20000.0f, 2000.0f);
  // Option n yields 2^(n + 5) graph entries: 0 gives 32, and 5 or more gives 1024.
  d.Value(kBRFrequencyResolution, kBRTypePopup);
  d.Value(kBRSpectrumGroupStart, kBRTypeGroupStart);
  d.Value(kBRSpectrumGroupEnd, kBRTypeGroupEnd);
  for (uint32_t i = 0; i < 4; ++i) d.PictureButton(kBRPictureButton + i, kFirstPicture + 3 * int32_t(i));
}

// Each id is a base plus the slot number, so the ids that follow a base must stay free for the
// other slots.
void DescribeSlot(Describer& d, uint32_t s, bool limited) {
  // Affects only the slider travel of the two output ends; their valid range stays at 20000 either
  // way.
  const float span = limited ? 1000.0f : 200.0f;
  // Shifts each slot's sampler box to the right so the boxes do not coincide: slot 0 covers 0 to
  // 0.5, slot 1 covers 0.11 to 0.61. All start in the lower half, y from 0.5 to 1.
  const float step = 0.11f * float(s);
  d.Value(kBRChannel + s, kBRTypePopup);
  d.Value(kBRSlotUnusedCheckbox + s, kBRTypeCheckbox, s == 0 ? 1 : 0);
  d.Slider(kBRDelay + s, -10000.0f, 10000.0f, -1.0f, 1.0f, 0.0f);
  d.Coordinate(kBRSamplerCorner1X + s, kBRTypeHorizontal, step);
  d.Coordinate(kBRSamplerCorner1Y + s, kBRTypeVertical, 0.5f);
  d.Coordinate(kBRSamplerCorner2X + s, kBRTypeHorizontal, 0.5f + step);
  d.Coordinate(kBRSamplerCorner2Y + s, kBRTypeVertical, 1.0f);
  d.Point(kBRSamplerCorner1 + s, kBRSamplerCorner1X + s, kBRSamplerCorner1Y + s);
  d.Point(kBRSamplerCorner2 + s, kBRSamplerCorner2X + s, kBRSamplerCorner2Y + s);
  d.Value(kBRSlotUnused3121 + s, kBRTypeCheckbox);
  d.Value(kBRSampler + s, kBRTypePopup);
  d.Value(kBRSlotUnusedGroupStart + s, kBRTypeGroupStart);
  d.Value(kBRSlotUnusedGroupEnd + s, kBRTypeGroupEnd);
  d.Value(kBRFalloff + s, kBRTypePopup);
  d.Slider(kBRFalloffTime + s, 0.0f, 10.0f, 0.0f, 3.0f, 0.5f);
  d.Value(kBRFalloffCurve + s, kBRTypeFreehandCurve, 1);
  // The default 0 means no target, so a slot drives nothing until a parameter is chosen.
  d.Value(kBRApplyParameter + s, kBRTypePopup);
  d.Value(kBRSlotUnusedPopup + s, kBRTypePopup, s == 0 ? 1 : 0);
  d.Value(kBROutputRange + s, kBRTypePopup);
  d.Slider(kBROutputMin + s, -20000.0f, 20000.0f, -span, span, 0.0f);
  d.Slider(kBROutputMax + s, -20000.0f, 20000.0f, -span, span, 100.0f);
  d.Slider(kBRSlotUnused3051 + s, -20000.0f, 20000.0f, -20000.0f, 20000.0f, 0.0f);
  d.Value(kBRSlotUnused3066 + s, kBRTypePopup);
  d.Slider(kBRSlotUnused3056 + s, 0.01f, 400.0f, 1.0f, 30.0f, 10.0f);
  d.Value(kBRSlotUnused3061 + s, kBRTypeCheckbox);
  d.Value(kBRSlotUnused3071 + s, kBRTypePopup);
  d.Value(kBRSlotUnused3046 + s, kBRTypeCheckbox);
  d.Slider(kBRSlotUnused3076 + s, 0.0f, 100.0f, 0.0f, 100.0f, 50.0f);
  // MakeFormat divides this by 100, so the default is a strength of 1; a negative strength
  // reverses the effect.
  d.Slider(kBRApplyStrength + s, -20000.0f, 20000.0f, 0.0f, 200.0f, 100.0f);
  // Effect 1 adds the output to the parameter's own value, as CalculateAudioOutput shows; 0 would
  // blend towards the output instead.
  d.Value(kBREffectOnParameter + s, kBRTypePopup, 1);
  d.Value(kBRSlotGroupStart + s, kBRTypeGroupStart);
  d.Value(kBRSlotGroupEnd + s, kBRTypeGroupEnd);
  d.Colour(kBRSlotColour3198 + s, PixFloat::Red);
  d.Colour(kBRSlotColour3208 + s, PixFloat::Blue);
  d.Colour(kBRSlotColour3203 + s, Pix32{{255, 128, 0, 128}});
  d.Colour(kBRSlotColour3218 + s, PixFloat::Black);
  d.Value(kBRSlotUnused3213 + s, kBRTypeCheckbox);
  d.Slider(kBRSlotUnused3223 + s, 0.0f, 100.0f, 0.0f, 100.0f, 50.0f);
}

}  // namespace

// The first construction on a map declares the group; later ones find the sound layer's entry and
// run only the steps after the block.
void SupportsAudioReactor::Internal_InitAudioReactorParams(ParamDescription& map) {
  Describer d(map);
  const bool ae5 = xIsRunningAE5();
  // Renders may read the map while another construction describes it: entries are declared
  // whole, and the marker 3171 last, so a construction that finds it finds the group complete.
  if (!map.exists(kBRHostSoundLayer)) {
    d.Value(kBREnable, kBRTypeCheckbox);
    d.Value(kBRPresetHeader, kBRTypePresetHeader);
    // Only After Effects 5 or later offers the host's layer audio; elsewhere the source
    // defaults to the external file.
    ParamDescriptor source(ae5 ? kAudioSourceHostLayer : kAudioSourceExternalFile, kBRTypePopup, false);
    source.mRequiresHostAudio = 1;
    map.Declare(kBRAudioSource, source);
    DescribeShared(d);
    // Read once before the loop, so all slots get the same slider travel.
    const bool limited = map.mValuesLimitedToSliderRange.load() != 0;
    for (uint32_t s = 0; s < uint32_t(kReactorDescribedSlots); ++s) DescribeSlot(d, s, limited);
    ParamDescriptor soundLayer(0, kBRTypeLayer, false);
    soundLayer.mRequiresHostAudio = 1;
    map.Declare(kBRHostSoundLayer, soundLayer);
  }
  // Stands outside the marker's check, so it runs on every construction, as do the host flags
  // below.
  d.Value(kBRUnusedCheckbox3237, kBRTypeCheckboxAlt);
  if (ae5) {
    for (uint32_t id : {kBRAudioSource, kBRExternalFile, kBRWatchFolder}) map.AddHostFlags(id, kHostFlagNotInAE7);
  }
}
