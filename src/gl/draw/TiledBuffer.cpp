/*
 * Cuts a client image into tiles and steps one render target across them. Next drives the cycle:
 * it reads the finished tile back, takes the next from the pending list and sets a projection in
 * which the caller draws in image coordinates. The current tile is the shared state: projections,
 * writes and read-back all depend on it, and while it is invalid they draw nothing. After the last
 * tile the target is deselected and deleted, and the GL snapshot put back.
 */
#include "gl/draw/TiledBuffer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "gl/draw/DefaultState.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Hardware.h"
#include "gl/draw/ImageOperations.h"
#include "gl/draw/Primitives.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/Shared.h"
#include "gl/state/MatrixState.h"
#include "gl/state/Scopes.h"
#include "gl/texture/ImageTextures.h"
#include "gl/texture/RenderedTexture.h"
#include "gl/texture/TextureBuffer.h"

namespace OGL_KRV6_AE {

TiledBuffer::TiledBuffer(XIImage* image) : mImage(image) {
  // Without a target the tile list stays empty, and Next takes its clearing path.
  if (image == nullptr || !Shared::IsThread()) return;
  unsigned format = 0, type = 0;
  float scale = 1.0f;
  GetColorSpaceFormat(image, format, type, scale);
  mTarget = new RenderedTexture();
  mTarget->Resize(2048, 1080, format, type);
  mTarget->SetReadProcessing(mPostProcessing);
  mTarget->Texture::CreateTexture();
  // Tiles follow the size the target really has, which need not be the size asked for.
  Rewind(mTarget->ActualWidth(), mTarget->ActualHeight());
}

TiledBuffer::~TiledBuffer() {
  delete mTarget;
  mTarget = nullptr;
  mPending.clear();
}

// Restarts the tiling and answers whether there is anything to draw. Making the current tile
// invalid also makes the next Next select the target again and skip the read-back.
bool TiledBuffer::Rewind(int tileWidth, int tileHeight) {
  mImageRegion = mImage != nullptr ? Region(std::uint32_t(mImage->GetWidth()), std::uint32_t(mImage->GetHeight()))
                                   : Region();
  mTileSize = Region(std::uint32_t(tileWidth > 0 ? tileWidth : 0), std::uint32_t(tileHeight > 0 ? tileHeight : 0));
  mCurrent = Region();
  mPending.clear();
  if (mTarget != nullptr && mImageRegion.valid && mTileSize.valid && mImageRegion.height != 0) {
    // Row by row, with the intersection cutting the edge tiles. A 5000 x 1500 image in 2048 x 1080
    // tiles gives columns at 0, 2048, 4096 and rows at 0, 1080: six tiles, the last one 904 x 420.
    for (std::uint32_t y = 0; y < mImageRegion.height; y += mTileSize.height)
      for (std::uint32_t x = 0; x < mImageRegion.width; x += mTileSize.width)
        mPending.push_back(Region(std::int32_t(x), std::int32_t(y), mTileSize.width, mTileSize.height) & mImageRegion);
  }
  return !mPending.empty();
}

bool TiledBuffer::Next() {
  // The loop must stop at the first false: by then Finalize has deleted the target, and a further
  // call would come here and clear the finished image.
  if (mTarget == nullptr) {
    if (mImage != nullptr) Clear(mImage, Color::Transparent);
    return false;
  }
  // Must come before Deselect, which forgets which tile was drawn. On the first call no tile is
  // current, so nothing is read.
  if (mCurrent.valid && mImage != nullptr) Read(mImage);
  if (mPending.empty()) {
    Deselect();
    Finalize();
    // Only a snapshot that was taken goes back: an image without tiles never took one, and
    // an empty snapshot would load zero matrices.
    if (mSnapshotTaken) {
      mSnapshot.Apply();
      mSnapshot.Pop();
      mSnapshotTaken = false;
    }
    return false;
  }
  // Entered for the first tile only, since the current tile then stays valid until Deselect.
  // Select's own Orthogonal has no effect here, because no tile is set yet; the call below does
  // that work.
  if (!mCurrent.valid) {
    Select();
    mSnapshot.Retrieve();
    mSnapshotTaken = true;
  }
  mCurrent = mPending.front();
  mPending.pop_front();
  if (!mCurrent.valid) return false;
  glRasterPos2i(0, 0);
  // Each tile starts from the same defaults, whatever state the caller's drawing left behind.
  SetDefault();
  Orthogonal(-10000.0, 10000.0);
  return true;
}

bool TiledBuffer::Select() {
  if (mTarget != nullptr) {
    mTarget->Select();
    SetDefault();
    Orthogonal(-10000.0, 10000.0);
  }
  // Because of this answer a PushContext around the buffer does not call Deselect at scope end.
  return false;
}

bool TiledBuffer::Deselect() {
  if (mTarget == nullptr) return false;
  const bool answer = mTarget->Deselect();
  mCurrent = Region();
  return answer;
}

void TiledBuffer::Read(XIImage* image) {
  if (mTarget == nullptr || image == nullptr) return;
  mTarget->Read(image, mCurrent, mFlipped);
}

void TiledBuffer::Finalize() {
  delete mTarget;
  mTarget = nullptr;
}

void TiledBuffer::Viewport() const {
  if (!mCurrent.valid || mTarget == nullptr) return;
  // The current tile's size: a tile cut at the image's edge maps onto as many pixels as the
  // read-back takes.
  glViewport(0, 0, GLsizei(mCurrent.width), GLsizei(mCurrent.height));
  glScissor(0, 0, GLsizei(mCurrent.width), GLsizei(mCurrent.height));
}

// Maps the current tile's part of the image onto the whole viewport: for a tile at x 2048 with
// width 904, image x 2048 falls on the left edge and 2952 on the right. Leaves the modelview
// matrix as identity and as the current matrix mode.
void TiledBuffer::Orthogonal(double nearPlane, double farPlane) const {
  if (!mCurrent.valid || mTarget == nullptr || mImage == nullptr) return;
  Viewport();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(mCurrent.x, double(mCurrent.x) + mCurrent.width, mCurrent.y, double(mCurrent.y) + mCurrent.height,
          nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void TiledBuffer::Reset() {
  if (mTarget == nullptr) return;
  SetDefault();
  Orthogonal(-10000.0, 10000.0);
}

void TiledBuffer::Perspective(double fieldOfView, double aspect, double nearPlane, double farPlane) const {
  if (!mCurrent.valid || mTarget == nullptr) return;
  // With near 1 and far -1, glOrtho's depth factor is -2 / (-1 - 1) = 1 and its offset 0, so the
  // depth of the perspective below passes through unchanged.
  Orthogonal(1.0, -1.0);
  glMatrixMode(GL_PROJECTION);
  // Stretches the perspective's -1..1 range to half the image each way: at width 1000, 1 becomes
  // 500 image units. The scale uses the whole image, not the tile, so neighbouring tiles show
  // parts of one view.
  glScalef(float(Width() / 2), float(Height() / 2), 1);
  gluPerspective(fieldOfView, aspect, nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
}

void TiledBuffer::Perspective(float left, float right, float bottom, float top, float nearPlane,
                              float farPlane) const {
  if (!mCurrent.valid || mTarget == nullptr) return;
  Orthogonal(1.0, -1.0);
  glMatrixMode(GL_PROJECTION);
  glScalef(float(Width()) * 0.5f, float(Height()) * 0.5f, 1);
  glFrustum(left, right, bottom, top, nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
}

void TiledBuffer::RS3dPerspective(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  if (!mCurrent.valid || mTarget == nullptr) return;
  Orthogonal(1.0, -1.0);
  glMatrixMode(GL_PROJECTION);
  glScalef(float(Width() / 2), float(Height() / 2), 1);
  // Moves -1..1 to 0..2 before the scale applies, so at width 1000 the view covers 0 to 1000 in
  // image coordinates.
  glTranslatef(1, 1, 0);
  glFrustum(left, right, bottom, top, nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
  // From now on the read-back and the image writes count rows from the other end.
  mFlipped = true;
}

void TiledBuffer::SetPostProcessing(GLSL::Shader* shader) {
  // Kept as well as passed on, so it can be set whether or not there is a target.
  mPostProcessing = shader;
  if (mTarget != nullptr) mTarget->SetReadProcessing(shader);
}

namespace {
// Draws the region of the image over the current tile.
void DrawRegionOverTile(const XIImage* image, Region region, const Region& tile, bool flipped,
                        const TiledBuffer& buffer) {
  // Orthogonal below overwrites the projection, the modelview matrix and the matrix mode, so all
  // three are saved for the caller's drawing.
  ProjectionMatrix projection(false);
  projection.Retrieve();
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  GLdouble model[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  {
    Push<Texture> texture;
    buffer.Orthogonal(-10000.0, 10000.0);
    // The region is flipped before it selects the texels, and the texture transform after Apply.
    // In an image 1080 rows high, the 100 rows from 0 become those from 980.
    if (flipped) region = region.Flip(std::int32_t(image->GetHeight()));
    SubImageTexture source(image);
    source.SetRegion(region);
    // A float image goes into a float texture as it is: the driver copies it instead of
    // converting it to half floats on this thread, and the draw, which runs on all the
    // rasterizer's threads, converts it on its way into the tile.
    source.KeepFloatImageType();
    source.Apply();
    if (flipped) source.FlipTransform();
    if (region.width == tile.width && region.height == tile.height) {
      // Texel for pixel: every sample falls on a texel's centre, where the linear filter gives
      // the texel itself. The nearest texel is the same value for a fraction of the work.
      glTexParameteri(source.Key().target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(source.Key().target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    sPlane.Draw(float(tile.x), float(tile.y), float(tile.x) + float(tile.width), float(tile.y) + float(tile.height),
                0);
  }
  // glLoadMatrixd loads into whichever matrix is current, so the mode is chosen first; the
  // caller's own mode goes back last.
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(model);
  projection.Apply();
  glMatrixMode(GLenum(mode));
}
}  // namespace

void TiledBuffer::Write(const XIImage* image, int x, int y) {
  if (!IsValid(image)) return;
  // An image of the target's size at 0, 0 gives the tile itself, which is drawn texel for pixel.
  // Between tiles the intersection is empty and nothing is drawn.
  const Region region =
      Region(x, y, std::uint32_t(image->GetWidth()), std::uint32_t(image->GetHeight())) & mCurrent;
  if (!region.valid) return;
  DrawRegionOverTile(image, region, mCurrent, mFlipped, *this);
}

void TiledBuffer::WriteFit(const XIImage* image) {
  // The size test also guards the divisions below.
  if (!IsValid(image) || Width() == 0 || Height() == 0) return;
  // Finds the part of the source that belongs to this tile. For a 2048 x 540 source and a 4096 x
  // 1080 target, the tile 2048,0 2048x1080 becomes 1024,0 1024x540, which is then stretched over
  // the tile.
  const Region region = mCurrent.Scale(float(image->GetWidth()) / float(Width()),
                                       float(image->GetHeight()) / float(Height())) &
                        Region(std::uint32_t(image->GetWidth()), std::uint32_t(image->GetHeight()));
  if (!region.valid) return;
  DrawRegionOverTile(image, region, mCurrent, mFlipped, *this);
}

RenderedTexture* TiledBuffer::AcquireRender() {
  RenderedTexture* previous = mTarget;
  // The copy is made before the old target's type is changed below. Without an old target a new
  // one is still installed, and the answer is null.
  mTarget = previous != nullptr ? new RenderedTexture(*previous) : new RenderedTexture();
  mTarget->Select();
  // The handed-over target describes the tile; its buffer stays as it is.
  if (previous != nullptr)
    previous->SetType(previous->Key().target, int(mCurrent.width), int(mCurrent.height), previous->Format(),
                      previous->Type(), previous->Key().exact);
  return previous;
}

}  // namespace OGL_KRV6_AE
