#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "gl/Color.h"
#include "gl/GLExport.h"
#include "gl/state/GLQuery.h"
#include "gl/state/Vectors.h"

namespace OGL_KRV6_AE {

namespace lightstate {
inline constexpr GLenum Light(int n) { return GLenum(GL_LIGHT0 + n); }
// Light n on or off, then lighting on or off.
inline void SetEnables(GLenum light, bool lightOn, bool lightingOn) {
  glquery::SetEnabled(light, lightOn);
  glquery::SetEnabled(GL_LIGHTING, lightingOn);
}
}  // namespace lightstate

// The ambient colour of light N with the two enables.
template <int N>
class AmbientLight {
 public:
  static_assert(N >= 0 && N < 8);
  constexpr explicit AmbientLight(const Color& c) : ambient(c), lightOn(true), lightingOn(true) {}

  void Retrieve() {
    glGetLightfv(lightstate::Light(N), GL_AMBIENT, &ambient.r);
    lightOn = glquery::IsEnabled(lightstate::Light(N));
    lightingOn = glquery::IsEnabled(GL_LIGHTING);
  }
  void Apply() const {
    glLightfv(lightstate::Light(N), GL_AMBIENT, &ambient.r);
    lightstate::SetEnables(lightstate::Light(N), lightOn, lightingOn);
  }

  Color ambient;
  bool lightOn;
  bool lightingOn;
};

// The diffuse colour of light N with the two enables.
template <int N>
class DiffuseLight {
 public:
  static_assert(N >= 0 && N < 8);
  constexpr explicit DiffuseLight(const Color& c) : diffuse(c), lightOn(true), lightingOn(true) {}

  void Retrieve() {
    glGetLightfv(lightstate::Light(N), GL_DIFFUSE, &diffuse.r);
    lightOn = glquery::IsEnabled(lightstate::Light(N));
    lightingOn = glquery::IsEnabled(GL_LIGHTING);
  }
  void Apply() const {
    glLightfv(lightstate::Light(N), GL_DIFFUSE, &diffuse.r);
    lightstate::SetEnables(lightstate::Light(N), lightOn, lightingOn);
  }

  Color diffuse;
  bool lightOn;
  bool lightingOn;
};

// Specular colour, position and spot of light N with the two enables. The position is
// transformed by the model-view matrix current at Apply; a retrieved one is in eye space.
template <int N>
class SpotLight {
 public:
  static_assert(N >= 0 && N < 8);
  constexpr SpotLight(const Color& s, const p4f& p, const p4f& d, float exponent, float cutoff, float quadratic)
      : specular(s), position(p), direction(d), spotExponent(exponent), spotCutoff(cutoff),
        quadraticAttenuation(quadratic), lightOn(true), lightingOn(true) {}

  void Retrieve() {
    const GLenum light = lightstate::Light(N);
    glGetLightfv(light, GL_SPECULAR, &specular.r);
    glGetLightfv(light, GL_POSITION, &position.x);
    glGetLightfv(light, GL_SPOT_CUTOFF, &spotCutoff);
    glGetLightfv(light, GL_SPOT_DIRECTION, &direction.x);
    glGetLightfv(light, GL_SPOT_EXPONENT, &spotExponent);
    glGetLightfv(light, GL_QUADRATIC_ATTENUATION, &quadraticAttenuation);
    lightOn = glquery::IsEnabled(light);
    lightingOn = glquery::IsEnabled(GL_LIGHTING);
  }
  void Apply() const {
    const GLenum light = lightstate::Light(N);
    glLightfv(light, GL_SPECULAR, &specular.r);
    glLightfv(light, GL_POSITION, &position.x);
    glLightfv(light, GL_SPOT_CUTOFF, &spotCutoff);
    glLightfv(light, GL_SPOT_DIRECTION, &direction.x);
    glLightfv(light, GL_SPOT_EXPONENT, &spotExponent);
    glLightfv(light, GL_QUADRATIC_ATTENUATION, &quadraticAttenuation);
    lightstate::SetEnables(light, lightOn, lightingOn);
  }

  Color specular;
  p4f position;
  p4f direction;
  float spotExponent;
  float spotCutoff;
  float quadraticAttenuation;
  bool lightOn;
  bool lightingOn;
};

// A current colour lighting as ambient and diffuse light 0.
class KRV_GL_EXPORT SimpleLight {
 public:
  constexpr explicit SimpleLight(const Color& c) : color(c), ambient(c), diffuse(c) {}

  void Retrieve();
  void Apply() const;

  Color color;
  AmbientLight<0> ambient;
  DiffuseLight<0> diffuse;
};

// A fully parameterised light whose index is chosen at run time.
class KRV_GL_EXPORT ParamLight {
 public:
  explicit ParamLight(int index);

  void Retrieve();
  // The light and lighting on or off by enabled, then every parameter.
  void Apply() const;
  // Without ambient the ambient becomes transparent, without spot a point light (exponent 0,
  // cutoff 180); constant attenuation 1, linear 0; then Apply. The adjustments stay.
  void ApplyCustom() const;
  // A light at (0, 0, -2 size, 1); light index and spot direction stay; unused is not read.
  void SetDefaults(int size, int unused);

  bool enabled;
  bool ambientOn;
  bool spot;
  mutable Color ambient;
  Color diffuse;
  Color specular;
  float quadraticAttenuation;
  p4f position;
  p4f direction;
  mutable float constantAttenuation;
  mutable float linearAttenuation;
  mutable float spotExponent;
  mutable float spotCutoff;
  GLenum light;
};

// Which of the first eight lights are on, and lighting.
class KRV_GL_EXPORT ParamLights {
 public:
  ParamLights() = default;

  // Reads at most eight lights.
  void Retrieve();
  void Apply() const;
  // Every light the implementation has, then lighting.
  static void DisableLights();

  std::int32_t on[8] = {};
  std::int32_t lighting = 0;
  std::int32_t count = 0;
};

}  // namespace OGL_KRV6_AE
