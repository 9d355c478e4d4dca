#include "params/threeway/ThreeWayLayout.h"

#include <algorithm>

#include "platform/math/Saturate.h"

namespace threeway {

namespace {

constexpr int32_t kLargestFrame = 32767;
// Up to this container size the widgets keep their smallest layout.
constexpr int32_t kSmallestContainer = 67;

}  // namespace

UISize CustomUISize(float scale) {
  // Float arithmetic as the size has always been computed; a damaged scale saturates.
  const int64_t height = std::clamp<int64_t>(TruncateToInt32(903.0f * scale + 97.0f), 0, kLargestFrame);
  const int64_t e = (height - 27) / 2 - 48;
  const int64_t width = e <= 19 ? 134 : 2 * e + 94;
  return UISize{ClampToInt16(width), ClampToInt16(height)};
}

ThreeWayContainerLayout ContainerLayout(int32_t frameHeight) {
  const int32_t height = std::clamp(frameHeight, INT32_MIN / 2, kLargestFrame);
  ThreeWayContainerLayout layout;
  layout.c = (height - 27) / 2;
  if (layout.c <= kSmallestContainer) {
    layout.e = 20;
    layout.g = 60;
  } else {
    layout.e = layout.c - 48;
    layout.g = layout.c - 8;
  }
  return layout;
}

ContainerOrigins Origins(const ThreeWayContainerLayout& layout) {
  const bool small = layout.c <= kSmallestContainer;
  const int32_t top = small ? 32 : (layout.c - 8) / 2 + 2;
  const int32_t right = small ? 64 : layout.c - 4;
  return ContainerOrigins{{3, top}, {layout.c + 23, 1}, {layout.c + 23, right}};
}

ContainerWidgets Widgets(LayoutPoint origin, const ThreeWayContainerLayout& layout) {
  const int32_t pv = origin.v, ph = origin.h, e = layout.e, g = layout.g;
  ContainerWidgets w;
  w.resetColor = {pv + 12, ph + g - 14};
  w.resetLuma = {pv + e - 13, ph + g - 14};
  w.enableColor = {pv + 12, ph + g - 33};
  w.enableLuma = {pv + e - 13, ph + g - 33};
  w.wheel = {pv + 12, ph + layout.inset, pv + 12 + e, ph + layout.inset + e};
  w.label = {pv, ph + layout.inset + e / 2 - 22};
  // 13 high, 5 below the wheel, 36 wider than it and centred under it.
  w.lumaSlider = {pv + e + 17, ph + 2, pv + e + 30, ph + e + 38};
  w.fineSlider = {w.lumaSlider.top + 18, w.lumaSlider.left, w.lumaSlider.bottom + 18, w.lumaSlider.right};
  return w;
}

}  // namespace threeway
