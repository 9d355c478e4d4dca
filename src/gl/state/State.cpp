/*
 * Saves and restores a broad GL snapshot. Attributes live on GL's own stacks, while matrices,
 * texture units, framebuffer and program are kept in members. Retrieve must come before Apply, and
 * the destructor drops a push still outstanding.
 */
#include "gl/state/State.h"

#include <GL/glext.h>

#include "gl/runtime/GLEntryPoints.h"
#include "gl/state/GLQuery.h"

namespace OGL_KRV6_AE {

State::State(int units) : mUnits(units) {}

State::~State() { Pop(); }

void State::Push() const {
  glPushAttrib(mMask);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  mPushed = true;
}

void State::Pop() const {
  // Popping an empty attribute stack is a GL error, so repeated calls stop here.
  if (!mPushed) return;
  glPopClientAttrib();
  glPopAttrib();
  mPushed = false;
}

void State::Retrieve() {
  RetrieveTextures();
  mModel.mode = glquery::GetEnum(GL_MATRIX_MODE);
  glGetDoublev(GL_MODELVIEW_MATRIX, mModel.m);
  mProjection.Retrieve();
  Pop();
  Push();
  mFramebuffer = glquery::GetInt(GL_FRAMEBUFFER_BINDING_EXT);
  mProgram = glquery::GetInt(GL_CURRENT_PROGRAM);
}

void State::Apply() const {
  // Bound before the pop below, because the draw buffer that glPopAttrib restores belongs to the
  // bound framebuffer.
  glentry::BindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(mFramebuffer));
  ApplyProgram();
  mProjection.Apply();
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(mModel.m);
  glMatrixMode(mModel.mode);
  mUnits.Apply();
  if (mPushed) {
    Pop();
    Push();
  }
}

void State::RetrieveTextures() {
  mUnits.Retrieve();
}

void State::ApplyProgram() const { glentry::UseProgram(static_cast<GLuint>(mProgram)); }

}  // namespace OGL_KRV6_AE
