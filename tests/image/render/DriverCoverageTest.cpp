// Every driver renders every line (column, block) of its image exactly once, whatever the
// processor count; with one processor all of it runs on the calling thread, with several
// none of it does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "image/render/BaseKRVTimeRenderer.h"
#include "image/render/FilterProcess.h"
#include "image/render/GenericXYProcess.h"
#include "image/render/KRVRenderProcess.h"
#include "image/render/SimpleMPRenderer.h"
#include "image/render/RenderTestSupport.h"

namespace {

// Width and height differ, so a driver that took columns for lines would miss the expected total.
constexpr int kWidth = 70;
constexpr int kHeight = 203;

// A line renderer that touches the line, column or strip it is given.
class TouchRenderer : public BaseKRVRenderer {
 public:
  // The same world serves as source and destination: the overrides read no pixels, only the size
  // matters to the driver.
  TouchRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* world, TouchCounter& counter)
      : BaseKRVRenderer(host, keyFrame, world, world, false), mCounter(counter) {}
  void RenderLine(uint32_t line) override { mCounter.Touch(int(line)); }
  void RenderLine(uint32_t line, uint32_t) override { mCounter.Touch(int(line)); }
  // A chunk is one column over the group's lines: touches those cells, column-major.
  void RenderColumnChunk(uint32_t column, int32_t first, int32_t last, uint32_t, KRVRenderLineSequence*) override {
    mCounter.TouchRange(int(column) * kHeight + first, int(column) * kHeight + last + 1);
  }
  void RenderStrip(ShortRect& strip, uint32_t, KRVRenderLineSequence*) override {
    // The bottom edge is already one past the last line, so nothing is added here.
    mCounter.TouchRange(strip.top, strip.bottom);
  }

 private:
  TouchCounter& mCounter;
};

class TouchSimpleRenderer : public SimpleMPRenderer {
 public:
  TouchSimpleRenderer(const PixWorld* world, Host* host, TouchCounter& counter, bool byColumns)
      : SimpleMPRenderer(world, world, host, false), mCounter(counter), mByColumns(byColumns) {}
  void RenderLine(uint32_t line) override { mCounter.Touch(int(line)); }
  // Row strips and column strips arrive through this same call, so the flag must match the one
  // given to the process; it decides which pair of edges is counted.
  void RenderStrip(LongRect& strip, uint32_t, SimpleRenderLineSequence*) override {
    if (mByColumns) {
      mCounter.TouchRange(strip.left, strip.right);
    } else {
      mCounter.TouchRange(strip.top, strip.bottom);
    }
  }

 private:
  TouchCounter& mCounter;
  bool mByColumns;
};

// The mode must be the one passed to Process, since RenderBlock uses it to tell row blocks from
// column blocks.
class TouchPass : public BaseGenericXYPass {
 public:
  TouchPass(const PixWorld* world, Host* host, TouchCounter& counter, MPRenderMode mode)
      : BaseGenericXYPass(world, world, host), mCounter(counter), mMode(mode) {}
  void RenderLine(uint32_t line, int32_t) override { mCounter.Touch(int(line)); }
  void RenderColumn(uint32_t column, int32_t) override { mCounter.Touch(int(column)); }
  void RenderBlock(ShortRect& block, int32_t) override {
    if (mMode == kModeRowBlocks) {
      // Only rows are counted below, so a block that left out some columns would go unnoticed
      // without this check. The other branch checks the height for the same reason.
      EXPECT_EQ(block.right - block.left, kWidth);
      mCounter.TouchRange(block.top, block.bottom);
    } else {
      EXPECT_EQ(block.bottom - block.top, kHeight);
      mCounter.TouchRange(block.left, block.right);
    }
  }

 private:
  TouchCounter& mCounter;
  MPRenderMode mMode;
};

// This renderer drives itself: Process is called on it directly, with no separate process object,
// and it owns the line groups.
class TouchTimeRenderer : public BaseKRVMPTimeRenderer {
 public:
  TouchTimeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* world, TouchCounter& counter)
      : BaseKRVMPTimeRenderer(host, keyFrame, nullptr, nullptr, world, world, FX_Time{}, 1.0f, false),
        mCounter(counter) {}
  void RenderLine(uint32_t line) override { mCounter.Touch(int(line)); }

 private:
  TouchCounter& mCounter;
};

