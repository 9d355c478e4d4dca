// A spot light whose construction or task set-up runs out of memory at each allocation in
// turn: the error reaches the caller and every block made before it is freed, once (the
// sanitizer build checks the once).
#include <gtest/gtest.h>

#include <new>

#include "FailingAllocations.h"
#include "SpotLightFixture.h"
#include "platform/streams/LException.h"

namespace {

using namespace spotlighttest;

TEST(SpotLightTasks, RunningOutOfMemoryAnywhereLeavesNothingBehind) {
  Scene scene(64, 48);
  auto s = Spot(60, 0.3f);
  s.mLightY = 20, s.mLightX = 30, s.mTargetY = 24, s.mTargetX = 34, s.mLightHeight = 40;
  FindEdgesDataBlock edges = EdgesOn();
  // Draft gel lines and tables, the edge light, the falloff table and the task lines.
  for (int source : {1, 3}) {
    SCOPED_TRACE(source);
    auto p = Apply();
    p.mLightSource = source;
    auto build = [&] {
      auto light = scene.Make(s, p, &edges);
      light->InitTaskData(0);
      light->InitTaskData(1);
    };
    build();  // one-time tables outside the count
    int64_t steps = 0;
    {
      FailingAllocations count(-1);
      build();
      steps = count.Allocations();
    }
    ASSERT_GT(steps, 10);
    int64_t refused = 0;
    for (int64_t n = 0; n < steps; ++n) {
      int64_t left = 0;
      bool threw = false;
      {
        FailingAllocations watch(n);
        try {
          build();
        } catch (const std::bad_alloc&) {
          threw = true;
        } catch (const LException& e) {
          // Images report memory they cannot have as -108.
          threw = e.GetErrorCode() == -108;
        }
        left = watch.Outstanding();
      }
      refused += threw ? 1 : 0;
      ASSERT_EQ(left, 0) << "allocation " << n << " refused";
    }
    EXPECT_EQ(refused, steps) << "each refusal reaches the caller";
  }
}

}  // namespace
