#pragma once

#include <GL/gl.h>

#include "gl/Color.h"
#include "gl/GLExport.h"
#include "gl/runtime/Resource.h"
#include "gl/state/BlendState.h"

namespace OGL_KRV6_AE {

// Saves the blend factors and enable; puts them back at scope end.
class KRV_GL_EXPORT PushBlendFunc {
 public:
  PushBlendFunc();
  // Then sets the pair and enables blending.
  PushBlendFunc(unsigned int src, unsigned int dst);
  // Then sets the factors (one pair when both agree) and enables blending.
  PushBlendFunc(unsigned int src, unsigned int dst, unsigned int srcAlpha, unsigned int dstAlpha);
  // Then applies f, which may turn blending off.
  explicit PushBlendFunc(const BlendFunc& f);
  ~PushBlendFunc();
  PushBlendFunc(const PushBlendFunc&) = delete;
  PushBlendFunc& operator=(const PushBlendFunc&) = delete;

 private:
  BlendFunc mSaved;
  bool mRestore = false;
};

// Saves the toolkit's shadow of the current colour; sends it back to GL at scope end.
class KRV_GL_EXPORT PushColor {
 public:
  PushColor();
  // Then makes col the current colour.
  explicit PushColor(const Color& col);
  ~PushColor();
  PushColor(const PushColor&) = delete;
  PushColor& operator=(const PushColor&) = delete;

 private:
  Color mSaved;
  bool mRestore = false;
};

// Makes col the GL current colour and the toolkit's shadow of it.
KRV_GL_EXPORT void SetCurrentColor(const Color& col);

// Retrieves a T at construction and applies it at scope end. T offers a default constructor,
// Retrieve() and Apply(). A scope made with new is freed through the toolkit's own allocator.
template <class T>
class Push : public T {
 public:
  static void* operator new(std::size_t size) { return Memory::operator new(size); }
  static void operator delete(void* p) noexcept { Memory::operator delete(p); }

  Push() {
    T::Retrieve();
    mRestore = true;
  }
  ~Push() {
    if (mRestore) T::Apply();
    mRestore = false;
  }
  Push(const Push&) = delete;
  Push& operator=(const Push&) = delete;

 private:
  bool mRestore = false;
};

}  // namespace OGL_KRV6_AE
