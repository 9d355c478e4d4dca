#pragma once

#include <exception>
#include <string>

#include "gl/GLExport.h"

// The toolkit's failures. Each class derives directly from std::exception. The composed and
// copied texts are kept by each exception object itself (at most 4095 characters), so the text
// of one exception never changes when another is made, on any thread.
namespace OGL_KRV6_AE {

inline constexpr std::size_t kErrorTextLimit = 4095;

// A failure with a text the thrower owns (it must outlive the exception).
class KRV_GL_EXPORT Error : public std::exception {
 public:
  explicit Error(const char* message) : mMessage(message) {}
  ~Error() override;
  const char* what() const noexcept override;

 private:
  const char* mMessage;
};

// A GL error code: empty for code 0; otherwise "OpenGL error:\n" and the GLU text (or
// "Unknown OpenGL error."), then "\n<file>: <line>" when a file is given.
class KRV_GL_EXPORT OpenGLError : public std::exception {
 public:
  OpenGLError(int code, const char* file, int line);
  ~OpenGLError() override;
  const char* what() const noexcept override;

  int code;
  const char* file;
  int line;

 private:
  std::string mText;
};

// A framebuffer status: its name, then "\n<file>: <line>" when a file is given.
class KRV_GL_EXPORT FramebufferError : public std::exception {
 public:
  FramebufferError(int status, const char* file, int line);
  ~FramebufferError() override;
  const char* what() const noexcept override;

  int status;
  const char* file;
  int line;

 private:
  std::string mText;
};

class KRV_GL_EXPORT OffscreenUnsupported : public std::exception {
 public:
  ~OffscreenUnsupported() override;
  const char* what() const noexcept override;
};

class KRV_GL_EXPORT Unsupported : public std::exception {
 public:
  ~Unsupported() override;
  const char* what() const noexcept override;
};

// A copied text.
class KRV_GL_EXPORT OpenGLDebug : public std::exception {
 public:
  explicit OpenGLDebug(const char* text);
  ~OpenGLDebug() override;
  const char* what() const noexcept override;

 private:
  std::string mText;
};

// The name of a framebuffer status ("GL_FRAMEBUFFER Unknow error" for an unknown one).
KRV_GL_EXPORT const char* FramebufferStatusName(int status);

}  // namespace OGL_KRV6_AE
