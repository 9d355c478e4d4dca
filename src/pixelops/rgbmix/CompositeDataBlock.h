#pragma once

#include <cstdint>

#include "pixelops/blend/ModeConversions.h"
#include "pixelops/blend/PixelApplyMode.h"

// How the destination's alpha comes out of a layered composite.
enum LayeredAlphaMode : int32_t {
  kLayeredAlphaSource = 0,     // the source's alpha, copied at the end
  kLayeredAlphaComposite = 1,  // the alpha the compositing produced
  kLayeredAlphaLayer = 2,      // the layer's alpha, copied at the end
  kLayeredAlphaDissolve = 3,   // the blend result is the output; no in-front compositing
};

// Where the mix back takes its weight from.
enum MixBackMode : int32_t {
  kMixBackNone = 0,
  kMixBackChoosers = 1,    // the pixel choosers' weight maps
  kMixBackBackground = 2,  // the background's alpha
};

// The settings of an RGB mix, a plain record passed by value. Opacities and mixes are on
// 0..256; brightness and contrast on -100..100; levels on 0..255.
struct CompositeDataBlock {
  int32_t unused0 = 0;
  int32_t unused1 = 0;
  float redOpacity = 256.0f;
  float greenOpacity = 256.0f;
  float blueOpacity = 256.0f;
  float alphaOpacity = 256.0f;
  PixelApplyMode firstMode = kApplyNormal;
  PixelApplyMode secondMode = kApplyNormal;
  float modeMix = 256.0f;  // the first mode's share; 256 = the first mode alone
  float mixBack = 0.0f;    // > 0 toward the layer composited normally, < 0 toward the background
  float compositeOpacity = 256.0f;
  uint8_t levels = 0;  // apply levels and gamma
  float brightnessRed = 0.0f, contrastRed = 0.0f;
  float brightnessGreen = 0.0f, contrastGreen = 0.0f;
  float brightnessBlue = 0.0f, contrastBlue = 0.0f;
  float neutralOne1 = 1.0f, neutralZero = 0.0f, neutralOne2 = 1.0f;  // composite when they differ
  float unused2[6] = {};
  float inputLow = 0.0f, inputHigh = 255.0f, outputLow = 0.0f, outputHigh = 255.0f, gamma = 1.0f;
  LayeredAlphaMode alphaMode = kLayeredAlphaComposite;
  int32_t noScratch = 0;  // not 0: the scratch image is made when first needed
  uint8_t alternativeCompositing = 0;
  MixBackMode mixBackMode = kMixBackNone;
  float mixBackLow = 0.0f, mixBackHigh = 0.0f;

  bool LevelsActive() const {
    return levels != 0 &&
           (gamma != 1.0f || inputLow != 0.0f || inputHigh != 255.0f || outputLow != 0.0f || outputHigh != 255.0f);
  }
  bool ContrastOrBrightness() const {
    return brightnessRed != 0.0f || contrastRed != 0.0f || brightnessGreen != 0.0f || contrastGreen != 0.0f ||
           brightnessBlue != 0.0f || contrastBlue != 0.0f;
  }
};

// A composite of a filter's layer with its source, as most filters ask for it.
struct LayeredCompositeDataBlock {
  int32_t unused0 = 0;
  int32_t unused1 = 0;
  float layerOpacity = 256.0f;
  float behindOpacity = 0.0f;  // the layer placed behind the source at this opacity; 0 = not placed
  LayeredAlphaMode alphaMode = kLayeredAlphaComposite;
  CompositeDataBlock composite;
  int32_t trailing = 0;

  // The layer-mode menu's settings: menu mode, opacity in percent and alpha mode.
  void InitForKrvIceModes(KrvIceApplyMode mode, float opacityPercent, LayeredAlphaMode alpha);
};
