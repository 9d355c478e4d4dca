#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/state/MatrixState.h"
#include "gl/state/TextureBinding.h"

namespace OGL_KRV6_AE {

// A snapshot of the GL state the toolkit changes: every server attribute group but the
// texture group, every client attribute, the model-view and projection matrices with the
// matrix mode, the first texture units (TextureUnits), the framebuffer binding and the current
// program. Keeps at most one attribute
// push outstanding, released by Pop or the destructor.
//
// Use: construct, Retrieve, run the work, Apply, let the destructor pop.
class KRV_GL_EXPORT State {
 public:
  // units: the texture units to save (at most 4).
  explicit State(int units);
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Reads the matrices, renews the attribute push, reads framebuffer and program.
  void Retrieve();
  // Puts everything back, the attributes by popping, then pushes again so that the state can
  // be applied once more.
  void Apply() const;
  // Releases the outstanding push, if any.
  void Pop() const;
  void RetrieveTextures();
  void ApplyProgram() const;

  bool IsPushed() const { return mPushed; }

  static constexpr std::uint32_t kAttributeMask = 0xBFFFF;

 private:
  void Push() const;

  std::uint32_t mMask = kAttributeMask;
  mutable bool mPushed = false;
  ModelMatrix mModel{false};
  ProjectionMatrix mProjection{false};
  TextureUnits mUnits;
  std::int32_t mFramebuffer = 0;
  std::int32_t mProgram = 0;
};

}  // namespace OGL_KRV6_AE
