// The reactor of one render: the group's settings, the sound around the current time from the
// host's layer or an external file, and the graph and levels the overlay draws afterwards.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "aesdk/pf_data.h"
#include "image/PixWorld.h"
#include "reactor/AudioFileManager.h"
#include "reactor/AudioGraphOverlay.h"
#include "reactor/ReactorKeyFrameOutput.h"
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

// The sound of a host layer, checked in on whatever path leaves the reactor's build.
class LayerAudioCheckout {
 public:
  explicit LayerAudioCheckout(PF_InData* in) : mIn(in) {}
  ~LayerAudioCheckout() {
    if (mAudio != nullptr && mIn->inter.checkin_layer_audio != nullptr)
      mIn->inter.checkin_layer_audio(mIn->effect_ref, mAudio);
  }
  LayerAudioCheckout(const LayerAudioCheckout&) = delete;
  LayerAudioCheckout& operator=(const LayerAudioCheckout&) = delete;

  // The samples (interleaved for two channels) and their count, or null. The checkout's
  // status is not read: only whether a handle and then samples come back.
  const float* Fetch(long hostIndex, int64_t start, int64_t duration, uint32_t timeScale, int32_t channels,
                     int32_t& count) {
    count = 0;
    const PF_InteractCallbacks& inter = mIn->inter;
    if (inter.checkout_layer_audio == nullptr || inter.get_audio_data == nullptr) return nullptr;
    inter.checkout_layer_audio(mIn->effect_ref, PF_ParamIndex(hostIndex), ToHostTime(start), ToHostTime(duration),
                               timeScale, PF_UFixed(uint32_t(kHostAudioRate) << 16), 4, channels, PF_SIGNED_FLOAT,
                               &mAudio);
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

// Where the sound comes from: an external file (loaded as the file manager's current entry)
// or a host layer.
struct SoundSource {
  FileDescriptor* file = nullptr;
  float rate = kHostAudioRate;
  uint32_t layerIdentity = 0;  // a cache key only
  long hostIndex = -1;
  bool layerSet = true;
};

// False when there is no source; an unusable file also draws its warning and sets *skip.
bool OpenSource(FilterShell& shell, SupportsAudioReactor& mixin, const PixWorld& output, bool* skip,
                SoundSource& source) {
  if (shell.GetOption(kBRAudioSource) == kAudioSourceExternalFile) {
    source.file = mixin.RestoreAudioSequenceData(shell);
    const int32_t status = gAudioFileManager.Load(*source.file, true, source.rate);
    if (status == 0) return true;
    if (skip != nullptr) *skip = true;
    ExternalFileManagerBase::DrawFileWarning(QTWarningState(status), source.file, output);
    return false;
  }
  if (!HostSupportsNativeAudio()) return false;
  source.hostIndex = shell.GetParamIndex(kBRHostSoundLayer);
  if (source.hostIndex < 1 || dynamic_cast<AELayerControl*>(shell.GetParamControl(kBRHostSoundLayer)) == nullptr)
    return false;
  if (shell.IsSmartFx()) {
    source.layerIdentity = uint32_t(GetLayerID(shell, int(source.hostIndex)));
  } else if (const PF_ParamDef* def = shell.GetParamDef(source.hostIndex)) {
    source.layerIdentity = uint32_t(reinterpret_cast<uintptr_t>(def->u.ld.reserved0));
  }
  source.layerSet = IsLayerUsed(shell, int(source.hostIndex));
  return true;
}

// The span of sound in host time units, and the per-slot times that shaped it.
struct SoundSpan {
  int64_t start = 0;
  int64_t duration = 0;
  float reference = 0.0f;  // time of frame index 0, seconds
  int32_t falloffs[3] = {};
  float falloffTimes[3] = {};
  float delays[3] = {};
  unsigned propagation = 0;
};

// Two transform windows from the current time (in cache mode the layer's whole duration),
// reaching back over the longest falloff and propagation delay; one channel of two doubles it.
// False for an empty span.
bool MeasureSpan(FilterShell& shell, const PF_InData& in, const ReactorBand& band, float rate, float now,
                 bool cacheMode, int slots, unsigned channel, SoundSpan& span) {
  const double ts = double(in.time_scale);
  span.duration = TruncateTime(2.0 * double(float(band.fftSize) / rate) * ts);
  if (cacheMode) {
    const int64_t total = in.total_time;
    span.reference = float(double(total) / ts);
    span.start = TruncateTime(ts * double(span.reference)) - total;
    span.duration += total;
  } else {
    span.start = TruncateTime(double(now) * ts);
    span.reference = now;
  }
  span.propagation = shell.GetOption(kBRPropagationKind);
  float maxDelay = 0.0f, extension = 0.0f;
  for (int s = 0; s < slots; ++s) {
    const uint32_t u = uint32_t(s);
    if (span.propagation != 0) span.delays[s] = shell.GetFloatParam(kBRPropagationDelay);
    maxDelay = std::max(maxDelay, span.delays[s]);
    span.falloffs[s] = int32_t(shell.GetOption(kBRFalloff + u));
    if (span.falloffs[s] != kFalloffImmediate) span.falloffTimes[s] = shell.GetFloatParam(kBRFalloffTime + u);
    const bool buildUp = span.falloffs[s] == kFalloffBuildUpToMax || span.falloffs[s] == kFalloffBuildUpIndefinitely;
    extension = std::max(extension, buildUp ? span.reference : span.falloffTimes[s]);
  }
  for (const float back : {extension, maxDelay}) {
    if (back > 1e-9f) {
      const int64_t units = TruncateTime(double(back) * ts);
      span.start -= units;
      span.duration += units;
    }
  }
  if (channel != 0) {
    span.reference += float(double(span.duration) / ts);
    span.duration *= 2;
    for (int s = 0; s < slots; ++s) {
      span.falloffTimes[s] *= 2.0f;
      span.delays[s] *= 2.0f;
    }
  }
  return span.duration > 0;
}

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

// The boxes of the active slots; a B or C linked to slot A reads A's corners and kind.
void FillSamplers(FilterShell& shell, AudioReactor::AudioDataFormat& format, int slots) {
  const GraphBox box = ReadGraphBox(shell);
  const float entries = float(format.graphSize);
  for (int s = 0; s < slots; ++s) {
    if (format.outputSlots[s].target == 0) continue;
    uint32_t source = uint32_t(s);
    if (s > 0 && shell.GetOption(kBRSampler + source) == kSamplerLinkToA) source = 0;
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
    if (!SamplerCorner(shell, kBRSamplerCorner1 + source, xa, ya) ||
        !SamplerCorner(shell, kBRSamplerCorner2 + source, xb, yb)) {
      continue;
    }
    float ua, va, ub, vb;
    box.Map(xa, ya, ua, va);
    box.Map(xb, yb, ub, vb);
    ReactorSampler& sampler = format.samplers[s];
    sampler.used = 1;
    sampler.lowIndex = int32_t(std::min(ua, ub) * entries);
    sampler.highIndex = int32_t(std::max(ua, ub) * entries);
    sampler.level = std::min(va, vb);
    sampler.range = std::fabs(va - vb);
    sampler.kind = int32_t(shell.GetOption(kBRSampler + source));
  }
}

AudioReactor::AudioDataFormat MakeFormat(FilterShell& shell, const SoundSpan& span, const ReactorBand& band,
                                         int32_t entries, int slots, unsigned channel, double ts) {
  AudioReactor::AudioDataFormat format;
  format.numChannels = channel != 0 ? 2 : 1;
  format.channelIndex = channel == 2 ? 1 : 0;
  format.startTime = float(double(span.start) / ts);
  format.duration = float(double(span.duration) / ts);
  format.referenceTime = span.reference;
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
    out.propagationKind = int32_t(span.propagation);
    out.propagationDelay = span.delays[s];
    format.falloffMode[s] = span.falloffs[s];
    format.falloffTime[s] = span.falloffTimes[s];
    if (span.falloffs[s] == kFalloffCurve) {
      if (auto* curve = dynamic_cast<FreehandCurveControl*>(shell.GetParamControl(kBRFalloffCurve + u)))
        curve->CopyGraphData(format.falloffCurve[s]);
    }
  }
  FillSamplers(shell, format, slots);
  return format;
}

// The graph of the current frame, each active slot's level and the sampler boxes, for the
// overlay of the same render.
void LeaveGraph(SupportsAudioReactor& mixin, AudioReactor& reactor, int slots, bool cacheMode, float tau) {
  const AudioReactor::AudioDataFormat& format = reactor.Format();
  const int32_t entries = format.graphSize;
  const int32_t frame = cacheMode ? int32_t(TruncateTime(double(tau) * double(format.framesPerSecond))) : -1;
  mixin.mGraphValues = new float[size_t(entries)]();
  mixin.mGraphSize = entries;
  reactor.CreateFrequencyGraphData(mixin.mGraphValues, entries, frame, kUseSamplerA);
  for (int s = 0; s < slots; ++s) {
    if (format.outputSlots[s].target == 0) continue;
    AudioOutputParams request;
    request.baseValue = 1.0f;
    request.applyMode = 0;
    request.span = 1.0f;
    request.sampler = s + 1;
    request.timeOffset = cacheMode ? tau : 0.0f;
    request.slot = s;
    mixin.mSlotLevels[s] = reactor.GetReactorOutputValue(request);
  }
  std::copy(std::begin(format.samplers), std::end(format.samplers), std::begin(mixin.mSamplerBoxes));
}

}  // namespace

