/*
 * Reaches GL functions through pointers looked up by name at run time. The first wrapper called
 * fills a table shared by them all, and later calls go straight through it. A function found under
 * none of its names stays null, and its wrapper then does nothing and reports nothing.
 */
#include "gl/runtime/GLEntryPoints.h"

#include <GL/glext.h>

#include "compat/gl/CurrentContext.h"

namespace OGL_KRV6_AE::glentry {

namespace {
// Tries the second name only when the first gives null: "glUseProgram", then
// "glUseProgramObjectARB". F must match the signature of both, as the cast checks nothing.
template <class F>
F Lookup(const char* name, const char* fallback = nullptr) {
  void* p = krvgl::GetProcAddress(name);
  if (p == nullptr && fallback != nullptr) p = krvgl::GetProcAddress(fallback);
  return reinterpret_cast<F>(p);
}

struct Entries {
  PFNGLBINDFRAMEBUFFEREXTPROC bindFramebuffer = Lookup<PFNGLBINDFRAMEBUFFEREXTPROC>("glBindFramebufferEXT", "glBindFramebuffer");
  PFNGLUSEPROGRAMPROC useProgram = Lookup<PFNGLUSEPROGRAMPROC>("glUseProgram", "glUseProgramObjectARB");
  PFNGLBINDRENDERBUFFEREXTPROC bindRenderbuffer = Lookup<PFNGLBINDRENDERBUFFEREXTPROC>("glBindRenderbufferEXT", "glBindRenderbuffer");
  // Looked up under the EXT name alone, as is the renderbuffer query below.
  PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVEXTPROC attachment =
      Lookup<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVEXTPROC>("glGetFramebufferAttachmentParameterivEXT");
  PFNGLGETRENDERBUFFERPARAMETERIVEXTPROC renderbuffer =
      Lookup<PFNGLGETRENDERBUFFERPARAMETERIVEXTPROC>("glGetRenderbufferParameterivEXT");
  PFNGLBLENDFUNCSEPARATEPROC blendFuncSeparate =
      Lookup<PFNGLBLENDFUNCSEPARATEPROC>("glBlendFuncSeparate", "glBlendFuncSeparateEXT");
  PFNGLBLENDEQUATIONSEPARATEPROC blendEquationSeparate =
      Lookup<PFNGLBLENDEQUATIONSEPARATEPROC>("glBlendEquationSeparate", "glBlendEquationSeparateEXT");
  PFNGLPOINTPARAMETERFPROC pointParameterf = Lookup<PFNGLPOINTPARAMETERFPROC>("glPointParameterf", "glPointParameterfARB");
  PFNGLPOINTPARAMETERFVPROC pointParameterfv =
      Lookup<PFNGLPOINTPARAMETERFVPROC>("glPointParameterfv", "glPointParameterfvARB");
};

const Entries& Get() {
  // Built once, on first use, and thread-safe as a local static. A null result is never looked up
  // again, so the lookup must already work when the first wrapper is called.
  static const Entries entries;
  return entries;
}
}  // namespace

void BindFramebuffer(GLenum target, GLuint framebuffer) {
  if (Get().bindFramebuffer != nullptr) Get().bindFramebuffer(target, framebuffer);
}
void UseProgram(GLuint program) {
  if (Get().useProgram != nullptr) Get().useProgram(program);
}
void BindRenderbuffer(GLenum target, GLuint renderbuffer) {
  if (Get().bindRenderbuffer != nullptr) Get().bindRenderbuffer(target, renderbuffer);
}
void GetFramebufferAttachmentParameteriv(GLenum target, GLenum attachment, GLenum name, GLint* value) {
  // When the function is absent, value is left untouched, so callers should initialize it before
  // the query; the same holds for the renderbuffer query.
  if (Get().attachment != nullptr) Get().attachment(target, attachment, name, value);
}
void GetRenderbufferParameteriv(GLenum target, GLenum name, GLint* value) {
  if (Get().renderbuffer != nullptr) Get().renderbuffer(target, name, value);
}

void BlendFuncSeparate(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha) {
  if (Get().blendFuncSeparate != nullptr) Get().blendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha);
}
void BlendEquationSeparate(GLenum rgb, GLenum alpha) {
  if (Get().blendEquationSeparate != nullptr) Get().blendEquationSeparate(rgb, alpha);
}
void PointParameterf(GLenum name, GLfloat value) {
  if (Get().pointParameterf != nullptr) Get().pointParameterf(name, value);
}
void PointParameterfv(GLenum name, const GLfloat* values) {
  // GL reads as many floats as the name calls for, three for GL_POINT_DISTANCE_ATTENUATION, so the
  // array must be that long.
  if (Get().pointParameterfv != nullptr) Get().pointParameterfv(name, values);
}

}  // namespace OGL_KRV6_AE::glentry
