#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

#include "gl/state/State.h"
#include "gl/texture/Texture.h"
#include "gl/texture/TextureBuffer.h"

namespace gltest {

using Rgba = std::array<float, 4>;

// The texture's lower-left w x h pixels as floats, bottom row first, read through its own
// framebuffer inside a state snapshot. Runs on the GL worker.
inline std::vector<Rgba> ReadTexture(OGL_KRV6_AE::Texture& texture, int w, int h) {
  OGL_KRV6_AE::State state(2);
  state.Retrieve();
  std::vector<Rgba> pixels(std::size_t(w) * h, Rgba{-1, -1, -1, -1});
  if (texture.Select()) {
    glFinish();
    glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, pixels.data());
  }
  state.Apply();
  return pixels;
}

// Kept buffers of the texture pool.
inline std::size_t PooledTextures() { return OGL_KRV6_AE::TextureBuffer::ThePool().KeptCount(); }

}  // namespace gltest
