// The Beat Reactor's half of a family filter. Frame is the family's frame class, whose render
// road calls the three reactor hooks; the filter names the parameters the reactor may drive,
// by "Apply Parameter" item (item 0, "Unused", drives nothing).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <utility>

#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "reactor/AudioGraphOverlay.h"
#include "reactor/ReactorKeyFrameOutput.h"
#include "reactor/SupportsAudioReactor.h"

// A filter class's parameter identifier to host index map, filled by the first render that
// ends with controls declared to the host. Renders may end on several threads at once; once
// filled, the map is only read.
struct StaticHostIndexMap {
  std::mutex filling;
  std::map<uint32_t, long> ids;
};

template <class Frame>
class WithBeatReactor : public Frame, public SupportsAudioReactor {
 public:
  template <class... FrameArgs>
  explicit WithBeatReactor(std::span<const uint32_t> reactive, FrameArgs&&... frameArgs)
      : Frame(std::forward<FrameArgs>(frameArgs)...), mReactive(reactive) {}

  bool HasAudioReactor() override { return true; }

  // Fills the class's map while it is empty, when the filter keeps one (HostIndexMap).
  void InitStaticParamIDToHostIndexMap() override {
    StaticHostIndexMap* map = HostIndexMap();
    if (map == nullptr) return;
    std::lock_guard<std::mutex> lock(map->filling);
    if (map->ids.empty()) this->InitGenericStaticParamIDToHostIndexMap(map->ids);
  }

 protected:
  // The class's map; null for a filter that keeps none.
  virtual StaticHostIndexMap* HostIndexMap() { return nullptr; }

  // Completes the description map with the reactor's group, its ranges after the host's
  // limited-values rule; the filter's constructor calls it after the other descriptions.
  void DescribeReactor(ParamDescription& map) {
    map.mValuesLimitedToSliderRange = this->ValuesLimitedToSliderRange() ? 1 : 0;
    Internal_InitAudioReactorParams(map);
  }

  void EnableDisableReactorControls() override { Internal_EnableDisableIntegratedAudioReactor(*this, -1); }

  bool OutputReactorToKeyFrame(const PixWorld& dest) override {
    InternalReactorParams params(this, this, this);
    bool done = false;
    Internal_OutputAudioToKeyFrame(this->GetKeyFrame(), mReactive.data(), int32_t(mReactive.size()), params, dest,
                                   &done);
    return done;
  }

  void RenderReactorGraph(const PixWorld& dest) override {
    InternalReactorParams params(this, this, this);
    Internal_RenderAudioGraph(dest, params);
  }

 private:
  std::span<const uint32_t> mReactive;
};