class TouchFilterJob : public FilterLineSequence {
 public:
  explicit TouchFilterJob(TouchCounter& counter) : mCounter(counter) {}
  void Process() override {
    // The last line belongs to the job, as in the groups it is copied from.
    for (int line = mFirstLine; line <= mLastLine; ++line) mCounter.Touch(line);
  }

 private:
  TouchCounter& mCounter;
};

class TouchFilterProcess : public FilterProcess {
 public:
  TouchFilterProcess(Host* host, const PixWorld* world, TouchCounter& counter)
      : FilterProcess(host, world, world, 0, kHeight, 0), mCounter(counter) {}
  // Makes one job per group and hands raw pointers to RunJobs. The owning vector must live until
  // that call returns, because the jobs may be running on workers until then.
  bool Process() override {
    std::vector<std::unique_ptr<TouchFilterJob>> owned;
    std::vector<Job*> jobs;
    for (int i = 0; i < mGroupCount; ++i) {
      owned.push_back(std::make_unique<TouchFilterJob>(mCounter));
      owned.back()->mFirstLine = mFirstLine[i];
      owned.back()->mLastLine = mLastLine[i];
      owned.back()->Initialize(this, true, PixFloat{}, 0, false, 1.0f);
      jobs.push_back(owned.back().get());
    }
    return RunJobs(jobs.data(), jobs.size());
  }

 private:
  TouchCounter& mCounter;
};

// The function returns the driver's own result, true for a stopped render. The size is the number
// of counter cells that must be touched, which for column chunks is 70 * 203 = 14210.
struct Driver {
  std::string name;
  int size;  // lines, columns or rows it covers
  std::function<bool(Host&, const PixWorld&, TouchCounter&)> run;
};

// Renderer and process are built inside the returned function, so they see the processor count of
// the scope in force when it runs, not that of the time the table was made.
std::vector<Driver> Drivers() {
  auto krv = [](uint32_t pass, bool columnPass, MPProcessStyle style) {
    // Captures by copy because the parameters of the outer lambda are gone by the time the driver
    // runs.
    return [=](Host& host, const PixWorld& world, TouchCounter& counter) {
      TestKeyFrame keyFrame;
      TouchRenderer renderer(&host, keyFrame, &world, counter);
      KRVRenderProcess process(&host, &renderer);
      return process.Process(pass, columnPass, style);
    };
  };
  auto simple = [](bool byColumns, MPProcessStyle style) {
    return [=](Host& host, const PixWorld& world, TouchCounter& counter) {
      TouchSimpleRenderer renderer(&world, &host, counter, byColumns);
      SimpleRenderProcess process(&host, &renderer, false, byColumns, 1, false);
      return process.Process(0, style);
    };
  };
  auto tiles = [](MPRenderMode mode) {
    return [=](Host& host, const PixWorld& world, TouchCounter& counter) {
      TouchPass pass(&world, &host, counter, mode);
      GenericXYProcess process(&host, &world, &world, false, 0);
      return process.Process(pass, mode);
    };
  };
  return {
      {"line renderer, lines", kHeight, krv(0, false, kStyleLines)},
      {"line renderer, second pass", kHeight, krv(2, false, kStyleLines)},
      {"line renderer, strips", kHeight, krv(1, false, kStyleStrip)},
      {"line renderer, column chunks", kWidth * kHeight, krv(0, true, kStyleColumnChunks)},
      {"strip renderer, lines", kHeight, simple(false, kStyleLines)},
      {"strip renderer, row strips", kHeight, simple(false, kStyleStrip)},
      {"strip renderer, column strips", kWidth, simple(true, kStyleStrip)},
      {"tiled pass, rows", kHeight, tiles(kModeRows)},
      {"tiled pass, columns", kWidth, tiles(kModeColumns)},
      {"tiled pass, row blocks", kHeight, tiles(kModeRowBlocks)},
      {"tiled pass, column blocks", kWidth, tiles(kModeColumnBlocks)},
      {"time renderer", kHeight,
       [](Host& host, const PixWorld& world, TouchCounter& counter) {
         TestKeyFrame keyFrame;
         TouchTimeRenderer renderer(&host, keyFrame, &world, counter);
         return renderer.Process();
       }},
      {"filter process", kHeight,
       [](Host& host, const PixWorld& world, TouchCounter& counter) {
         TouchFilterProcess process(&host, &world, counter);
         return process.Process();
       }},
  };
}

