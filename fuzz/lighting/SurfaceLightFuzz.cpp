// Arbitrary bytes as what a lit pass reads: the light group's values (any float bit patterns,
// light types 0 to 255, raw values or not), a small height field and source of any floats, a
// destination of its own size, the pass's refraction, cut-out and scale factors, the chooser's
// factors, and up to four composition lights in the test host's scene. Every pixel goes through
// each of the four shaders, by area and by nearest sampling; none may read outside its images
// or hang.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "aesdk/aegp.h"
#include "fuzz/support/HostFuzzSupport.h"
#include "image/PixWorld.h"
#include "lighting/AELights.h"
#include "lighting/BlobRIP.h"
#include "lighting/KRVLightUI.h"
#include "params/KeyFrame.h"
#include "resample/area/AreaResample.h"
#include "shell/camera/AELight.h"
#include "testhost/Callbacks.h"
#include "testhost/Host.h"
#include "testhost/Scene.h"
#include "testhost/Suites.h"
#include "testhost/ThreadGate.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::Input;
using namespace lightgroup;

// AddLight picks from this list with % 6, so the list and that number must change together.
constexpr AEGP_LayerStream kLightStreams[] = {AEGP_LayerStream_POSITION, AEGP_LayerStream_INTENSITY,
                                              AEGP_LayerStream_COLOR, AEGP_LayerStream_CONE_ANGLE,
                                              AEGP_LayerStream_CONE_FEATHER, AEGP_LayerStream_ANCHORPOINT};

void AddLight(testhost::Scene& scene, Input& in) {
  testhost::SceneLayer& light = scene.AddLayer(AEGP_ObjectType_LIGHT, "Light");
  // The byte is signed and the remainder keeps its sign, so types run from -5 to 5; a byte of -7
  // gives -1.
  light.mLightType = in.Take<int8_t>() % 6;
  light.mFlags = in.Take<uint8_t>();
  light.SetLocal(in.Take<A_Matrix4>());
  // Zero to six writes, each to a stream picked afresh: one stream may be written twice while
  // another keeps whatever the scene gave it.
  const uint8_t values = in.Take<uint8_t>() % 7;
  for (uint8_t v = 0; v < values; ++v)
    light.SetStream(kLightStreams[in.Take<uint8_t>() % 6], in.Take<AEGP_StreamVal>());
}

KRVLightGroupValues GroupValues(Input& in) {
  KRVLightGroupValues v;
  v.lightOn = (in.Take<uint8_t>() & 1) != 0;
  v.lightType = in.Take<uint8_t>();
  // The order of this list is the order in which the input is consumed.
  for (float* f : {&v.elevation, &v.direction, &v.positionX, &v.positionY, &v.intensity, &v.ambient, &v.diffuse,
                   &v.specular, &v.specularSpread, &v.metallic, &v.noise})
    *f = in.Take<float>();
  v.colour = in.Take<uint32_t>();
  v.time = in.Take<int32_t>();
  return v;
}

// The group's and the tuning's values as a render's key frame holds them, for the host lights.
void FillKeyFrame(KeyFrame& key, Input& in) {
  for (uint32_t id : {kAmbientID, kDiffuseID, kSpecularID, kSpecularSpreadID, kMetallicID, kInnerConeShareID,
                      kFeatherFloorID, kOuterConeShrinkID, kFeatherSlopeID})
    key.SetParamValue(id, ParameterValue::FromBits(in.Take<uint32_t>()));
}

PixWorld RawWorld(Input& in, int width, int height) {
  PixWorld w(width, height);
  // Either side may be 0. The address test keeps Line from being called on a world without memory,
  // and such a world takes no pixels from the input.
  for (int y = 0; y < height && w.GetBaseAddress() != nullptr; ++y) {
    Pix* row = w.Line(y).pixels;
    for (int x = 0; x < width; ++x) row[x] = in.Take<Pix>();
  }
  return w;
}

