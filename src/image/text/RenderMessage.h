// The suite's fixed look for messages in frames: white "Arial Black" sized from the image.
#pragma once

#include "image/text/UTextMessage.h"

class PixWorld;

// Draws text in white of the given alpha at size 2 × W / (3 × divisor).
void RenderMessage(const PixWorld& world, const char* text, float divisor, unsigned char alpha,
                   RenderMessagePosition position, Vector2 anchor);

// Lets PixWorld::RenderMessage draw (title centred at H/12, message at position 4 at H/24,
// alpha 192). Done when the module loads; callable again (tests).
void InstallTextMessageService();
