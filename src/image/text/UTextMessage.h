// Messages drawn straight into an image's pixels at one of 18 placements, without
// anti-aliasing, composited "over" the pixels already there. Works on any wrapped image by
// its own bit depth (8-bit, 16-bit or float, alpha first).
#pragma once

#include <cstdint>

#include "platform/pixels/PixelTypes.h"
#include "image/text/TextPlacement.h"
#include "platform/math/Geometry.h"

class XGWorld;

namespace UTextMessage {

struct MessageStyle {
  const unsigned char* fontName = nullptr;  // Pascal string read as UTF-8; null: bold title font
  int16_t unused = 16;
  float size = 0.0f;  // pixels; 0 or less selects 40 for the title font
  int32_t placement = 0;
};

// The box the text would take (placement and size); false when nothing would be drawn.
bool MeasureMessage(const XGWorld& world, int length, const char* text, const MessageStyle* style, Vector2 anchor,
                    TextBoxPlacement& box, int32_t& width, int32_t& height);

// Never throws; a null style or text, or a world without pixels, changes nothing. The anchor
// holds the row first and the column second.
void RenderMessage(const XGWorld& world, const Pix32& colour, int length, const char* text,
                   const MessageStyle* style, Vector2 anchor);

}  // namespace UTextMessage
