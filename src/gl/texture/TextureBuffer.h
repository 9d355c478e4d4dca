#pragma once

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/draw/Region.h"
#include "gl/runtime/GLContext.h"
#include "gl/runtime/PoolKeys.h"
#include "gl/runtime/Resource.h"
#include "gl/runtime/ResourceFactory.h"

class XIImage;

namespace OGL_KRV6_AE {

// One GL texture and, once it has been a render target, its framebuffer object. Made and
// given back through the texture pool (Make, Recycle). Runs on the GL worker.
class KRV_GL_EXPORT TextureBuffer : public Context, public Resource {
 public:
  // Makes the texture; an exception leaves no object.
  explicit TextureBuffer(const TextureKey& key);
  ~TextureBuffer() override;

  bool Select() override;
  bool Deselect() override { return false; }
  void Finalize() override;
  void Dump() override {}

  const TextureKey& Key() const { return mKey; }
  std::int32_t Width() const { return mKey.width; }
  std::int32_t Height() const { return mKey.height; }
  unsigned int TextureName() const { return mTexture; }
  unsigned int Framebuffer() const { return mFramebuffer; }

  // Makes the GL texture when there is none; a new colour texture is cleared transparent.
  void Initialize();
  void Bind();
  void Attach(unsigned int attachment);
  void Orthogonal(double nearPlane, double farPlane) const;
  void Reset() const;
  bool IsResident() const;
  std::int32_t Size() const;

  void LoadSubTexture(const XIImage* image, const Region& source, const Region& destination, unsigned format,
                      unsigned type);
  void LoadImageNative(const XIImage* image, const Region& source, const Region& destination);
  // The bytes in their memory order as RGBA: BGR and BGRA data go up as RGB and RGBA, packed
  // 8-bit types as bytes.
  void LoadImageAsRgba(const XIImage* image, const Region& source, const Region& destination);
  // Tightly packed half-float RGBA texels into the destination area, as they are.
  void LoadHalfFloatRgba(const std::uint16_t* texels, const Region& destination);
  // Whether the texture stores half-float RGBA.
  bool HoldsHalfFloatRgba() const;
  // From the bound framebuffer at (x, y) into the image region.
  void ReadImageNative(const XIImage* image, const Region& region, std::int32_t x, std::int32_t y) const;
  void ReadImageAsRgba(const XIImage* image, const Region& region, std::int32_t x, std::int32_t y) const;

  // The texture pool.
  static TextureBuffer* Make(const TextureKey& key);
  static void Recycle(TextureBuffer* buffer);
  using Pool = ResourceFactory<TextureKey, TextureBuffer, kTexturePoolBudget>;
  static Pool& ThePool();

  // For the pool.
  const TextureKey& PoolKey() const { return mKey; }
  std::int64_t PoolBytes() const { return Size(); }
  static TextureBuffer* New(const TextureKey& key);

 private:
  void Upload(const XIImage* image, const Region& source, const Region& destination, unsigned format, unsigned type);
  void Read(const XIImage* image, const Region& region, std::int32_t x, std::int32_t y, unsigned format,
            unsigned type) const;

  TextureKey mKey;
  unsigned int mTexture = 0;
  unsigned int mFramebuffer = 0;
};

// One GL render buffer, the depth attachment where depth textures are missing. Made and
// given back through the render-buffer pool.
class KRV_GL_EXPORT RenderBuffer : public Resource {
 public:
  explicit RenderBuffer(const RenderKey& key);
  ~RenderBuffer() override;

  void Finalize() override;
  void Dump() override {}

  const RenderKey& Key() const { return mKey; }
  std::int32_t Width() const { return mKey.width; }
  std::int32_t Height() const { return mKey.height; }
  std::int32_t Size() const { return mKey.size; }
  unsigned int Name() const { return mRenderBuffer; }

  void Initialize();
  void Attach(unsigned int attachment);

  // The smaller of the size and GL_MAX_RENDERBUFFER_SIZE (asked once).
  static int ClampBufferSize(int size);
  static bool IsMultiSampleSupported();
  // 0 without multisampling or below 2 samples, else at most GL_MAX_SAMPLES.
  static int ClampMultisample(int samples);

  static RenderBuffer* Make(const RenderKey& key);
  static void Recycle(RenderBuffer* buffer);
  using Pool = ResourceFactory<RenderKey, RenderBuffer, kRenderBufferPoolBudget>;
  static Pool& ThePool();

  const RenderKey& PoolKey() const { return mKey; }
  std::int64_t PoolBytes() const { return mKey.size; }
  static RenderBuffer* New(const RenderKey& key);

 private:
  unsigned int mRenderBuffer = 0;
  RenderKey mKey;
};

}  // namespace OGL_KRV6_AE
