#include "pixelops/convolve/ScratchWorlds.h"

#include <mutex>

namespace {

struct Kept {
  std::mutex mutex;
  std::unique_ptr<PixWorld> world;
};

// Never destroyed: the image's own clean-up needs services that may already be gone at exit.
Kept& TheKept() {
  static Kept* kept = new Kept;
  return *kept;
}

}  // namespace

ScratchWorld::ScratchWorld(long width, long height) {
  Kept& kept = TheKept();
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.world && kept.world->GetWidth() == width && kept.world->GetHeight() == height)
      mWorld = std::move(kept.world);
  }
  if (mWorld || width <= 0 || height <= 0) return;
  auto world = std::make_unique<PixWorld>();
  if (world->Size(unsigned(width), unsigned(height), false) && world->GetBaseAddress() &&
      world->GetWidth() == width && world->GetHeight() == height)
    mWorld = std::move(world);
}

ScratchWorld::~ScratchWorld() {
  if (!mWorld || mWorld->GetRowBytes() * mWorld->GetHeight() > kKeptBytes) return;
  Kept& kept = TheKept();
  std::unique_ptr<PixWorld> old;
  std::lock_guard<std::mutex> lock(kept.mutex);
  old = std::move(kept.world);  // the latest size is the likeliest next one; freed after the lock
  kept.world = std::move(mWorld);
}
