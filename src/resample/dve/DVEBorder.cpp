/*
 * Puts a border round a layer before it is drawn: it sizes a larger image, paints the border
 * there, softens the border, the layer or both on request, and composites the layer over the
 * middle. A blended render grows the layer's silhouette, while the other branch fills a rectangle
 * and feathers its edges. Unless it returns early with a plain copy, it also rewrites the crop in
 * the render's key frame, which then refers to the enlarged image and no longer to the source.
 */
#include <algorithm>
#include <cmath>

#include "image/ImageGeometry.h"
#include "image/PixWorldServices.h"
#include "params/BaseKeyFrame.h"
#include "params/ParameterValue.h"
#include "pixelops/alpha/AlphaChoke.h"
#include "pixelops/alpha/AlphaFrames.h"
#include "pixelops/channel/BlurAlpha.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "resample/dve/DVE.h"
#include "resample/dve/DVEColour.h"
#include "host/Host.h"

namespace {

float Fraction(float v) { return v - std::floor(v); }

}  // namespace

void DVE::PrepareBorder(const PixWorld& source, PixWorld& out, bool keepOutside) {
  const float s = AspectScale();
  const float f = mHost != nullptr && mHost->GetFieldRendering() ? 2.0f : 1.0f;
  float softness = Value(kBorderSoftness) * Value(kScaleX) * 0.0001f;
  const uint32_t colour = uint32_t(IntValue(kBorderColour));
  const int mode = IntValue(kBorderBlurTarget);
  const float width = BorderWidth(), opacity = Value(kBorderOpacity);
  // Margins round up so that a part-covered pixel still has room. In field rendering a line counts
  // double, so s 1 and width 5 give bh 5 but bv ceil(2.5) = 3.
  const int bh = SaturatingInt(std::ceil(double(s) * width)), bv = SaturatingInt(std::ceil(double(s) * width / f));

  FloatRect crop;
  CalcCropRect(source.Box(), crop);
  FloatRect grown = crop;
  // The layer sits bh to the right and bv down inside out, so the old left and top already mark
  // the border's outer edge there, and right and bottom take twice the margin. A crop of 10 to 90
  // with bh 5 becomes 10 to 100, with the layer at 15 to 95.
  grown.right += 2.0f * float(bh);
  grown.bottom += 2.0f * float(bv);
  if ((grown.right <= 0 || grown.bottom <= 0) && !keepOutside) {
    out.Size(source.Box(), true);
    out.Duplicate(source);
    return;
  }
  const FloatRect inner = crop.CenterRect(grown);
  // The bordered layer must exist for the layer to be drawn at all: failing to get it is an
  // out-of-memory error, not a silently missing layer.
  const long W = long(source.GetWidth()) + 2L * bh, H = long(source.GetHeight()) + 2L * bv;
  // Boxes hold 16-bit coordinates, so a side above 32767 cannot be expressed; a negative width can
  // also shrink a side to nothing.
  if (W <= 0 || H <= 0 || W > INT16_MAX || H > INT16_MAX) PixWorldServices::ThrowMemoryError(kImageMemFullErr);
  out.Size(ShortRect{0, 0, int16_t(H), int16_t(W)}, true);

  // The crop is stored as fractions of the new size: 10 to 100 in a width of 110 gives 10/110 on
  // both sides.
  mKeyFrame.SetParamValue(kCropLeft, ParameterValue::FromFloat(grown.left / float(W)));
  mKeyFrame.SetParamValue(kCropRight, ParameterValue::FromFloat((float(W) - grown.right) / float(W)));
  mKeyFrame.SetParamValue(kCropTop, ParameterValue::FromFloat(grown.top / float(H)));
  mKeyFrame.SetParamValue(kCropBottom, ParameterValue::FromFloat((float(H) - grown.bottom) / float(H)));

  const PixWorld* layer = &source;
  PixWorld softLayer;
  // The source is const, so softening works on a private copy; layer then points at it, which is
  // why softLayer must live until the final composite.
  const auto copySource = [&]() {
    softLayer.Size(source.Box(), true);
    softLayer.Duplicate(source);
    layer = &softLayer;
  };
  if (mBlended) {
    out.Fill(out.Box(), PackedColour(colour, 0.0f));
    source.CompositeMask(out, nullptr, PackedColour(colour, opacity * 0.01f));
    // The border is the layer's silhouette grown by the choke.
    if (width != 0) ChokeAlphaRect(out, mHost, s * (width * Value(kScaleX)) / 50.0f * 0.004f * 40.0f * 256.0f, out.Box());
    if (softness != 0 && HasPreBorder()) {
      // The radius is a quarter of the scaled softness in 65536ths, so a product of 8 gives 524288
      // >> 2 = 131072. Negative softness becomes 0.
      const int r = std::max(SaturatingInt(double(s) * softness * 65536.0), 0) >> 2;
      if (mode == 0 || mode == 1) BlurAlpha(out, r, r, 0, false, mHost);
      if (mode == 0 || mode == 2) {
        copySource();
        BlurAlpha(softLayer, r, r, 0, false, mHost);
      }
    }
  } else {
    // When plain is set, the fill is fully opaque instead of carrying the opacity itself.
    const bool plain = (softness != 0 && opacity < 100 && IntValue(kBorderFeatherMode) == 0) || HasCrop();
    const float a = plain ? 1.0f : opacity / 100.0f;
    out.Fill(out.Box(), PackedColour(colour, a));
    // Only a border ending part-way into a pixel has an edge to soften; the outline would
    // otherwise clear the corners of a whole-pixel border (their alpha is the product).
    const float side = Fraction(s * width), topBottom = Fraction(s * width / f);
    // An axis with no fraction keeps the full alpha a: a border 3 pixels wide at the sides and 1.5
    // at the top gives factors 1 and 0.5.
    if (side != 0 || topBottom != 0)
      AlphaOutline(out, a * (side != 0 ? side : 1.0f), a * (topBottom != 0 ? topBottom : 1.0f));
    softness /= 4;
    if (softness != 0 && HasPreBorder()) {
      const int featherMode = IntValue(kBorderFeatherMode);
      const short square = featherMode != 0 ? 1 : 0;
      if (mode == 0 || mode == 1) {
        const unsigned char multiply = !plain && featherMode == 1;
        BlendAlpha(out, mHost, grown.EnclosingRect(), square, multiply, false, softness, softness, softness, softness);
        // The fill was opaque, so the opacity is applied after the feathering.
        if (plain) out.ScaleAlpha(opacity);
      }
      if (mode == 0 || mode == 2) {
        copySource();
        BlendAlpha(softLayer, mHost, crop.EnclosingRect(), square, false, false, softness, softness, softness,
                   softness);
      }
    } else if (softness == 0 && plain) {
      out.ScaleAlpha(opacity);
    }
  }
  const bool opaque = !mBlended && softness == 0 && opacity == 100;
  CompositeOffsetPixMaps(*layer, out, nullptr, crop.EnclosingRect(), inner.EnclosingRect(), 256.0f, opaque);
  if (keepOutside) ClearOutsideRect(out, CalcCropRect(out.Box()));
}
