// The band pass of the rain renderer: each band copies its rows of the source, then walks the
// whole drop sequence from the seed and draws what of each streak falls inside it.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/particle/rain/RainParams.h"
#include "image/render/GenericXYProcess.h"

namespace RainFilterNS {

// The drops a count draws: none when it is not a number or infinite, at most kMostDrops.
float DrawableDrops(float count);

// The projection of a frame of width w and height h: its centre, pixels per box unit at
// perspective factor 1, and the viewer's distance from the box's front.
struct RainView {
  int32_t cx, cy;
  float scale;
  float distance;
};
RainView ViewOf(const RainParams& params, int32_t w, int32_t h);

// Drops at whose numbers (i AND this) = 0 the pass asks the host whether to stop.
inline constexpr int64_t kRainPollMask = 0x5F;

// One drop's streak in destination pixels, from the generator's five draws.
struct Streak {
  float headX, headY, tailX, tailY;
  float width;
  bool inFront;
  bool drawn;  // false: behind the eye or not finite
};

// The drop with the draws r[0..4] (0 to 32767 each) in the view.
Streak PlaceDrop(const RainParams& params, const RainView& view, const int32_t r[5]);

// The rows and columns a streak's box (widened by its margin) covers inside `rect`; empty when
// the streak has no length or the box misses the rectangle.
struct StreakBox {
  int64_t i0, i1, j0, j1;
  bool Empty() const { return j0 > j1 || i0 > i1; }
};
StreakBox BoxOf(float c, float x1, float y1, float x2, float y2, const ShortRect& rect);

class RainPass : public BaseGenericXYPass {
 public:
  // `copyRows`: each band first copies its rows of the source into the destination. The drops
  // are placed here, once for all bands, on the job queue.
  RainPass(Host* host, const PixWorld& source, const PixWorld& destination, const RainParams& params,
           bool copyRows);
  ~RainPass() override;

  void RenderBlock(ShortRect& rect, int32_t group) override;

  // One streak of width c (pixels) from the head (x1, y1) back to the tail (x2, y2), clipped to
  // the band.
  void SubDrawDroppy(float c, float x1, float y1, float x2, float y2, bool inFront, const Pix& colour,
                     const ShortRect& rect) const;

 private:
  // The columns of a streak's box a row may touch: those whose distance from the streak's
  // line, as the row computes it, can be below one width.
  struct Spans {
    Spans(float u, float d, int64_t j0, int64_t j1);
    void Of(float mi, int64_t& first, int64_t& last) const;
    float u, d;
    int64_t j0, j1;
    double reach;    // |u| times the farthest column
    double inverse;  // 1 / u
  };
  // The rows i0 to i1 of one streak, each pixel landed by `land(pixel, coverage)`.
  template <class Land>
  void Blend(const Spans& spans, int64_t i0, int64_t i1, float y1, float y2, float invC, float m, Land land) const;

  // A drop whose box meets the frame: its number in the sequence, its streak and its rows.
  struct Placed {
    int64_t number;
    Streak streak;
    int64_t top, bottom;  // the box's first and last row in the frame
  };
  void PlaceDrops();

  const RainParams* mParams;
  bool mCopyRows;
  std::vector<Placed> mPlaced;  // in the sequence's order
};

}  // namespace RainFilterNS
