#pragma once

#include <GL/gl.h>

#include "gl/Color.h"
#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// One face of a material.
struct KRV_GL_EXPORT MaterialFace {
  Color ambient, diffuse, specular, emission;
  float shininess;
  float indexes[3];
};

// The front and back material. GL is never asked: Retrieve answers the shadow of the last
// material applied through this class.
class KRV_GL_EXPORT Material {
 public:
  constexpr Material(const Color& ambient, const Color& diffuse, const Color& specular, const Color& emission,
                     float shininess)
      : front{ambient, diffuse, specular, emission, shininess, {0.0f, 0.0f, 0.0f}}, back(front) {}

  void Retrieve();
  void Apply() const;

  static const Material Default;
  // The material last applied.
  static Material sCurrent;

  MaterialFace front;
  MaterialFace back;
};

// A current colour with a material.
class KRV_GL_EXPORT ColorMaterial {
 public:
  // Colour c1 with ambient c1 and diffuse c2.
  constexpr ColorMaterial(const Color& c1, const Color& c2)
      : color(c1), material(c1, c2, Color(0, 0, 0, 0), Color(0, 0, 0, 0), 0.0f) {}

  void Retrieve();
  void Apply() const;

  static const ColorMaterial Default;

  Color color;
  Material material;
};

// Saves the colour and material, applies (c1, c2); the saved pair comes back at scope end.
class KRV_GL_EXPORT PushColorMaterial {
 public:
  PushColorMaterial(const Color& c1, const Color& c2);
  ~PushColorMaterial();
  PushColorMaterial(const PushColorMaterial&) = delete;
  PushColorMaterial& operator=(const PushColorMaterial&) = delete;

 private:
  ColorMaterial mSaved;
  bool mRestore = false;
};

// The light model.
class KRV_GL_EXPORT LightModel {
 public:
  constexpr LightModel(const Color& a, unsigned int control, unsigned char local, unsigned char twoSided)
      : ambient(a), colorControl(control), localViewer(local), twoSide(twoSided) {}

  void Retrieve();
  void Apply() const;

  static const LightModel Default;

  Color ambient;
  GLenum colorControl;
  GLint localViewer;
  GLint twoSide;
};

}  // namespace OGL_KRV6_AE
