/*
 * Saves and restores texturing per unit. TextureUnits activates each unit in turn and lets its
 * TextureBinding and TextureMatrix read or write it, then returns to the unit that was active.
 * TextureBinding itself works on whichever unit is active, handling the 2D and rectangle targets
 * through shared helpers.
 */
#include "gl/state/TextureBinding.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "gl/state/GLQuery.h"

namespace OGL_KRV6_AE {

// Must stay above Default, whose envColor is copied from it during initialisation in this order.
const Color sDefaultColor(0.0f, 0.0f, 0.0f, 0.0f);
const TextureBinding TextureBinding::Default;

namespace {
void ApplyTarget(GLenum target, bool enabled, GLint name, GLint mag, GLint min) {
  glquery::SetEnabled(target, enabled);
  // Binding a deleted name would create a new, empty texture under it, hence the glIsTexture test.
  const bool live = name != 0 && glIsTexture(static_cast<GLuint>(name)) != GL_FALSE;
  glBindTexture(target, live ? static_cast<GLuint>(name) : 0);
  // Filters belong to the bound texture object, so they must follow the bind; with name 0 they go
  // to the target's default texture.
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
}

void RetrieveTarget(GLenum target, GLenum binding, bool& enabled, GLint& name, GLint& mag, GLint& min) {
  enabled = glquery::IsEnabled(target);
  name = glquery::GetInt(binding);
  glGetTexParameteriv(target, GL_TEXTURE_MAG_FILTER, &mag);
  glGetTexParameteriv(target, GL_TEXTURE_MIN_FILTER, &min);
}

int gUnitCount = 0;
}  // namespace

void TextureBinding::Retrieve() {
  RetrieveTarget(GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D, enabled2d, texture2d, magFilter2d, minFilter2d);
  RetrieveTarget(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_BINDING_RECTANGLE_ARB, enabledRect, textureRect, magFilterRect,
                 minFilterRect);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor);
}

void TextureBinding::Apply() const {
  ApplyTarget(GL_TEXTURE_2D, enabled2d, texture2d, magFilter2d, minFilter2d);
  ApplyTarget(GL_TEXTURE_RECTANGLE_ARB, enabledRect, textureRect, magFilterRect, minFilterRect);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor);
}

void TextureBinding::Disable() {
  // Affects the active unit only.
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_3D);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
  glDisable(GL_TEXTURE_CUBE_MAP);
}

int TextureUnitCount() {
  // The first call needs a current GL context; a nonzero answer is kept for the rest of the
  // process.
  if (gUnitCount == 0) gUnitCount = glquery::GetInt(GL_MAX_TEXTURE_UNITS);
  return gUnitCount;
}

void ActivateTextureUnit(std::int32_t unit) {
  glActiveTexture(static_cast<GLenum>(unit));
  glClientActiveTexture(static_cast<GLenum>(unit));
}

void TextureUnits::Retrieve() {
  // Keeps the loop inside the arrays: a count of 6 becomes 4, and 0 or less saves no unit.
  count = std::min(count, kMaxUnits);
  // Read before the loop, which changes the active unit.
  activeUnit = glquery::GetInt(GL_ACTIVE_TEXTURE);
  for (int i = 0; i < count; ++i) {
    ActivateTextureUnit(GL_TEXTURE0 + i);
    bindings[i].Retrieve();
    matrices[i].Retrieve();
  }
  ActivateTextureUnit(activeUnit);
}

void TextureUnits::Apply() const {
  count = std::min(count, kMaxUnits);
  for (int i = 0; i < count; ++i) {
    ActivateTextureUnit(GL_TEXTURE0 + i);
    bindings[i].Apply();
    matrices[i].Apply();
  }
  ActivateTextureUnit(activeUnit);
}

}  // namespace OGL_KRV6_AE
