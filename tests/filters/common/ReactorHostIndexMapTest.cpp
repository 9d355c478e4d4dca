// The Beat Reactor filters of the blur and colour families keep one identifier-to-host-index
// map per class, filled at the end of a render. Renders of several instances may end at once
// under relaxed locking: the map is filled once, whole and with the host's indices.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <latch>
#include <map>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/blur/BlurFilter.h"
#include "filters/blur/directional/DirectionalBlurFilter.h"
#include "filters/blur/spiralblur/SpiralBlurFilter.h"
#include "filters/blur/vectorblur/VectorBlurFilter.h"
#include "filters/color/coloroffset/ColorOffsetFilter.h"
#include "filters/color/thresholdrgb/ThresholdRGBFilter.h"
#include "filters/color/thresholdrgb/ThresholdRGBFilterObs.h"
#include "filters/common/SmallPicture.h"
#include "filters/stylize/glow/GlowFilter.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevFilter.h"
#include "filters/stylize/zodazoz/ZodazozFilter.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/common/EntryFlags.h"
#include "shell/registry/AERegistry.h"

namespace {

using HostIndexMap = std::map<uint32_t, long>;

struct ReactorClass {
  uint32_t filterId;
  const StaticHostIndexMap& map;
};

const ReactorClass kClasses[] = {
    {KRVBlurFilterNS::kFilterID, KRVBlurFilterNS::BlurFilter::sParamIDToHostIDMap},
    {DirectionalBlurFilterNS::kFilterID, DirectionalBlurFilterNS::DirectionalBlurFilter::sParamIDToHostIDMap},
    {KRVSpiralBlurFilterNS::kFilterID, KRVSpiralBlurFilterNS::SpiralBlurFilter::sParamIDToHostIDMap},
    {VectorBlurFilterNS::kFilterID, VectorBlurFilterNS::VectorBlurFilter::sParamIDToHostIDMap},
    {ColorOffsetFilterNS::kFilterID, ColorOffsetFilterNS::ColorOffsetFilter::sParamIDToHostIDMap},
    {ThresholdRGBFilterNS::kFilterID, ThresholdRGBFilterNS::ThresholdRGBFilter::sParamIDToHostIDMap},
    {ThresholdRGBFilterObsNS::kFilterID, ThresholdRGBFilterObsNS::ThresholdRGBFilter::sParamIDToHostIDMap},
    {GlowFilterNS::kFilterID, GlowFilterNS::GlowFilter::sParamIDToHostIDMap},
    {ZodazozFilterNS::kFilterID, ZodazozFilterNS::ZodazozFilter::sParamIDToHostIDMap},
    {RizuvArirovevFilterNS::kFilterID, RizuvArirovevFilterNS::RizuvArirovevFilter::sParamIDToHostIDMap},
};

constexpr int kInstances = 4;

// What one fill gives: each declared control's table identifier to its host index.
HostIndexMap ExpectedMap(const filtertest::HostedFilter& hosted) {
  StParamDescriptionSelection keep;
  const std::unique_ptr<FilterShell> filter(InstantiateFilter(int32_t(hosted.filterId), false));
  HostIndexMap expected;
  const testhost::ParamStore& params = hosted.effect.Params();
  for (int index = 1; index < params.Count(); ++index) {
    const int stored = params.Declared(index).uu.id;
    for (short control = 1; control < filter->GetNumberOfParams(); ++control) {
      if (filter->MapControlIDForHostStorage(control) == stored && filter->MapControlID(control) > 0)
        expected[uint32_t(filter->MapControlID(control))] = index;
    }
  }
  return expected;
}

// Lets the renders of the instances overlap only after each has built its filter object (the
// constructors write the class's description map, which one host call at a time builds). A
// render announces itself at its first abort check, which follows the construction; the next
// instance starts then, and all go on together once all have.
class StaggeredStart : public testhost::ProgressListener {
 public:
  StaggeredStart(std::latch& built, std::binary_semaphore* next) : mBuilt(built), mNext(next) {}
  void OnAbortCheck() override { Arrive(); }
  void OnProgress(int32_t, int32_t) override { Arrive(); }

