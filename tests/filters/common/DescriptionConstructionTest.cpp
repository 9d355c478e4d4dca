// A filter identifier's description map is made at global setup and kept; every construction
// of the filter (one per host command, three per legacy render) declares into it again. Those
// declarations add and change nothing once the map is described, and under relaxed locking
// they run on several render threads at once, beside renders reading descriptions.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <latch>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/common/SmallPicture.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/common/EntryFlags.h"
#include "shell/common/HostIdentification.h"
#include "shell/registry/AERegistry.h"
#include "testhost/HostProfile.h"

namespace {

using Snapshot = std::map<uint32_t, ParamDescriptor>;

struct FilterClass {
  uint32_t id;
  const char* name;
};

// The blur and colour families, current and obsolete, and the stylize members.
const FilterClass kClasses[] = {
    {216, "Blur"},          {217, "Channel Blur"},       {218, "Chroma Luma Blur"},
    {219, "Directional Blur"}, {220, "Spin Blur"},        {221, "Spiral Blur"},
    {222, "Unsharp Mask"},  {223, "Vector Blur"},        {224, "Zoom Blur"},
    {192, "Sharpen"},       {193, "Soften"},             {208, "Gamma Pedestal Gain"},
    {209, "Brightness Contrast"}, {210, "Color Balance HLS"}, {211, "Color Balance RGB"},
    {212, "Color Offset"},  {213, "Replace Color"},      {214, "Tint"},
    {215, "Toner"},         {191, "Invert"},             {304, "Invert (obsolete)"},
    {188, "Threshold"},     {306, "Threshold (obsolete)"}, {189, "Threshold RGB"},
    {307, "Threshold RGB (obsolete)"}, {273, "Emboss"}, {274, "Glow"}, {271, "3D Relief"},
    {187, "Zidarara"},
    {277, "Da. Zodoruzu"},
    {279, "Rizuv Arirovev"},
    {278, "Zururiviva"},
    {276, "Lens Star"},
    {243, "Vidar Adedo"},   {247, "Vivuv Ozirero"},      {248, "Vivir Adidi"},
    {244, "Light Burst"},   {245, "Light Rays"},
};

Snapshot Describe(const ParamDescription& map) {
  Snapshot snapshot;
  for (uint32_t id : map.Identifiers()) snapshot[id] = *map.Find(id);
  return snapshot;
}

// The identifiers added, dropped or described otherwise since the snapshot.
std::vector<uint32_t> Changed(const Snapshot& before, const ParamDescription& map) {
  const Snapshot after = Describe(map);
  std::vector<uint32_t> changed;
  for (const auto& [id, descriptor] : after) {
    const auto it = before.find(id);
    if (it == before.end() || !(it->second == descriptor)) changed.push_back(id);
  }
  for (const auto& entry : before) {
    if (after.count(entry.first) == 0) changed.push_back(entry.first);
  }
  return changed;
}

void PretendHost(uint32_t application) {
  ResetHostIdentification();
  PF_InData in{};
  in.appl_id = application;
  in.version.major = 13;
  in.version.minor = 2;
  GetHostType(&in);
}

class DescriptionConstruction : public filtertest::FilterHostTest {};

// Final Cut limits values to the slider ranges, so several filters describe other ranges
// there: a construction under it must not change what the first one described.
TEST_F(DescriptionConstruction, ALaterConstructionKeepsWhatTheFirstDescribed) {
  for (const FilterClass& filter : kClasses) {
    SCOPED_TRACE(filter.name);
    filtertest::HostedFilter hosted(filter.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    StParamDescriptionSelection keep;
    SetCurrentParamDesciption(filter.id, false, false);
    const ParamDescriptionRef map = GetCurrentParamDescription();  // described by the setup
    const Snapshot described = Describe(*map);
    ASSERT_FALSE(described.empty());

    PretendHost(testhost::FourCC("KeyG"));
    ASSERT_TRUE(IsRunningFCP());
    const std::unique_ptr<FilterShell> later(InstantiateFilter(int32_t(filter.id), false));
    ResetHostIdentification();
    ASSERT_NE(later, nullptr);
    ASSERT_EQ(GetCurrentParamDescription(), map);
    EXPECT_EQ(Changed(described, *map), std::vector<uint32_t>());
    hosted.Finish();
  }
}

// Legacy renders of several instances at once under relaxed locking: each builds its filter
// object three times, declaring into the class's one map, while another thread reads it.
TEST_F(DescriptionConstruction, RendersConstructingAtOnceLeaveTheMapAsDescribed) {
  constexpr int kInstances = 4;
  testhost::HostProfile legacy = testhost::HostProfile::AfterEffects(13, 2);
  legacy.mSmartRender = false;  // only the legacy render commands pass a relaxed entry
  for (const FilterClass& filter : kClasses) {
    SCOPED_TRACE(filter.name);
    std::vector<std::unique_ptr<filtertest::HostedFilter>> instances;
    std::vector<testhost::OwnedWorld> outputs(kInstances);
    for (int i = 0; i < kInstances; ++i) {
      instances.push_back(std::make_unique<filtertest::HostedFilter>(filter.id, legacy));
      filtertest::HostedFilter& hosted = *instances.back();
      hosted.BindSource(filtertest::SmallPicture());
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    }
    const ParamDescriptionRef map = GetCurrentParamInfoPtr(filter.id);
    const Snapshot described = Describe(*map);
    for (int i = 0; i < kInstances; ++i) {
      filtertest::HostedFilter& hosted = *instances[size_t(i)];
      ASSERT_EQ(hosted.dispatcher.Send(PF_Cmd_FRAME_SETUP), 0);
      const PF_OutData& setup = hosted.dispatcher.LastOut();
      ASSERT_EQ(outputs[size_t(i)].Allocate(hosted.host.Worlds(), setup.width, setup.height,
                                            hosted.host.Profile().mWorldFormat),
                0);
    }
    {
      StAllowRelaxedLocking relaxed(true);
      std::latch start(kInstances + 1);
      std::atomic<bool> rendering{true};
      std::thread reader([&] {
        start.arrive_and_wait();
        const std::vector<uint32_t> ids = map->Identifiers();
        while (rendering.load()) {
          for (uint32_t id : ids) (void)map->DefaultValue(id);
        }
      });
      std::vector<PF_Err> results(kInstances, -1);
      std::vector<std::thread> renders;
      for (int i = 0; i < kInstances; ++i) {
        renders.emplace_back([&, i] {
          const size_t n = size_t(i);
          start.arrive_and_wait();
          results[n] = instances[n]->dispatcher.Send(PF_Cmd_RENDER, nullptr, &outputs[n].World());
        });
      }
      for (std::thread& render : renders) render.join();
      rendering = false;
      reader.join();
      for (PF_Err result : results) EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(Changed(described, *map), std::vector<uint32_t>());
    for (auto& hosted : instances) EXPECT_EQ(hosted->dispatcher.Send(PF_Cmd_FRAME_SETDOWN), 0);
    outputs.clear();
    for (auto& hosted : instances) hosted->Finish();
  }
}

}  // namespace
