/*
 * Pads a row or column of values with margins on both sides, so that a window reaching past the
 * ends finds values there. The public functions first place the values in the middle of the
 * buffer, then the margins are filled from that middle, not from the source. A null source or
 * image therefore pads whatever the buffer already holds.
 */
#include "pixelops/channel/EdgePadding.h"

#include <algorithm>

#include "image/ImageView.h"
#include "image/PixWorld.h"

namespace {

// Index into the row of the value at offset q from its start (q < 0 or q >= n) under the rule.
long Folded(long q, long n, ig2EdgeType edge) {
  if (edge == kEdgeWrap) {
    const long m = q % n;
    return m < 0 ? m + n : m;
  }
  if (edge == kEdgeReplicate) return q < 0 ? 0 : n - 1;
  // With n = 3, q = -1 gives m = 5 and index 0, while q = 3 gives m = 3 and index 2.
  long m = q % (2 * n);  // mirror: period 2n with the edge value repeated
  if (m < 0) m += 2 * n;
  return m < n ? m : 2 * n - 1 - m;
}

template <typename E>
void FillMargins(long n, long p, E* buffer, ig2EdgeType edge, const E& constant) {
  if (p <= 0) return;
  if (edge == kEdgeConstant) {
    std::fill(buffer, buffer + p, constant);
    std::fill(buffer + p + n, buffer + 2 * p + n, constant);
    return;
  }
  // Folding divides by n, so an empty row must leave here; the constant rule above needs no
  // values.
  if (n <= 0 || (edge != kEdgeMirror && edge != kEdgeReplicate && edge != kEdgeWrap)) return;
  const E* row = buffer + p;
  for (long i = 0; i < p; ++i) {
    buffer[p - 1 - i] = row[Folded(-1 - i, n, edge)];
    buffer[p + n + i] = row[Folded(n + i, n, edge)];
  }
}

template <typename E>
void PadRow(int count, const E* source, int margin, E* buffer, ig2EdgeType edge, const E& constant) {
  if (!buffer) return;
  const long n = std::max(count, 0), p = std::max(margin, 0);
  if (source) std::copy(source, source + n, buffer + p);
  FillMargins<E>(n, p, buffer, edge, constant);
}

}  // namespace

void ig2iPadRow(int count, const Pix* source, int margin, Pix* buffer, ig2EdgeType edge, Pix constant) {
  PadRow(count, source, margin, buffer, edge, constant);
}

void ig2iPadRow(int count, const float* source, int margin, float* buffer, ig2EdgeType edge, float constant) {
  PadRow(count, source, margin, buffer, edge, constant);
}

void ig2iPadRow(int count, const int32_t* source, int margin, int32_t* buffer, ig2EdgeType edge,
                int32_t constant) {
  PadRow(count, source, margin, buffer, edge, constant);
}

void ig2iPadColumn(int count, const PixWorld* image, int column, int margin, Pix* buffer, ig2EdgeType edge,
                   Pix constant) {
  if (!buffer) return;
  const long n = std::max(count, 0), p = std::max(margin, 0);
  if (image) {
    const ImageView view = ViewOf(image);
    if (view.Holds(kBuildBitsPerPixel) && column >= 0 && column < view.width) {
      // Margins still fold over all n entries, so when the image has fewer rows, earlier buffer
      // contents can reach the margins.
      const long rows = std::min(n, view.height);
      for (long y = 0; y < rows; ++y) buffer[p + y] = view.PixelRow<Pix>(y)[column];
    }
  }
  FillMargins<Pix>(n, p, buffer, edge, constant);
}
