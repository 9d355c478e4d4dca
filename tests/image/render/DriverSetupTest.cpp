// How drivers split their images and prepare their jobs.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "image/render/BaseKRVDistortionRenderer.h"
#include "image/render/BaseKRVTimeRenderer.h"
#include "image/render/FilterProcess.h"
#include "image/render/GenericXYProcess.h"
#include "image/render/KRVRenderProcess.h"
#include "image/render/RenderBuffers.h"
#include "image/render/SimpleMPRenderer.h"

namespace {

// Adds nothing of its own, so what the tests read from it was set up by BaseKRVRenderer.
class PlainRenderer : public BaseKRVRenderer {
 public:
  PlainRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source, const PixWorld* destination)
      : BaseKRVRenderer(host, keyFrame, source, destination, false) {}
};

// The three values are the ones the C standard's sample rand() yields from seed 1: 1 * 1103515245
// + 12345 is 1103527590, and dividing by 65536 leaves 16838.
TEST(DriverSetupTest, SeedsFollowTheGeneratorFromJobToJob) {
  uint32_t seeds[3];
  FillJobSeeds(1, seeds, 3);
  EXPECT_EQ(seeds[0], 16838u);
  EXPECT_EQ(seeds[1], 5758u);
  EXPECT_EQ(seeds[2], 10113u);

  // The jobs' seeds depend on the group count: fixed processors.
  ProcessorScope scope(2);
  ScriptedHost host;
  TestKeyFrame keyFrame;
  const PixWorld world(8, 100);
  PlainRenderer renderer(&host, keyFrame, &world, &world);
  KRVRenderProcess process(&host, &renderer);
  ASSERT_EQ(process.GetGroupCount(), 4);
  process.SetSeed(1);
  // SetSeed is called once for both runs, so a Process that carried its generator state on would
  // hand out other seeds the second time and fail here.
  for (int run = 0; run < 2; ++run) {
    process.Process();
    EXPECT_EQ(process.GetJob(0).mSeed, 16838u);
    EXPECT_EQ(process.GetJob(1).mSeed, 5758u);
    EXPECT_EQ(process.GetJob(2).mSeed, 10113u);
  }
}

TEST(DriverSetupTest, LineRendererGroupCounts) {
  struct Case {
    unsigned long processors;
    bool processorsOnly;
    int groups;
  };
  // The counts follow the processors: doubled while the result is at most 64 (2 gives 4, 32 gives
  // 64), left as they are when doubling would pass 64 (40), and capped at 64 (100). A single
  // processor stays at one group. The 1024 rows leave room for the largest count.
  const Case cases[] = {{1, false, 1}, {2, false, 4}, {32, false, 64}, {40, false, 40}, {100, true, 64}};
  const PixWorld world(4, 1024);
  for (const Case& c : cases) {
    ProcessorScope scope(c.processors);
    ScriptedHost host;
    TestKeyFrame keyFrame;
    PlainRenderer renderer(&host, keyFrame, &world, &world);
    KRVRenderProcess process(&host, &renderer, c.processorsOnly);
    EXPECT_EQ(process.GetGroupCount(), c.groups) << c.processors << " processors";
    EXPECT_EQ(process.GetUseQueue(), c.processors > 1);
  }
}

TEST(DriverSetupTest, StripAndFilterProcessGroupCounts) {
  const PixWorld world(4, 2048);
  ScriptedHost host;
  {
    ProcessorScope scope(8);
    // 8 processors times 8 is 64, still allowed. Times 16 would be 128, and the expected answer is
    // then the plain processor count of 8, not the limit of 64.
    for (auto [multiplier, groups] : {std::pair{1u, 8}, {8u, 64}, {16u, 8}}) {
      SimpleMPRenderer renderer(&world, &world, &host, false);
      SimpleRenderProcess process(&host, &renderer, false, false, multiplier);
      EXPECT_EQ(process.GetGroupCount(), groups) << "multiplier " << multiplier;
    }
  }
  {
    ProcessorScope scope(100);
    SimpleMPRenderer renderer(&world, &world, &host, false);
    SimpleRenderProcess process(&host, &renderer, true);
    EXPECT_EQ(process.GetGroupCount(), 64);
  }
  {
    ProcessorScope scope(16);
    struct Filter : FilterProcess {
      using FilterProcess::FilterProcess;
      bool Process() override { return false; }
    };
    // With 16 processors a request of 3 is kept, one of 100 is cut to 32, twice the processors,
    // and no request gives 16.
    EXPECT_EQ(Filter(&host, &world, &world, 3, 2048, 0).GetGroupCount(), 3);
    EXPECT_EQ(Filter(&host, &world, &world, 100, 2048, 0).GetGroupCount(), 32);
    EXPECT_EQ(Filter(&host, &world, &world).GetGroupCount(), 16);
  }
  {
    ProcessorScope scope(1);
    struct Filter : FilterProcess {
      using FilterProcess::FilterProcess;
      bool Process() override { return false; }
    };
    EXPECT_EQ(Filter(&host, &world, &world).GetGroupCount(), 1);
  }
}

