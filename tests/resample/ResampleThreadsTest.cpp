#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "../image/queue/QueueTestSupport.h"
#include "ResampleTestSupport.h"
#include "image/render/BaseKRVRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "resample/ResamplingServices.h"
#include "resample/area/AreaResample.h"

using namespace resampletest;

namespace {

constexpr int kWidth = 193;
constexpr int kHeight = 121;

class EmptyKeyFrame : public BaseKeyFrame {
 public:
  EmptyKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t) override { return ParameterValue(); }
  void SetParamValue(uint32_t, ParameterValue) override {}
};

// Samples its source through the renderer's own resampler along a turned, shrunk map that
// also runs off the source; with varying boxes, the box changes from pixel to pixel across the
// sizes the small-footprint paths take and beyond.
class TurnRenderer : public BaseKRVRenderer {
 public:
  TurnRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& src, const PixWorld& dst, bool varyingBoxes = false)
      : BaseKRVRenderer(host, keyFrame, &src, &dst, false), mDst(dst), mVaryingBoxes(varyingBoxes) {}
  void RenderLine(uint32_t line) override {
    {
      std::lock_guard<std::mutex> lock(mThreadsMutex);
      mThreads.insert(std::this_thread::get_id());
    }
    const float c = std::cos(0.3f) / 0.7f, s = std::sin(0.3f) / 0.7f;
    Pix* out = mDst.Line(int(line)).pixels;
    for (int x = 0; x < kWidth; ++x) {
      const float dx = x + 0.5f - kWidth / 2.0f, dy = line + 0.5f - kHeight / 2.0f;
      const float hw = mVaryingBoxes ? 0.2f + 0.02f * float((x * 7 + line) % 90) : 0.9f;
      const float hh = mVaryingBoxes ? 0.2f + 0.02f * float((x + line * 3) % 90) : 0.9f;
      mResampler->ResamplePix(c * dx + s * dy + kWidth / 2.0f, -s * dx + c * dy + kHeight / 2.0f, hw, hh, out[x]);
    }
  }

  std::mutex mThreadsMutex;
  std::set<std::thread::id> mThreads;

 private:
  const PixWorld& mDst;
  bool mVaryingBoxes;
};

// The renderer base builds its resampler through the installed services; one resampler
// shared by the 16 workers of the job queue gives the frame one thread gives.
void ExpectSixteenWorkersSampleAsOne(bool varyingBoxes) {
  InstallResamplingServices();
  MPSetProcessorsForTesting(16);
  InstallGlobalBankQueue();
  ScriptedHost host;
  EmptyKeyFrame keyFrame;
  PixWorld source(kWidth, kHeight), single(kWidth, kHeight), shared(kWidth, kHeight);
  FillRandom(source, 77);

  TurnRenderer one(&host, keyFrame, source, single, varyingBoxes);
  ASSERT_NE(one.mResampler, nullptr);
  for (int y = 0; y < kHeight; ++y) one.RenderLine(uint32_t(y));

  // A loaded machine can let one worker take a whole frame, so rounds go on until several
  // workers have shared one.
  size_t mostWorkers = 0;
  for (int round = 0; round < 10 || (mostWorkers < 2 && round < 300); ++round) {
    TurnRenderer many(&host, keyFrame, source, shared, varyingBoxes);
    KRVRenderProcess process(&host, &many);
    process.Process();
    mostWorkers = std::max(mostWorkers, many.mThreads.size());
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_TRUE(Same(At(single, x, y), At(shared, x, y))) << "round " << round << " at " << x << "," << y;
      }
  }
  EXPECT_GT(mostWorkers, 1u);
  GetGlobalBankQueueObject().Get().Finalize();
  MPSetProcessorsForTesting(0);
}

TEST(ResampleThreads, SixteenWorkersSampleAsOne) { ExpectSixteenWorkersSampleAsOne(false); }

TEST(ResampleThreads, SixteenWorkersSampleVaryingBoxesAsOne) { ExpectSixteenWorkersSampleAsOne(true); }

}  // namespace
