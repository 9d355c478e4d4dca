/*
 * Saves and restores culling, the depth test and the framebuffer binding. Each Retrieve copies
 * GL's values into the object and Apply sends them back. The predefined constants are initialised
 * at compile time and can be applied without a Retrieve.
 */
#include "gl/state/RasterState.h"

#include <GL/glext.h>

#include "gl/runtime/GLEntryPoints.h"
#include "gl/state/GLQuery.h"

namespace OGL_KRV6_AE {

constinit const CullFace CullFace::Default(0, GL_BACK);
constinit const CullFace CullFace::CullBack(1, GL_BACK);

void CullFace::DisableCull() { glDisable(GL_CULL_FACE); }

void CullFace::Retrieve() {
  enabled = glquery::IsEnabled(GL_CULL_FACE);
  mode = glquery::GetEnum(GL_CULL_FACE_MODE);
}

void CullFace::Apply() const {
  // The mode is set even when culling is off, so a later enable finds the saved face.
  glCullFace(mode);
  glquery::SetEnabled(GL_CULL_FACE, enabled);
}

constinit const DepthFunc DepthFunc::Never(GL_NEVER);
constinit const DepthFunc DepthFunc::Less(GL_LESS);
constinit const DepthFunc DepthFunc::Equal(GL_EQUAL);
constinit const DepthFunc DepthFunc::LessEqual(GL_LEQUAL);
constinit const DepthFunc DepthFunc::Greater(GL_GREATER);
constinit const DepthFunc DepthFunc::NotEqual(GL_NOTEQUAL);
constinit const DepthFunc DepthFunc::GreaterEqual(GL_GEQUAL);
// Constructed disabled, so applying it also stops depth writes: GL updates no depth while the test
// is off.
constinit const DepthFunc DepthFunc::Always(GL_ALWAYS);

void DepthFunc::Retrieve() {
  enabled = glquery::GetInt(GL_DEPTH_TEST) != 0;
  func = glquery::GetEnum(GL_DEPTH_FUNC);
}

void DepthFunc::Apply() const {
  glDepthFunc(func);
  glquery::SetEnabled(GL_DEPTH_TEST, enabled);
}

void FrameBuffer::Retrieve() { name = glquery::GetInt(GL_FRAMEBUFFER_BINDING_EXT); }

// This target sets the draw and read bindings together, both to the saved name.
void FrameBuffer::Apply() const { glentry::BindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(name)); }

}  // namespace OGL_KRV6_AE
