#pragma once

#include <cstdint>

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// The description of a pooled render buffer. The internal format and the size are filled in
// by the render buffer when its GL object is made.
struct KRV_GL_EXPORT RenderKey {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t format = 0;
  std::uint32_t type = 0;
  std::uint32_t internalFormat = 0;
  std::int32_t size = 0;

  bool Prepare() { return true; }
  // Same width, height, format and type.
  bool Accepts(const RenderKey& kept) const {
    return kept.width == width && kept.height == height && kept.format == format && kept.type == type;
  }
};

// The description of a pooled texture. A key that is not exact asks for at least 2048 x 1080,
// so one texture serves any smaller request of the same target and internal format.
struct KRV_GL_EXPORT TextureKey {
  std::uint32_t target = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t internalFormat = 0;
  bool exact = false;

  static constexpr std::int32_t kMinimumWidth = 2048;
  static constexpr std::int32_t kMinimumHeight = 1080;

  // Raises a key that is not exact to the minimum; a width or height of 0 (or below) gives
  // no texture.
  bool Prepare();
  // Exact: same target, size and internal format. Not exact: same target and internal format,
  // at least as wide and as high.
  bool Accepts(const TextureKey& kept) const;
  // CalculateTextureSize of width, height and internal format.
  std::int32_t Size() const;
};

inline constexpr std::int64_t kRenderBufferPoolBudget = 16777216;  // 16 MiB
inline constexpr std::int64_t kTexturePoolBudget = 402653184;      // 384 MiB

}  // namespace OGL_KRV6_AE
