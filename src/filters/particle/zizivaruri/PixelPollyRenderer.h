// The shatter renderer: cuts the layer into grid cells, keeps a piece for every cell over
// visible pixels, moves it by the frame's scatter, gravity and spin with the perspective of a
// viewer one layer width in front of the layer's centre, orders the pieces far to near when
// asked, and draws them in row blocks on the job queue.
#pragma once

#include <cstdint>

#include "filters/particle/zizivaruri/PixelPollyParams.h"
#include "image/render/BaseRenderer.h"

class Host;
class PixWorld;

namespace PixelPollyFilterNS {

// "Grid Spacing" as the renderer uses it: rounded to whole units, at least 1; a value that is
// not a number counts as the default.
float GridSpacingOf(float value);

// The generator every piece's random values come from: state × 1103515245 + 12345.
struct PollyRandom {
  uint32_t state = 0;
  uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return state;
  }
  // A draw's 15-bit value.
  static int32_t Hi(uint32_t r) { return int32_t((r >> 16) & 0x7FFF); }
  // The state after `draws` more draws, without making them.
  void Skip(uint64_t draws) {
    // The step is x → a x + c; squaring the step doubles the draws it makes.
    uint32_t a = 1103515245u, c = 12345u, totalA = 1u, totalC = 0u;
    for (; draws != 0; draws >>= 1) {
      if (draws & 1u) {
        totalA *= a;
        totalC = totalC * a + c;
      }
      c = c * (a + 1u);
      a *= a;
    }
    state = state * totalA + totalC;
  }
};

class PixelPollyRenderer : public BaseRenderer {
 public:
  // Fills `params` from the key frame (the integrals stay as the caller set them).
  PixelPollyRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                     PixelPollyParams& params);
  ~PixelPollyRenderer() override;

  // Builds the piece list in scan order; answers the cells the scan visited. A layer with
  // more cells than memory can hold throws the memory error.
  int64_t ComputeParticleList();
  // The piece list, sorted by depth where asked, drawn into the destination.
  void Render();

 private:
  // Whether the cell at (x, y) lies over a visible source pixel.
  bool CellVisible(float x, float y, int64_t qx, int64_t qy, bool textured) const;

  const PixWorld& mSource;
  const PixWorld& mDestination;
  PixelPollyParams& mParams;
};

}  // namespace PixelPollyFilterNS
