#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ParamsFixture.h"
#include "ParamsTestHost.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionSlots.h"

namespace {

// Renderers on worker threads read a filled key frame, its defaults and its locks while the
// host thread keeps declaring and selecting: no read changes the frame or any map.
TEST_F(ParamSlotsTest, WorkersReadKeyFramesWithoutChangingAnyMap) {
  ParamsTestHost host;
  SetCurrentParamDesciption(230, true, false);
  const ParamDescriptionRef map = GetCurrentParamDescription();
  map->Declare(0xe60001, ParamDescriptor(0, 10, 4, 0, 0));
  KeyFrame frame(&host);
  frame.SetParamValue(0x74, ParameterValue::FromFloat(30));
  frame.SetParamValue(1, ParameterValue::FromFloat(50));
  frame.FlipParamLock(1, 1);
  const std::size_t records = frame.GetRecords().size();
  const std::size_t described = map->size();
  const ParamDescriptionRef fallback = GetFallbackParamDescription();
  const std::size_t fallbackSize = fallback->size();

  std::atomic<bool> go{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w) {
    workers.emplace_back([&] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < 3000; ++i) {
        BaseKeyFrame& view = frame;
        const bool ok = view.GetParamValue(0x74).Float() == 30.0f &&
                        view.GetParamValue(1).Float() == 50.0f &&
                        view.GetParamValue(2).Float() == 100.0f &&       // table default
                        view.GetParamValue(0xe60001).Float() == 4.0f &&  // filter default
                        view.GetParamValue(0xe61001).Float() == 4.0f &&  // instance 1 of it
                        view.GetParamValue(0xab0def).Bits() == 0u &&     // undescribed
                        !view.GetParamLock(0xab0def) &&                  // and its lock
                        view.GetParamLock(0x13) && !view.GetParamLock(0x300);
        if (!ok) ++wrong;
      }
    });
  }
  // Meanwhile another call let through selects other filters' maps and declares into them,
  // and a second construction of this filter declares into its map.
  constexpr uint32_t kDeclared = 500;
  std::thread otherCall([&] {
    while (!go.load()) std::this_thread::yield();
    for (uint32_t i = 0; i < kDeclared; ++i) {
      SetCurrentParamDesciption(231 + i % 3, true, false);
      GetCurrentParamDescription()->Declare(0xe70000 + i, ParamDescriptor(0, 1, 0, 0, 0));
      map->Declare(0xe80000 + i, ParamDescriptor(0, 1, 0, 0, 0));
    }
  });
  go = true;
  for (std::thread& t : workers) t.join();
  otherCall.join();

  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(frame.GetRecords().size(), records);
  EXPECT_EQ(map->size(), described + kDeclared);  // reads added nothing
  EXPECT_EQ(fallback->size(), fallbackSize);
  EXPECT_EQ(GetCurrentParamMapSlot(), 230);
}

}  // namespace
