#pragma once

#include <cstdint>

#include "gl/Color.h"
#include "gl/GLExport.h"
#include "gl/state/MatrixState.h"

namespace OGL_KRV6_AE {

// (0, 0, 0, 0): the texture environment colour of a new binding.
KRV_GL_EXPORT extern const Color sDefaultColor;

// The texturing state of the active texture unit: the 2D and rectangle enables, bound names
// and their filters, the environment mode and colour.
class KRV_GL_EXPORT TextureBinding {
 public:
  TextureBinding() = default;
  virtual ~TextureBinding() = default;

  // Restores the state; a saved name deleted meanwhile binds 0.
  virtual void Apply() const;
  virtual void Retrieve();

  // Disables the 1D, 2D, 3D, rectangle and cube-map targets; the bindings stay.
  static void Disable();

  static const TextureBinding Default;

  bool enabled2d = false;
  std::int32_t texture2d = 0;
  std::int32_t magFilter2d = 0x2601;  // GL_LINEAR
  std::int32_t minFilter2d = 0x2601;
  bool enabledRect = false;
  std::int32_t textureRect = 0;
  std::int32_t magFilterRect = 0x2601;
  std::int32_t minFilterRect = 0x2601;
  std::int32_t envMode = 0x2100;  // GL_MODULATE
  float envColor[4] = {sDefaultColor.r, sDefaultColor.g, sDefaultColor.b, sDefaultColor.a};
};

// The number of texture units of the card (GL_MAX_TEXTURE_UNITS), asked while the cached
// value is 0.
KRV_GL_EXPORT int TextureUnitCount();

// Makes the unit (GL_TEXTURE0 + index) active for server and client state.
KRV_GL_EXPORT void ActivateTextureUnit(std::int32_t unit);

// The state of the first units (at most 4) and which unit is active, for the GL state scopes.
class KRV_GL_EXPORT TextureUnits {
 public:
  static constexpr int kMaxUnits = 4;

  explicit TextureUnits(int count) : count(count) {}
  virtual ~TextureUnits() = default;

  virtual void Apply() const;
  virtual void Retrieve();

  mutable std::int32_t count;
  // The unit that was active, as GL_TEXTURE0 + index.
  std::int32_t activeUnit = 0x84C0;
  TextureBinding bindings[kMaxUnits];
  TextureMatrix matrices[kMaxUnits] = {TextureMatrix(true), TextureMatrix(true), TextureMatrix(true),
                                       TextureMatrix(true)};
};

}  // namespace OGL_KRV6_AE
