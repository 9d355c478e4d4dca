/*
 * Finds storage for the shadow's images and runs work row by row on the host's workers. A request
 * passes the replaceable gate first, then takes the spare or sizes a fresh image, and the throwing
 * forms turn a refusal into an LException. The spare is shared between renders and touched only
 * under its lock. Reused storage still holds old pixels, which is why CopyIntoOutputFrame writes
 * each row across its full width.
 */
#include "filters/threed/common/ShadowImages.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "compat/MemoryHandles.h"
#include "image/render/BaseKRVRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "platform/streams/LException.h"

namespace shadow {

namespace {

// The storage of the last source copy handed back, taken by one render at a time.
std::mutex gSpareLock;
// Owned here; null until a copy is handed back and again once a render has taken it.
PixWorld* gSpare = nullptr;

// Only an exact match is taken: a spare 720 wide and 486 high serves the box {0, 0, 486, 720},
// while any other size leaves it in place for a later render.
bool TakeSpare(PixWorld& image, const ShortRect& box) {
  const std::lock_guard<std::mutex> lock(gSpareLock);
  if (gSpare == nullptr || gSpare->ImageBitDepth() != kBuildBitsPerPixel) return false;
  const ShortRect held = gSpare->Box();
  if (box.top != 0 || box.left != 0 || held.bottom != box.bottom || held.right != box.right) return false;
  image = *gSpare;
  delete gSpare;
  gSpare = nullptr;
  return true;
}

// Not cleared: the source copy and the translation each write every pixel of their image.
bool AllocateNative(ShadowImage which, PixWorld& image, const ShortRect& box) {
  if (which == ShadowImage::kSourceCopy && TakeSpare(image, box)) return true;
  const Rect bounds = ToToolboxRect(box);
  image.ReSize(&bounds);
  return image.GetBaseAddress() != nullptr;
}

bool AdmitAll(ShadowImage) { return true; }

[[noreturn]] void ThrowMemoryError() {
  const int error = MemError();
  LException::Throw(error != 0 ? error : -108);
}

// Hands each row of its image to the row function, one line job per row group.
class RowJobs : public BaseKRVRenderer {
 public:
  RowJobs(Host* host, BaseKeyFrame& keyFrame, const PixWorld& image, const std::function<void(int)>& row)
      : BaseKRVRenderer(host, keyFrame, &image, &image, false), mRow(row) {}
  void RenderLine(uint32_t line, uint32_t) override {
    // Lines at or past the image's height are dropped, so row functions need no bounds check of
    // their own.
    if (int(line) < mDstHeight) mRow(int(line));
  }

 private:
  // Held by reference: the function must outlive the jobs.
  const std::function<void(int)>& mRow;
};

}  // namespace

ShadowStorageGate gShadowStorageGate = AdmitAll;

bool AllocateImage(ShadowImage which, PixWorld& image, const ShortRect& box) {
  // The gate is asked before the spare is tried, so a refusal also holds when storage could be
  // reused.
  return gShadowStorageGate(which) && AllocateNative(which, image, box);
}

void AllocateOrThrow(ShadowImage which, PixWorld& image, const ShortRect& box) {
  if (!AllocateImage(which, image, box)) ThrowMemoryError();
}

void AdmitOrThrow(ShadowImage which) {
  if (!gShadowStorageGate(which)) ThrowMemoryError();
}

void KeepForReuse(ShadowImage which, PixWorld& image) {
  if (which != ShadowImage::kSourceCopy || image.GetBaseAddress() == nullptr) return;
  // Reuse is only a saving, so a failed allocation leaves the caller's image as it was and throws
  // nothing.
  auto* kept = new (std::nothrow) PixWorld(image);
  if (kept == nullptr) return;
  // Emptied before the spare is published, so the caller has let go by the time another render can
  // take it.
  image = PixWorld();
  const std::lock_guard<std::mutex> lock(gSpareLock);
  delete gSpare;
  gSpare = kept;
}

bool ForEachRowOnWorkers(Host* host, BaseKeyFrame& keyFrame, const PixWorld& image, const std::function<void(int)>& row) {
  RowJobs jobs(host, keyFrame, image, row);
  KRVRenderProcess process(host, &jobs);
  return !process.Process(1, false, kStyleLines);
}

bool CopyIntoOutputFrame(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& output,
                         std::pair<int32_t, int32_t> offset, PixWorld& copy) {
  AllocateOrThrow(ShadowImage::kSourceCopy, copy, output.Box());
  const bool hasPixels = source.GetBaseAddress() != nullptr;
  const long sourceWidth = hasPixels ? source.GetWidth() : 0, sourceHeight = hasPixels ? source.GetHeight() : 0;
  const long width = copy.GetWidth();
  return ForEachRowOnWorkers(host, keyFrame, copy, [&](int y) {
    Pix* out = copy.Line(y).pixels;
    const long sy = long(y) - offset.second;
    // The columns [first, end) of this row that the source covers.
    long first = 0, end = 0;
    if (sy >= 0 && sy < sourceHeight) {
      // With offset -10, a source 100 wide and a copy 50 wide, first is 0 and end is 50, and
      // copying starts at source pixel 10. With offset 60, both are 50 and the first fill clears
      // the whole row.
      first = std::clamp<long>(offset.first, 0, width);
      end = std::clamp<long>(long(offset.first) + sourceWidth, first, width);
    }
    std::fill(out, out + first, Pix::Transparent);
    if (end > first) std::memcpy(out + first, source.Line(int(sy)).pixels + (first - offset.first), size_t(end - first) * sizeof(Pix));
    // On rows above or below the source both bounds are 0, so this fill alone clears the row.
    std::fill(out + end, out + width, Pix::Transparent);
  });
}

}  // namespace shadow
