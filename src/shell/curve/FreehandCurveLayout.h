// The freehand curve control's area and its action widgets (drag widgets, scale 1.0,
// horizontal, negative values raised to 0), in control coordinates.
#pragma once

#include <cstdint>

#include "aesdk/mac_types.h"

namespace freehand {

inline constexpr int16_t kControlWidth = 319;
inline constexpr int16_t kControlHeight = 162;

enum CurveWidget : int32_t {
  kWidgetSoften = 41,
  kWidgetMirror = 42,
  kWidgetInvert = 43,
  kWidgetNormalize = 44,
  kWidgetEditMode = 85,
  kWidgetAllOne = 86,
  kWidgetAllZero = 87,
  kWidgetRising = 88,
  kWidgetFalling = 89,
  kWidgetNextShape = 90,
  kWidgetRandom = 91,
};

struct CurveWidgetPlace {
  int32_t id;
  int16_t h;
  int16_t v;
  int16_t picture;
};

inline constexpr CurveWidgetPlace kCurveWidgets[] = {
    {kWidgetSoften, 20, 138, 8000},    {kWidgetNormalize, 200, 138, 8003}, {kWidgetMirror, 153, 138, 8001},
    {kWidgetInvert, 3, 58, 8002},      {kWidgetEditMode, 273, 4, 8007},    {kWidgetAllOne, 273, 22, 8011},
    {kWidgetAllZero, 273, 34, 8012},   {kWidgetRising, 273, 46, 8009},     {kWidgetFalling, 273, 58, 8010},
    {kWidgetNextShape, 273, 70, 8013}, {kWidgetRandom, 273, 82, 8006},
};

// The edit-mode widget's picture follows the mode.
inline constexpr int16_t EditModePicture(int32_t editMode) { return editMode == 0 ? 8007 : 8008; }

inline constexpr RGBColor kGraphColor = {14000, 14000, 26000};

}  // namespace freehand