TEST(DriverCoverageTest, EveryLineIsRenderedExactlyOnceAtEveryProcessorCount) {
  const PixWorld world(kWidth, kHeight);
  for (unsigned long processors : {1ul, 2ul, 16ul}) {
    ProcessorScope scope(processors);
    for (const Driver& driver : Drivers()) {
      SCOPED_TRACE(driver.name + " at " + std::to_string(processors) + " processors");
      // A new host for each driver, so that calls from a wrong thread are charged to the driver
      // that made them.
      ScriptedHost host;
      TouchCounter counter(driver.size);
      EXPECT_FALSE(driver.run(host, world, counter));
      EXPECT_EQ(counter.Faults(), 0);
      // The total alone is not enough: it would also fit if one line were missed and another
      // rendered twice.
      EXPECT_EQ(counter.Total(), driver.size);
      // One processor means no queue, so the caller does all the work. With more, the caller only
      // submits and waits, and must not render a single line itself.
      if (processors == 1) {
        EXPECT_TRUE(counter.OnlyOnCaller());
      } else {
        EXPECT_EQ(counter.OnCaller(), 0);
      }
      EXPECT_EQ(host.mForeignCalls.load(), 0);
    }
  }
}

// Multiprocessing is turned off in three ways: by the renderer's flag, by a key frame parameter
// and by the host. In each case the whole image must still be rendered on this thread.
TEST(DriverCoverageTest, NoMultiprocessingRunsOneGroupOnTheCallingThread) {
  ProcessorScope scope(16);
  const PixWorld world(kWidth, kHeight);
  ScriptedHost host;
  {
    TouchCounter counter(kHeight);
    TouchSimpleRenderer renderer(&world, &host, counter, false);
    // Must be set before the process is built: the group count is already fixed by the time the
    // next check reads it.
    renderer.mNoMultiprocessing = true;
    SimpleRenderProcess process(&host, &renderer);
    EXPECT_EQ(process.GetGroupCount(), 1);
    process.Process();
    EXPECT_TRUE(counter.OnlyOnCaller());
    EXPECT_EQ(counter.Faults(), 0);
  }
  {
    TouchCounter counter(kHeight);
    TestKeyFrame keyFrame;
    // The time renderer makes its groups in its constructor, so the parameter has to be in the key
    // frame beforehand.
    keyFrame.SetParamValue(kParamNoMultiprocessing, ParameterValue::FromInt(1));
    TouchTimeRenderer renderer(&host, keyFrame, &world, counter);
    EXPECT_EQ(renderer.GetGroupCount(), 1);
    renderer.Process();
    EXPECT_TRUE(counter.OnlyOnCaller());
    EXPECT_EQ(counter.Faults(), 0);
  }
  {
    TouchCounter counter(kHeight);
    // The host is shared by the blocks of this test and keeps this setting, so this case comes
    // last.
    host.mCanMP = false;
    TouchSimpleRenderer renderer(&world, &host, counter, false);
    SimpleRenderProcess process(&host, &renderer);
    EXPECT_FALSE(process.GetUseQueue());
    process.Process();
    EXPECT_TRUE(counter.OnlyOnCaller());
  }
}

// Both cases share one counter, so a total of 0 covers them together. The skip flag is set only
// after the first run; otherwise it could be the reason why the line style by columns rendered
// nothing.
TEST(DriverCoverageTest, SkippedStripRendererAndLineStyleByColumnsRenderNothing) {
  ProcessorScope scope(2);
  const PixWorld world(kWidth, kHeight);
  ScriptedHost host;
  TouchCounter counter(kHeight);
  TouchSimpleRenderer renderer(&world, &host, counter, true);
  SimpleRenderProcess byColumns(&host, &renderer, false, true);
  byColumns.Process(0, kStyleLines);
  renderer.mSkip = true;
  SimpleRenderProcess skipped(&host, &renderer);
  skipped.Process(0, kStyleStrip);
  EXPECT_EQ(counter.Total(), 0);
}

}  // namespace