 private:
  void Arrive() {
    if (mArrived.exchange(true)) return;
    if (mNext != nullptr) mNext->release();
    mBuilt.arrive_and_wait();
  }
  std::latch& mBuilt;
  std::binary_semaphore* mNext;
  std::atomic<bool> mArrived{false};
};

// FRAME_SETUP, then an output of the size the module answered, as the host gives RENDER.
PF_Err SetUpFrame(filtertest::HostedFilter& hosted, testhost::OwnedWorld& out) {
  if (const PF_Err err = hosted.dispatcher.Send(PF_Cmd_FRAME_SETUP); err != 0) return err;
  const PF_OutData& setup = hosted.dispatcher.LastOut();
  return out.Allocate(hosted.host.Worlds(), setup.width, setup.height, hosted.host.Profile().mWorldFormat);
}

class ReactorHostIndexMap : public filtertest::FilterHostTest {};

TEST_F(ReactorHostIndexMap, RendersEndingTogetherFillTheClassMapOnceAndWhole) {
  testhost::HostProfile legacy = testhost::HostProfile::AfterEffects(13, 2);
  legacy.mSmartRender = false;  // only the legacy render commands pass a relaxed entry
  for (const ReactorClass& reactor : kClasses) {
    SCOPED_TRACE(reactor.filterId);
    std::vector<std::unique_ptr<filtertest::HostedFilter>> instances;
    for (int i = 0; i < kInstances; ++i) {
      instances.push_back(std::make_unique<filtertest::HostedFilter>(reactor.filterId, legacy));
      instances.back()->BindSource(filtertest::SmallPicture());
      ASSERT_EQ(instances.back()->dispatcher.Setup(), 0);
    }
    // Every test runs in a process of its own under ctest, so the map starts empty there.
    const bool startsEmpty = reactor.map.ids.empty();
    {
      StAllowRelaxedLocking relaxed(true);
      std::latch built(kInstances);
      std::vector<std::unique_ptr<std::binary_semaphore>> turns;
      for (int i = 0; i < kInstances; ++i) turns.push_back(std::make_unique<std::binary_semaphore>(i == 0 ? 1 : 0));
      std::vector<std::unique_ptr<StaggeredStart>> starts;
      for (int i = 0; i < kInstances; ++i) {
        starts.push_back(
            std::make_unique<StaggeredStart>(built, i + 1 < kInstances ? turns[size_t(i) + 1].get() : nullptr));
        instances[size_t(i)]->host.Abort().SetListener(starts.back().get());
      }
      // Only the RENDER commands run together; their frames are set up and down one by one.
      std::vector<testhost::OwnedWorld> outputs(kInstances);
      for (int i = 0; i < kInstances; ++i) ASSERT_EQ(SetUpFrame(*instances[size_t(i)], outputs[size_t(i)]), 0);
      std::vector<PF_Err> results(kInstances, -1);
      std::vector<std::thread> renders;
      for (int i = 0; i < kInstances; ++i) {
        renders.emplace_back([&, i] {
          const size_t n = size_t(i);
          turns[n]->acquire();
          results[n] = instances[n]->dispatcher.Send(PF_Cmd_RENDER, nullptr, &outputs[n].World());
        });
      }
      for (std::thread& render : renders) render.join();
      for (PF_Err result : results) EXPECT_EQ(result, 0);
      for (auto& hosted : instances) EXPECT_EQ(hosted->dispatcher.Send(PF_Cmd_FRAME_SETDOWN), 0);
      for (auto& hosted : instances) hosted->host.Abort().SetListener(nullptr);
    }
    const HostIndexMap expected = ExpectedMap(*instances.front());
    EXPECT_EQ(expected.size(), size_t(instances.front()->effect.Params().Count() - 1));  // every declared control
    if (startsEmpty) {
      EXPECT_EQ(reactor.map.ids, expected);
    } else {
      EXPECT_FALSE(reactor.map.ids.empty());  // filled by an earlier test of this process
    }
    for (auto& hosted : instances) hosted->Finish();
  }
}

}  // namespace
