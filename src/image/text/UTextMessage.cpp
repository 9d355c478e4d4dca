/*
 * Measuring and drawing both go through Prepare, so they agree on the box. Prepare checks the
 * input, finds the font, lays the text out and places the result. RenderMessage then picks the
 * channel type from the bit depth, Draw walks the covered pixels that fall inside the image, and
 * Over blends the colour into each.
 */
#include "image/text/UTextMessage.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "image/XGWorld.h"

namespace {

struct Prepared {
  TextBitmap bitmap;
  TextBoxPlacement box;
};

bool Prepare(const XGWorld& world, int length, const char* text, const UTextMessage::MessageStyle* style,
             Vector2 anchor, Prepared& out) {
  if (style == nullptr || text == nullptr || length <= 0) return false;
  const XIImage* image = world.GetImage();
  if (image == nullptr || image->GetBaseAddress() == nullptr) return false;
  const long W = image->GetWidth();
  const long H = image->GetHeight();
  if (W <= 0 || H <= 0) return false;
  std::string family;
  float size = style->size;
  if (style->fontName != nullptr) {
    // The first byte holds the length and the name follows without needing a terminator.
    family.assign(reinterpret_cast<const char*>(style->fontName + 1), style->fontName[0]);
  } else if (!(size > 0.0f)) {
    size = 40.0f;
  }
  const std::string file = FindFontFile(style->fontName != nullptr ? family.c_str() : nullptr);
  // The box alignment shows only on multi-line strings; lay out with the placement's.
  const TextBoxPlacement probe = PlaceTextBox(style->placement, 0, 0, 0, 0, 0, 0);
  if (!LayoutText(file, size, std::string_view(text, static_cast<size_t>(length)), probe.alignment, out.bitmap)) {
    return false;
  }
  // The real corner needs the measured box, so the placement is computed again after the layout;
  // the first call served only for its alignment, which depends on the code alone.
  out.box = PlaceTextBox(style->placement, static_cast<int32_t>(W), static_cast<int32_t>(H), out.bitmap.width,
                         out.bitmap.height, anchor.x, anchor.y);
  return true;
}

// "Over" of one straight-colour pixel of coverage 1 with the colour's alpha a (0...1).
template <typename Channel>
void Over(Channel* px, const float colour[4], float white) {
  const float a = colour[0];
  const float dA = static_cast<float>(px[0]) / white;
  // Half-opaque text over a half-opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75.
  const float outA = a + dA * (1.0f - a);
  auto put = [white](Channel& c, float v) {
    // The clamp applies to float images too, so a covered pixel's values above 1 are cut to 1.
    v = std::clamp(v, 0.0f, 1.0f) * white;
    if constexpr (std::is_floating_point_v<Channel>) {
      c = v;
    } else {
      c = static_cast<Channel>(v + 0.5f);
    }
  };
  for (int k = 1; k < 4; ++k) {
    const float d = static_cast<float>(px[k]) / white;
    // Colours are stored unmultiplied, hence the division by the new alpha. White at alpha 0.5
    // over black at alpha 0.5 gives 0.5 / 0.75, about 0.67. A zero result alpha would divide by
    // zero, so the colour becomes 0.
    put(px[k], outA > 0.0f ? (colour[k] * a + d * dA * (1.0f - a)) / outA : 0.0f);
  }
  put(px[0], outA);
}

template <typename Channel>
void Draw(const XIImage& image, const Prepared& p, const float colour[4], float white) {
  const long W = image.GetWidth(), H = image.GetHeight(), rowBytes = image.GetRowBytes();
  auto* base = static_cast<unsigned char*>(image.GetBaseAddress());
  for (int32_t y = 0; y < p.bitmap.height; ++y) {
    const long row = static_cast<long>(p.box.top) + y;
    if (row < 0 || row >= H) continue;
    // Rows are found by the byte stride, which may exceed the pixel data; the channel pointer then
    // moves four channels per pixel.
    auto* pixels = reinterpret_cast<Channel*>(base + static_cast<size_t>(row) * static_cast<size_t>(rowBytes));
    for (int32_t x = 0; x < p.bitmap.width; ++x) {
      const long column = static_cast<long>(p.box.left) + x;
      if (column < 0 || column >= W || !p.bitmap.Covered(x, y)) continue;
      Over(pixels + column * 4, colour, white);
    }
  }
}

}  // namespace

namespace UTextMessage {

// The three outputs are written only on success.
bool MeasureMessage(const XGWorld& world, int length, const char* text, const MessageStyle* style, Vector2 anchor,
                    TextBoxPlacement& box, int32_t& width, int32_t& height) {
  Prepared p;
  if (!Prepare(world, length, text, style, anchor, p)) return false;
  box = p.box;
  width = p.bitmap.width;
  height = p.bitmap.height;
  return true;
}

void RenderMessage(const XGWorld& world, const Pix32& colour, int length, const char* text, const MessageStyle* style,
                   Vector2 anchor) {
  try {
    Prepared p;
    if (!Prepare(world, length, text, style, anchor, p)) return;
    const XIImage& image = *world.GetImage();
    if (image.IsReadOnly()) return;
    const float c[4] = {colour.alpha / 255.0f, colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f};
    const long depth = image.GetBitDepth();
    const long bytes = depth / 8;
    // The stride must hold a full row: 1920 pixels at 32 bits need 7680 bytes. This also stops a
    // negative stride, which Draw would cast to an unsigned size.
    if (bytes <= 0 || image.GetRowBytes() < image.GetWidth() * bytes) return;
    switch (depth) {
      // The last argument is the channel value that counts as full. For 16-bit channels it is
      // 32768, not 65535.
      case 32: Draw<uint8_t>(image, p, c, 255.0f); break;
      case 64: Draw<uint16_t>(image, p, c, 32768.0f); break;
      case 128: Draw<float>(image, p, c, 1.0f); break;
      default: break;
    }
  } catch (...) {
    // Text is decoration: a failure leaves the image as it was.
  }
}

}  // namespace UTextMessage
