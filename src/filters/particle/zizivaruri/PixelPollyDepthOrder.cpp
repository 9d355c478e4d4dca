#include "filters/particle/zizivaruri/PixelPollyDepthOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace PixelPollyFilterNS {

namespace {

// A key whose unsigned order is the order of the depths: the sign bit set for positive
// values, every bit flipped for negative ones.
uint64_t DepthKey(double z) {
  z += 0.0;  // -0 counts as 0
  uint64_t bits = 0;
  std::memcpy(&bits, &z, sizeof bits);
  return (bits & (uint64_t(1) << 63)) != 0 ? ~bits : bits | (uint64_t(1) << 63);
}

struct Keyed {
  uint64_t key;
  uint32_t index;
};

}  // namespace

void SortByDepth(std::vector<PollyPiece>& pieces) {
  const size_t n = pieces.size();
  if (n < 2) return;
  // Least significant digit first, 11 bits at a time (a count table that stays in the
  // cache); each pass is stable, so equal keys keep the order of the list.
  std::vector<Keyed> from(n), to(n);
  for (size_t i = 0; i < n; ++i) from[i] = Keyed{DepthKey(pieces[i].z), uint32_t(i)};
  constexpr int kDigitBits = 11;
  constexpr uint64_t kDigitMask = (uint64_t(1) << kDigitBits) - 1;
  std::vector<uint32_t> start(size_t(1) << kDigitBits);
  for (int shift = 0; shift < 64; shift += kDigitBits) {
    std::fill(start.begin(), start.end(), 0u);
    for (const Keyed& k : from) ++start[size_t(k.key >> shift) & kDigitMask];
    // A digit all keys share leaves the order as it is.
    if (start[size_t(from[0].key >> shift) & kDigitMask] == n) continue;
    uint32_t sum = 0;
    for (uint32_t& s : start) {
      const uint32_t count = s;
      s = sum;
      sum += count;
    }
    for (const Keyed& k : from) to[start[size_t(k.key >> shift) & kDigitMask]++] = k;
    from.swap(to);
  }
  std::vector<PollyPiece> sorted;
  sorted.reserve(n);
  for (const Keyed& k : from) sorted.push_back(pieces[k.index]);
  pieces.swap(sorted);
}

}  // namespace PixelPollyFilterNS
