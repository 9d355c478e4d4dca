#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

// A float RGBA render target made with raw GL for drawing tests, bound while it lives, with a
// program that writes the texture coordinate to red and green and 1 to blue and alpha. Runs on
// the GL worker.
namespace gltest {

// A program of the one fragment shader.
inline GLuint MakeFragmentProgram(const char* text) {
  const GLuint program = glCreateProgram();
  const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  glAttachShader(program, shader);
  glLinkProgram(program);
  glDeleteShader(shader);
  return program;
}

class DrawTarget {
 public:
  DrawTarget(int width, int height, bool texCoordProgram = true) : mWidth(width), mHeight(height) {
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F_ARB, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffersEXT(1, &mDepth);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, mDepth);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffersEXT(1, &mFramebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, mFramebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, mTexture, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, mDepth);
    mComplete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (texCoordProgram) {
      mProgram = MakeFragmentProgram("void main() { gl_FragColor = vec4(gl_TexCoord[0].st, 1.0, 1.0); }");
      glUseProgram(mProgram);
    }
  }
  ~DrawTarget() {
    glUseProgram(0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (mProgram != 0) glDeleteProgram(mProgram);
    glDeleteFramebuffersEXT(1, &mFramebuffer);
    glDeleteRenderbuffersEXT(1, &mDepth);
    glDeleteTextures(1, &mTexture);
  }
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  bool Complete() const { return mComplete; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  // Row 0 is the bottom row.
  std::vector<std::array<float, 4>> Read() const {
    glFinish();
    std::vector<std::array<float, 4>> pixels(std::size_t(mWidth) * mHeight);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_FLOAT, pixels.data());
    return pixels;
  }
  float Depth(int x, int y) const {
    float d = -1;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
  }

 private:
  int mWidth, mHeight;
  GLuint mTexture = 0, mDepth = 0, mFramebuffer = 0, mProgram = 0;
  bool mComplete = false;
};

// A point in the target's pixel coordinates.
struct Pt {
  double x, y;
};

// A convex polygon in pixel coordinates, either winding: the signed distance of a point to
// its boundary, positive inside.
inline double InsideDistance(const std::vector<Pt>& poly, Pt p) {
  double area = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Pt a = poly[i], b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  const double sign = area >= 0 ? 1 : -1;
  double d = 1e30;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Pt a = poly[i], b = poly[(i + 1) % poly.size()];
    const double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
    d = std::min(d, sign * (ex * (p.y - a.y) - ey * (p.x - a.x)) / len);
  }
  return d;
}

// From normalised device coordinates to the pixel coordinates of a w x h viewport.
inline Pt FromNdc(int w, int h, double x, double y) { return Pt{(x + 1) * 0.5 * w, (y + 1) * 0.5 * h}; }

}  // namespace gltest
