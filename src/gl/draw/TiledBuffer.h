#pragma once

#include <list>

#include "gl/GLExport.h"
#include "gl/draw/Region.h"
#include "gl/runtime/GLContext.h"
#include "gl/state/State.h"

class XIImage;

namespace OGL_KRV6_AE {

namespace GLSL {
class Shader;
}
class RenderedTexture;

// Renders into a client image of any size through one tile-sized render target. The caller
// loops: while Next() answers true, draw the current tile in image coordinates; each Next
// reads the finished tile back into the image. Used on the GL worker only.
class KRV_GL_EXPORT TiledBuffer : public Context {
 public:
  // Made on the worker with an image: a 2048 x 1080 target in the image's format, and the
  // tiles cut. Otherwise the buffer only clears its image in Next.
  explicit TiledBuffer(XIImage* image);
  ~TiledBuffer() override;
  TiledBuffer(const TiledBuffer&) = delete;
  TiledBuffer& operator=(const TiledBuffer&) = delete;

  // Selects the target; answers false in every case.
  bool Select() override;
  bool Deselect() override;
  virtual void Write(const XIImage* image, int x, int y);
  virtual void WriteFit(const XIImage* image);
  virtual void Read(XIImage* image);
  // Hands the caller the current target (the caller deletes it) and goes on with a copy.
  virtual RenderedTexture* AcquireRender();
  virtual Region GetCurrentTile() const { return mCurrent; }
  virtual void Finalize();
  virtual void Viewport() const;

  std::int32_t Width() const { return std::int32_t(mImageRegion.width); }
  std::int32_t Height() const { return std::int32_t(mImageRegion.height); }
  bool Rewind(int tileWidth, int tileHeight);
  bool Next();
  void Orthogonal(double nearPlane, double farPlane) const;
  void Reset();
  void Perspective(double fieldOfView, double aspect, double nearPlane, double farPlane) const;
  void Perspective(float left, float right, float bottom, float top, float nearPlane, float farPlane) const;
  void RS3dPerspective(float left, float right, float bottom, float top, float nearPlane, float farPlane);
  void SetPostProcessing(GLSL::Shader* shader);

  RenderedTexture* Target() const { return mTarget; }
  const std::list<Region>& PendingTiles() const { return mPending; }
  bool IsFlipped() const { return mFlipped; }

 protected:
  XIImage* mImage;
  RenderedTexture* mTarget = nullptr;
  GLSL::Shader* mPostProcessing = nullptr;
  std::list<Region> mPending;
  Region mCurrent;
  Region mImageRegion;
  Region mTileSize;
  bool mFlipped = false;
  State mSnapshot{2};
  bool mSnapshotTaken = false;
};

}  // namespace OGL_KRV6_AE
