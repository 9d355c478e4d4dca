// "KRV Composite"'s transfer modes: the 35 items of "Transfer Mode", each with the blend mode
// and alpha rule it hands the layered composite, and the composite of "Mix Layer" with the
// filter's own layer that they make.
#pragma once

#include <array>
#include <optional>

#include "pixelops/blend/PixelApplyMode.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"

class PixWorld;

namespace KRVCompositeFilterNS {

inline constexpr int kTransferModeCount = 35;
inline constexpr int kBehindItem = 0;
inline constexpr float kDefaultOpacity = 255.0f;

struct TransferMode {
  const char* name;
  PixelApplyMode mode;
  // The composite's own alpha (the dissolve and the mask items), whatever "Transfer Alpha" says.
  bool fixedAlpha;
};

// By item. Item 20 ("Add Premultiplied") gives 42 and item 21 ("Add Alpha") 41.
extern const std::array<TransferMode, kTransferModeCount> kTransferModes;

// The item's row; null for an item outside the menu (from a damaged project).
const TransferMode* FindTransferMode(int item);

// The popup's item list: the rows' names in order.
inline constexpr const char kTransferModeItems[] =
    "Behind|In front|Dissolve|Add|Multiply|Screen|Overlay|Soft light|Hard light|Darken|Lighten|Difference|Hue|"
    "Saturation|Color|Luminosity|Alpha Mask|Luma Mask|Inverse Alpha Mask|Inverse Luma Mask|Add Premultiplied|"
    "Add Alpha|Lighter|Darker|Scale Multiply|Scale Screen|Difference X 2|Difference X 4|Subtract|Boost Expo 1|"
    "Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix";

// "Opacity" (0 .. 255) as a fraction of full; values beyond the range are held to it, NaN
// counts as the default.
double OpacityFraction(float opacity);

// The block the composite runs with; none for an item outside the menu.
std::optional<LayeredCompositeDataBlock> TransferBlock(int item, float opacity, bool transferAlpha);

// The layer composited with the source into the destination (which may be the source) by the
// item; an item outside the menu leaves the destination a copy of the source. A layer of
// another size is composited over the overlap; a layer without pixels counts as the source;
// nothing is drawn without a source or destination.
void CompositeLayer(const PixWorld& source, const PixWorld& layer, const PixWorld& destination, int item,
                    float opacity, bool transferAlpha);

}  // namespace KRVCompositeFilterNS
