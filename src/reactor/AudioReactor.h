// The Beat Reactor's analysis: a copy of a block of audio and every analysis setting, turned
// per frame into a spectrum graph, read by up to three sampler boxes, combined, remembered per
// frame, and shaped over time by a falloff. Frame index f is the time referenceTime - f / fps.
#pragma once

#include <cstdint>
#include <vector>

#include "params/curve/GraphData.h"

namespace GEN2 {

// Which samplers a reading combines, and how.
enum UseAudioSampler : int32_t {
  kUseNoSampler = 0,
  kUseSamplerA = 1,
  kUseSamplerB = 2,
  kUseSamplerC = 3,
  kUseMeanAB = 4,
  kUseMeanAC = 5,
  kUseMeanBC = 6,
  kUseMeanABC = 7,
  kUseMaxAB = 8,
  kUseMaxAC = 9,
  kUseMaxBC = 10,
  kUseMaxABC = 11,
  kUseMinAB = 12,
  kUseMinAC = 13,
  kUseMinBC = 14,
  kUseMinABC = 15,
};

// Sets (never clears) the flags of samplers A, B, C that the combination reads.
void DetermineWhichSamplersAreUsed(bool used[3], int32_t sampler);

// One slot's output settings; only compared here, used when the outputs are written.
struct ReactorOutputSlot {
  int32_t target = 0;  // the "Apply Parameter" item, 0 = none
  int32_t outputRange = 0;
  int32_t effect = 0;  // 0 replace, 1 add, 2 subtract
  float outputMin = 0.0f;
  float outputMax = 0.0f;
  float strength = 0.0f;
  int32_t propagationKind = 0;
  float propagationDelay = 0.0f;
};

// A sampler box over the graph: entries [lowIndex, highIndex), heights level .. level + range.
struct ReactorSampler {
  uint8_t used = 0;
  int32_t lowIndex = 0;
  int32_t highIndex = 0;
  float level = 0.0f;
  float range = 0.0f;
  int32_t kind = 0;  // 0 box percentage, 1 max frequency, 2 toggle
};

enum ReactorSamplerKind : int32_t {
  kSamplerBoxPercentage = 0,
  kSamplerMaxFrequency = 1,
  kSamplerToggle = 2,
};

// A sampler's reading of a graph of `entries` values; boxes reaching outside it read nothing
// there.
float ReadSampler(const ReactorSampler& sampler, const float* graph, int32_t entries);
// Combines the readings of samplers A, B, C as `sampler` asks; 0 for no or an unknown one.
float CombineSamplers(int32_t sampler, const float values[3]);

// Falloff shapes of a slot's level over the frames before the current one.
enum ReactorFalloff : int32_t {
  kFalloffImmediate = 0,
  kFalloffLinear = 1,
  kFalloffQuadraticHard = 2,
  kFalloffQuadraticSoft = 3,
  kFalloffSustain = 4,
  kFalloffBuildUpToMax = 5,
  kFalloffBuildUpIndefinitely = 6,
  kFalloffCurve = 7,
};

// A request for a slot's output; the caller clears what it does not set.
struct AudioOutputParams {
  float baseValue = 0.0f;
  int32_t applyMode = 0;  // 0 multiply, 1 multiply by (1 - level), 2 add level x span
  float span = 0.0f;
  int32_t sampler = kUseNoSampler;
  float timeOffset = 0.0f;  // seconds
  int32_t slot = 0;
};

class AudioReactor {
 public:
  struct AudioDataFormat {
    const float* samples = nullptr;  // borrowed in the format; the reactor keeps a copy
    int32_t numChannels = 1;         // 1, or 2 interleaved of which channelIndex is kept
    int32_t channelIndex = 0;
    int32_t numSamples = 0;
    float startTime = 0.0f;
    float duration = 0.0f;
    float referenceTime = 0.0f;
    float smoothRadius = 0.0f;
    float binWidth = 0.0f;
    int32_t lowBin = 0;
    int32_t highBin = 0;  // exclusive
    float framesPerSecond = 1.0f;
    float bandGain[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float lowCutoffDb = -50.0f;
    int32_t graphSize = 32;
    int32_t falloffMode[3] = {};
    float falloffTime[3] = {};
    GraphData falloffCurve[3];
    ReactorOutputSlot outputSlots[3];
    ReactorSampler samplers[3];
    int32_t fftSize = 2048;
  };

  struct CachedSample {
    float value;
    int32_t frame;
    int32_t sampler;
  };

  // With copySamples the reactor keeps its own samples, one channel of a stereo block.
  AudioReactor(const AudioDataFormat& format, bool copySamples);
  virtual ~AudioReactor();
  AudioReactor(const AudioReactor&) = delete;
  AudioReactor& operator=(const AudioReactor&) = delete;

  // Computes the graph of a frame into `graph` (`entries` values), reads the combination's
  // samplers, remembers and returns their combination; -1, touching nothing, on an empty band.
  float CreateFrequencyGraphData(float* graph, int32_t entries, int32_t frame, int32_t sampler);
  // The combined reading of a frame, remembered or computed; 1.0 without usable audio.
  float SampleValue(int32_t sampler, int32_t frame);
  // The slot's level over its falloff history, applied to the request's base value.
  float GetReactorOutputValue(const AudioOutputParams& request);

  const AudioDataFormat& Format() const { return mFormat; }
  size_t SampleCacheSize() const { return mSampleCache.size(); }

  // The process-wide cache of reactors kept between renders, one per filter instance.
  // Instance 0 marks a free entry; layer 0 stands for an external file.
  static void CacheNewReactor(AudioReactor* reactor, uint32_t instance, uint32_t layer);
  static AudioReactor* GetCachedReactor(const AudioDataFormat& format, uint32_t instance,
                                        uint32_t layer);
  static void ClearWholeCache();
  static void ClearCache(uint32_t instance);
  static void CleanUpOldReactors();

  bool mUsesTimeOffset = false;
  float mTimeOffset = 0.0f;

 private:
  // First sample of the window of frame f, or numSamples when it lies past the samples.
  int32_t WindowStart(int32_t frame) const;
  float FalloffLevel(const AudioOutputParams& request);

  AudioDataFormat mFormat;
  bool mOwnsSamples = false;
  std::vector<float> mOwnedSamples;
  std::vector<CachedSample> mSampleCache;
  std::vector<float> mMagnitudes;  // scratch of the band's magnitudes, kept between frames
};

// Frames the per-frame sample cache may hold before it is emptied.
inline constexpr size_t kMaxCachedSamples = 5000;
// A cached reactor idle for longer than this many milliseconds is dropped.
inline constexpr uint32_t kReactorIdleMilliseconds = 100000;

}  // namespace GEN2
