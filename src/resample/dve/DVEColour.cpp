/*
 * Turns packed colour words into pixels, either in the build's own channel format or always in
 * float; the alpha comes from the argument and the word's own alpha byte is ignored.
 */
#include "resample/dve/DVEColour.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

using Channel = PixelTraits<Pix>::Channel;

Channel ByteToChannel(uint32_t b) {
  // In the 16-bit case 255 needs its own branch, since 255 * 257 / 2 is 32767, one short of white;
  // 128 gives 16448.
  if constexpr (std::is_same_v<Pix, PixFloat>) return float(b) * 0.003921568859368563f;
  else if constexpr (std::is_same_v<Pix, Pix32>) return Channel(b);
  else return Channel(b == 255 ? 32768 : b * 257 / 2);
}

Channel AlphaToChannel(float alpha) {
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  // Rounds to nearest: with a white of 255, alpha 0.5 is 127.5 and becomes 128.
  if constexpr (PixelTraits<Pix>::kIsInteger) return Channel(std::lround(a * float(PixelTraits<Pix>::kWhite)));
  else return a;
}

}  // namespace

Pix PackedColour(uint32_t word, float alpha) {
  Pix p;
  p.alpha = AlphaToChannel(alpha);
  p.red = ByteToChannel((word >> 8) & 0xFF);
  p.green = ByteToChannel((word >> 16) & 0xFF);
  p.blue = ByteToChannel((word >> 24) & 0xFF);
  return p;
}

PixFloat PackedColourFloat(uint32_t word, float alpha) {
  PixFloat p;
  p.alpha = std::clamp(alpha, 0.0f, 1.0f);
  p.red = float((word >> 8) & 0xFF) * 0.003921568859368563f;
  p.green = float((word >> 16) & 0xFF) * 0.003921568859368563f;
  p.blue = float((word >> 24) & 0xFF) * 0.003921568859368563f;
  return p;
}
