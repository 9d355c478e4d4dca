/*
 * Composes each exception's text once, in its constructor, so that what() only hands out a pointer
 * and cannot fail. The GL and framebuffer errors share the same path: a description, then the
 * place, then the cut to the limit. The pointers what() returns into composed texts are valid only
 * as long as the exception object.
 */
#include "gl/runtime/Errors.h"

#include <GL/glu.h>

namespace OGL_KRV6_AE {

namespace {
// Cuts from the end, so an overlong text loses its file and line first.
std::string Cut(std::string text) {
  if (text.size() > kErrorTextLimit) text.resize(kErrorTextLimit);
  return text;
}

void AppendPlace(std::string& text, const char* file, int line) {
  // Without a file the line number is dropped too.
  if (file == nullptr) return;
  text += "\n";
  text += file;
  text += ": ";
  text += std::to_string(line);
}
}  // namespace

Error::~Error() = default;
const char* Error::what() const noexcept { return mMessage != nullptr ? mMessage : ""; }

OpenGLError::OpenGLError(int c, const char* f, int l) : code(c), file(f), line(l) {
  // what() then answers an empty text, though file and line are still stored.
  if (code == 0) return;
  // Null for a code GLU does not know.
  const GLubyte* glu = gluErrorString(static_cast<GLenum>(code));
  std::string text;
  if (glu != nullptr) {
    text = "OpenGL error:\n";
    text += reinterpret_cast<const char*>(glu);
  } else {
    text = "Unknown OpenGL error.";
  }
  AppendPlace(text, file, line);
  mText = Cut(std::move(text));
}
OpenGLError::~OpenGLError() = default;
const char* OpenGLError::what() const noexcept { return mText.c_str(); }

const char* FramebufferStatusName(int status) {
  switch (status) {
    // This value is a glGetError code; the others are framebuffer statuses.
    case 0x0506: return "GL_INVALID_FRAMEBUFFER_OPERATION_EXT";
    case 0x8CD5: return "GL_FRAMEBUFFER_COMPLETE_EXT";
    case 0x8CD6: return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT";
    case 0x8CD7: return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT";
    case 0x8CD9: return "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT";
    case 0x8CDA: return "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT";
    case 0x8CDB: return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT";
    case 0x8CDC: return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT";
    case 0x8CDD: return "GL_FRAMEBUFFER_UNSUPPORTED_EXT";
    case 0x8D56: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
    case 0x8DA8: return "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS";
  }
  return "GL_FRAMEBUFFER Unknow error";
}

FramebufferError::FramebufferError(int s, const char* f, int l) : status(s), file(f), line(l) {
  std::string text = FramebufferStatusName(status);
  AppendPlace(text, file, line);
  mText = Cut(std::move(text));
}
FramebufferError::~FramebufferError() = default;
const char* FramebufferError::what() const noexcept { return mText.c_str(); }

OffscreenUnsupported::~OffscreenUnsupported() = default;
const char* OffscreenUnsupported::what() const noexcept {
  return "Offscreen rendering is not supported.\nConsider upgrading graphics card or driver.";
}

Unsupported::~Unsupported() = default;
const char* Unsupported::what() const noexcept {
  return "Required feature of graphic card is not supported.\nConsider upgrading graphics card or driver.";
}

// A std::string must not be built from null, so null becomes an empty text.
OpenGLDebug::OpenGLDebug(const char* text) : mText(Cut(text != nullptr ? std::string(text) : std::string())) {}
OpenGLDebug::~OpenGLDebug() = default;
const char* OpenGLDebug::what() const noexcept { return mText.c_str(); }

}  // namespace OGL_KRV6_AE
