/*
 * Both entry points end in DrawSized, which fixes the font and the white colour and hands the text
 * to UTextMessage::RenderMessage. RenderMessage sizes the text from the image width; TwoLines
 * sizes it from the height and is reached through the service pointer that the static initialiser
 * at the end sets on load.
 */
#include "image/text/RenderMessage.h"

#include <cstring>

#include "image/PixWorld.h"
#include "image/PixWorldServices.h"

namespace {

// Pascal string: the first byte is the length, 11. The literal is split so that the A cannot be
// read as a further hex digit.
const unsigned char kArialBlack[] = "\x0b" "Arial Black";

void DrawSized(const PixWorld& world, const char* text, double size, unsigned char alpha, int32_t position,
               Vector2 anchor) {
  if (text == nullptr) return;
  UTextMessage::MessageStyle style;
  style.fontName = kArialBlack;
  style.size = static_cast<float>(size);
  style.placement = position;
  const Pix32 white{{alpha, 255, 255, 255}};
  UTextMessage::RenderMessage(world, white, static_cast<int>(std::strlen(text)), text, &style, anchor);
}

void TwoLines(const PixWorld& world, const char* title, const char* message) {
  const double H = static_cast<double>(world.GetHeight());
  DrawSized(world, title, H / 12.0, 192, kMessageCentre, Vector2{});
  DrawSized(world, message, H / 24.0, 192, kMessageBottomCentre, Vector2{});
}

}  // namespace

void RenderMessage(const PixWorld& world, const char* text, float divisor, unsigned char alpha,
                   RenderMessagePosition position, Vector2 anchor) {
  // A zero divisor draws nothing. Width 1200 with divisor 10 gives size 80.
  if (!(divisor != 0.0f)) return;
  const double W = static_cast<double>(world.GetWidth());
  DrawSized(world, text, 2.0 * W / (3.0 * static_cast<double>(divisor)), alpha, position, anchor);
}

void InstallTextMessageService() { GetPixWorldServices().renderMessage = &TwoLines; }

namespace {
const bool sInstalled = (InstallTextMessageService(), true);
}
