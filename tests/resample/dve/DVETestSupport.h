#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "../../image/queue/QueueTestSupport.h"
#include "params/ParameterValue.h"
#include "resample/dve/DVE.h"
#include "resample/polygon/PolygonBlur.h"
#include "host/Host.h"

namespace dvetest {

// The neutral layer: scale and opacity 100, centred, the camera looking at the frame's
// centre from twice the frame's width; every other option off.
inline void SetNeutralLayer(BaseKeyFrame& frame) {
  const auto set = [&frame](uint32_t id, float v) { frame.SetParamValue(id, ParameterValue::FromFloat(v)); };
  set(DVE::kScaleX, 100);
  set(DVE::kScaleY, 100);
  set(19, 100);
  set(DVE::kOpacity, 100);
  set(Matrix4::kPositionX, 0.5f);
  set(Matrix4::kPositionY, 0.5f);
  set(Matrix4::kPivotX, 0.5f);
  set(Matrix4::kPivotY, 0.5f);
  set(Matrix4::kCameraX, 0.5f);
  set(Matrix4::kCameraY, 0.5f);
  set(Matrix4::kCameraDistance, 2.0f);
}

// The layer matrix of the key frame's current values over the w x h frame.
inline Matrix4 LayerMatrix(Host* host, BaseKeyFrame& frame, int width, int height) {
  Matrix4 m(host);
  if (!(m.mDistance > 0.0f)) m.mDistance = float(width);
  m.PostGeometry(frame, 0.0f, ShortRect{0, 0, int16_t(height), int16_t(width)});
  return m;
}

// The source rectangle resampled onto poly by the plain polygon resampler, as an opaque
// layer: what a DVE render without lights, shadow or soft edges must reproduce.
inline void PlainPolygon(Host* host, const PixWorld& source, const PixWorld& dest, Vector2* poly) {
  const float w = float(source.GetWidth()), h = float(source.GetHeight());
  Vector2 frame[4] = {{0, 0}, {0, w}, {h, w}, {h, 0}};
  DistortionData data;
  data.destPoly = poly;
  data.sourcePoly = frame;
  data.transparency = kLayerOpaque;
  PolygonBlur blur(host, dest, nullptr, data, true, false);
  blur.Render(source);
}

// A host whose destination is w x h (aspect scale 1) and a key frame with the neutral layer.
struct Scene {
  ScriptedHost host;
  TestKeyFrame keyFrame;
  int width, height;

  Scene(int w, int h) : width(w), height(h) {
    host.mAspectX = float(w);
    host.mAspectY = float(w) * 0.75f;  // square pixels
    host.SetDestinationWorld(std::make_shared<PixWorld>(w, h), ShortRect{0, 0, int16_t(h), int16_t(w)});
    SetNeutralLayer(keyFrame);
  }
  void SetFloat(uint32_t id, float v) { keyFrame.SetParamValue(id, ParameterValue::FromFloat(v)); }
  void SetInt(uint32_t id, int32_t v) { keyFrame.SetParamValue(id, ParameterValue::FromInt(v)); }

  // The layer matrix of the key frame over the destination frame.
  Matrix4 Matrix() { return LayerMatrix(&host, keyFrame, width, height); }
};

// A key frame that answers for any time of the effect span: fixed values, except those given
// as functions of time. ResetParameters moves it to another time and ResetMatrix rebuilds the
// layer matrix there, as a host's animated parameters would; it counts the resets.
class TimedKeyFrame : public BaseKeyFrame {
 public:
  TimedKeyFrame(Host* host, int width, int height) : mHost(host), mWidth(width), mHeight(height) {}

  ParameterValue GetParamValue(uint32_t id) override {
    if (auto it = mCurves.find(id); it != mCurves.end()) return ParameterValue::FromFloat(it->second(mTime));
    auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { mValues[id] = value; }
  void ResetParameters(float time) override {
    mTime = time;
    ++mResets;
  }
  void ResetMatrix(Matrix4& matrix) override { matrix = Matrix(); }
  bool ReadsOtherTimes() const override { return true; }

  void SetCurve(uint32_t id, std::function<float(float)> curve) { mCurves[id] = std::move(curve); }
  void SetTime(float time) { mTime = time; }
  float Time() const { return mTime; }
  int Resets() const { return mResets; }

  Matrix4 Matrix() { return LayerMatrix(mHost, *this, mWidth, mHeight); }

 private:
  Host* mHost;
  int mWidth, mHeight;
  float mTime = 0.0f;
  int mResets = 0;
  std::map<uint32_t, ParameterValue> mValues;
  std::map<uint32_t, std::function<float(float)>> mCurves;
};

}  // namespace dvetest
