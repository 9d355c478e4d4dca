/*
 * Wraps the host's suites for one camera or light query. The constructor acquires the suites,
 * SetRequestTime fixes the composition time that transforms and stream reads use, and
 * OpenComposition sets the composition that LayerAt indexes. Callers must therefore check Ready,
 * set the time and, for a layer walk, open the composition, in that order. Most lookups only
 * return their error, and the caller decides whether to pass it to Store.
 */
#include "shell/camera/HostScene.h"

#include <cmath>
#include <cstring>

#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"

namespace hostscene {

// The rows of the matrix are the images of the axes. With an identity upper part and a last row of
// (10, 20, 0), the point (1, 2, 3) becomes (11, 22, 3). The sums are made in double and narrowed
// once at the end.
Vector3 Transform(const A_Matrix4& m, const Vector3& p) {
  const double x = p.x, y = p.y, z = p.z;
  const auto& a = m.mat;
  return Vector3{static_cast<float>(x * a[0][0] + y * a[1][0] + z * a[2][0] + a[3][0]),
                 static_cast<float>(x * a[0][1] + y * a[1][1] + z * a[2][1] + a[3][1]),
                 static_cast<float>(x * a[0][2] + y * a[1][2] + z * a[2][2] + a[3][2])};
}

int32_t RequestHostTime(const PF_InData& in, const float* seconds) {
  if (seconds == nullptr || std::isnan(*seconds)) return in.current_time;
  // With a time scale of 30, 2.5 seconds gives 75. Fractions of a host time unit are dropped.
  return TruncateToInt32(static_cast<double>(in.time_scale) * *seconds);
}

// Members are initialised in the order the class declares them, so mIn must stay ahead of the
// suites and the suites ahead of the pointers taken from them. The camera and light suites get the
// host data only when extra asks for them.
HostScene::HostScene(FilterShell& shell, Extra extra)
    : mShell(shell),
      mIn(shell.GetInData()),
      mPFSuite(mIn, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1),
      mLayerSuite(mIn, kAEGPLayerSuite, kAEGPLayerSuiteVersion11),
      mStreamSuite(mIn, kAEGPStreamSuite, kAEGPStreamSuiteVersion4),
      mCamera(extra == kCamera ? mIn : nullptr, kAEGPCameraSuite, kAEGPCameraSuiteVersion2),
      mLight(extra == kLight ? mIn : nullptr, kAEGPLightSuite, kAEGPLightSuiteVersion2),
      mPF(mPFSuite.Get<AEGP_PFInterfaceSuite1>()),
      mLayers(mLayerSuite.Get<AEGP_LayerSuite11>()),
      mStreams(mStreamSuite.Get<AEGP_StreamSuite4>()),
      mPluginId(GetAEGPPluginID()) {}

A_Err HostScene::Store(A_Err error) const {
  // Success writes nothing, so a later good call does not clear an error stored earlier.
  if (error != PF_Err_NONE) mShell.SetErrorStatus(static_cast<short>(error));
  return error;
}

void HostScene::SetRequestTime(const float* seconds) {
  const int32_t hostTime = RequestHostTime(*mIn, seconds);
  // Set before the conversion, so that a failed or absent call leaves a usable time behind. The
  // host writes into comp, which is copied only on success.
  mTime = A_Time{hostTime, mIn->time_scale};
  A_Time comp{};
  const A_Err error = mPF->AEGP_ConvertEffectToCompTime == nullptr
                          ? kMissingCall
                          : mPF->AEGP_ConvertEffectToCompTime(mIn->effect_ref, hostTime, mIn->time_scale, &comp);
  if (Store(error) == PF_Err_NONE) mTime = comp;
}

A_Err HostScene::EffectCamera(AEGP_LayerH& camera) const {
  // Cleared first, so the caller can test for null even when the call is missing.
  camera = nullptr;
  return mPF->AEGP_GetEffectCamera == nullptr ? kMissingCall
                                              : mPF->AEGP_GetEffectCamera(mIn->effect_ref, &mTime, &camera);
}

A_Err HostScene::OpenComposition(int32_t& count) {
  count = 0;
  AEGP_LayerH own = nullptr;
  // Goes from the effect to its layer, from there to the composition and then to the layer count;
  // each step needs the handle from the one before.
  A_Err error = mPF->AEGP_GetEffectLayer == nullptr ? kMissingCall : mPF->AEGP_GetEffectLayer(mIn->effect_ref, &own);
  if (error == PF_Err_NONE)
    error = mLayers->AEGP_GetLayerParentComp == nullptr ? kMissingCall : mLayers->AEGP_GetLayerParentComp(own, &mComp);
  if (error == PF_Err_NONE)
    error = mLayers->AEGP_GetCompNumLayers == nullptr ? kMissingCall : mLayers->AEGP_GetCompNumLayers(mComp, &count);
  // A zero count keeps a loop over the layers from running after a failure.
  if (error != PF_Err_NONE) count = 0;
  return Store(error);
}

A_Err HostScene::LayerAt(int32_t index, AEGP_LayerH& layer) const {
  layer = nullptr;
  if (mLayers->AEGP_GetCompLayerByIndex == nullptr) return kMissingCall;
  const A_Err error = mLayers->AEGP_GetCompLayerByIndex(mComp, index, &layer);
  // A null layer reported as success is turned into an error, so callers that see PF_Err_NONE can
  // use the handle.
  return error == PF_Err_NONE && layer == nullptr ? kMissingCall : error;
}

A_Err HostScene::ObjectType(AEGP_LayerH layer, AEGP_ObjectType& type) const {
  type = AEGP_ObjectType_NONE;
  return mLayers->AEGP_GetLayerObjectType == nullptr ? kMissingCall : mLayers->AEGP_GetLayerObjectType(layer, &type);
}

A_Err HostScene::Flags(AEGP_LayerH layer, AEGP_LayerFlags& flags) const {
  flags = 0;
  return mLayers->AEGP_GetLayerFlags == nullptr ? kMissingCall : mLayers->AEGP_GetLayerFlags(layer, &flags);
}

A_Err HostScene::Name(AEGP_LayerH layer, std::string& name) const {
  // One byte longer than the limit and zeroed, which leaves a terminator after the longest text
  // measured.
  char text[AEGP_MAX_LAYER_NAME_SIZE + 1] = {};
  const A_Err error =
      mLayers->AEGP_GetLayerName == nullptr ? kMissingCall : mLayers->AEGP_GetLayerName(mPluginId, layer, text);
  // The host's text need not end inside its buffer.
  name.assign(text, strnlen(text, AEGP_MAX_LAYER_NAME_SIZE));
  return error;
}

A_Err HostScene::Parent(AEGP_LayerH layer, AEGP_LayerH& parent) const {
  // Null together with PF_Err_NONE means that the layer has no parent, which is not an error.
  parent = nullptr;
  return mLayers->AEGP_GetLayerParent == nullptr ? kMissingCall : mLayers->AEGP_GetLayerParent(layer, &parent);
}

A_Err HostScene::LayerToWorld(AEGP_LayerH layer, A_Matrix4& matrix) const {
  return mLayers->AEGP_GetLayerToWorldXform == nullptr ? kMissingCall
                                                        : mLayers->AEGP_GetLayerToWorldXform(layer, &mTime, &matrix);
}

A_Err HostScene::ToParentWorld(AEGP_LayerH layer, Vector3& position) const {
  AEGP_LayerH parent = nullptr;
  A_Err error = Parent(layer, parent);
  // Without a parent the position is already in composition space and stays as it is.
  if (error != PF_Err_NONE || parent == nullptr) return error;
  A_Matrix4 matrix{};
  error = LayerToWorld(parent, matrix);
  if (error == PF_Err_NONE) position = Transform(matrix, position);
  return error;
}

A_Err HostScene::ReadStream(AEGP_LayerH layer, AEGP_LayerStream which, AEGP_StreamVal& value) const {
  // Cleared first, so a failed read leaves zeros rather than old data.
  value = AEGP_StreamVal{};
  if (mStreams->AEGP_GetNewLayerStream == nullptr || mStreams->AEGP_GetNewStreamValue == nullptr)
    return kMissingCall;
  AEGP_StreamRefH stream = nullptr;
  A_Err error = mStreams->AEGP_GetNewLayerStream(mPluginId, layer, which, &stream);
  if (error == PF_Err_NONE && stream != nullptr) {
    AEGP_StreamValue read{};
    error = mStreams->AEGP_GetNewStreamValue(mPluginId, stream, AEGP_LTimeMode_CompTime, &mTime, 0, &read);
    if (error == PF_Err_NONE) {
      // Copied out before the host's value is disposed of. The readers here take only numbers,
      // points and colours, which the copy holds by value.
      value = read.val;
      if (mStreams->AEGP_DisposeStreamValue != nullptr) mStreams->AEGP_DisposeStreamValue(&read);
    }
  } else if (error == PF_Err_NONE) {
    // Success without a stream is reported as an error, so the zeroed value is not taken for a
    // real reading.
    error = kMissingCall;
  }
  // Runs after a failed value read as well, since the stream reference is owned here once the host
  // has given it.
  if (stream != nullptr && mStreams->AEGP_DisposeStream != nullptr) mStreams->AEGP_DisposeStream(stream);
  return error;
}

A_Err HostScene::ReadNumber(AEGP_LayerH layer, AEGP_LayerStream which, double& value) const {
  AEGP_StreamVal read;
  const A_Err error = ReadStream(layer, which, read);
  // On an error the caller's value is kept, although ReadStream has cleared its own; ReadPoint
  // does the same.
  if (error == PF_Err_NONE) value = read.one_d;
  return error;
}

A_Err HostScene::ReadPoint(AEGP_LayerH layer, AEGP_LayerStream which, Vector3& value) const {
  AEGP_StreamVal read;
  const A_Err error = ReadStream(layer, which, read);
  if (error == PF_Err_NONE)
    value = Vector3{static_cast<float>(read.three_d.x), static_cast<float>(read.three_d.y),
                    static_cast<float>(read.three_d.z)};
  return error;
}

}  // namespace hostscene
