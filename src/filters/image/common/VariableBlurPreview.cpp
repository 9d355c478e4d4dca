/*
 * Turns a blur field's value at one pixel into a preview pixel, each public function passing a
 * null Pix pointer whose type alone selects the PixFloat overload or the integer template; the
 * pointer is not read.
 */
#include "filters/image/common/VariableBlurPreview.h"

namespace {

PixFloat GreyOf(float w, PixFloat*) { return PixFloat{{1.0f, w, w, w}}; }
template <class P>
P GreyOf(float w, P*) {
  using C = typename PixelTraits<P>::Channel;
  const C grey = C(w * float(PixelTraits<P>::kWhiteLevel) + 0.5f);
  return P{{C(PixelTraits<P>::kWhiteLevel), grey, grey, grey}};
}

PixFloat TowardRed(const PixFloat& s, float w, PixFloat*) {
  const PixFloat red = PixFloat::Red;
  const float k = 0.5f * w;
  auto mix = [&](float c, float to) { return c + (to - c) * k; };
  return PixFloat{{mix(s.alpha, red.alpha), mix(s.red, red.red), mix(s.green, red.green), mix(s.blue, red.blue)}};
}
template <class P>
P TowardRed(const P& s, float w, P*) {
  using C = typename PixelTraits<P>::Channel;
  const P red = P::Red;
  // Rounded to 1024ths, then halved with truncation: w = 1 gives 512, w = 3/1024 gives 1.
  const int weight = int(float(int(w * 1024.0f + 0.5f)) * 0.5f);
  // The shift rounds the signed step down: at weight 512, 0 toward 255 adds 127 and 255 toward 0
  // takes away 128, so both reach 127.
  auto mix = [&](C c, C to) { return C(int(c) + ((int(to) - int(c)) * weight >> 10)); };
  return P{{mix(s.alpha, red.alpha), mix(s.red, red.red), mix(s.green, red.green), mix(s.blue, red.blue)}};
}

}  // namespace

Pix VariableBlurPreviewGrey(float w) { return GreyOf(w, static_cast<Pix*>(nullptr)); }

Pix VariableBlurPreviewTowardRed(const Pix& source, float w) { return TowardRed(source, w, static_cast<Pix*>(nullptr)); }
