/*
 * Decides which kept texture may serve a request: ResourceFactory calls Prepare on its own copy of
 * the key, then Accepts against the kept keys.
 */
#include "gl/runtime/PoolKeys.h"

#include <algorithm>

#include "gl/draw/Formats.h"

namespace OGL_KRV6_AE {

bool TextureKey::Prepare() {
  // An empty request gives no texture, exact or not.
  const bool ok = width > 0 && height > 0;
  // Emptiness is tested before this, since raising would turn a width of 0 into 2048. A request
  // for 100 x 2000 becomes 2048 x 2000.
  if (!exact) {
    width = std::max(width, kMinimumWidth);
    height = std::max(height, kMinimumHeight);
  }
  return ok;
}

bool TextureKey::Accepts(const TextureKey& kept) const {
  if (kept.target != target || kept.internalFormat != internalFormat) return false;
  if (exact) return kept.width == width && kept.height == height;
  return kept.width >= width && kept.height >= height;
}

std::int32_t TextureKey::Size() const { return CalculateTextureSize(width, height, internalFormat); }

}  // namespace OGL_KRV6_AE