// Runs the four shaders in turn on the same output pixel, so each overwrites or builds on what the
// last one left. No colour is checked; the aim is to exercise their reads and writes. The
// destination is const, yet its pixels are written through Line.
void ShadeAll(const BlobRIP& shader, const std::vector<float>& heights, const PixWorld& source,
              const PixWorld& incoming, const PixWorld& dest, Input& in) {
  const float zN = in.Take<float>(), kH = in.Take<float>(), kS = in.Take<float>(), m = in.Take<float>(),
              kD = in.Take<float>(), fx = in.Take<float>(), fy = in.Take<float>();
  // Each of the four low bits switches one bool argument below: 5 turns on those tested with 1 and
  // 4 and leaves those for 2 and 8 off.
  const uint8_t flags = in.Take<uint8_t>();
  const int w = int(dest.GetWidth()), h = int(dest.GetHeight());
  const int sw = int(source.GetWidth()), sh = int(source.GetHeight());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Heights lie row by row, as wide as the destination, with h1 to the left and h2 above. At
      // width 4, pixel (1, 2) uses indices 9, 8 and 5. The first column and row use the pixel
      // itself, which keeps the pointers inside the array.
      const float* h0 = &heights[size_t(y * w + x)];
      const float* h1 = x > 0 ? h0 - 1 : h0;
      const float* h2 = y > 0 ? h0 - w : h0;
      // The source may be smaller than the destination, and pixels beyond it count as transparent.
      // The same test serves incoming, which the caller makes the same size as the source.
      const Pix here = x < sw && y < sh ? source.Line(y).pixels[x] : Pix::Transparent;
      const Pix other = x < sw && y < sh ? incoming.Line(y).pixels[x] : Pix::Transparent;
      Pix* out = dest.Line(y).pixels + x;
      shader.BlobRIPRender(h0, h1, h2, x, y, &here, out, zN, kH, kS, m, kD, flags & 1);
      shader.BlobRIPRenderCompatibility(h0, h1, h2, x, y, &here, out, zN, kH, kS, m, kD, flags & 2, fx, fy,
                                        flags & 4);
      shader.BlobRIPRenderDuruzududoCompatibility(h0, h1, h2, x, y, &here, out, zN, kH, kS, m, kD, flags & 8, fx,
                                                  fy);
      shader.BlobRIPTransitionRender(h0, h1, h2, x, y, &here, &other, out, zN);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Bounds the work per input; exactly 16384 bytes is still accepted.
  if (size > (1u << 14)) return 0;
  Input in(data, size);
  testhost::Host host(testhost::HostProfile::AfterEffects());
  host.SetRequireBalancedSuites(true);
  testhost::Effect& effect = host.AddEffect(1);
  const int lightCount = in.Take<uint8_t>() % 5;
  for (int i = 0; i < lightCount; ++i) AddLight(host.GetScene(), in);

  // Sides run from 0 to 8, so empty images are covered too.
  const int dw = in.Take<uint8_t>() % 9, dh = in.Take<uint8_t>() % 9;
  const int sw = in.Take<uint8_t>() % 9, sh = in.Take<uint8_t>() % 9;
  // The extra element keeps the vector from being empty when a side is 0; an 8 x 8 destination
  // gets 65 heights. It also takes a float from the input.
  std::vector<float> heights(size_t(dw * dh) + 1);
  for (float& v : heights) v = in.Take<float>();
  const PixWorld source = RawWorld(in, sw, sh), incoming = RawWorld(in, sw, sh), dest(dw, dh);

  const bool raw = (in.Take<uint8_t>() & 1) != 0;
  const float scaleX = in.Take<float>(), scaleY = in.Take<float>();
  KRVLightParams params;
  KRVLightUI::FillLightParams(params, GroupValues(in), source, scaleX, scaleY, raw);
  KRVLight light(params);

  PF_InData inData{};
  inData.version = {13, 2};
  inData.pica_basicP = testhost::BasicSuite();
  inData.effect_ref = effect.Ref();
  // Times are counts over this scale, so it must not stay at the zero left by the initialiser.
  inData.time_scale = 1;
  PF_OutData outData{};
  // Declared outside the block because the lights are used after the command has ended.
  std::vector<AELight> hostLights;
  {
    // The filter is declared after the command scope and so is destroyed before it, while the
    // command is still open.
    testhost::CommandScope command(host, &effect, PF_Cmd_USER_CHANGED_PARAM, nullptr);
    fuzzsupport::BareFilter filter;
    filter.Initialize(PF_Cmd_USER_CHANGED_PARAM, &inData, &outData, nullptr, nullptr, nullptr);
    filter.GetAELights(hostLights, 10000, 0, 0, true);
  }
  // The filter may drop lights but must not return more than the scene was given.
  Check(int(hostLights.size()) <= lightCount);
  KeyFrame key(nullptr);
  FillKeyFrame(key, in);
  // Scales come straight from the input, so a zero scale arrives here as an infinite factor.
  const AELights lights(hostLights, key, 1.0f / scaleX, 1.0f / scaleY);

  // Both resamplers are declared outside the loop so that they outlive the shaders given their
  // addresses.
  AreaResample resample(nullptr, source, true), resample2(nullptr, incoming, true);
  const float refraction = in.Take<float>(), level = in.Take<float>();
  const bool cutOut = (in.Take<uint8_t>() & 1) != 0, withHostLights = (in.Take<uint8_t>() & 1) != 0;
  // Both rounds share the same images, lights and refraction, but ShadeAll reads new factors from
  // the input each time.
  for (bool area : {false, true}) {
    const BlobRIP shader(&source, &dest, &incoming, &light, &resample, &resample2, area, refraction, cutOut, level,
                         scaleX, scaleY, withHostLights ? &lights : nullptr);
    ShadeAll(shader, heights, source, incoming, dest, in);
  }
  // These two checks belong after the block above, once the filter and the command scope have been
  // destroyed and had their chance to release what they held.
  Check(testhost::LiveStreams() == 0);
  Check(host.Problems().Total() == 0);
  return 0;
}
