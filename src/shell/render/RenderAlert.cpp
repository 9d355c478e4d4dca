/*
 * Composes an alert frame in layers: black fill, untouched source copied along the edges, the
 * whole source blended in at the given opacity, then the text on top. The message string is looked
 * up first and also goes to the UI provider at the end.
 */
#include "shell/render/RenderAlert.h"

#include <algorithm>
#include <string>

#include "compat/ui/UiProvider.h"
#include "image/PixWorld.h"
#include "image/text/RenderMessage.h"
#include "platform/strings/StringLists.h"

namespace {

std::string AlertString(unsigned message) {
  unsigned char text[256];
  // The limit keeps the cast to short from turning a large number negative.
  if (message > 0x7FFF || !GetString(kErrorStringsList, static_cast<short>(message), text, 256)) return {};
  // The first byte holds the length and the characters follow it, so the length is passed instead
  // of relying on a terminator.
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

}  // namespace

int AlertFontSize(unsigned message) {
  switch (message) {
    case 78: case 111: case 112: return 14;
    case 81: case 119: case 120: return 20;
    case 82: case 91: return 24;
    case 84: return 30;
    case 85: case 109: case 110: return 26;
    case 98: case 124: case 125: return 18;
    case 106: case 108: case 115: return 32;
    // Message 90, for example, has no case of its own and is drawn at 28.
    default: return 28;
  }
}

void RenderAlert(const PixWorld& source, const PixWorld& destination, float opacity, unsigned message,
                 bool withNumber, int number, unsigned message2) {
  std::string text = AlertString(message);
  if (withNumber) text += std::to_string(number) + AlertString(message2);
  destination.Fill(destination.Box(), Pix::Black);
  if (source.GetBaseAddress() == nullptr || destination.GetBaseAddress() == nullptr) return;

  const int dw = static_cast<int>(destination.GetWidth()), dh = static_cast<int>(destination.GetHeight());
  const int sw = static_cast<int>(source.GetWidth()), sh = static_cast<int>(source.GetHeight());
  // Integer results: a 1920 by 1080 destination gets side strips of 53 columns and bands of 270
  // rows.
  const int frame = dw * 5 / 180;
  const int band = dh * 120 / 480;
  const int width = std::min(sw, dw);
  for (int r = 0; r < std::min(sh, dh); ++r) {
    const Pix* in = source.Line(r).pixels;
    Pix* out = destination.Line(r).pixels;
    if (r < band || r >= sh - band) {
      std::copy(in, in + width, out);
      continue;
    }
    const int strip = std::min(frame, width);
    std::copy(in, in + strip, out);
    // Counts inward from each image's own right edge, so the strip stays at the border when the
    // widths differ.
    for (int i = 0; i < strip; ++i) out[dw - 1 - i] = in[sw - 1 - i];
  }
  const ShortRect srcBox = source.Box(), dstBox = destination.Box();
  const ShortRect common{0, 0, std::min(srcBox.bottom, dstBox.bottom), std::min(srcBox.right, dstBox.right)};
  // Covers bands and strips too, where blending an opaque source over its own copy changes
  // nothing; over the black middle, 160 of 256 leaves about 62 percent.
  source.Composite(destination, nullptr, common, common, opacity, nullptr);
  if (!text.empty()) {
    RenderMessage(destination, text.c_str(), static_cast<float>(AlertFontSize(message)), 255, kMessageCentre, Vector2{});
  }
  // The render still answers success, as hosts expect; a host that can tell this frame from
  // a rendered one hears of it here.
  ui::CurrentUi().AlertFrame(text);
}
