// The band pass of the ball renderer: every band walks the whole grid from the seed, places
// each ball (scatter, tumble, twist, perspective, size) and draws the parts that fall in its
// rows, with the depth test and shading of BallSphereDraw.cpp. In high quality the band first
// fills every sphere's interior, then adds every rim over the finished interiors; otherwise it
// stamps the balls.
#pragma once

#include <array>
#include <cstdint>
#include <atomic>
#include <memory>
#include <vector>

#include "filters/particle/ballaction/BallActionParams.h"
#include "image/BuildPixel.h"
#include "image/render/GenericXYProcess.h"

class AELights;
class AreaResample;
class BaseKeyFrame;
class Host;
class KRVLight;
class PixWorld;

namespace BallActionFilterNS {

// A 3 × 3 rotation in doubles, rows first.
using BallMatrix = std::array<double, 9>;

// Rz(az) · Ry(ay) · Rx(ax).
BallMatrix RotationOf(double ax, double ay, double az);

// The twist table of a band: entry k turns by the angle of step n = 360 − k about the axes
// "Rotation Axis" names; 362 entries.
inline constexpr int kTwistEntries = 362;
std::vector<BallMatrix> TwistTable(const BallActionParams& params);

// One generator draw: the state advances, the draw is bits 16 to 30.
inline uint32_t NextBallDraw(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return (state >> 16) & 0x7FFFu;
}

// A ball as the band draws it: centre in output pixels, radius and depth in full-resolution
// units, the stamp's integer size, centre and depth.
struct PlacedBall {
  float radius;
  float px, py, z;
  int32_t size;
  int32_t ix, iy, iz;
  int32_t twist;  // the twist table's entry
  Pix colour;
};

class BallActionPass : public BaseGenericXYPass {
 public:
  BallActionPass(Host* host, const PixWorld& source, const PixWorld& destination, const BallActionParams& params,
                 int groupCount, BaseKeyFrame& keyFrame);
  ~BallActionPass() override;

  void RenderBlock(ShortRect& band, int32_t bandIndex) override;

  // The band's own state while it draws: its rows' noise generators (Standard shading only).
  struct BandState {
    ShortRect band;
    int32_t* depthRows;                // the band's first row of cells
    std::vector<KRVLight> rowLights;   // row band.top + i at i
  };

  void SDrawSphereZNoAA_rect(BandState& band, float radius, float centreX, float centreY, float depth,
                             const Pix& colour);
  void SDrawSphereZAA_rect(BandState& band, float radius, float centreX, float centreY, float depth,
                           const Pix& colour);
  void FX_DrawBall_rect(BandState& band, int32_t size, int32_t centreX, int32_t centreY, int32_t depth,
                        const Pix& colour);

  // The balls of the whole grid that touch the band's rows, in drawing order. Every band
  // computes the same balls; only the cut differs.
  std::vector<PlacedBall> PlaceBalls(const ShortRect& band) const;

  // Whether a band stopped early because the host asked to stop: the grid's size follows the
  // layer and the spacing, so placing and drawing ask the host every kBallsPerPoll balls.
  bool Stopped() const { return mStopped.load(std::memory_order_relaxed); }

 private:
  // Asks the host whether to stop, once stopped answering so without asking again.
  bool StopAsked() const;
  // The colour sample of grid point (col, row) in output pixels.
  Pix SampleColour(float col, int32_t srcRow, float sampleY) const;

  std::unique_ptr<KRVLight> mLight;
  std::unique_ptr<AreaResample> mResampler;
  const BallActionParams* mParams;
  std::unique_ptr<AELights> mHostLights;
  mutable std::atomic<bool> mStopped{false};
};

}  // namespace BallActionFilterNS
