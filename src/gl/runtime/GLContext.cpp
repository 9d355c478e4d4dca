/*
 * Makes the hidden context current and provides the scope guards that put a context or a render
 * target's surroundings back.
 */
#include "gl/runtime/GLContext.h"

#include "compat/gl/HiddenContext.h"

namespace OGL_KRV6_AE {

bool RootContext::Initialize() {
  if (!CreateHiddenWindow()) return false;
  return SelectHiddenWindow();
}

bool RootContext::Select() {
  if (!CreateHiddenWindow()) return false;
  return SelectHiddenWindow();
}

bool RootContext::HasContext() { return krvgl::HasCurrentContext(); }

Context::~Context() = default;

PushOpenGLContext::PushOpenGLContext() : mSaved(krvgl::GetCurrentContext()) {}
PushOpenGLContext::~PushOpenGLContext() { krvgl::RestoreCurrentContext(mSaved); }

PushContext::PushContext(Context* context) : mContext(context) {
  // Taken before Select, so the snapshot holds the caller's state.
  mState.Retrieve();
  mSelected = mContext != nullptr && mContext->Select();
  mActive = true;
}

PushContext::~PushContext() {
  if (!mActive) return;
  // The target goes first, so the state is put back after whatever Deselect changes.
  if (mSelected) mContext->Deselect();
  mState.Apply();
}

}  // namespace OGL_KRV6_AE
