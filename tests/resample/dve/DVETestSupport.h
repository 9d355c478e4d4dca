#pragma once

#include <memory>

#include "../../image/queue/QueueTestSupport.h"
#include "params/ParameterValue.h"
#include "resample/dve/DVE.h"
#include "shell/common/Host.h"

namespace dvetest {

// A host whose destination is w x h (aspect scale 1) and a key frame with the neutral layer:
// scale and opacity 100, centred, every other option off.
struct Scene {
  ScriptedHost host;
  TestKeyFrame keyFrame;
  int width, height;

  Scene(int w, int h) : width(w), height(h) {
    host.mAspectX = float(w);
    host.mAspectY = float(w) * 0.75f;  // square pixels
    host.SetDestinationWorld(std::make_shared<PixWorld>(w, h), ShortRect{0, 0, int16_t(h), int16_t(w)});
    SetFloat(DVE::kScaleX, 100);
    SetFloat(DVE::kScaleY, 100);
    SetFloat(19, 100);
    SetFloat(DVE::kOpacity, 100);
    SetFloat(Matrix4::kPositionX, 0.5f);
    SetFloat(Matrix4::kPositionY, 0.5f);
    SetFloat(Matrix4::kPivotX, 0.5f);
    SetFloat(Matrix4::kPivotY, 0.5f);
    // The camera looks at the frame's centre from twice the frame's width.
    SetFloat(Matrix4::kCameraX, 0.5f);
    SetFloat(Matrix4::kCameraY, 0.5f);
    SetFloat(Matrix4::kCameraDistance, 2.0f);
  }
  void SetFloat(uint32_t id, float v) { keyFrame.SetParamValue(id, ParameterValue::FromFloat(v)); }
  void SetInt(uint32_t id, int32_t v) { keyFrame.SetParamValue(id, ParameterValue::FromInt(v)); }

  // The layer matrix of the key frame over the destination frame.
  Matrix4 Matrix() {
    Matrix4 m(&host);
    if (!(m.mDistance > 0.0f)) m.mDistance = float(width);
    m.PostGeometry(keyFrame, 0.0f, ShortRect{0, 0, int16_t(height), int16_t(width)});
    return m;
  }
};

}  // namespace dvetest
