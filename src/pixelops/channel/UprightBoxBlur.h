#pragma once

#include <cstddef>

#include "image/ImageView.h"

class Host;

// The float box blur of one channel in both directions in a single sweep over the image,
// without the transposed work buffer: the same kernel, the same clamped edges and the same
// order (horizontal pass limited to 0 .. 1, then the vertical pass limited again), so the
// result equals the two transposing passes within float rounding.
//
// The width is cut into strips (1/64 of it), and each job walks a band of whole strips down
// the image: it blurs its columns of four source rows at a time across (samples sanitised as
// the passes do) into a ring of rows that stays in the core's cache, and slides the vertical
// sums over the ring along whole rows of the band. The image crosses memory about twice
// instead of four times, and nothing is read or computed twice but the horizontal radius
// beside each band.
//
// Results do not depend on how many workers share the bands: the horizontal sums start
// afresh at each strip and the vertical sums run down whole columns, whatever band holds them.
namespace UprightBox {

// Scratch of the bands (rings of blurred rows and running sums), kept by the blur
// object so that blurring again does not fault in fresh pages.
class Scratch {
 public:
  Scratch() = default;
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  // At least this many doubles, on a 64-byte line; throws std::bad_alloc.
  double* Reserve(size_t doubles);

 private:
  double* mData = nullptr;
  size_t mDoubles = 0;
};

// Blurs src (float samples) into dst with the horizontal radius, then the vertical one, over
// the overlap of the two sizes, edges clamped at the source's edges. Both radii are at least
// 0.05. With useJobs the bands run on the host's job queue (min(processors, strips) of them),
// else as one band on the calling thread. Returns false, having written nothing, where the
// sweep does not apply: radii beyond its limits, source and destination sharing storage, or
// a processor without AVX2.
bool Blur(const ImageView& dst, const ImageView& src, float horizontal, float vertical, Host* host, bool useJobs,
          Scratch& scratch);

// The sweep's limits on the radii (whole parts). The horizontal sums start afresh at each
// strip, so windows wider than 64 or two strips take the two passes; the vertical radius sets
// how many blurred rows a band keeps.
inline constexpr long kMaxHorizontal = 64;
inline constexpr long kMaxVertical = 256;

}  // namespace UprightBox
