// The host composition around the filter's layer, as the camera and light queries read it:
// the suites they need (acquired for one query and released on every exit), the request time
// in composition time, layer streams read and disposed of, and layer transforms.
#pragma once

#include <cstdint>
#include <string>

#include "aesdk/aegp.h"
#include "platform/math/Geometry.h"
#include "shell/common/SuiteHandle.h"

class FilterShell;

namespace hostscene {

// Answered for a suite function the host leaves out.
inline constexpr A_Err kMissingCall = PF_Err_BAD_CALLBACK_PARAM;

// A point as a row vector through the host's matrix (translation in the last row).
Vector3 Transform(const A_Matrix4& m, const Vector3& p);

// The host time of a request: the current time without seconds (or for NaN seconds), else
// the time scale times the seconds, saturated.
int32_t RequestHostTime(const PF_InData& in, const float* seconds);

class HostScene {
 public:
  enum Extra { kNone, kCamera, kLight };
  HostScene(FilterShell& shell, Extra extra);
  HostScene(const HostScene&) = delete;
  HostScene& operator=(const HostScene&) = delete;

  // The PF interface, layer and stream suites are all there.
  bool Ready() const { return mPF != nullptr && mLayers != nullptr && mStreams != nullptr; }
  const AEGP_PFInterfaceSuite1& PF() const { return *mPF; }
  const AEGP_LayerSuite11& Layers() const { return *mLayers; }
  const AEGP_CameraSuite2* Camera() const { return mCamera.Get<AEGP_CameraSuite2>(); }
  const AEGP_LightSuite2* Light() const { return mLight.Get<AEGP_LightSuite2>(); }

  // Converts the request's time to composition time; an error is stored and the host time
  // is kept as it is.
  void SetRequestTime(const float* seconds);
  const A_Time& Time() const { return mTime; }

  // Stores a host error in the filter's error status; answers it.
  A_Err Store(A_Err error) const;

  // The composition's active camera at the request time, null when there is none.
  A_Err EffectCamera(AEGP_LayerH& camera) const;

  // The effect's composition and its number of layers; errors are stored.
  A_Err OpenComposition(int32_t& count);
  A_Err LayerAt(int32_t index, AEGP_LayerH& layer) const;
  A_Err ObjectType(AEGP_LayerH layer, AEGP_ObjectType& type) const;
  A_Err Flags(AEGP_LayerH layer, AEGP_LayerFlags& flags) const;
  // The name as the host gives it, at most AEGP_MAX_LAYER_NAME_SIZE - 1 bytes.
  A_Err Name(AEGP_LayerH layer, std::string& name) const;
  A_Err Parent(AEGP_LayerH layer, AEGP_LayerH& parent) const;
  A_Err LayerToWorld(AEGP_LayerH layer, A_Matrix4& matrix) const;
  // The position transformed by the parent's layer-to-world transform when the layer has a
  // parent; unchanged on an error.
  A_Err ToParentWorld(AEGP_LayerH layer, Vector3& position) const;

  // One layer stream's value at the request time, before expressions; the stream and its
  // value are disposed of on every path.
  A_Err ReadStream(AEGP_LayerH layer, AEGP_LayerStream which, AEGP_StreamVal& value) const;
  A_Err ReadNumber(AEGP_LayerH layer, AEGP_LayerStream which, double& value) const;
  A_Err ReadPoint(AEGP_LayerH layer, AEGP_LayerStream which, Vector3& value) const;

 private:
  FilterShell& mShell;
  const PF_InData* mIn;
  StSuite mPFSuite;
  StSuite mLayerSuite;
  StSuite mStreamSuite;
  StSuite mCamera;
  StSuite mLight;
  const AEGP_PFInterfaceSuite1* mPF = nullptr;
  const AEGP_LayerSuite11* mLayers = nullptr;
  const AEGP_StreamSuite4* mStreams = nullptr;
  A_Time mTime{0, 1};
  AEGP_CompH mComp = nullptr;
  int32_t mPluginId = 0;
};

}  // namespace hostscene
