#pragma once

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/draw/TiledBuffer.h"

class XIImage;

namespace OGL_KRV6_AE {

// A tiled buffer that anti-aliases by supersampling: each tile is drawn into a target s times
// wider and higher than the tile, and reading the tile back first shrinks it with an s x s box
// filter on the card into the tile-sized target. The caller's loop is the tiled buffer's.
// Used on the GL worker only.
class KRV_GL_EXPORT AntiAliasBuffer : public TiledBuffer {
 public:
  // Levels 1 to 5 give the scalers 2, 3, 4, 6 and 8; any other level none (1).
  AntiAliasBuffer(XIImage* image, int level);
  ~AntiAliasBuffer() override;

  // The scaler of a level; the render targets are not changed.
  void SetAntialiasLevel(int level);
  float GetAntialiasScaler() const { return float(mScaler); }

  bool Select() override;
  bool Deselect() override;
  void Read(XIImage* image) override;
  // With supersampling: hands the caller the supersample target and goes on with a new one of
  // the same size, selected.
  RenderedTexture* AcquireRender() override;
  void Finalize() override;
  void Viewport() const override;

  RenderedTexture* SupersampleTarget() const { return mSupersample; }
  static std::int32_t ScalerForLevel(int level);

 private:
  bool Supersampling() const { return mScaler > 1 && mSupersample != nullptr; }
  RenderedTexture* DrawingTarget() const { return Supersampling() ? mSupersample : mTarget; }
  void ReadSupersampled(XIImage* image);

  std::int32_t mScaler = 1;
  RenderedTexture* mSupersample = nullptr;
};

}  // namespace OGL_KRV6_AE
