// Compositing, lines and text: the operations that reach into other subsystems.
#include <cmath>

#include "image/PixWorld.h"
#include "image/PixWorldServices.h"
#include "image/PixelKernels.h"

namespace {
// An image at another depth becomes an empty view, so callers need only one HasPixels() test.
ImageView BuildView(const XIImage* image) {
  ImageView v = ViewOf(image);
  return v.Holds(kBuildBitsPerPixel) ? v : ImageView{};
}

bool IsWholeImage(const ShortRect& r, const XIImage* image) {
  return r.top == 0 && r.left == 0 && r.right == image->GetWidth() && r.bottom == image->GetHeight();
}

// Lights a pixel copy through the composite's light.
struct LightThrough {
  // The kernel passes the destination's row and column, so the lighting follows the position in
  // dst, not in src.
  const FlatLight* light;
  void (*lightPixel)(const FlatLight*, Pix&, float, float);
  void operator()(Pix& pixel, long y, long x) const { lightPixel(light, pixel, float(y), float(x)); }
};

// Cuts toward zero, so 1.5 gives 98304. Values beyond the range saturate, because casting them to
// int32_t is undefined.
int32_t ToFixed16(float v) {
  double scaled = static_cast<double>(v) * 65536.0;
  // NaN fails both limit tests below and would reach the cast.
  if (!(scaled == scaled)) return 0;
  if (scaled >= 2147483647.0) return INT32_MAX;
  if (scaled <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(scaled);
}
}  // namespace

void PixWorld::Composite(const PixWorld& dst, PixWorld* matte, ShortRect srcRect, ShortRect dstRect, float opacity,
                         FlatLight* light) const {
  const PixWorldServices& services = GetPixWorldServices();
  ImageView src = BuildView(GetImage());
  ImageView out = BuildView(dst.GetImage());
  if (!src.HasPixels() || !out.HasPixels()) return;
  ImageView matteView = matte ? BuildView(matte->GetImage()) : ImageView{};
  // A matte without build pixels cancels the composite; going on would lay src down unmasked.
  if (matte && !matteView.HasPixels()) return;
  const ImageView* mattePtr = matte ? &matteView : nullptr;

  // The composite services take no light, so a given light, even one switched off, keeps the work
  // in the kernel.
  if (light) {
    if (!services.lightIsOn || !services.lightPixel) throw kImageServiceMissingErr;
    if (services.lightIsOn(light))
      PixelKernels::CompositeRect<Pix>(src, out, mattePtr, srcRect, dstRect, opacity,
                                       LightThrough{light, services.lightPixel});
    else
      PixelKernels::CompositeRect<Pix>(src, out, mattePtr, srcRect, dstRect, opacity);
    return;
  }
  // compositePixMaps receives no rectangles, so it serves only when both cover their whole images.
  // Each branch asks for its own service: if that one is missing the kernel does the work, even
  // when the other is installed.
  bool whole = srcRect == dstRect && IsWholeImage(srcRect, GetImage()) && IsWholeImage(dstRect, dst.GetImage());
  if (whole && services.compositePixMaps) {
    services.compositePixMaps(*this, dst, matte, opacity, false);
  } else if (!whole && services.compositeOffsetPixMaps) {
    services.compositeOffsetPixMaps(*this, dst, matte, srcRect, dstRect, opacity, false);
  } else {
    PixelKernels::CompositeRect<Pix>(src, out, mattePtr, srcRect, dstRect, opacity);
  }
}

void PixWorld::CompositeMask(const PixWorld& dst, PixWorld*, Pix c) const {
  ImageView mask = BuildView(GetImage());
  ImageView out = BuildView(dst.GetImage());
  if (!mask.HasPixels() || !out.HasPixels()) return;
  PixelKernels::CompositeMaskCentred<Pix>(mask, out, c);
}

void PixWorld::DrawLine(float fromX, float fromY, float toX, float toY, Pix c) const {
  if (!BuildView(GetImage()).HasPixels()) return;
  auto draw = GetPixWorldServices().drawLine;
  // Tested after the pixels, so a world without build pixels returns quietly even when no line
  // service is installed.
  if (!draw) throw kImageServiceMissingErr;
  draw(*this, ToFixed16(fromX), ToFixed16(fromY), ToFixed16(toX), ToFixed16(toY), c);
}

void PixWorld::RenderMessage(char* title, char* message) const {
  if (!BuildView(GetImage()).HasPixels()) return;
  auto render = GetPixWorldServices().renderMessage;
  if (render) render(*this, title, message);
}
