#pragma once

#include <GL/gl.h>

#include "gl/GLExport.h"
#include "gl/state/Matrices.h"

namespace OGL_KRV6_AE {

// The projection, texture and model-view matrices. The constructor sets the mode to the
// wrapper's own; Retrieve replaces it by the mode that was current, and Apply returns to it
// after loading. Applied without Retrieve, a wrapper leaves its own mode current.
class KRV_GL_EXPORT ProjectionMatrix : public Matrix {
 public:
  constexpr explicit ProjectionMatrix(bool identity) : Matrix(identity) { mode = GL_PROJECTION; }

  // Row i receives GL column i.
  static void Retrieve(m44f& m);

  void Retrieve();
  void Apply() const;

  static const ProjectionMatrix Identity;
};

class KRV_GL_EXPORT TextureMatrix : public Matrix {
 public:
  constexpr explicit TextureMatrix(bool identity) : Matrix(identity) { mode = GL_TEXTURE; }

  void Retrieve();
  void Apply() const;

  static const TextureMatrix Identity;
};

// Read and written by State.
class KRV_GL_EXPORT ModelMatrix : public Matrix {
 public:
  constexpr explicit ModelMatrix(bool identity) : Matrix(identity) { mode = GL_MODELVIEW; }

  // Row i receives GL column i.
  static void Retrieve(m44f& m);

  static const ModelMatrix Identity;
};

}  // namespace OGL_KRV6_AE
