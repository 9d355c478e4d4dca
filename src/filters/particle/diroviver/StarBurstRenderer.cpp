/*
 * Turns the key frame's values into pixel and cycle units, lays out one block of working memory,
 * and runs the frame in chunks of whole cell rows. The constructor must succeed in setting the
 * depth buffer, or Render draws nothing. For each chunk, Render first walks the cells in parallel
 * into shared slots and then lets the block pass draw them. The slots are reused by the next
 * chunk, while the depth buffer carries over to the end of the frame.
 */
#include "filters/particle/diroviver/StarBurstRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "aesdk/aesdk.h"
#include "draw/raster/WorldSurface.h"
#include "filters/particle/diroviver/StarBurstCells.h"
#include "filters/particle/diroviver/StarBurstPass.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "params/KeyFrame.h"
#include "pixelops/maputil/RowJobs.h"
#include "platform/math/Saturate.h"

namespace StarBurstFilterNS {

// Lifts 0.1 to 0.25 but passes zero and negative values through; Render returns early on those.
float GridSpacingOf(float value) { return value > 0.0f && value < 0.25f ? 0.25f : value; }

StarBurstParams::StarBurstParams(Host* host, const PixWorld& destination) : BaseGenericXYParams(host, &destination) {}

StarBurstParams::~StarBurstParams() = default;

StarBurstRenderer::StarBurstRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                     const PixWorld& destination, StarBurstParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  StarBurstParams& p = mParams;
  p.mXScatter = 2.0f * value(kXScatterID);
  p.mYScatter = 2.0f * value(kYScatterID);
  p.mDepthScatter = 2.0f * value(kDepthScatterID);
  // Link All takes the depth value, already doubled, for all three axes; Link XY takes X for Y.
  // Any other value leaves the three as read.
  switch (keyFrame.GetParamValue(kScatterLinkingID).Bits()) {
    case kLinkAll:
      p.mXScatter = p.mYScatter = p.mDepthScatter;
      break;
    case kLinkXY:
      p.mYScatter = p.mXScatter;
      break;
    default:
      break;
  }
  // Adding a half before truncation rounds to the nearest whole seed: 41.6 gives 42.
  p.mSeed = TruncateToInt32(double(value(kSeedID) + 0.5f));
  // Degrees to cycle units: 90 gives 16384, a quarter of 65536.
  p.mPhase = value(kPhaseID) * 65536.0f / 360.0f;
  p.mGridSpacing = GridSpacingOf(value(kGridSpacingID)) * (2.0f * p.mDownsampleX);
  p.mSize = value(kSizeID);
  // A destination without pixels counts as 0 × 0, which ends the constructor before any allocation
  // and leaves the depth buffer null.
  const bool image = destination.GetBaseAddress() != nullptr;
  const int64_t width = image ? destination.GetWidth() : 0, height = image ? destination.GetHeight() : 0;
  p.mSourceX = value(kSourcePositionID) * float(width);
  p.mSourceY = value(kSourcePositionYID) * float(height);
  p.mDepthWidth = width;
  p.mDepthBuffer = nullptr;
  const int64_t entries = width * height;
  if (entries <= 0) return;
  // One block: the depth buffer (one entry per destination pixel; each block of the pass fills
  // its own rows), then the walked cells of one chunk, boxes and spheres, and the cell rows'
  // boxes.
  try {
    mRows = CellSteps(p.mGridSpacing, float(height));
    mColumns = CellSteps(p.mGridSpacing, float(width));
    // At least 1, since it divides below; a narrow image may have no columns.
    const size_t columns = std::max<size_t>(mColumns.size(), 1);
    const size_t most = p.mChunkCells != 0 ? p.mChunkCells : kChunkCells;
    // A chunk holds whole rows and at least one, even if that row exceeds the cell limit. With a
    // limit of 1000 and 300 columns it is 3 rows, 900 cells.
    mChunkRows = std::clamp<size_t>(most / columns, 1, std::max<size_t>(mRows.size(), 1));
    const size_t cells = mChunkRows * columns;
    // Rounded up to a multiple of 64, so the boxes start at such an offset: 100 pixels take 400
    // bytes and reserve 448.
    const size_t depthBytes = (size_t(entries) * sizeof(int32_t) + 63) / 64 * 64;
    const size_t bytes = depthBytes + cells * (sizeof(CellBox) + sizeof(CellSphere)) + mChunkRows * sizeof(CellBox);
    // Hold is asked for 8-byte units, hence the rounding up.
    auto* block = reinterpret_cast<unsigned char*>(p.mStorage.Hold((bytes + 7) / 8));
    p.mDepthBuffer = reinterpret_cast<int32_t*>(block);
    mBoxes = reinterpret_cast<CellBox*>(block + depthBytes);
    mSpheres = reinterpret_cast<CellSphere*>(block + depthBytes + cells * sizeof(CellBox));
    mRowBoxes = reinterpret_cast<CellBox*>(block + depthBytes + cells * (sizeof(CellBox) + sizeof(CellSphere)));
  } catch (const std::bad_alloc&) {
    // Also reached when the step vectors above cannot be allocated.
    throw int(PF_Err_OUT_OF_MEMORY);
  }
}

StarBurstRenderer::~StarBurstRenderer() = default;

void StarBurstRenderer::Render() {
  const StarBurstParams& p = mParams;
  if (!std::isfinite(p.mGridSpacing) || !(p.mGridSpacing > 0.0f) || p.mDepthBuffer == nullptr) return;
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDestination, false, p.mGroups);
  StarBurstPass pass(host, mSource, mDestination, p);
  const ImageView source = FXDraw::ViewOfWorld(*pass.mSource), dest = FXDraw::ViewOfWorld(mDestination);
  if (!dest.Holds(PixelTraits<Pix>::kBitsPerPixel) || !source.Holds(PixelTraits<Pix>::kBitsPerPixel)) return;
  const CellWalk walk(p, source, dest, mRows, mColumns);
  const size_t columns = mColumns.size();
  // Chunks of whole cell rows in order: each is walked side by side, then drawn by the blocks
  // (the first run also fills the depth buffer), so a block draws every sphere in cell order.
  size_t first = 0;
  bool fill = true;
  // Runs at least once, so that with no cell rows the blocks still fill the depth buffer.
  do {
    const size_t end = std::min(first + mChunkRows, mRows.size());
    // The pass keeps only this chunk's address, so it must live until Process returns.
    CellChunk chunk{mBoxes, mSpheres, mRowBoxes, (end - first) * columns, columns};
    // Atomic because several row jobs may set it at once.
    std::atomic<bool> stopped{false};
    if (end > first)
      RowJobs::RunRows(host, long(end - first), [&](long from, long to) {
        if (!walk.Walk(first + size_t(from), first + size_t(to), first, host, chunk)) stopped = true;
      });
    // Leaves before drawing, as a stopped walk may not have written every slot.
    if (stopped) return;
    pass.SetCells(&chunk, fill);
    if (process.Process(pass, kModeRowBlocks)) return;
    // Filling again would erase the depths of earlier chunks, and later spheres would no longer be
    // hidden behind them.
    fill = false;
    first = end;
  } while (first < mRows.size());
}

}  // namespace StarBurstFilterNS
