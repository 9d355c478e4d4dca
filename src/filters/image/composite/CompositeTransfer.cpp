/*
 * Turns a menu item, an opacity and an alpha flag into a layered composite and runs it.
 * FindTransferMode bounds-checks the item, TransferBlock combines its row with the weight from
 * OpacityFraction, and CompositeLayer copies the source where needed before it renders. A null row
 * becomes an empty optional, which ends the work after the plain copy.
 */
#include "filters/image/composite/CompositeTransfer.h"

#include <cmath>

#include "image/PixWorld.h"
#include "pixelops/rgbmix/LayeredComposite.h"

namespace KRVCompositeFilterNS {

// The popup value indexes this array, so the order must match kTransferModeItems. Behind and In
// front share a mode; TransferBlock tells them apart by the opacity it sets. Too few rows would
// still compile, leaving null names at the end.
constinit const std::array<TransferMode, kTransferModeCount> kTransferModes = {{
    {"Behind", kApplyNormal, false},
    {"In front", kApplyNormal, false},
    {"Dissolve", kApplyDissolve, true},
    {"Add", kApplyAdd, false},
    {"Multiply", kApplyMultiply, false},
    {"Screen", kApplyScreen, false},
    {"Overlay", kApplyOverlay, false},
    {"Soft light", kApplySoftLight, false},
    {"Hard light", kApplyHardLight, false},
    {"Darken", kApplyMinimum, false},
    {"Lighten", kApplyMaximum, false},
    {"Difference", kApplyDifference, false},
    {"Hue", kApplyHue, false},
    {"Saturation", kApplySaturation, false},
    {"Color", kApplyColor, false},
    {"Luminosity", kApplyLuminosity, false},
    {"Alpha Mask", kApplyAlphaMask, true},
    {"Luma Mask", kApplyLumaMask, true},
    {"Inverse Alpha Mask", kApplyInverseAlphaMask, true},
    {"Inverse Luma Mask", kApplyInverseLumaMask, true},
    {"Add Premultiplied", kApplyAddPremultiplied, true},
    {"Add Alpha", kApplyAddAlpha, true},
    {"Lighter", kApplyLighter, false},
    {"Darker", kApplyDarker, false},
    {"Scale Multiply", kApplyScaleMultiply, false},
    {"Scale Screen", kApplyScaleScreen, false},
    {"Difference X 2", kApplyDifferenceX2, false},
    {"Difference X 4", kApplyDifferenceX4, false},
    {"Subtract", kApplySubtract, false},
    {"Boost Expo 1", kApplyBoostExpo1, false},
    {"Boost Expo 2", kApplyBoostExpo2, false},
    {"Boost Eq Power +", kApplyBoostEqPowerPlus, false},
    {"Boost Eq Power -", kApplyBoostEqPowerMinus, false},
    {"Boost Bias", kApplyBoostBias, false},
    {"50 50 Mix", kApplyFiftyFiftyMix, false},
}};

const TransferMode* FindTransferMode(int item) {
  return item >= 0 && item < kTransferModeCount ? &kTransferModes[size_t(item)] : nullptr;
}

double OpacityFraction(float opacity) {
  // NaN needs its own test: std::fmax(NaN, 0) returns 0, which would give no opacity instead of
  // the default.
  const double held = std::isnan(opacity) ? double(kDefaultOpacity) : std::fmin(std::fmax(double(opacity), 0.0), 255.0);
  // Goes by way of a percentage: 127.5 gives 50, then 0.5.
  return held / 255.0 * 100.0 * 0.01;
}

std::optional<LayeredCompositeDataBlock> TransferBlock(int item, float opacity, bool transferAlpha) {
  const TransferMode* row = FindTransferMode(item);
  if (row == nullptr) return std::nullopt;
  // The menu's other settings as the layer-mode menu gives them; the four below are the item's.
  LayeredCompositeDataBlock block;
  block.InitForKrvIceModes(KrvIceApplyMode(0), 100.0f, kLayeredAlphaComposite);
  // Weights count in 256ths: opacity 255 gives 256, 51 gives 51.2.
  const float weight = float(256.0 * OpacityFraction(opacity));
  const bool behind = item == kBehindItem;
  block.composite.firstMode = row->mode;
  // Only one of the two opacities carries the weight: at full opacity item 0 sets 0 and 256, item
  // 1 sets 256 and 0.
  block.layerOpacity = behind ? 0.0f : weight;
  block.behindOpacity = behind ? weight : 0.0f;
  // fixedAlpha wins over the flag: Luma Mask gets the dissolve alpha mode whatever transferAlpha
  // holds, while Multiply gets composite or source alpha by it.
  block.alphaMode = row->fixedAlpha ? kLayeredAlphaDissolve : transferAlpha ? kLayeredAlphaComposite : kLayeredAlphaSource;
  return block;
}

void CompositeLayer(const PixWorld& source, const PixWorld& layer, const PixWorld& destination, int item,
                    float opacity, bool transferAlpha) {
  if (destination.GetBaseAddress() == nullptr || source.GetBaseAddress() == nullptr) return;
  const std::optional<LayeredCompositeDataBlock> block = TransferBlock(item, opacity, transferAlpha);
  // Sizes are compared on the layer as passed, before the fallback to the source. The copy below
  // is left out when source and destination are one object; that test is by address, not by pixel
  // buffer.
  const bool sameSize = layer.GetWidth() == destination.GetWidth() && layer.GetHeight() == destination.GetHeight();
  // The composite covers the layer's overlap only: the source stands everywhere else.
  if ((!block || !sameSize) && &source != &destination) source.CopyTo(destination);
  // This return has to follow the copy, which is all an unknown item produces.
  if (!block) return;
  // A layer without pixels is the source itself, as a missing "Mix Layer" is.
  LayeredComposite composite(source, layer.GetBaseAddress() != nullptr ? layer : source, destination, *block);
  composite.Render(nullptr);
}

}  // namespace KRVCompositeFilterNS
