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
  // What drawing a streak needs, worked out once: its line, its tapers, its box in the frame it
  // was laid out for, and where each row's columns near the line start and end.
  struct Layout {
    float c, invC;   // the width (at least 1) and its inverse
    float u, m, d;   // the distance in widths from the line at (j, i): |u·j + m·i + d|
    float y1, y2;    // the head's and the tail's rows
    int64_t i0, i1, j0, j1;
    bool inFront;
    bool spans;      // whether the columns below are known (the line is finite and not level)
    double centre0, centreStep, halfSpan;  // row i's columns lie within centre0 + i·centreStep ± halfSpan
  };
  // The layout of a streak in `rect`; false when it draws nothing there.
  static bool LayOut(float c, float x1, float y1, float x2, float y2, bool inFront, const ShortRect& rect,
                     Layout& out);
  // The streak's rows within `rect`.
  void Draw(const Layout& line, const Pix& colour, const ShortRect& rect, uint8_t* base, long rowBytes) const;
  template <class Land>
  void Blend(const Layout& line, int64_t i0, int64_t i1, uint8_t* base, long rowBytes, Land land) const;

  // A drop whose box meets the frame: its number in the sequence and its layout in the frame.
  struct Placed {
    int64_t number;
    Layout line;
  };
  void PlaceDrops();

  const RainParams* mParams;
  bool mCopyRows;
  std::vector<Placed> mPlaced;  // in the sequence's order
};

}  // namespace RainFilterNS
