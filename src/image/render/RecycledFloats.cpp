#include "image/render/RecycledFloats.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// 160 MiB holds the job buffers of an 8K float frame; 64 buffers a frame's jobs and more.
constexpr std::size_t kStoreBytes = std::size_t(160) << 20;
constexpr std::size_t kStoreBuffers = 64;

struct Held {
  float* values;
  std::size_t floats;
};

struct Store {
  std::mutex lock;
  std::vector<Held> held;
  std::size_t bytes = 0;
};

Store& TheStore() {
  static Store* store = new Store;  // never destroyed: jobs may release after static teardown
  return *store;
}

}  // namespace

void RecycledFloatsRelease::operator()(float* values) const {
  if (values == nullptr) return;
  const std::size_t bytes = floats * sizeof(float);
  if (floats != 0 && bytes <= kStoreBytes) {
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    if (store.held.size() < kStoreBuffers && store.bytes + bytes <= kStoreBytes) {
      store.held.push_back({values, floats});
      store.bytes += bytes;
      return;
    }
  }
  delete[] values;
}

RecycledFloats MakeZeroedFloats(std::size_t floats) {
  float* values = nullptr;
  std::size_t size = floats;
  if (floats != 0) {
    Store& store = TheStore();
    std::lock_guard<std::mutex> guard(store.lock);
    // The smallest held buffer that fits without wasting more than its request.
    std::size_t best = store.held.size();
    for (std::size_t i = 0; i < store.held.size(); ++i) {
      const std::size_t n = store.held[i].floats;
      if (n >= floats && n / 2 <= floats && (best == store.held.size() || n < store.held[best].floats)) best = i;
    }
    if (best != store.held.size()) {
      values = store.held[best].values;
      size = store.held[best].floats;
      store.bytes -= size * sizeof(float);
      store.held[best] = store.held.back();
      store.held.pop_back();
    }
  }
  if (values == nullptr) {
    values = new float[floats];
    size = floats;
  }
  std::memset(values, 0, floats * sizeof(float));
  return RecycledFloats(values, RecycledFloatsRelease{size});
}
