/*
 * Allocates, shares and frees the suite's own pixel storage. MakePix builds a zeroed block with a
 * record describing it, and ReleaseStorage undoes both; the constructor, Alloc and Initialize go
 * through one or the other, so old storage is gone before new geometry is set. Lifetime follows
 * the reference count once a holder has called AddRef.
 */
#include "image/XIImageNative.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "image/BuildPixel.h"
#include "compat/HugePageAdvice.h"

namespace {
// No image needs more; larger requests fail as memory errors before reaching the allocator.
constexpr std::size_t kMaxImageBytes = std::size_t(1) << 40;

// Rect sides are 16-bit: a height of 40000 gives a bounds bottom of 32767, while mHeight keeps
// 40000.
int16_t ClampToShort(long v) { return v > INT16_MAX ? INT16_MAX : static_cast<int16_t>(v); }
}  // namespace

// Uses free because MakePix obtains the block from calloc.
void XIImageNative_ReleaseStorage(void*, const void* data, unsigned long) {
  if (data) std::free(const_cast<void*>(data));
}

XIImageNative::XIImageNative(long depth, long width, long height) {
  mAllocStatus = MakePix(depth, width, height);
  mColorSpace = kColorSpaceAlphaFirst;
  SetWhiteLevel(kBuildWhiteLevel);
}

XIImageNative::~XIImageNative() { ReleaseStorage(); }

void XIImageNative::ReleaseStorage() {
  // The record exists only for blocks made by MakePix, so a buffer given to Initialize is
  // forgotten here but not freed.
  if (mNative) {
    XIImageNative_ReleaseStorage(nullptr, mNative->data, 0);
    delete mNative;
    mNative = nullptr;
  }
  mBaseAddress = nullptr;
  mOwnsStorage = false;
  mNewZeroedStorage = false;
  mBounds = Rect{0, 0, 0, 0};
  mBitsPerPixel = 0;
  mRowBytes = 0;
  mWidth = 0;
  mHeight = 0;
}

int XIImageNative::MakePix(long depth, long width, long height) {
  // Runs before the arguments are checked, so even a refused request discards the old pixels.
  ReleaseStorage();
  if (depth == 0 || width == 0 || height == 0) return kImageParamErr;
  if (depth < 0 || depth > 128 || width < 0 || width > kMaxWidth) return kImageParamErr;
  // |height| without overflow at the most negative long.
  unsigned long rows = height < 0 ? 0ul - static_cast<unsigned long>(height)
                                  : static_cast<unsigned long>(height);
  // Rounds each row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) >> 5 =
  // 4 words, 16 bytes.
  long rowBytes = ((depth * width + 31) >> 5) * 4;
  std::size_t bytes = 0;
  if (__builtin_mul_overflow(static_cast<std::size_t>(rowBytes), rows, &bytes) ||
      bytes > kMaxImageBytes || rows > static_cast<unsigned long>(LONG_MAX))
    return kImageMemFullErr;
  // calloc: fresh pages come zeroed from the system without touching them.
  void* block = std::calloc(bytes, 1);
  if (!block) return kImageMemFullErr;
  AdviseHugePages(block, bytes);
  auto* record = new (std::nothrow) NativeImageRecord{width, static_cast<long>(rows), depth, rowBytes, block};
  if (!record) {
    std::free(block);
    return kImageMemFullErr;
  }
  // Members change only once both block and record exist, so the failure returns above leave the
  // empty state from ReleaseStorage.
  mNative = record;
  mBaseAddress = block;
  mOwnsStorage = true;
  mNewZeroedStorage = true;
  mRowBytes = rowBytes;
  mBitsPerPixel = depth;
  mWidth = width;
  mHeight = static_cast<long>(rows);
  mBounds = Rect{0, 0, ClampToShort(static_cast<long>(rows)), ClampToShort(width)};
  return 0;
}

// The buffer must not be this image's own block, which is freed first, and must stay alive while
// the image refers to it.
void XIImageNative::Initialize(long width, long height, long rowBytes, void* baseAddress) {
  ReleaseStorage();
  long rows = height < 0 ? -height : height;
  mBounds = Rect{0, 0, ClampToShort(rows), ClampToShort(width)};
  mRowBytes = rowBytes;
  mBaseAddress = baseAddress;
  mWidth = width;
  mHeight = rows;
  // The buffer holds build pixels when its rows are long enough for them; otherwise it has
  // no usable depth and pixel operations leave it alone.
  mBitsPerPixel = (width > 0 && rowBytes >= width * static_cast<long>(sizeof(Pix))) ? kBuildBitsPerPixel : 0;
  mColorSpace = kColorSpaceAlphaFirst;
  SetWhiteLevel(kBuildWhiteLevel);
}


long XIImageNative::SetWhiteLevel(long level) {
  mWhiteLevel = level;
  return 0;
}

// The code survives a later Alloc, since MakePix leaves it alone; Initialize resets it.
long XIImageNative::SetColorSpace(long code) {
  mColorSpace = code;
  return 0;
}

long XIImageNative::AddRef() { return ++mRefCount; }

// The count is kept in a local because the object may be gone by the return. Deletion here
// requires an object created with new.
long XIImageNative::RemoveRef() {
  long count = --mRefCount;
  if (count == 0) delete this;
  return count;
}

long XIImageNative::Alloc(long depth, long width, long height) {
  long rows = height < 0 ? -height : height;
  // A matching request keeps the pixels uncleared. An outside buffer never matches, so Alloc
  // replaces it with owned storage.
  if (mBaseAddress && mOwnsStorage && mBitsPerPixel == depth && GetWidth() == width && GetHeight() == rows) {
    mNewZeroedStorage = false;  // the storage kept holds what was written to it
    return 0;
  }
  mAllocStatus = MakePix(depth, width, height);
  return static_cast<int16_t>(mAllocStatus);
}
