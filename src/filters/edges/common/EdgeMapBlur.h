// The blur every edge filter gives its edge map: the frame's border filled as the "Layer
// Border Options" item asks, then a triangle blur whose radii follow the blur-radius curve of
// amounts in full-resolution pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "pixelops/floatmap/Float32Map.h"

class BaseGenericXYParams;
class Host;
class PixWorld;

namespace EdgeMap {

// The 0-based items of "Layer Border Options".
enum Border : int32_t { kBorderRepeat = 0, kBorderMirror = 1, kBorderTransparent = 2, kBorderOpaque = 3 };

// The curve's input is bounded here so that a damaged amount cannot ask for a blur wider than
// any frame; callers limit their parameters to their own ranges first.
inline constexpr float kLargestAmount = 100000.0f;
// Each curve radius is this share of the triangle radius BlurMapToMap widens.
inline constexpr float kRadiusShare = 0.43f;
// Two passes of a triangle this much narrower blur about as far as one.
inline constexpr float kTwoPassShare = 0.7037037f;

struct Radii {
  float horizontal = 0.0f;
  float vertical = 0.0f;
};

// The radii one pass hands to BlurMapToMap for amounts ax and ay in full-resolution pixels:
// ax x the horizontal downsampling and ay x the vertical downsampling x the field aspect,
// each through the curve, x 0.43. An amount that is not a number or below 0 counts as 0.
Radii RadiiFor(float ax, float ay, const BaseGenericXYParams& geometry);

// "Transparent" sets the map's first and last rows and columns to 0, "Opaque" to the build's
// full level (1, 255 or 32768); the other items leave the map as it is.
void FillBorder(Float32Map& map, int32_t border);

// The border fill, then the map blurred into itself: once with RadiiFor, or with both radii
// x 0.7037037 twice, the host asked between the two. True when the host asked to stop there
// (the second pass is then skipped).
bool Blur(Float32Map& map, float ax, float ay, int32_t border, const BaseGenericXYParams& geometry, Host* host,
          bool twoPasses);

// The channel's map of the image blurred as Blur blurs it in one pass. Where no border is to be
// filled, the map is made inside the blur's sweep (the same values, without the unblurred map
// stored). Where one is, a stop asked for between making the map and blurring it leaves the
// map unblurred; the caller asks the host next.
std::unique_ptr<Float32Map> BlurredChannelMap(const PixWorld& image, Float32MapChannel channel, float ax, float ay,
                                              int32_t border, const BaseGenericXYParams& geometry, Host* host);

}  // namespace EdgeMap
