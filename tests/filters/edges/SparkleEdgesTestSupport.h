// Shared helpers of the Sparkle Edges tests: the settings as a key frame, an opaque layer, and
// the Burn Edges tests' pixels and soft-edged rectangle.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "BurnEdgesTestSupport.h"
#include "filters/edges/sparkleedges/SparkleEdgesParamIds.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"

namespace sparkletest {

using namespace SparkleEdgesFilterNS;

using burnedgestest::At;
using burnedgestest::kInteger;
using burnedgestest::kWhite;
using burnedgestest::MakePix;
using burnedgestest::Px;
using burnedgestest::SoftRectangle;
using burnedgestest::Workers;

// Every parameter the renderer reads, at the filter's defaults unless set.
struct SparkleSettings {
  // Values are in the units of the sliders, not of the record: a sensitivity of 45 is read as
  // 0.45.
  double density = 50, hSize = 20, vSize = 20, offset = 0, sensitivity = 45, hRange = 40, vRange = 40;
  double strength = 100, randomness = 0, orbitSpeed = 10, orbitSize = 10, viewable = 50, frequency = 1;
  double opacity = 100, seed = 0;
  // The links are on, so a test that sets a vertical size or range must switch them off for it to
  // count.
  bool linkSize = true, linkRange = true, showMap = false, fade = false;
  // Popup items count from 0 here.
  int32_t composite = 0, border = 0;
  // Channels are in the order alpha, red, green, blue. Both colours are white, so a test of the
  // colour blend has to change one.
  Pix32 colorA{{255, 255, 255, 255}}, colorB{{255, 255, 255, 255}};

  // Writes each setting unchecked, so a value out of range reaches the renderer as it is.
  void Apply(KeyFrame& key) const {
    auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    auto i = [&key](uint32_t id, int32_t v) { key.SetParamValue(id, ParameterValue::FromInt(v)); };
    f(kDensityID, density);
    f(kHSizeID, hSize);
    f(kVSizeID, vSize);
    f(kEdgeOffsetID, offset);
    f(kEdgeSensitivityID, sensitivity);
    f(kHEdgeRangeID, hRange);
    f(kVEdgeRangeID, vRange);
    f(kStrengthID, strength);
    f(kColorRandomnessID, randomness);
    f(kOrbitSpeedID, orbitSpeed);
    f(kOrbitSizeID, orbitSize);
    f(kViewableID, viewable);
    f(kFlashFrequencyID, frequency);
    f(kSourceOpacityID, opacity);
    // The seed is stored as a float like the other sliders, so a fraction such as 12.5 survives
    // until the renderer rounds it.
    f(kRandomSeedID, seed);
    i(kLinkSizeID, linkSize);
    i(kLinkRangeID, linkRange);
    i(kShowMapID, showMap);
    i(kFadeFlashID, fade);
    i(kCompositeOptionsID, composite);
    i(kBorderOptionsID, border);
    key.SetParamValue(kColorAID, ParameterValue::FromColour(colorA));
    key.SetParamValue(kColorBID, ParameterValue::FromColour(colorB));
  }
};

// Alpha is 1 throughout, so the layer has no edge of its own, and the three unequal colour
// channels reveal a swapped channel.
inline PixWorld Opaque(int w, int h) {
  PixWorld world(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) world.Line(y).pixels[x] = MakePix({1, 0.7, 0.5, 0.3});
  return world;
}

}  // namespace sparkletest
