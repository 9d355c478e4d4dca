// The Beat Reactor's half of a family filter. Frame is the family's frame class, whose render
// road calls the three reactor hooks; the filter names the parameters the reactor may drive,
// by "Apply Parameter" item (item 0, "Unused", drives nothing).
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "params/KeyFrame.h"
#include "reactor/AudioGraphOverlay.h"
#include "reactor/ReactorKeyFrameOutput.h"
#include "reactor/SupportsAudioReactor.h"

template <class Frame>
class WithBeatReactor : public Frame, public SupportsAudioReactor {
 public:
  template <class... FrameArgs>
  explicit WithBeatReactor(std::span<const uint32_t> reactive, FrameArgs&&... frameArgs)
      : Frame(std::forward<FrameArgs>(frameArgs)...), mReactive(reactive) {}

  bool HasAudioReactor() override { return true; }

 protected:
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
