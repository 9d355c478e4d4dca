// A test-only caller of the noise renderer, as the two noise filters call it: a key frame of
// the renderer's settings (any other identifier reads 0, as a bare key frame does), the record
// with its time and mode, the renderer and Render. No gtest here, so the bench can use it too.
#pragma once

#include <cstdint>
#include <map>

#include "filters/image/noise/KRVNoiseParams.h"
#include "filters/image/noise/KRVNoiseRenderer.h"
#include "params/BaseKeyFrame.h"
#include "shell/FilterShell.h"

namespace noisetest {

struct NoiseSettings {
  int32_t mode = krvnoise::kChannelSetMode;
  int32_t channels = krvnoise::kRGBA;
  float amounts[4] = {50, 50, 50, 50};  // percent: "Noise" (or red), green, blue, alpha
  float seed = 0;
  bool independent = false;
  bool clip = true;
  int32_t time = 0;
};

// Holds exactly the values set; a bare key frame reads 0 for the rest.
class NoiseKeyFrame : public BaseKeyFrame {
 public:
  NoiseKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  explicit NoiseKeyFrame(const NoiseSettings& s) : NoiseKeyFrame() {
    using namespace krvnoise;
    Set(kChannelsID, ParameterValue::FromInt(s.channels));
    Set(kRedAmountID, ParameterValue::FromFloat(s.amounts[0]));
    Set(kGreenAmountID, ParameterValue::FromFloat(s.amounts[1]));
    Set(kBlueAmountID, ParameterValue::FromFloat(s.amounts[2]));
    Set(kAlphaAmountID, ParameterValue::FromFloat(s.amounts[3]));
    Set(kRandomSeedID, ParameterValue::FromFloat(s.seed));
    Set(kIndependentNoiseID, ParameterValue::FromInt(s.independent ? 1 : 0));
    Set(kClipChannelsID, ParameterValue::FromInt(s.clip ? 1 : 0));
  }
  void Set(uint32_t id, ParameterValue value) { mValues[id] = value; }
  ParameterValue GetParamValue(uint32_t id) override {
    const auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { mValues[id] = value; }

 private:
  std::map<uint32_t, ParameterValue> mValues;
};

class NoiseCallerFilter : public FilterShell {
 public:
  explicit NoiseCallerFilter(Host* host) { SetHostPointer(host); }
  ~NoiseCallerFilter() override { SetHostPointer(nullptr); }

  // Record, time and mode, renderer, Render; the record as the renderer left it.
  KRVNoiseParams Noise(BaseKeyFrame& keyFrame, int32_t mode, int32_t time, const PixWorld& source,
                       const PixWorld& dest) {
    KRVNoiseParams params(*this, dest);
    params.mTime = time;
    params.mMode = mode;
    KRVNoiseRenderer renderer(GetHost(), keyFrame, source, dest, params);
    renderer.Render();
    return params;
  }
  KRVNoiseParams Noise(const NoiseSettings& s, const PixWorld& source, const PixWorld& dest) {
    NoiseKeyFrame keyFrame(s);
    return Noise(keyFrame, s.mode, s.time, source, dest);
  }

  const char* GetFilterName() const override { return "KRV Noise Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 2; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld&, const PixWorld&) override { return 0; }
};

}  // namespace noisetest
