// Base of renderers that work from one key frame: the host and the key frame being rendered.
#pragma once

#include "params/BaseKeyFrame.h"
#include "host/HostDependent.h"

class BaseRenderer : public HostDependent {
 public:
  BaseRenderer(Host* host, BaseKeyFrame& keyFrame) : HostDependent(host), mKeyFrame(keyFrame) {}

  BaseKeyFrame& GetKeyFrame() const { return mKeyFrame; }

 protected:
  BaseKeyFrame& mKeyFrame;
};
