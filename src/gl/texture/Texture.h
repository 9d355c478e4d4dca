#pragma once

#include <cstdint>
#include <typeinfo>

#include "gl/Color.h"
#include "gl/GLExport.h"
#include "gl/draw/Region.h"
#include "gl/runtime/DebugWriters.h"
#include "gl/runtime/GLContext.h"
#include "gl/runtime/PoolKeys.h"
#include "gl/runtime/Resource.h"
#include "gl/state/TextureBinding.h"

class XIImage;

namespace OGL_KRV6_AE {

namespace GLSL {
class Shader;
}
class TextureBuffer;

// The toolkit's texture: a description and, from the first bind, select or create on, a
// buffer from the texture pool. A source when applied on a unit, a render target when
// selected. Runs on the GL worker; passed by reference, never copied.
class KRV_GL_EXPORT Texture : public Context, public Resource {
 public:
  Texture();
  ~Texture() override;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  bool Select() override;
  // Answers false: the caller's saved state brings the previous target back.
  bool Deselect() override { return false; }
  virtual void Apply() const;
  virtual void Retrieve();
  virtual void Reset();
  virtual void Load() const {}
  void Finalize() override;
  void Dump() override {}

  void SetType(unsigned target, int width, int height, unsigned format, unsigned type, bool exact);
  // The pixel type of the toolkit's own textures, by the card.
  static unsigned GetBestType();
  void SetFit() { mFit = true; }
  void SetStretch() { mFit = false; }
  void SetLoadProcessing(GLSL::Shader* shader) { mLoadProcessing = shader; }

  std::int32_t GetWidth() const { return mKey.width; }
  std::int32_t GetHeight() const { return mKey.height; }
  std::int32_t ActualWidth() const;
  std::int32_t ActualHeight() const;
  bool IsResident() const;
  const char* Name() const { return typeid(*this).name(); }
  const TextureKey& Key() const { return mKey; }
  TextureBuffer* Buffer() const { return mBuffer; }
  unsigned Format() const { return mFormat; }
  unsigned Type() const { return mType; }
  bool IsLoaded() const { return mLoaded; }

  void CreateTexture() const;
  void BindTexture() const;
  // Throws OpenGLError (code 0) without a buffer.
  void AttachTexture() const;

  void ApplyModulate() const;
  void ApplyDecal() const;
  void ApplyLinear() const;
  // Sets GL_LINEAR, as ApplyLinear does.
  void ApplyNearest() const;
  void ApplyClampToEdge() const;
  void ApplyClamp() const;

  // Texture matrix := identity, translate (tx, ty, 0), scale (sx, sy, 0).
  void SetTransform(float sx, float sy, float tx, float ty) const;
  // Texture matrix *= translate (0, 1, 0), scale (1, -1, 1).
  void FlipTransform() const;
  void ClearTransform() const;

  void ClearTexture(const Color& color);
  bool WriteToFile(const char* path, Channel channel);
  // Copies an area of the image (in its own row order) into an area of the texture: directly
  // when nothing needs converting, else through a drawing pass.
  void LoadTexture(const XIImage* image, const Region& source, const Region& destination);
  // Multiplies the texture's alpha by the image's alpha.
  void MaskTexture(const XIImage* image, const Region& source, const Region& destination);

  // Disables the 1D, 2D, 3D, rectangle and cube-map targets and binds 0 to each.
  static void Disable();

  // A texture in its new state: applying it disables texturing on the active unit.
  static const Texture Disabled;

 protected:
  mutable TextureBuffer* mBuffer = nullptr;
  mutable bool mLoaded = false;
  TextureKey mKey;
  mutable TextureBinding mBinding;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::uint32_t mFormat = 0;
  std::uint32_t mType = 0;
  GLSL::Shader* mLoadProcessing = nullptr;
  bool mFit = false;
};

// A texture unit (GL_TEXTURE0 + index) and an optional texture to apply on it.
class KRV_GL_EXPORT TextureUnit {
 public:
  TextureUnit() = default;
  explicit TextureUnit(int index) : unit(0x84C0 + index) {}
  TextureUnit(int index, const Texture& texture) : unit(0x84C0 + index), texture(&texture) {}
  virtual ~TextureUnit() = default;

  operator int() const { return unit - 0x84C0; }
  virtual void Retrieve();
  // Makes the unit active (server and client) and applies the texture.
  virtual void Apply() const;
  void ApplyClamp() const;
  void ApplyLinear() const;
  void ApplyClampToEdge() const;
  void ApplyNearest() const;

  static int MaxUnits();
  static const TextureUnit Default;

  std::int32_t unit = 0x84C0;
  const Texture* texture = nullptr;

 private:
  // Activates the unit, then runs the texture's operation when there is a texture.
  void OnTexture(void (Texture::*operation)() const) const;
};

}  // namespace OGL_KRV6_AE