class RecordingPass : public BaseGenericXYPass {
 public:
  using BaseGenericXYPass::BaseGenericXYPass;
  // Blocks can arrive from several worker threads at once, so the vector grows under the lock. The
  // rectangle is stored as a copy, which outlives the call.
  void RenderBlock(ShortRect& block, int32_t) override {
    std::lock_guard guard(mMutex);
    mBlocks.push_back(block);
  }
  std::mutex mMutex;
  std::vector<ShortRect> mBlocks;
};

TEST(DriverSetupTest, TiledPassesSplitByTheModeOnEveryRun) {
  ProcessorScope scope(16);
  ScriptedHost host;
  const PixWorld world(100, 8);
  RecordingPass pass(&world, &world, &host);
  GenericXYProcess process(&host, &world, &world, false, 0);
  // The 32 requested groups, twice the 16 processors, are an upper bound; the count in use depends
  // on the mode given to Process.
  EXPECT_EQ(process.GetRequestedGroups(), 32);
  process.Process(pass, kModeRowBlocks);  // 8 rows: 2 groups
  EXPECT_EQ(process.GetGroupCount(), 2);
  // Drops the blocks of the first run, which would otherwise be counted among the 25 expected
  // below.
  pass.mBlocks.clear();
  process.Process(pass, kModeColumnBlocks);  // 100 columns: 25 groups of 4
  EXPECT_EQ(process.GetGroupCount(), 25);
  ASSERT_EQ(pass.mBlocks.size(), 25u);
  for (const ShortRect& block : pass.mBlocks) {
    EXPECT_EQ(block.top, 0);
    EXPECT_EQ(block.bottom, 8);
    EXPECT_EQ(block.right - block.left, 4);
  }
}

// Stands for a renderer that walks source lines instead of destination lines, two for one. Its
// four-argument RenderLine counts the calls, and the one-argument form fails the test if the
// driver falls back to it.
class RangeRenderer : public BaseKRVRenderer {
 public:
  RangeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* world)
      : BaseKRVRenderer(host, keyFrame, world, world, false) {}
  bool GetSourceLoopRange(int32_t first, int32_t last, int32_t* from, int32_t* to) override {
    *from = first * 2;
    *to = last * 2 + 1;
    return true;
  }
  void RenderLine(uint32_t line, int32_t first, int32_t last, KRVRenderLineSequence*) override {
    std::lock_guard guard(mMutex);
    EXPECT_GE(int(line), first * 2);
    EXPECT_LE(int(line), last * 2 + 1);
    ++mLines;
  }
  void RenderLine(uint32_t) override { ADD_FAILURE() << "the range was not walked"; }
  std::mutex mMutex;
  int mLines = 0;
};

TEST(DriverSetupTest, ASourceLoopRangeIsWalkedWithTheGroupLines) {
  ProcessorScope scope(2);
  ScriptedHost host;
  TestKeyFrame keyFrame;
  const PixWorld world(4, 50);
  RangeRenderer renderer(&host, keyFrame, &world);
  KRVRenderProcess process(&host, &renderer);
  EXPECT_FALSE(process.Process());
  EXPECT_EQ(renderer.mLines, 100);
  // Column chunks without the column pass render nothing.
  EXPECT_FALSE(process.Process(0, false, kStyleColumnChunks));
  // mLines is not reset between the runs, so an unchanged 100 means the second one made no call.
  EXPECT_EQ(renderer.mLines, 100);
}

TEST(DriverSetupTest, SourceRowsAreReflectedOrRepeatedIntoTheSource) {
  ScriptedHost host;
  TestKeyFrame keyFrame;
  const PixWorld source(3, 10);
  PlainRenderer renderer(&host, keyFrame, &source, &source);
  auto row = [&](int r) { return static_cast<uint8_t*>(source.GetBaseAddress()) + r * source.GetRowBytes(); };
  // The 10 rows mirror about the first and last row: -3 becomes 3, and 12 becomes 2 * 9 - 12 = 6.
  // Row 30 would mirror to -12, and is held at row 0 instead of being mirrored again.
  EXPECT_EQ(renderer.GetRelectedSrcLine(-3), row(3));
  EXPECT_EQ(renderer.GetRelectedSrcLine(12), row(6));
  EXPECT_EQ(renderer.GetRelectedSrcLine(30), row(0));
  EXPECT_EQ(renderer.GetRepeatedSrcLine(-3), row(0));
  EXPECT_EQ(renderer.GetRepeatedSrcLine(12), row(9));
  const PixWorld none;
  PlainRenderer empty(&host, keyFrame, &none, &none);
  EXPECT_EQ(empty.GetRelectedSrcLine(0), nullptr);
  EXPECT_EQ(empty.GetRepeatedSrcLine(5), nullptr);
}

