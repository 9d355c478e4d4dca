// The 16-bit build's conversions between its images and float or 8-bit pixels.
#include "image/PixWorld.h"
#include "image/PixelKernels.h"

namespace {
// Row offsets are counted in bytes before the cast, so the two sides may have different row
// lengths and output padding stays untouched.
template <typename To, typename From, typename Convert>
void ConvertRows(uint8_t* outBase, long outRowBytes, const uint8_t* inBase, long inRowBytes, long width,
                 long height, Convert convert) {
  for (long y = 0; y < height; ++y) {
    To* d = reinterpret_cast<To*>(outBase + y * outRowBytes);
    const From* s = reinterpret_cast<const From*>(inBase + y * inRowBytes);
    for (long x = 0; x < width; ++x) {
      d[x].alpha = convert(s[x].alpha);
      d[x].red = convert(s[x].red);
      d[x].green = convert(s[x].green);
      d[x].blue = convert(s[x].blue);
    }
  }
}

// Caller rows of float pixels: present and long enough for the width.
bool FloatRowsFit(const PixFloat* rows, int width, int rowBytes) {
  // A float pixel takes 16 bytes, so a width of 100 needs at least 1600 bytes per row.
  return rows && rowBytes >= static_cast<long>(width) * static_cast<long>(sizeof(PixFloat));
}
}  // namespace

void PixWorld::CopyFloatTo16(const PixFloat* in, int width, int height, int rowBytes) const {
  ImageView out = ViewOf(GetImage());
  // The sizes must match exactly; nothing is clipped, and a mismatch leaves the image as it was.
  if (!out.Holds(64) || out.width != width || out.height != height || !FloatRowsFit(in, width, rowBytes)) return;
  ConvertRows<Pix64, PixFloat>(out.base, out.rowBytes, reinterpret_cast<const uint8_t*>(in), rowBytes, width, height,
                               PixelConvert::FloatToSixteen);
}

void PixWorld::Copy16ToFloat(PixFloat* out, int width, int height, int rowBytes) const {
  ImageView in = ViewOf(GetImage());
  if (!in.Holds(64) || in.width != width || in.height != height || !FloatRowsFit(out, width, rowBytes)) return;
  // Full scale 32768 becomes 1.0 and 16384 becomes 0.5. Nothing is limited, so super-white stays
  // above 1.0.
  ConvertRows<PixFloat, Pix64>(reinterpret_cast<uint8_t*>(out), rowBytes, in.base, in.rowBytes, width, height,
                               PixelConvert::SixteenToFloat);
}

void PixWorld::Copy8to16(const PixWorld& src) const {
  ImageView in = ViewOf(src.GetImage());
  ImageView out = ViewOf(GetImage());
  if (!in.Holds(32) || !out.Holds(64) || in.width != out.width || in.height != out.height) return;
  // This rule differs slightly from the one Duplicate uses: 254 gives 32640 here and 32639 there,
  // while 255 gives 32768 in both.
  ConvertRows<Pix64, Pix32>(out.base, out.rowBytes, in.base, in.rowBytes, out.width, out.height,
                            PixelConvert::EightToSixteenPicture);
}

void PixWorld::Copy16to8(const PixWorld& src) const {
  ImageView in = ViewOf(src.GetImage());
  ImageView out = ViewOf(GetImage());
  if (!in.Holds(64) || !out.Holds(32) || in.width != out.width || in.height != out.height) return;
  // The product is cut, not rounded: 16384 gives 127 here, where Duplicate gives 128. Full scale
  // 32768 still reaches 255.
  ConvertRows<Pix32, Pix64>(out.base, out.rowBytes, in.base, in.rowBytes, out.width, out.height,
                            PixelConvert::SixteenToEightPicture);
}
