#include "reactor/ReactorKeyFrameOutput.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "aesdk/pf_data.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionOwner.h"
#include "reactor/AudioFileManager.h"
#include "reactor/ReactorLock.h"
#include "reactor/ReactorOutputMath.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/LayerControls.h"
#include "shell/controls/PointControls.h"
#include "shell/curve/FreehandCurveControl.h"
#include "shell/layers/ShellLayer.h"
#include "shell/sequence/SequenceDataAccess.h"

using namespace GEN2;

namespace {

constexpr float kHostAudioRate = 44100.0f;
constexpr unsigned kShowGraphYes = 0;
constexpr unsigned kShowGraphDraftOnly = 2;
constexpr int kHighQuality = 2;

// Host times are 32-bit; products of far times and large scales saturate instead of wrapping.
int64_t TruncateTime(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLimit = double(std::numeric_limits<int32_t>::max());
  return int64_t(std::clamp(value, -kLimit, kLimit));
}

int32_t ToHostTime(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

float Limit01(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

// The sound of a host layer, checked in whatever path leaves the reactor's build.
class LayerAudioCheckout {
 public:
  explicit LayerAudioCheckout(PF_InData* in) : mIn(in) {}
  ~LayerAudioCheckout() {
    if (mAudio != nullptr && mIn->inter.checkin_layer_audio != nullptr)
      mIn->inter.checkin_layer_audio(mIn->effect_ref, mAudio);
  }
  LayerAudioCheckout(const LayerAudioCheckout&) = delete;
  LayerAudioCheckout& operator=(const LayerAudioCheckout&) = delete;

  const float* Fetch(long hostIndex, int64_t start, int64_t duration, uint32_t timeScale, int32_t channels,
                     int32_t& count) {
    count = 0;
    const PF_InteractCallbacks& inter = mIn->inter;
    if (inter.checkout_layer_audio == nullptr || inter.get_audio_data == nullptr) return nullptr;
    inter.checkout_layer_audio(mIn->effect_ref, PF_ParamIndex(hostIndex), ToHostTime(start), ToHostTime(duration),
                               timeScale, PF_UFixed(44100u << 16), 4, channels, PF_SIGNED_FLOAT, &mAudio);
    if (mAudio == nullptr) return nullptr;
    PF_SndSamplePtr data = nullptr;
    PF_UFixed rate = 0;
    int32_t bytes = 0, givenChannels = 0, format = 0;
    inter.get_audio_data(mIn->effect_ref, mAudio, &data, &count, &rate, &bytes, &givenChannels, &format);
    return static_cast<const float*>(data);
  }

 private:
  PF_InData* mIn;
  PF_LayerAudio mAudio = nullptr;
};

// The corner point of a sampler as fractions of the frame; false without its control.
bool SamplerCorner(FilterShell& shell, uint32_t id, float& x, float& y) {
  auto* point = dynamic_cast<AEPointControl*>(shell.GetParamControl(id));
  if (point == nullptr) return false;
  x = point->GetFloatX();
  y = point->GetFloatY();
  return true;
}

// Maps frame fractions into the graph box: u across the bar area, v up from its bottom.
struct GraphBox {
  float left, bottom, width, height, margin;
  void Map(float x, float y, float& u, float& v) const {
    u = Limit01((x - left) / ((1.0f - margin / width) * width));
    v = Limit01((1.0f - y - bottom) / height);
  }
};

GraphBox ReadGraphBox(FilterShell& shell) {
  const float x1 = shell.GetParamX(kBRGraphTopLeft), y1 = shell.GetParamY(kBRGraphTopLeftY);
  const float x2 = shell.GetParamX(kBRGraphBottomRight), y2 = shell.GetParamY(kBRGraphBottomRightY);
  const float spread = std::fabs(x1 - x2);
  GraphBox box;
  box.margin = spread > 0.01f ? 0.05f * spread : 0.0005f;
  if (shell.GetOption(kBRAbsoluteSamplerCorners) != 0) {
    box.width = box.height = 0.99f;
    box.left = box.bottom = 0.0f;
  } else {
    box.width = spread <= 0.01f ? 0.01f : spread;
    const float height = std::fabs(y1 - y2);
    box.height = height <= 0.01f ? 0.01f : height;
    box.left = std::min(x1, x2);
    box.bottom = std::min(1.0f - y1, 1.0f - y2);
  }
  return box;
}

void FillSamplers(FilterShell& shell, AudioReactor::AudioDataFormat& format, int slots, int32_t entries) {
  const GraphBox box = ReadGraphBox(shell);
  for (int s = 0; s < slots; ++s) {
    if (format.outputSlots[s].target == 0) continue;
    int source = s;
    if (s > 0 && shell.GetOption(kBRSampler + uint32_t(s)) == kSamplerLinkToA) source = 0;
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
    if (!SamplerCorner(shell, kBRSamplerCorner1 + uint32_t(source), xa, ya) ||
        !SamplerCorner(shell, kBRSamplerCorner2 + uint32_t(source), xb, yb)) {
      continue;
    }
    float ua, va, ub, vb;
    box.Map(xa, ya, ua, va);
    box.Map(xb, yb, ub, vb);
    ReactorSampler& sampler = format.samplers[s];
    sampler.used = 1;
    sampler.lowIndex = int32_t(std::min(ua, ub) * float(entries));
    sampler.highIndex = int32_t(std::max(ua, ub) * float(entries));
    sampler.level = std::min(va, vb);
    sampler.range = std::fabs(va - vb);
    sampler.kind = int32_t(shell.GetOption(kBRSampler + uint32_t(source)));
  }
}

bool GraphWanted(FilterShell& shell) {
  const unsigned show = shell.GetOption(kBRShowGraph);
  return show == kShowGraphYes || show == kShowGraphWithBlackBackground ||
         (show == kShowGraphDraftOnly && shell.GetQuality() != kHighQuality);
}

}  // namespace

InternalReactorParams::InternalReactorParams(FilterShell* shell, ParamDescriptionOwner* owner,
                                             SupportsAudioReactor* reactor, const float* time)
    : mShell(shell), mOwner(owner), mReactor(reactor), mTime(0.0f) {
  if (time != nullptr) {
    mTime = *time;
    return;
  }
  const PF_InData* in = shell != nullptr ? shell->GetInData() : nullptr;
  if (in != nullptr && in->time_scale != 0) mTime = float(in->current_time) / float(in->time_scale);
}

AudioReactor* Internal_CreateNewAudioReactor(InternalReactorParams& params, const PixWorld& output, bool* skip,
                                             float timeOffset) {
  FilterShell& shell = *params.mShell;
  SupportsAudioReactor& mixin = *params.mReactor;
  if (!shell.GetBoolParam(kBREnable)) return nullptr;
  PF_InData* in = shell.GetInData();
  if (in == nullptr || in->time_scale == 0) return nullptr;
  const double ts = double(in->time_scale);
  const unsigned channel = shell.GetOption(kBRChannel);

  // The file manager's current entry and its extraction buffer are process-wide: hold the
  // lock from the load until the reactor has copied the samples.
  std::optional<ReactorLock> fileLock;
  FileDescriptor* file = nullptr;
  float rate = kHostAudioRate;
  uint32_t layerIdentity = 0;
  long hostIndex = -1;
  bool layerSet = true;
  if (shell.GetOption(kBRAudioSource) == kAudioSourceExternalFile) {
    fileLock.emplace();
    file = mixin.RestoreAudioSequenceData(shell);
    const int32_t status = gAudioFileManager.Load(*file, true, rate);
    if (status != 0) {
      if (skip != nullptr) *skip = true;
      ExternalFileManagerBase::DrawFileWarning(QTWarningState(status), file, output);
      return nullptr;
    }
  } else {
    if (!HostSupportsNativeAudio()) return nullptr;
    hostIndex = shell.GetParamIndex(kBRHostSoundLayer);
    if (hostIndex < 1 || dynamic_cast<AELayerControl*>(shell.GetParamControl(kBRHostSoundLayer)) == nullptr)
      return nullptr;
    if (shell.IsSmartFx()) {
      layerIdentity = uint32_t(GetLayerID(shell, int(hostIndex)));
    } else if (const PF_ParamDef* def = shell.GetParamDef(hostIndex)) {
      layerIdentity = uint32_t(reinterpret_cast<uintptr_t>(def->u.ld.reserved0));
    }
    layerSet = IsLayerUsed(shell, int(hostIndex));
  }

  const int32_t entries = int32_t(1) << (std::min(shell.GetOption(kBRFrequencyResolution), 5u) + 5);
  delete[] mixin.mGraphValues;
  mixin.mGraphValues = nullptr;
  mixin.mGraphSize = 0;
  if (!layerSet) return nullptr;

  const uint32_t instance = GetSequenceDataInstanceID(shell);
  const bool cacheMode = shell.GetOption(kBRReactorCache) != 0;
  const int slots = shell.ParameterHasAControl(kBRApplyParameter + 1) ? kReactorMaxSlots : 1;

  ReactorBand band;
  if (!ComputeReactorBand(entries, rate, shell.GetFloatParam(kBRMinFrequency), shell.GetFloatParam(kBRMaxFrequency),
                          band)) {
    return nullptr;
  }

  // The span of sound in host time units: two transform windows, the falloff history and the
  // propagation delays before them.
  const float now = params.mTime + timeOffset - shell.GetFloatParam(kBRDelay);
  int64_t duration = TruncateTime(2.0 * double(float(band.fftSize) / rate) * ts);
  int64_t start;
  float reference;
  if (cacheMode) {
    const int64_t total = in->total_time;
    reference = float(double(total) / ts);
    start = TruncateTime(ts * double(reference)) - total;
    duration += total;
  } else {
    start = TruncateTime(double(now) * ts);
    reference = now;
  }

  const unsigned propagation = shell.GetOption(kBRPropagationKind);
  float delays[3] = {}, falloffTimes[3] = {};
  int32_t falloffs[3] = {};
  float maxDelay = 0.0f, extension = 0.0f;
  for (int s = 0; s < slots; ++s) {
    if (propagation != 0) delays[s] = shell.GetFloatParam(kBRPropagationDelay);
    maxDelay = std::max(maxDelay, delays[s]);
    falloffs[s] = int32_t(shell.GetOption(kBRFalloff + uint32_t(s)));
    if (falloffs[s] != kFalloffImmediate) falloffTimes[s] = shell.GetFloatParam(kBRFalloffTime + uint32_t(s));
    const bool buildUp = falloffs[s] == kFalloffBuildUpToMax || falloffs[s] == kFalloffBuildUpIndefinitely;
    extension = std::max(extension, buildUp ? reference : falloffTimes[s]);
  }
  for (const float back : {extension, maxDelay}) {
    if (back > 1e-9f) {
      const int64_t units = TruncateTime(double(back) * ts);
      start -= units;
      duration += units;
    }
  }
  if (channel != 0) {
    reference += float(double(duration) / ts);
    duration *= 2;
    for (int s = 0; s < slots; ++s) {
      falloffTimes[s] *= 2.0f;
      delays[s] *= 2.0f;
    }
  }
  if (duration <= 0) return nullptr;

  AudioReactor::AudioDataFormat format;
  format.numChannels = channel != 0 ? 2 : 1;
  format.channelIndex = channel == 2 ? 1 : 0;
  format.startTime = float(double(start) / ts);
  format.duration = float(double(duration) / ts);
  format.referenceTime = reference;
  format.smoothRadius = shell.GetFloatParam(kBRSmoothness) * float(entries) * 0.01f;
  format.lowBin = band.lowBin;
  format.highBin = band.highBin;
  format.binWidth = band.binWidth;
  format.fftSize = band.fftSize;
  format.framesPerSecond = std::max(1.0f, shell.GetFloatParam(kBRFramesPerSecond));
  const float scale = shell.GetFloatParam(kBRScale) * 0.01f * 0.01f;
  const uint32_t gains[4] = {kBRSubBassGain, kBRBassGain, kBRMidRangeGain, kBRTrebleGain};
  for (int i = 0; i < 4; ++i) format.bandGain[i] = shell.GetFloatParam(gains[i]) * scale;
  format.lowCutoffDb = shell.GetFloatParam(kBRLowCutoff);
  format.graphSize = entries;
  for (int s = 0; s < slots; ++s) {
    const uint32_t u = uint32_t(s);
    ReactorOutputSlot& out = format.outputSlots[s];
    out.target = int32_t(shell.GetOption(kBRApplyParameter + u));
    out.outputRange = int32_t(shell.GetOption(kBROutputRange + u));
    out.effect = int32_t(shell.GetOption(kBREffectOnParameter + u));
    out.outputMin = shell.GetFloatParam(kBROutputMin + u);
    out.outputMax = shell.GetFloatParam(kBROutputMax + u);
    out.strength = shell.GetFloatParam(kBRApplyStrength + u) * 0.01f;
    out.propagationKind = int32_t(propagation);
    out.propagationDelay = delays[s];
    format.falloffMode[s] = falloffs[s];
    format.falloffTime[s] = falloffTimes[s];
    if (falloffs[s] == kFalloffCurve) {
      if (auto* curve = dynamic_cast<FreehandCurveControl*>(shell.GetParamControl(kBRFalloffCurve + u)))
        curve->CopyGraphData(format.falloffCurve[s]);
    }
  }
  FillSamplers(shell, format, slots, entries);

  AudioReactor::CleanUpOldReactors();
  AudioReactor* cached = nullptr;
  if (cacheMode) {
    cached = AudioReactor::GetCachedReactor(format, instance, layerIdentity);
  } else {
    AudioReactor::ClearCache(instance);
  }

  LayerAudioCheckout layerAudio(in);
  int32_t count = 0;
  if (file != nullptr) {
    int extracted = 0;
    format.samples = gAudioFileManager.GetFloatAudioData(long(channel), format.startTime,
                                                         channel != 0 ? format.duration * 0.5f : format.duration,
                                                         extracted);
    count = extracted;
  } else {
    format.samples = layerAudio.Fetch(hostIndex, start, duration, in->time_scale, format.numChannels, count);
  }
  if (format.samples == nullptr || count <= 0) return nullptr;
  format.numSamples = count;

  const float tau = reference - now;
  std::unique_ptr<AudioReactor> own;
  AudioReactor* reactor = cached;
  if (cacheMode) {
    if (reactor == nullptr) {
      own = std::make_unique<AudioReactor>(format, true);
      AudioReactor::CacheNewReactor(own.get(), instance, layerIdentity);
      reactor = own.release();
    }
    mixin.mReactorCached = true;
    reactor->mUsesTimeOffset = true;
    reactor->mTimeOffset = tau;
  } else {
    own = std::make_unique<AudioReactor>(format, true);
    reactor = own.get();
  }
  fileLock.reset();

  if (GraphWanted(shell)) {
    const int32_t frame = cacheMode ? int32_t(TruncateTime(double(tau) * double(format.framesPerSecond))) : -1;
    mixin.mGraphValues = new float[size_t(entries)]();
    mixin.mGraphSize = entries;
    reactor->CreateFrequencyGraphData(mixin.mGraphValues, entries, frame, kUseSamplerA);
    for (int s = 0; s < slots; ++s) {
      if (format.outputSlots[s].target == 0) continue;
      AudioOutputParams request;
      request.baseValue = 1.0f;
      request.applyMode = 0;
      request.span = 1.0f;
      request.sampler = s + 1;
      request.timeOffset = cacheMode ? tau : 0.0f;
      request.slot = s;
      mixin.mSlotLevels[s] = reactor->GetReactorOutputValue(request);
    }
    std::copy(std::begin(format.samplers), std::end(format.samplers), std::begin(mixin.mSamplerBoxes));
  }
  own.release();
  return reactor;
}

void Internal_OutputAudioToKeyFrame(KeyFrame* keyFrame, const uint32_t* table, int32_t count,
                                    InternalReactorParams& params, const PixWorld& output, bool* skip,
                                    float timeOffset, AudioReactor** reactorOut) {
  if (reactorOut != nullptr) *reactorOut = nullptr;
  AudioReactor* reactor = Internal_CreateNewAudioReactor(params, output, skip, timeOffset);
  if (reactor == nullptr) return;
  std::unique_ptr<AudioReactor> owned(params.mReactor->mReactorCached ? nullptr : reactor);
  FilterShell& shell = *params.mShell;
  const ParamDescriptionOwner& owner = *params.mOwner;
  for (uint32_t s = 0; s < uint32_t(kReactorMaxSlots) && keyFrame != nullptr && table != nullptr; ++s) {
    const unsigned item = shell.GetOption(kBRApplyParameter + s);
    if (item == 0 || item >= unsigned(std::max(count, 0))) continue;
    const uint32_t id = table[item];
    const float old = keyFrame->GetParamValue(id).Float();
    const ReactorTargetRange range =
        ReactorTargetRangeFor(owner.GetParameterType(id), owner.GetMinSliderFloat(id), owner.GetMaxSliderFloat(id));
    float value = old;
    CalculateAudioOutput(value, *reactor, int32_t(s), range.centred, range.scale, range.minEnd, range.maxEnd);
    value = LimitReactorOutput(value, old, owner.GetMinFloat(id), owner.GetMaxFloat(id));
    keyFrame->SetParamValue(id, ParameterValue::FromFloat(value));
  }
  if (reactorOut != nullptr) {
    *reactorOut = reactor;
    owned.release();
  }
}
