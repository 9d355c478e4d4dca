// Lights for the ball's light-driven shading: the real built-in light over settings given as
// fractions, with a simple linear highlight, and host lights built from plain records under a
// key frame that holds the light group's values.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "image/BuildPixel.h"
#include "lighting/AELights.h"
#include "lighting/KRVLight.h"
#include "lighting/LightGroupIDs.h"
#include "params/BaseKeyFrame.h"

namespace drawtest {

// A build channel from a fraction, rounded.
inline auto BuildChannel(double v) {
  using C = decltype(Pix{}.red);
  if constexpr (BuildTraits::kIsInteger)
    return C(v * double(BuildTraits::kWhite) + 0.5);
  else
    return C(v);
}

// The built-in light's settings in the build's units.
inline void SetLightTerms(KRVLightParams& lp, float ambient, float diffuse, float specular, float nonMetallic,
                          float red, float green, float blue) {
  lp.mLightOn = true;
  lp.mAmbient = ambient;
  lp.mDiffuse = diffuse;
  lp.mSpecular = specular;
#if defined(KRV_BUILD_FLOAT)
  lp.mAmbientFixed = ambient;
  lp.mNonMetallic = nonMetallic;
#elif defined(KRV_BUILD_8BIT)
  lp.mAmbientFixed = int32_t(ambient * 32768.0f + 0.5f);
  lp.mNonMetallic = int32_t(nonMetallic * 256.0f + 0.5f);
#else
  lp.mAmbientFixed = int32_t(ambient * 8192.0f + 0.5f);
  lp.mNonMetallic = int32_t(nonMetallic * 32768.0f + 0.5f);
#endif
  lp.mColor.alpha = BuildChannel(1.0);
  lp.mColor.red = BuildChannel(red);
  lp.mColor.green = BuildChannel(green);
  lp.mColor.blue = BuildChannel(blue);
}

// A highlight that rises linearly from 0 at a cosine of 0.5 to 0.5 at 1: r - 0.5.
inline void SetLinearHighlight(KRVSpecularTable& table) {
  table.mTable[0] = 0.5f;
  table.mTable[1] = 0.005f;
  table.mTable[2] = 200.0f;
  table.mTable[3] = 0.5f;
  for (int i = 0; i < KRVSpecularTable::kEntries; ++i)
    table.mTable[size_t(KRVSpecularTable::kFirstEntry + i)] = 0.005f * float(i);
  table.mTable[KRVSpecularTable::kSize - 1] = 1.0f;
}

// A key frame of given values; everything else reads 0.
class ValuesKeyFrame : public BaseKeyFrame {
 public:
  std::map<uint32_t, ParameterValue> values;
  ParameterValue GetParamValue(uint32_t id) override {
    auto it = values.find(id);
    return it == values.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { values[id] = value; }
  void Set(uint32_t id, float v) { values[id] = ParameterValue::FromFloat(v); }
};

// The light group's host-light values: the surface terms given, the tuning at its defaults.
inline ValuesKeyFrame HostLightTerms(float ambient, float diffuse, float specular, float spread, float metallic) {
  using namespace lightgroup;
  ValuesKeyFrame k;
  k.Set(kAmbientID, ambient);
  k.Set(kDiffuseID, diffuse);
  k.Set(kSpecularID, specular);
  k.Set(kSpecularSpreadID, spread);
  k.Set(kMetallicID, metallic);
  k.Set(kInnerConeShareID, 18.5f);
  k.Set(kFeatherFloorID, 0.7f);
  k.Set(kFeatherSlopeID, 100.0f);
  return k;
}

// A host light record as the shell reports it (host codes: 0 point, 1 spot, 4 ambient).
struct HostLightRecord {
  int32_t mType = 0;
  int32_t mIntensity = 100;
  float mRed = 1.0f, mGreen = 1.0f, mBlue = 1.0f;
  float mConeAngle = 0.0f, mConeFeather = 0.0f;
  Vector3 mPosition, mPointOfInterest;
};

}  // namespace drawtest
