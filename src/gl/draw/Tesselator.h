#pragma once

#include "gl/GLExport.h"

struct GLUtesselator;

namespace OGL_KRV6_AE {

// A GLU polygon tessellator; each call forwards to the matching GLU call.
class KRV_GL_EXPORT Tesselator {
 public:
  using Callback = void (*)();

  Tesselator();
  ~Tesselator();
  Tesselator(const Tesselator&) = delete;
  Tesselator& operator=(const Tesselator&) = delete;

  void AddTessCallback(int which, Callback callback);
  void SetTessProperty(int which, float value);
  void TessBeginPolygon(void* data);
  void TessBeginContour();
  // coords: three doubles, which must live until the polygon ends.
  void TessVertex(double* coords, void* data);
  void TessEndContour();
  void TessEndPolygon();

 private:
  GLUtesselator* mTess;
};

}  // namespace OGL_KRV6_AE
