// Arbitrary bytes as what the 3D layer path's lights read: any value word for every light
// identifier in a key frame over a box of any size and the host's quality; the lights packed
// and counted; a light object of each kept light over arbitrary pixels and amounts; and an edge
// light from an arbitrary block merging arbitrary rows; and a spot light of each kept light
// rendering a small frame of arbitrary pixels. Every field must come out finite, the
// count and source indices in range, and nothing may read or write outside its arrays.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/support/HostFuzzSupport.h"
#include "image/PixWorld.h"
#include "lighting/EdgeLight.h"
#include "lighting/LightApply.h"
#include "lighting/LightSettings.h"
#include "lighting/SpotLight.h"
#include "pixelops/processmap/ProcessMap.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionSlots.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::Input;

void FillKeyFrame(KeyFrame& key, Input& in) {
  for (const LightParamIDs& t :
       {kLightXID, kLightYID, kLightHeightID, kAimXID, kAimYID, kConeAngleID, kIntensityID, kSpecularAmountID,
        kLightColourID, kFalloffBiasID, kFalloffWidthID, kAmbientCutID, kLightMixID, kSpecularExponentID,
        kLightApplyModeID, kLightTypeID, kAimOnLayerID, kLightSwitchID, kStripDirectionID, kStripWidthID,
        k3DLightCoordinates, k3DLightDistance, k3DLightDirection, k3DLightElevation}) {
    for (uint32_t id : t.mLight)
      if (in.Take<uint8_t>() & 1) key.SetParamValue(id, ParameterValue::FromBits(in.Take<uint32_t>()));
  }
  for (uint32_t id : {kLightAmbientID, kEyeXID, kEyeYID, kEyeDistanceID, kBestLightQualityID})
    if (in.Take<uint8_t>() & 1) key.SetParamValue(id, ParameterValue::FromBits(in.Take<uint32_t>()));
}

void CheckFinite(const SpotLightDataBlock& s, const LightApplyDataBlock& a) {
  for (float v : {s.mTargetY, s.mTargetX, s.mLightY, s.mLightX, s.mLightHeight, s.mConeAngle, s.mFalloffBias,
                  s.mFalloffWidth, s.mEyeX, s.mEyeY, s.mEyeDistance, s.mStripDirection, s.mStripWidth, a.mAmbient,
                  a.mIntensity, a.mMix, a.mAmbientCut, a.mSpecularAmount, a.mSpecularExponent})
    Check(std::isfinite(v));
}

void LightPixels(const LightApplyDataBlock& a, Input& in) {
  const std::unique_ptr<LightApply> light(CreateLightApply(a.mColor, a.mMode, a.mAmbient, a.mMix));
  Check((light != nullptr) == (a.mMode >= 0 && a.mMode <= 21));
  if (light == nullptr) return;
  for (int i = 0; i < 4; ++i) {
    const Pix source = in.Take<Pix>(), base = in.Take<Pix>();
    Pix out{};
    light->ApplyLight(&out, &source, &base, in.Take<LightApply::Amount>());
  }
}

// A spot light of a kept light over a small frame of arbitrary pixels, rendered row by row in
// its three whole-frame passes.
void RenderSpot(SpotLightDataBlock spot, LightApplyDataBlock apply, FindEdgesDataBlock edges, Input& in) {
  const int width = 1 + in.Take<uint8_t>() % 12, height = 1 + in.Take<uint8_t>() % 8;
  PixWorld source(width, height), destination(width, height), gel(width, height), layer(width, height);
  for (PixWorld* world : {&source, &gel, &layer}) {
    for (int y = 0; y < height; ++y) {
      Pix* row = world->Line(y).pixels;
      for (int x = 0; x < width; ++x) row[x] = in.Take<Pix>();
    }
  }
  spot.mLightX = float(in.Take<int8_t>()), spot.mLightY = float(in.Take<int8_t>());
  spot.mTargetX = float(in.Take<int8_t>()), spot.mTargetY = float(in.Take<int8_t>());
  apply.mLightSource = in.Take<uint8_t>() % 5;
  apply.mAlphaFromLight = in.Take<uint8_t>() & 1;
  const bool secondLayer = in.Take<uint8_t>() & 1;
  SpotLight light(nullptr, source, destination, gel, secondLayer ? &layer : nullptr, spot, apply,
                  (in.Take<uint8_t>() & 1) ? &edges : nullptr);
  ProcessMap map(height, width, false, false);
  light.SetLightMap(&map);
  light.SetRenderMap(&map);
  light.InitTaskData(0);
  LongRect rows{};
  rows.top = 0;
  rows.bottom = height;
  for (uint32_t pass : {2u, 1u, 3u}) light.RenderStrip(rows, pass, nullptr);
}

void MergeEdges(Input& in) {
  FindEdgesDataBlock block;
  block.mEdgeIntensity = in.Take<float>();
  block.mEdgeWidth = in.Take<float>();
  block.mEdgeMode = in.Take<int8_t>();
  block.mEdgeColor = in.Take<Pix>();
  const PixWorld source(in.Take<uint8_t>() % 9, 2), destination(in.Take<uint8_t>() % 9, in.Take<uint8_t>() % 9);
  const EdgeLight edge(nullptr, source, destination, &block);
  if (const ProcessMap* map = edge.EdgeMap()) Check(map->Rows() == edge.mHeight && map->Columns() == edge.mWidth);
  constexpr int kColumns = 6;
  std::vector<EdgeLight::LightValue> light(kColumns), edges(kColumns);
  std::vector<Pix> colours(kColumns);
  for (int x = 0; x < kColumns; ++x) light[size_t(x)] = in.Take<EdgeLight::LightValue>(), edges[size_t(x)] = in.Take<EdgeLight::LightValue>();
  const int start = in.Take<uint8_t>() % (kColumns + 1);
  const int end = start + in.Take<uint8_t>() % (kColumns + 1 - start);
  edge.MixLight(light.data(), in.Take<Pix>(), edges.data(), colours.data(), start, end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  const ShortRect box{in.Take<int16_t>(), in.Take<int16_t>(), in.Take<int16_t>(), in.Take<int16_t>()};
  const RenderQuality quality = in.Take<uint8_t>() % 3;
  KeyFrame key(nullptr, GetFallbackParamDescription());
  FillKeyFrame(key, in);

  SpotLightDataBlock spot[3];
  LightApplyDataBlock apply[3];
  FindEdgesDataBlock edge[3];
  RetrieveLightSettings(box, key, spot, apply, edge, quality, nullptr);
  for (int n = 0; n < 3; ++n) CheckFinite(spot[n], apply[n]);
  int source[3] = {-1, -1, -1};
  const int count = RemoveUnusedLights(spot, apply, edge, source);
  Check(count >= 0 && count <= 3);
  for (int n = 0; n < count; ++n) {
    Check(source[n] >= 0 && source[n] <= 2);
    LightPixels(apply[n], in);
    RenderSpot(spot[n], apply[n], edge[n], in);
  }
  MergeEdges(in);
  return 0;
}
