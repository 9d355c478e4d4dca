// The option record of "KRV Vevazidi Radev": what one render takes from its option parameters
// (or from an older project's stored record) for the particles and the guides, and the rules
// that fill and check it.
#pragma once

#include <cstdint>

#include "draw/raster/DrawTypes.h"
#include "image/BuildPixel.h"
#include "params/curve/GraphData.h"
#include "platform/pixels/PixelTypes.h"

namespace ParticleWorldFilterNS {

// The guide and fog colours are pixels of the build's depth; the custom colours are floats in
// every build.
using PWGuideColour = Pix;

struct PWOptionsData {
  GraphData opacityCurve;
  bool useCustomColors = false;
  PixFloat customColors[5] = {};
  bool horizonOn = false;
  bool positionOn = false;
  bool motionPathOn = false;
  bool gridOn = false;
  bool axisBoxOn = false;
  int32_t viewAxis = 0;
  PWGuideColour horizonColor = {};
  PWGuideColour positionColor = {};
  PWGuideColour motionPathColor = {};
  PWGuideColour gridColor = {};
  int32_t motionPathFrames = 0;
  int32_t gridDivisions = 0;
  float gridSize = 0.0f;
  bool compositeWithOriginal = false;
  int32_t motionBlur = 0;
  int32_t renderParticles = 0;
  int32_t renderAnimation = 0;
  int32_t depthCue = 0;
  PWGuideColour fogColor = {};
  float depth = 0.0f;
  int32_t floorInteraction = 0;
  float bounceAmount = 0.0f;
  float bounceRandom = 0.0f;
  float bounceSpread = 0.0f;
  float delayParticleRelease = 0.0f;
  FX_D_Point gravityDirection = {};
  FX_D_Point lightDirection = {};
  FX_D_Point axisDirection = {};
  FX_D_Point rotDistribution = {};
};

// Opaque black in the build's depth.
PWGuideColour OpaqueBlack();
// The record as a filter object starts it: the guide and fog colours opaque black, the
// direction triples 0.
void ResetOptions(PWOptionsData& options);

// The preset curve of an "Opacity Map" item below "Custom": the item + 14. Says so on standard
// output.
int32_t PWOpacityMapToPresetCurves(uint32_t item);

// A direction triple from its three sliders, scaled by the reciprocal of its squared length
// (rounded to single precision); √3 in each component for a zero triple.
FX_D_Point ScaledDirection(float x, float y, float z);

// A count slider rounded half away from zero, limited to [low, high] first; a value that is
// not finite gives `fallback`.
int32_t RoundedCount(float value, int32_t low, int32_t high, int32_t fallback);

// Every field finite and inside its parameter's valid range: a float that is not finite takes
// its parameter's default, a finite one is limited to the range; the popup choices are limited
// to their items; finite direction components are kept. A record inside its ranges is left
// exactly as it is.
void ValidateOptions(PWOptionsData& options);

}  // namespace ParticleWorldFilterNS
