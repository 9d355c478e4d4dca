#pragma once

#include "gl/GLExport.h"
#include "gl/runtime/Resource.h"

struct GLUquadric;

namespace OGL_KRV6_AE {

// A GLU quadric, created on first use. Every operation does nothing when it cannot be made.
class KRV_GL_EXPORT Quadric : public Resource {
 public:
  Quadric() = default;
  ~Quadric() override;

  void Finalize() override;
  void Dump() override {}

  // Creates the quadric when needed; answers whether it exists.
  bool Initialize() const;
  void Normals(unsigned int normals) const;
  void Orientation(unsigned int orientation) const;
  void Texture(unsigned char on) const;
  void DrawDisk(float inner, float outer, int slices, int loops) const;
  void DrawCylinder(float base, float top, float height, int slices, int stacks) const;
  void DrawSphere(float radius, int slices, int stacks) const;

 private:
  mutable GLUquadric* mQuadric = nullptr;
};

}  // namespace OGL_KRV6_AE
