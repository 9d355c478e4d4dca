/*
 * Moves fixed-function light state between GL and plain objects: Retrieve fills an object and
 * Apply writes it back. SimpleLight combines the current colour with the ambient and diffuse parts
 * of light 0, ParamLight carries one light chosen by index, and ParamLights holds only the
 * enables. They share GL's single lighting switch, so the object applied last decides whether
 * lighting is on.
 */
#include "gl/state/Lights.h"

#include <algorithm>

#include "gl/state/Scopes.h"

namespace OGL_KRV6_AE {

void SimpleLight::Retrieve() {
  diffuse.Retrieve();
  ambient.Retrieve();
  color = Color::sCurrentColor;
}

// Both parts write the enables of light 0 and of lighting; diffuse goes last, so its flags win if
// the two differ.
void SimpleLight::Apply() const {
  SetCurrentColor(color);
  ambient.Apply();
  diffuse.Apply();
}

// Sets up the object only; GL is untouched until Apply. The index must be below the
// implementation's GL_MAX_LIGHTS.
ParamLight::ParamLight(int index)
    : enabled(false), ambientOn(true), spot(false), ambient(0, 0, 0, 1), diffuse(1, 1, 1, 1), specular(1, 1, 1, 1),
      quadraticAttenuation(64000.0f), position(0, 0, 0, 1), direction(0, 0, 0, 1), constantAttenuation(1.0f),
      linearAttenuation(0.0f), spotExponent(0.0f), spotCutoff(90.0f), light(GLenum(GL_LIGHT0 + index)) {}

void ParamLight::Retrieve() {
  enabled = glquery::IsEnabled(light);
  glGetLightfv(light, GL_AMBIENT, &ambient.r);
  glGetLightfv(light, GL_DIFFUSE, &diffuse.r);
  glGetLightfv(light, GL_SPECULAR, &specular.r);
  // GL returns the position and spot direction in eye coordinates, while Apply has them
  // transformed by the current model-view matrix. A saved light goes back unchanged only under an
  // identity model-view.
  glGetLightfv(light, GL_POSITION, &position.x);
  // GL writes three floats here, so direction.w keeps its value.
  glGetLightfv(light, GL_SPOT_DIRECTION, &direction.x);
  glGetLightfv(light, GL_SPOT_EXPONENT, &spotExponent);
  glGetLightfv(light, GL_SPOT_CUTOFF, &spotCutoff);
  glGetLightfv(light, GL_CONSTANT_ATTENUATION, &constantAttenuation);
  glGetLightfv(light, GL_LINEAR_ATTENUATION, &linearAttenuation);
  glGetLightfv(light, GL_QUADRATIC_ATTENUATION, &quadraticAttenuation);
}

void ParamLight::Apply() const {
  // One flag drives both switches, so applying a disabled light turns lighting off for the other
  // lights as well.
  lightstate::SetEnables(light, enabled, enabled);
  glLightfv(light, GL_AMBIENT, &ambient.r);
  glLightfv(light, GL_DIFFUSE, &diffuse.r);
  glLightfv(light, GL_SPECULAR, &specular.r);
  glLightfv(light, GL_POSITION, &position.x);
  glLightfv(light, GL_SPOT_DIRECTION, &direction.x);
  glLightf(light, GL_SPOT_EXPONENT, spotExponent);
  glLightf(light, GL_SPOT_CUTOFF, spotCutoff);
  glLightf(light, GL_CONSTANT_ATTENUATION, constantAttenuation);
  glLightf(light, GL_LINEAR_ATTENUATION, linearAttenuation);
  glLightf(light, GL_QUADRATIC_ATTENUATION, quadraticAttenuation);
}

void ParamLight::ApplyCustom() const {
  if (!ambientOn) ambient = Color(0, 0, 0, 0);
  if (!spot) {
    spotExponent = 0.0f;
    spotCutoff = 180.0f;
  }
  constantAttenuation = 1.0f;
  linearAttenuation = 0.0f;
  Apply();
}

void ParamLight::SetDefaults(int size, int) {
  // A size of 10 puts the light at z = -20.
  position = p4f(0.0f, 0.0f, float(-2 * size), 1.0f);
  ambient = Color(0, 0, 0, 1);
  diffuse = Color(1, 1, 1, 1);
  specular = Color(0, 0, 0, 0);
  enabled = true;
  spot = false;
  ambientOn = true;
  spotExponent = 0.0f;
  spotCutoff = 90.0f;
  quadraticAttenuation = 64000.0f;
  constantAttenuation = 1.0f;
  linearAttenuation = 0.0f;
}

void ParamLights::Retrieve() {
  // The array on has eight slots, so the count is limited to that.
  count = std::clamp(glquery::GetInt(GL_MAX_LIGHTS), 0, 8);
  lighting = glquery::GetInt(GL_LIGHTING);
  for (int i = 0; i < count; ++i) on[i] = glquery::GetInt(GLenum(GL_LIGHT0 + i));
}

// Before a Retrieve count is 0, so no light is touched, but lighting is switched off.
void ParamLights::Apply() const {
  for (int i = 0; i < std::min(count, 8); ++i) glquery::SetEnabled(GLenum(GL_LIGHT0 + i), on[i] != 0);
  glquery::SetEnabled(GL_LIGHTING, lighting != 0);
}

void ParamLights::DisableLights() {
  // Runs to the implementation's own limit, so lights beyond the eighth go off too; a ParamLights
  // cannot bring those back.
  const int lights = glquery::GetInt(GL_MAX_LIGHTS);
  for (int i = 0; i < lights; ++i) glDisable(GLenum(GL_LIGHT0 + i));
  glDisable(GL_LIGHTING);
}

}  // namespace OGL_KRV6_AE
