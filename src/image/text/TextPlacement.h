// Where a measured text box goes in an image for each RenderMessagePosition.
#pragma once

#include <cstdint>

#include "image/text/TextLayout.h"

enum RenderMessagePosition : int32_t {
  kMessageCentre = 0,
  kMessageBottomCentre = 4,
  kMessageTopLeft = 9,
};

struct TextBoxPlacement {
  int32_t left = 0;
  int32_t top = 0;
  TextAlignment alignment = TextAlignment::kDefault;
};

// imageWidth/imageHeight W, H; textWidth/textHeight w, h; the anchor row and column for the
// anchored positions 13 to 17. The margin is W / 40 in both directions.
TextBoxPlacement PlaceTextBox(int32_t position, int32_t imageWidth, int32_t imageHeight, int32_t textWidth,
                              int32_t textHeight, float anchorRow, float anchorColumn);
