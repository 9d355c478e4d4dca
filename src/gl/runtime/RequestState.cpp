/*
 * Saves GL state with Retrieve, puts bindings and matrices back with Apply, and pops the attribute
 * stacks in the destructor. All three need the same GL context to be current.
 */
#include "gl/runtime/RequestState.h"

#include <GL/glext.h>

#include "gl/runtime/GLEntryPoints.h"

namespace OGL_KRV6_AE {

void RequestState::Retrieve() {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &mFramebuffer);
  glGetIntegerv(GL_CURRENT_PROGRAM, &mProgram);
  glGetIntegerv(GL_MATRIX_MODE, &mMatrixMode);
  glGetDoublev(GL_PROJECTION_MATRIX, mProjection);
  glGetDoublev(GL_MODELVIEW_MATRIX, mModelView);
  // A second Retrieve refreshes the saved values without pushing again, so the destructor's single
  // pop still balances.
  if (!mPushed) {
    glPushAttrib(kAttributeMask);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    mPushed = true;
  }
}

void RequestState::Apply() {
  glentry::BindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(mFramebuffer));
  glentry::UseProgram(static_cast<GLuint>(mProgram));
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(mProjection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(mModelView);
  // Comes last because loading the two matrices changes the matrix mode.
  glMatrixMode(static_cast<GLenum>(mMatrixMode));
}

RequestState::~RequestState() {
  if (!mPushed) return;
  glPopClientAttrib();
  glPopAttrib();
}

}  // namespace OGL_KRV6_AE
