#pragma once

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/draw/Region.h"
#include "gl/runtime/PoolKeys.h"
#include "gl/texture/Texture.h"

class XIImage;

namespace OGL_KRV6_AE {

class RenderBuffer;
class SubImageTexture;

// A texture that can be drawn into: a framebuffer object over the texture's pooled buffer with
// a depth texture (or a depth render buffer where depth textures are missing). Reads itself
// back into client images, writes images into the current target and blits itself onto it.
// Runs on the GL worker.
class KRV_GL_EXPORT RenderedTexture : public Texture {
 public:
  // 2048 x 1080, GL_RGBA, the best pixel type, not exact.
  RenderedTexture();
  // The default description, taking over the other's framebuffer and depth buffers only.
  RenderedTexture(RenderedTexture& other);
  ~RenderedTexture() override;
  RenderedTexture& operator=(const RenderedTexture&) = delete;

  bool Select() override;
  bool Deselect() override { return false; }
  void Apply() const override;
  void Reset() override;
  void Finalize() override;
  // Binds the depth for sampling on the active unit.
  virtual void ApplyDepth() const;

  std::int32_t Width() const { return GetWidth(); }
  std::int32_t Height() const { return GetHeight(); }
  TextureBuffer* ColorBuffer() const { return mBuffer; }
  TextureBuffer* DepthBuffer() const { return mDepthTexture; }
  RenderBuffer* DepthRenderBuffer() const { return mDepthRender; }
  unsigned int FramebufferName() const { return mFramebuffer; }
  GLSL::Shader* ReadProcessing() const { return mReadProcessing; }
  void SetReadProcessing(GLSL::Shader* shader) { mReadProcessing = shader; }

  // Builds or completes the framebuffer; answers whether it is complete.
  bool CreateTexture();
  bool MakeCurrent();
  void Orthogonal(double nearPlane, double farPlane) const;
  // The frustum's normalised coordinates over the target's pixels, y turned over.
  void Perspective(float left, float right, float bottom, float top, float nearPlane, float farPlane) const;
  // The type argument is not used: the best type is.
  void Resize(int width, int height, unsigned format, unsigned type);
  void Resize(const RenderedTexture& other);
  void Resize(const XIImage* image);
  void Clear();
  // Copies the target's pixels into the region of the image; flipped: the target's rows are
  // stored top row first.
  void Read(const XIImage* image, const Region& region, bool flipped);
  void Read(const XIImage* image);
  // Draw an image into the current target: stretched over the target's size, or unscaled.
  void Write(const XIImage* image);
  void WriteFit(const XIImage* image);
  // Draws this target over the current one; the region only gates the blit.
  void Blit(const Region& region, float weight) const;
  // Draws the region with this target's colour and depth at the same window positions.
  void BlitWithDepth(const Region& region, float weight) const;
  void DebugRead(const TextureKey&) {}

 protected:
  std::uint32_t mFramebuffer = 0;
  TextureBuffer* mDepthTexture = nullptr;
  RenderBuffer* mDepthRender = nullptr;
  mutable SubImageTexture* mDepthImage = nullptr;
  GLSL::Shader* mReadProcessing = nullptr;
};

}  // namespace OGL_KRV6_AE
