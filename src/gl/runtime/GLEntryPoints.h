#pragma once

#include <GL/gl.h>

// GL entry points beyond what libGL exports, looked up once through the platform layer. Each
// answers without calling GL when the driver lacks the entry point.
namespace OGL_KRV6_AE::glentry {

void BindFramebuffer(GLenum target, GLuint framebuffer);
void UseProgram(GLuint program);
void BindRenderbuffer(GLenum target, GLuint renderbuffer);
// Leaves value untouched when the entry point is missing.
void GetFramebufferAttachmentParameteriv(GLenum target, GLenum attachment, GLenum name, GLint* value);
void GetRenderbufferParameteriv(GLenum target, GLenum name, GLint* value);
void BlendFuncSeparate(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha);
void BlendEquationSeparate(GLenum rgb, GLenum alpha);
void PointParameterf(GLenum name, GLfloat value);
void PointParameterfv(GLenum name, const GLfloat* values);

}  // namespace OGL_KRV6_AE::glentry
