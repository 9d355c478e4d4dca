// Twister's renderer: every cross-section of the layer across the twist axis turns about the
// axis as a twist front travels along it, foreshortened as it turns; the front face shows the
// layer, the turned-over face the back layer (or nothing). Optional shading darkens one half
// of each turning front face and lightens the opposite half of each back face; alpha is
// never shaded.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

class AreaResample;
class PixWorldAccessor;

namespace TwisterFilterNS {

class TwisterParams : public BaseGenericXYParams {
 public:
  TwisterParams(Host* host, const PixWorld& destination) : BaseGenericXYParams(host, &destination) {}

  bool mShading = true;
  float mCenterX = 0.0f, mCenterY = 0.0f;  // parameter units
  float mTheta = 0.0f;                     // ("Axis" + 180) in radians
  float mDone = 0.0f;                      // the completed fraction, 0 to 1
  bool mHighQuality = false;
  const PixWorld* mBackLayer = nullptr;  // not owned; null without one
};

// The twist of one frame in parameter units, for a layer of width × height pixels.
struct TwistFrame {
  float cx = 0.0f, cy = 0.0f;
  float ux = 1.0f, uy = 0.0f;  // across the axis
  float nx = 0.0f, ny = 1.0f;  // along the axis
  float nmin = 0.0f, length = 1.0f;  // D
  float acrossScale = 1.0f;          // K = 2 / (umax − umin)
  float offsetX = 0.0f, offsetY = 0.0f;  // the back layer's centring
};
TwistFrame MakeTwistFrame(const TwisterParams& p, int32_t width, int32_t height, const PixWorld* back);

// Where a pixel at (x, y) in parameter units takes its colour from.
struct Twist {
  enum Face : uint8_t { kCopy, kFront, kBack } face = kCopy;
  float q = 1.0f;            // the stretch across the axis
  float sx = 0.0f, sy = 0.0f;  // the sample point in parameter units
  float across = 0.0f;       // a, the position across the axis
};
Twist TwistAt(const TwistFrame& t, float done, float x, float y);

// The shading factor of a face at a across the axis with stretch q: front faces are scaled
// by it, back faces moved toward white by it.
float ShadeFactor(const TwistFrame& t, const Twist& w);

class TwisterRenderer : public BaseRenderer {
 public:
  // Reads the key frame into `params` (the back layer it is given stays).
  TwisterRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                  TwisterParams& params);
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  TwisterParams& mParams;
};

class TwisterPass : public BaseGenericXYPass {
 public:
  // Throws 4 (out of memory) when a sampler cannot be made.
  TwisterPass(Host* host, const PixWorld* source, const PixWorld* destination, const TwisterParams& params, int groups);
  ~TwisterPass() override;

  void RenderBlock(ShortRect& block, int32_t group) override;
  using BaseGenericXYPass::RenderColumn;
  using BaseGenericXYPass::RenderLine;

 private:
  void RenderRows(int32_t top, int32_t bottom);

  static constexpr int32_t kRowsPerClaim = 4;
  const TwisterParams& mParams;
  std::atomic<int32_t> mNextRow{0};
  std::unique_ptr<AreaResample> mResampler, mBackResampler;
  std::unique_ptr<PixWorldAccessor> mAccessor, mBackAccessor;
};

}  // namespace TwisterFilterNS
