/*
 * Scope guards for blending and the current colour. The default constructors save, the others
 * delegate to them before changing anything, and the destructors restore. Nested guards therefore
 * unwind in reverse order.
 */
#include "gl/state/Scopes.h"

namespace OGL_KRV6_AE {

PushBlendFunc::PushBlendFunc() {
  mSaved.Retrieve();
  mRestore = true;
}

PushBlendFunc::PushBlendFunc(unsigned int src, unsigned int dst) : PushBlendFunc() {
  glBlendFunc(src, dst);
  glEnable(GL_BLEND);
}

PushBlendFunc::PushBlendFunc(unsigned int src, unsigned int dst, unsigned int srcAlpha, unsigned int dstAlpha)
    : PushBlendFunc() {
  SetBlendFactors(src, dst, srcAlpha, dstAlpha);
  glEnable(GL_BLEND);
}

PushBlendFunc::PushBlendFunc(const BlendFunc& f) : PushBlendFunc() { f.Apply(); }

PushBlendFunc::~PushBlendFunc() {
  if (mRestore) mSaved.Apply();
  mRestore = false;
}

void SetCurrentColor(const Color& col) {
  // PushColor saves from this shadow, not from GL, so a colour set by a direct glColor call is not
  // what it restores.
  Color::sCurrentColor = col;
  glColor4fv(&col.r);
}

PushColor::PushColor() : mSaved(Color::sCurrentColor), mRestore(true) {}

PushColor::PushColor(const Color& col) : PushColor() { SetCurrentColor(col); }

PushColor::~PushColor() {
  if (mRestore) SetCurrentColor(mSaved);
  mRestore = false;
}

}  // namespace OGL_KRV6_AE
