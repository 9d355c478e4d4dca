// Where the corrector's widgets lie in its control frame: one container per range (a wheel,
// a luma slider and a fine slider under it, a label, two checkboxes and two reset buttons),
// mid at the top, low and high below, all sized from the frame's height. Points are
// (vertical, horizontal), rectangles (top, left, bottom, right), relative to the frame.
#pragma once

#include <cstdint>

namespace threeway {

struct LayoutPoint {
  int32_t v = 0;
  int32_t h = 0;
  bool operator==(const LayoutPoint&) const = default;
};

struct LayoutRect {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;
  bool operator==(const LayoutRect&) const = default;
};

// The size the control asks of the host at a user-interface scale (initially 0.372).
struct UISize {
  int16_t width = 0;
  int16_t height = 0;
};
inline constexpr float kInitialUIScale = 0.372f;
UISize CustomUISize(float scale);

// The container size c, control column g, wheel side e and wheel inset of a frame height.
// Heights beyond 32767 count as 32767.
struct ThreeWayContainerLayout {
  int32_t c = 0;
  int32_t g = 0;
  int32_t e = 0;
  int32_t inset = 20;
};
ThreeWayContainerLayout ContainerLayout(int32_t frameHeight);

// The three containers' origins, in the order they are built: mid, low, high.
struct ContainerOrigins {
  LayoutPoint mid, low, high;
};
ContainerOrigins Origins(const ThreeWayContainerLayout& layout);

// The widgets of one container at `origin`.
struct ContainerWidgets {
  LayoutPoint resetColor, resetLuma;
  LayoutPoint enableColor, enableLuma;
  LayoutRect wheel;
  LayoutPoint label;
  LayoutRect lumaSlider, fineSlider;
};
ContainerWidgets Widgets(LayoutPoint origin, const ThreeWayContainerLayout& layout);

// The orientation button's place.
inline constexpr LayoutPoint kOrientationButtonAt{15, 28};
// The wheel's picture fills this fraction of its rectangle.
inline constexpr float kWheelScale = 0.795f;

}  // namespace threeway
