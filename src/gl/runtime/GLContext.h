#pragma once

#include "compat/gl/CurrentContext.h"
#include "gl/GLExport.h"
#include "gl/state/State.h"

namespace OGL_KRV6_AE {

// The hidden context as the toolkit's root render target.
class KRV_GL_EXPORT RootContext {
 public:
  ~RootContext() {}
  void Finalize() {}
  // Creates the hidden context when missing and makes it current.
  static bool Initialize();
  static bool Select();
  // True when the calling thread has a current GL context.
  static bool HasContext();
};

// A place GL draws to.
class KRV_GL_EXPORT Context {
 public:
  virtual ~Context();
  virtual bool Select() = 0;
  virtual bool Deselect() = 0;
};

// Saves the calling thread's current context (display, context, surfaces) and makes it
// current again at scope end when another one is current then.
class KRV_GL_EXPORT PushOpenGLContext {
 public:
  PushOpenGLContext();
  ~PushOpenGLContext();
  PushOpenGLContext(const PushOpenGLContext&) = delete;
  PushOpenGLContext& operator=(const PushOpenGLContext&) = delete;

 private:
  krvgl::CurrentContext mSaved;
};

// Selects a render target for a scope, inside a snapshot of the GL state: at scope end the
// target is deselected (when it was selected) and the state put back.
class KRV_GL_EXPORT PushContext {
 public:
  explicit PushContext(Context* context);
  ~PushContext();
  PushContext(const PushContext&) = delete;
  PushContext& operator=(const PushContext&) = delete;

  bool IsSelected() const { return mSelected; }

 private:
  Context* mContext;
  State mState{2};
  bool mSelected = false;
  bool mActive = false;
};

}  // namespace OGL_KRV6_AE
