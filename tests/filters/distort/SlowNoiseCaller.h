// A test-only caller of the slow noise generator, as the filters that borrow it call it: it
// owns the four noise parameters, builds the snapshot on its own image, sets the time and runs
// the renderer in place. No gtest here, so the bench can use it too.
#pragma once

#include <cstdint>

#include "filters/distort/slownoise/SlowNoiseParams.h"
#include "filters/distort/slownoise/SlowNoiseRenderer.h"
#include "params/BaseKeyFrame.h"
#include "shell/FilterShell.h"

namespace slownoisetest {

struct NoiseSettings {
  float amount = 50.0f;     // "Noise Amount"
  float blur = 0.0f;        // "Noise Blur"; 0 leaves the noise unblurred
  float frequency = 100.0f; // "Noise Frequency"
  int32_t channel = kSlowNoiseRGBA;
  float time = 0.0f;        // what the caller sets as the time
};

// A key frame holding the four noise parameters; every other parameter reads 0.
class NoiseKeyFrame : public BaseKeyFrame {
 public:
  explicit NoiseKeyFrame(const NoiseSettings& s) : BaseKeyFrame(ParamDescriptionRef{}), mSettings(s) {}
  ParameterValue GetParamValue(uint32_t id) override {
    switch (id) {
      case kSlowNoiseAmountID: return ParameterValue::FromFloat(mSettings.amount);
      case kSlowNoiseBlurID: return ParameterValue::FromFloat(mSettings.blur);
      case kSlowNoiseFrequencyID: return ParameterValue::FromFloat(mSettings.frequency);
      case kSlowNoiseChannelID: return ParameterValue::FromInt(mSettings.channel);
      default: return ParameterValue();
    }
  }
  void SetParamValue(uint32_t, ParameterValue) override {}

 private:
  NoiseSettings mSettings;
};

class NoiseCallerFilter : public FilterShell {
 public:
  explicit NoiseCallerFilter(Host* host) { SetHostPointer(host); }
  ~NoiseCallerFilter() override { SetHostPointer(nullptr); }

  NoiseSettings settings;

  // The callers' order: snapshot, time, renderer, Render, in place on the image. The
  // snapshot as the renderer left it is copied into seen.
  void AddNoise(const PixWorld& image, SlowNoiseParams* seen = nullptr) {
    NoiseKeyFrame key(settings);
    SlowNoiseParams params(*this, image);
    params.mNoiseTime = settings.time;
    SlowNoiseRenderer renderer(GetHost(), key, image, image, params);
    renderer.Render();
    if (seen != nullptr) *seen = params;
  }

  const char* GetFilterName() const override { return "KRV Slow Noise Test"; }
  int GetThumbnailId() override { return 0; }
  int GetNumberOfParams() const override { return 5; }
  PF_OutFlags GetMyOutFlags() const override { return 0; }
  PF_Err About(char*) const override { return 0; }
  PF_Err InitParamObjects() override { return 0; }
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    dest.Duplicate(source);
    AddNoise(dest);
    return 0;
  }
};

}  // namespace slownoisetest
