// The band pass of the bubble renderer: every band walks the whole bubble sequence from the
// seed (BubbleField) and draws each bubble with the textured sphere, clipped to its rows.
#pragma once

#include <atomic>
#include <memory>

#include "filters/particle/bubbles/BubblesParams.h"
#include "image/render/GenericXYProcess.h"

class AELights;
class AreaResample;
class BaseKeyFrame;
class Host;
class KRVLight;
class PixWorld;
class PixWorldAccessor;
struct SDrawTexSphereParams;

namespace BubblesFilterNS {

// Bubbles drawn between two questions to the host whether to stop.
inline constexpr int32_t kBubblesPerPoll = 32;

// The sphere drawer's record as every bubble of a band shares it; the caller sets the radius
// and the centre per bubble.
void FillSphereFields(SDrawTexSphereParams& sphere, const BubblesParams& params);

class BubblesPass : public BaseGenericXYPass {
 public:
  BubblesPass(Host* host, const PixWorld& source, const PixWorld& destination, const BubblesParams& params,
              int groupCount, BaseKeyFrame& keyFrame);
  ~BubblesPass() override;

  void RenderBlock(ShortRect& band, int32_t group) override;

  // Whether a band ended early because the host asked to stop.
  bool Stopped() const { return mStopped.load(std::memory_order_relaxed); }

 private:
  bool StopAsked() const;

  std::unique_ptr<KRVLight> mLight;
  std::unique_ptr<AELights> mHostLights;
  std::unique_ptr<AreaResample> mResampler;
  std::unique_ptr<PixWorldAccessor> mAccessor;
  const BubblesParams* mParams;
  mutable std::atomic<bool> mStopped{false};
};

}  // namespace BubblesFilterNS
