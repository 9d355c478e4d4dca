#pragma once

#include <GL/gl.h>

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// The GL state a posted request may change, saved before it runs and put back after it:
// every attribute group of the mask 0xBFFFF and every client attribute (pushed), the
// framebuffer binding, the current program, the projection and model-view matrices and the
// matrix mode. The toolkit's State snapshot takes over these two calls when it exists.
class KRV_GL_EXPORT RequestState {
 public:
  RequestState() = default;
  RequestState(const RequestState&) = delete;
  RequestState& operator=(const RequestState&) = delete;
  // Pops what Retrieve pushed.
  ~RequestState();

  void Retrieve();
  void Apply();

  static constexpr GLbitfield kAttributeMask = 0xBFFFF;

 private:
  bool mPushed = false;
  GLint mFramebuffer = 0;
  GLint mProgram = 0;
  GLint mMatrixMode = GL_MODELVIEW;
  GLdouble mProjection[16] = {};
  GLdouble mModelView[16] = {};
};

}  // namespace OGL_KRV6_AE