TEST(DriverSetupTest, RenderGeometryComesFromTheHostAndTheKeyFrame) {
  ScriptedHost host;
  host.mXNum = 1;
  host.mXDen = 2;
  host.mYNum = 1;
  host.mYDen = 4;
  host.mFieldAspect = 0.5f;
  TestKeyFrame keyFrame;
  keyFrame.SetParamValue(kParamPointX, ParameterValue::FromFloat(0.5f));
  keyFrame.SetParamValue(kParamPointY, ParameterValue::FromFloat(0.25f));
  keyFrame.SetParamValue(kParamMixPercent, ParameterValue::FromFloat(40.0f));
  const PixWorld source(80, 40);
  const PixWorld destination(20, 10);
  PlainRenderer renderer(&host, keyFrame, &source, &destination);
  EXPECT_FLOAT_EQ(renderer.mScaleX, 0.5f);
  // 1/4 times the field aspect of 0.5 is 0.125, with 8 as its inverse; the aspect leaves mScaleX
  // alone.
  EXPECT_FLOAT_EQ(renderer.mScaleY, 0.125f);
  EXPECT_FLOAT_EQ(renderer.mInverseScaleY, 8.0f);
  // Points are fractions of the source size: 0.5 * 80 is 40 and 0.25 * 40 is 10.
  EXPECT_EQ(renderer.mPointH, 40);
  EXPECT_EQ(renderer.mPointV, 10);
  EXPECT_FLOAT_EQ(renderer.mMix, 0.4f);
  EXPECT_EQ(renderer.mDstWidthBytes, 20 * int(sizeof(Pix)));
  EXPECT_TRUE(renderer.mHighQuality);
  EXPECT_EQ(renderer.mResampler, nullptr);  // no resampling services installed
  EXPECT_EQ(renderer.mFrontLight, nullptr);
  float x = 0, y = 0;
  // In this form the point is measured from the centre of the destination: (0.5 - 0.5) * 20 is 0
  // and (0.25 - 0.5) * 10 is -2.5.
  renderer.ParamToPixelPoint(kParamPointX, &x, &y, true);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, -2.5f);
}

TEST(DriverSetupTest, ADistortionRendererIsActiveWithAMapOrAMixThatIsNotZero) {
  ScriptedHost host;
  const PixWorld world(4, 4);
  struct Case {
    float mix;
    bool active;
  };
  // NaN compares unequal to zero, so a mix that is not a number counts as active; a test for
  // greater than zero would turn the third case around.
  for (const Case& c : {Case{0.0f, false}, Case{50.0f, true}, Case{std::nanf(""), true}}) {
    TestKeyFrame keyFrame;
    keyFrame.SetParamValue(kParamMixPercent, ParameterValue::FromFloat(c.mix));
    BaseKRVDistortionRenderer renderer(&host, keyFrame, &world, &world, nullptr);
    EXPECT_EQ(renderer.mActive, c.active) << c.mix;
  }
}

TEST(DriverSetupTest, TimeRendererJobsGetAFloatBufferOfTheirLinesPlusTwo) {
  ProcessorScope scope(1);
  ScriptedHost host;
  TestKeyFrame keyFrame;
  const PixWorld world(6, 5);
  FX_Time time;
  time.currentTime = 7;
  time.shutter = 0.5;
  BaseKRVMPTimeRenderer renderer(&host, keyFrame, nullptr, nullptr, &world, &world, time, 3.0f, false);
  ASSERT_EQ(renderer.GetGroupCount(), 1);
  EXPECT_FALSE(renderer.Process());
  const auto& job = renderer.GetJob(0);
  const float* first = job.mBuffer.get();
  // One processor puts the five lines in one job, and two spare rows make 7 rows of 6 floats. mRow
  // starts 6 floats in, which leaves one spare row before the first line and one after the last.
  EXPECT_EQ(job.mRows, 7);
  EXPECT_EQ(job.mBufferFloats, 7u * 6u);
  EXPECT_EQ(job.mRow, first + 6);
  EXPECT_EQ(job.mValues.mCurrentTime, 7);
  EXPECT_FLOAT_EQ(job.mValues.mShutter, 0.5f);
  EXPECT_FLOAT_EQ(job.mValues.mLifeSteps, 3.0f);
  // A second run has to arrive at 7 rows again, not add two more to the first result.
  renderer.Process();
  EXPECT_EQ(renderer.GetJob(0).mRows, 7);
}

TEST(DriverSetupTest, PixBufferStartsOpaqueBlack) {
  PixBuffer buffer;
  buffer.Initialize(4);
  ASSERT_EQ(buffer.mCount, 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(buffer.mPixels[i].alpha, 1.0f);
    EXPECT_EQ(buffer.mPixels[i].red + buffer.mPixels[i].green + buffer.mPixels[i].blue, 0.0f);
  }
}

}  // namespace
