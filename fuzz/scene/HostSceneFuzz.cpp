// Arbitrary bytes as the composition a host hands the camera and light readers: up to 64
// layers of any object, light and camera type, with raw name bytes, switches, parents (cycles
// and indexes outside the composition included), raw transforms, stream values and host
// errors, and raw request times, time scales and selectors. Every reader runs on it; none may
// hang, read outside its records or leave a suite, stream or value behind, and the lists may
// hold no more than the composition's lights.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "aesdk/aegp.h"
#include "fuzz/support/HostFuzzSupport.h"
#include "platform/pixels/PixelTypes.h"
#include "shell/camera/AELight.h"
#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/Scene.h"
#include "testhost/Suites.h"
#include "testhost/ThreadGate.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::Input;

// BuildLayer picks from this table with a remainder of 14, its exact length, so an entry added or
// removed here needs the same change at both picks.
constexpr AEGP_LayerStream kStreams[] = {0, 1, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 28};

// Reads one layer from the input in a fixed order. The counts and flags it meets decide how many
// bytes follow, so moving a read changes what the later bytes mean.
void BuildLayer(testhost::Scene& scene, Input& in, int32_t layerCount) {
  const uint8_t kind = in.Take<uint8_t>();
  const AEGP_ObjectType types[] = {AEGP_ObjectType_LIGHT, AEGP_ObjectType_CAMERA, AEGP_ObjectType_AV,
                                   AEGP_ObjectType_NONE};
  testhost::SceneLayer& layer = scene.AddLayer(types[kind % 4], in.Bytes(80));
  layer.mLightType = in.Take<int8_t>();
  layer.mCameraType = in.Take<int8_t>();
  layer.mFlags = in.Take<uint8_t>();
  const int8_t parent = in.Take<int8_t>();
  // With 3 layers a parent byte of 5 gives 5 % 6 = 5, past the last index 2. A byte of 1 may name
  // the layer itself or one not added yet, which is how cycles arise.
  layer.mParent = parent < 0 ? -1 : parent % (layerCount + 3);  // beyond the scene: effects, nothing
  // The low three bits work independently: 5 sets a transform error and one stream's error but no
  // type error. A drawn error code may itself be 0.
  const uint8_t errors = in.Take<uint8_t>();
  if (errors & 1) layer.mTransformError = in.Take<int16_t>();
  if (errors & 2) layer.mTypeError = in.Take<int16_t>();
  if (errors & 4) {
    const AEGP_LayerStream which = kStreams[in.Take<uint8_t>() % 14];
    layer.mStreamErrors[which] = in.Take<int16_t>();
  }
  const uint8_t matrices = in.Take<uint8_t>() % 3;
  for (uint8_t m = 0; m < matrices; ++m) {
    // The time is read in its own statement because C++ leaves the order of argument evaluation
    // open. Two reads inside the call could swap, and a saved input would then build another
    // scene.
    const double seconds = in.Take<double>();
    layer.SetLocal(in.Take<A_Matrix4>(), seconds);
  }
  // Up to 16 values, and picks may repeat, so one stream can get several values at different
  // times.
  const uint8_t values = in.Take<uint8_t>() % 17;
  for (uint8_t v = 0; v < values; ++v) {
    const AEGP_LayerStream which = kStreams[in.Take<uint8_t>() % 14];
    const double seconds = in.Take<double>();
    layer.SetStream(which, in.Take<AEGP_StreamVal>(), seconds);
  }
}

}  // namespace