AudioReactor* Internal_CreateNewAudioReactor(InternalReactorParams& params, const PixWorld& output, bool* skip,
                                             float timeOffset) {
  FilterShell& shell = *params.mShell;
  SupportsAudioReactor& mixin = *params.mReactor;
  if (!shell.GetBoolParam(kBREnable)) return nullptr;
  PF_InData* in = shell.GetInData();
  if (in == nullptr || in->time_scale == 0) return nullptr;
  const unsigned channel = shell.GetOption(kBRChannel);

  // The file manager's current entry and its extraction buffer are process-wide: the lock is
  // held from the load until the reactor has copied the samples.
  std::optional<ReactorLock> fileLock;
  if (shell.GetOption(kBRAudioSource) == kAudioSourceExternalFile) fileLock.emplace();
  SoundSource source;
  if (!OpenSource(shell, mixin, output, skip, source)) return nullptr;

  const int32_t entries = int32_t(1) << (std::min(shell.GetOption(kBRFrequencyResolution), 5u) + 5);
  delete[] mixin.mGraphValues;
  mixin.mGraphValues = nullptr;
  mixin.mGraphSize = 0;
  if (!source.layerSet) return nullptr;

  const uint32_t instance = GetSequenceDataInstanceID(shell);
  const bool cacheMode = shell.GetOption(kBRReactorCache) != 0;
  const int slots = shell.ParameterHasAControl(kBRApplyParameter + 1) ? kReactorMaxSlots : 1;
  ReactorBand band;
  if (!ComputeReactorBand(entries, source.rate, shell.GetFloatParam(kBRMinFrequency),
                          shell.GetFloatParam(kBRMaxFrequency), band)) {
    return nullptr;
  }
  const float now = params.mTime + timeOffset - shell.GetFloatParam(kBRDelay);
  SoundSpan span;
  if (!MeasureSpan(shell, *in, band, source.rate, now, cacheMode, slots, channel, span)) return nullptr;
  AudioReactor::AudioDataFormat format = MakeFormat(shell, span, band, entries, slots, channel, in->time_scale);

  AudioReactor::CleanUpOldReactors();
  AudioReactor* cached = nullptr;
  if (cacheMode) {
    cached = AudioReactor::GetCachedReactor(format, instance, source.layerIdentity);
  } else {
    AudioReactor::ClearCache(instance);
  }

  LayerAudioCheckout layerAudio(in);
  int32_t count = 0;
  if (source.file != nullptr) {
    int extracted = 0;
    // The file hands out one channel already; the reactor still keeps every second value.
    format.samples = gAudioFileManager.GetFloatAudioData(
        long(channel), format.startTime, channel != 0 ? format.duration * 0.5f : format.duration, extracted);
    count = extracted;
  } else {
    format.samples =
        layerAudio.Fetch(source.hostIndex, span.start, span.duration, in->time_scale, format.numChannels, count);
  }
  if (format.samples == nullptr || count <= 0) return nullptr;
  format.numSamples = count;

  const float tau = span.reference - now;
  std::unique_ptr<AudioReactor> own;
  AudioReactor* reactor = cached;
  if (cacheMode) {
    if (reactor == nullptr) {
      own = std::make_unique<AudioReactor>(format, true);
      AudioReactor::CacheNewReactor(own.get(), instance, source.layerIdentity);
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

  if (AudioGraphWanted(shell)) LeaveGraph(mixin, *reactor, slots, cacheMode, tau);
  own.release();
  return reactor;
}
