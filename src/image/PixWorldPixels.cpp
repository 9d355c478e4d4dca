// Filling, alpha editing and flipping of a PixWorld's own pixels.
#include "image/PixWorld.h"
#include "image/PixelKernels.h"

namespace {
// The storage when it holds pixels of the build's type, else an empty view.
ImageView BuildView(const XIImage* image) {
  ImageView v = ViewOf(image);
  return v.Holds(kBuildBitsPerPixel) ? v : ImageView{};
}
}  // namespace

void PixWorld::Fill(const ShortRect& r, Pix c) const {
  ImageView view = ViewOf(GetImage());
  if (!view.HasPixels()) return;
  PixelSpan span = ClipToImage(r, view.width, view.height);
  // The colour arrives in the build's pixel type and is converted to the image's own depth. From a
  // float build, a red of 0.5 is stored as 16384 in a 64-bit image and as 128 in a 32-bit one.
  PixelKernels::ForDepth(view.bitsPerPixel, [&](auto tag) {
    using P = decltype(tag);
    if (view.Holds(PixelTraits<P>::kBitsPerPixel))
      PixelKernels::FillSpan<P>(view, span, PixelConvert::Pixel<P, Pix>(c));
  });
  // The flag follows the colour alone, so it changes even when the clipped rectangle is empty or
  // covers just part of the image.
  SetUseAlpha(c.alpha != BuildTraits::kWhite);
}

#if defined(KRV_BUILD_FLOAT)
void PixWorld::FillRGB(float red, float green, float blue) const {
  ImageView view = BuildView(GetImage());
  if (view.HasPixels()) PixelKernels::FillColour<Pix>(view, red, green, blue);
}
#else
void PixWorld::FillRGB(int red, int green, int blue) const {
  ImageView view = BuildView(GetImage());
  using Channel = BuildTraits::Channel;
  // Alpha is kept. The casts narrow without limiting, so the values must already fit the channel.
  if (view.HasPixels())
    PixelKernels::FillColour<Pix>(view, static_cast<Channel>(red), static_cast<Channel>(green),
                                  static_cast<Channel>(blue));
}
#endif

void PixWorld::SetAlpha(BuildTraits::Channel alpha) const {
  ImageView view = BuildView(GetImage());
  if (!view.HasPixels()) return;
  PixelKernels::SetAlpha<Pix>(view, alpha);
  SetUseAlpha(alpha != BuildTraits::kWhite);
}

void PixWorld::ScaleAlpha(float percent) const {
  ImageView view = ViewOf(GetImage());
  // At 50 percent an integer alpha of 200 becomes (200 x 128) >> 8 = 100. The use-alpha flag stays
  // as it was.
  PixelKernels::ForDepth(view.bitsPerPixel, [&](auto tag) {
    using P = decltype(tag);
    if (view.Holds(PixelTraits<P>::kBitsPerPixel)) PixelKernels::ScaleAlpha<P>(view, percent);
  });
}

void PixWorld::EraseAlpha(ShortRect r, unsigned char keep, unsigned char invert) const {
  ImageView view = ViewOf(GetImage());
  PixelKernels::ForDepth(view.bitsPerPixel, [&](auto tag) {
    using P = decltype(tag);
    // The kernel compares invert with a bool, so any nonzero byte must first become true.
    if (view.Holds(PixelTraits<P>::kBitsPerPixel)) PixelKernels::EraseAlpha<P>(view, r, keep != 0, invert != 0);
  });
}

void PixWorld::FlipImage(short code) const {
  // The kernel tests single bits, so without this check a code of 5 would mirror like 1.
  if (code < 1 || code > 3) return;
  ImageView view = ViewOf(GetImage());
  PixelKernels::ForDepth(view.bitsPerPixel, [&](auto tag) {
    using P = decltype(tag);
    // Flipping moves whole pixels, so only their size matters and channels are never read.
    if (view.Holds(PixelTraits<P>::kBitsPerPixel)) PixelKernels::Flip<sizeof(P)>(view, code);
  });
}