// Builds the scene first, runs the readers inside a command, and checks for leftovers once that
// command has ended.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  Input in(data, size);
  testhost::Host host(testhost::HostProfile::AfterEffects());
  host.SetRequireBalancedSuites(true);
  testhost::Effect& effect = host.AddEffect(1);
  const int32_t layerCount = in.Take<uint8_t>() % 65;
  const uint8_t withdraw = in.Take<uint8_t>();
  const char* const suites[] = {kAEGPPFInterfaceSuite, kAEGPLayerSuite, kAEGPStreamSuite, kAEGPCameraSuite,
                                kAEGPLightSuite};
  // Bit s withdraws suites[s]: 5 takes away the interface and stream suites and keeps the other
  // three. This comes before the filter is set up, so the readers meet the gaps from their first
  // call.
  for (int s = 0; s < 5; ++s)
    if (withdraw & (1 << s)) host.Suites().WithdrawAll(suites[s]);
  effect.Settings().mTimeScale = in.Take<uint32_t>();
  effect.Settings().mLayerOffset = in.Take<int32_t>();
  testhost::Scene& scene = host.GetScene();
  for (int32_t i = 0; i < layerCount; ++i) BuildLayer(scene, in, layerCount);
  // Ranges from -128 to 127 while the scene has at most 64 layers, so the index may name no layer.
  const int32_t cameraIndex = in.Take<int8_t>();
  scene.SetCamera(scene.At(cameraIndex));

  PF_InData inData{};
  inData.version = {13, 2};
  inData.pica_basicP = testhost::BasicSuite();
  inData.effect_ref = effect.Ref();
  // The same raw scale, zero included, goes to the host's settings and to the filter, so both
  // sides agree on it.
  inData.time_scale = effect.Settings().mTimeScale;
  inData.current_time = in.Take<int32_t>();
  PF_OutData outData{};
  // Counted from the finished scene, this is the upper bound for the lists the light readers fill.
  int32_t lightCount = 0;
  for (int32_t i = 0; i < layerCount; ++i)
    lightCount += scene.At(i)->mObjectType == AEGP_ObjectType_LIGHT ? 1 : 0;
  {
    // The filter is declared after the command, so it is destroyed first, and both are gone before
    // the final checks.
    testhost::CommandScope command(host, &effect, PF_Cmd_USER_CHANGED_PARAM, nullptr);
    fuzzsupport::BareFilter filter;
    filter.Initialize(PF_Cmd_USER_CHANGED_PARAM, &inData, &outData, nullptr, nullptr, nullptr);
    float seconds = in.Take<float>();
    // A null time exercises the readers' path without a requested time.
    float* time = (in.Take<uint8_t>() & 1) ? &seconds : nullptr;

    A_Matrix4 matrix{};
    float zoom = 0, focus = 0, aperture = 0, blur = 0;
    bool depthOfField = false;
    int cameraType = 0;
    Vector3 position, poi;
    filter.GetAECameraMatrix(matrix, zoom, focus, aperture, blur, depthOfField, cameraType, time);
    filter.GetAECameraMatrix(matrix, zoom, focus, aperture, blur, depthOfField, cameraType, position, poi, time);

    std::vector<AELight> lights;
    // May be negative or zero, so the check below compares with the scene's lights instead.
    const int maxCount = in.Take<int16_t>();
    const unsigned visibility = in.Take<uint8_t>() % 4;
    const unsigned nameSelector = in.Take<uint8_t>() % 13;
    filter.GetAELights(lights, maxCount, visibility, nameSelector, (in.Take<uint8_t>() & 1) != 0);
    Check(static_cast<int32_t>(lights.size()) <= lightCount);

    const std::string prefix = in.Bytes(40);
    const bool withPrefix = (in.Take<uint8_t>() & 1) != 0;
    // Drawn apart from the text, so it can be negative or longer than the prefix.
    const long prefixLength = in.Take<int8_t>();
    const auto mode = static_cast<LightChoiceMode>(in.Take<int8_t>());
    const char* chosen = withPrefix ? prefix.c_str() : nullptr;
    std::vector<PixFloat> colours;
    std::vector<Vector3> positions;
    std::vector<float> intensities;
    filter.GetAELightColors(colours, chosen, prefixLength, mode, time);
    const float offsetX = in.Take<float>();
    const float offsetY = in.Take<float>();
    filter.GetAELightPositions(positions, chosen, prefixLength, offsetX, offsetY, mode, time);
    filter.GetAELightIntensities(intensities, chosen, prefixLength, mode, time);
    // The three lists are bounded separately and need not have equal lengths.
    for (size_t count : {colours.size(), positions.size(), intensities.size()})
      Check(static_cast<int32_t>(count) <= lightCount);
    filter.AETimeToAbsoluteTime(in.Take<int32_t>());
  }
  // Has to follow the block above, since the command and filter are still alive inside it.
  Check(testhost::LiveStreams() == 0);
  Check(host.Problems().Total() == 0);
  return 0;
}
