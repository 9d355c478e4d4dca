/*
 * Turns a stretch of audio into one control value. GetReactorOutputValue applies a level from
 * FalloffLevel to a base value. FalloffLevel weighs or sums SampleValue over successively earlier
 * frames, and SampleValue answers from mSampleCache or has CreateFrequencyGraphData transform the
 * audio, build the graph and read the samplers. Frame numbers count backwards from the format's
 * reference time. The transform's output is shared, so it is read only while ReactorLock is held.
 */
#include "reactor/AudioReactor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "reactor/FFTWOp.h"
#include "reactor/ReactorLock.h"
#include "reactor/FrequencyGraph.h"

namespace GEN2 {

namespace {

// Truncation toward zero that saturates instead of overflowing; NaN gives 0.
int32_t SaturatingTruncate(double value) {
  // Tested first because NaN fails both range checks and would reach the cast, where the result is
  // undefined.
  if (std::isnan(value)) return 0;
  if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

// Samplers A, B, C read by each combination 0..15.
constexpr uint8_t kSamplerMask[16] = {0, 1, 2, 4, 3, 5, 6, 7, 3, 5, 6, 7, 3, 5, 6, 7};

}  // namespace

// Only sets flags and never clears them, so the caller starts with all three false. The mask table
// must agree with CombineSamplers: a sampler not marked here is not read and enters the
// combination as 0. Mask 5, for example, stands for A and C.
void DetermineWhichSamplersAreUsed(bool used[3], int32_t sampler) {
  if (sampler < 0 || sampler > 15) return;
  for (int i = 0; i < 3; ++i)
    if (kSamplerMask[sampler] & (1 << i)) used[i] = true;
}

float ReadSampler(const ReactorSampler& sampler, const float* graph, int32_t entries) {
  // The loops stay inside the graph, while the box keeps its own width for the average below.
  const int32_t low = std::max(sampler.lowIndex, 0);
  const int32_t high = std::min(sampler.highIndex, entries);
  const double range = sampler.range;
  float value = 0.0f;
  switch (sampler.kind) {
    case kSamplerBoxPercentage: {
      // The mean of the capped excess over the level. With level 0.2 and range 0.5, the entries
      // 0.1, 0.45, 0.9 and 0.2 give 0, 0.5, 1 and 0, so the result is 1.5 / 4 = 0.375. Parts of
      // the box outside the graph count as zero.
      const int32_t width = sampler.highIndex - sampler.lowIndex;
      if (!(double(width) > 1e-9 && range > 1e-9)) break;
      for (int32_t j = low; j < high; ++j)
        if (graph[j] > sampler.level) value += std::min(1.0f, (graph[j] - sampler.level) / sampler.range);
      value /= float(width);
      break;
    }
    case kSamplerMaxFrequency:
      if (!(range > 1e-9)) break;
      for (int32_t j = low; j < high; ++j)
        value = std::max(value, (graph[j] - sampler.level) / sampler.range);
      break;
    case kSamplerToggle:
      if (!(range > 1e-9 && sampler.lowIndex < sampler.highIndex)) break;
      for (int32_t j = low; j < high; ++j)
        if (graph[j] > sampler.level) value = 1.0f;
      break;
    default:
      break;
  }
  return value;
}

float CombineSamplers(int32_t sampler, const float values[3]) {
  const float a = values[0], b = values[1], c = values[2];
  float result = 0.0f;
  switch (sampler) {
    case kUseSamplerA: result = a; break;
    case kUseSamplerB: result = b; break;
    case kUseSamplerC: result = c; break;
    case kUseMeanAB: result = (a + b) * 0.5f; break;
    case kUseMeanAC: result = (a + c) * 0.5f; break;
    case kUseMeanBC: result = (b + c) * 0.5f; break;
    case kUseMeanABC: result = (a + b + c) / 3.0f; break;
    case kUseMaxAB: result = std::max(a, b); break;
    case kUseMaxAC: result = std::max(a, c); break;
    case kUseMaxBC: result = std::max(b, c); break;
    case kUseMaxABC: result = std::max({a, b, c}); break;
    case kUseMinAB: result = std::min(a, b); break;
    case kUseMinAC: result = std::min(a, c); break;
    case kUseMinBC: result = std::min(b, c); break;
    case kUseMinABC: result = std::min({a, b, c}); break;
    default: break;
  }
  return result;
}

// Without copying, the object reads the caller's samples in place, so they must outlive it. With
// copying, stereo input is reduced to one channel and numSamples becomes the frame count; five
// interleaved values give two frames.
AudioReactor::AudioReactor(const AudioDataFormat& format, bool copySamples) : mFormat(format) {
  if (!copySamples) return;
  mOwnsSamples = true;
  if (format.numSamples < 1 || format.samples == nullptr) {
    mFormat.samples = nullptr;
    return;
  }
  if (format.numChannels == 2) {
    const int32_t frames = format.numSamples / 2;
    const int32_t channel = format.channelIndex == 1 ? 1 : 0;
    mOwnedSamples.resize(size_t(frames));
    for (int32_t i = 0; i < frames; ++i) mOwnedSamples[size_t(i)] = format.samples[2 * i + channel];
    mFormat.numSamples = frames;
  } else {
    mOwnedSamples.assign(format.samples, format.samples + format.numSamples);
  }
  // A null pointer here makes SampleValue treat the format as having no audio.
  mFormat.samples = mOwnedSamples.empty() ? nullptr : mOwnedSamples.data();
}

AudioReactor::~AudioReactor() = default;

// A higher frame number means an earlier time. With a reference time of 2 s, a start time of 0.5 s
// and 30 frames per second, frame 15 lies 1 s into the audio; 88200 samples over 2 s make that
// index 44100.
int32_t AudioReactor::WindowStart(int32_t frame) const {
  const int32_t f = std::max(frame, 0);
  const float seconds =
      mFormat.referenceTime - float(f) / mFormat.framesPerSecond - mFormat.startTime;
  const float position = seconds * (float(mFormat.numSamples) / mFormat.duration);
  // Saturating, so a far or non-finite time reads as silence instead of overflowing.
  if (!(position > 0.0f)) return 0;
  // The caller finds no samples left at this index and transforms an empty window.
  if (position >= float(mFormat.numSamples)) return mFormat.numSamples;
  return int32_t(position);
}

// Fills graph as a by-product and returns the combined sampler value. An empty band returns -1
// with graph untouched and nothing cached; SampleValue turns that into 0.
float AudioReactor::CreateFrequencyGraphData(float* graph, int32_t entries, int32_t frame,
                                             int32_t sampler) {
  const int32_t n = mFormat.highBin - mFormat.lowBin;
  if (n <= 0) return -1.0f;
  const int32_t size = mFormat.fftSize;
  const int32_t pos = WindowStart(frame);
  // Near the end the window is only partly filled: with 5000 samples, size 1024 and position 4500,
  // avail is 500 and the shortfall passed on is 524.
  const int32_t avail = pos >= mFormat.numSamples ? 0 : std::min(size, mFormat.numSamples - pos);

  mMagnitudes.resize(size_t(n));
  float* magnitudes = mMagnitudes.data();
  {
    ReactorLock lock;  // the spectrum is the shared transform object's until the next call
    const fftwf_complex* spectrum =
        GetFrequencyBuffer(size, avail > 0 ? mFormat.samples + pos : nullptr, size - avail);
    // A band reaching outside the transform's outputs reads silence there.
    const int32_t outputs = size / 2 + 1;
    // Declared outside the branch because band may point into it until the magnitudes are taken.
    std::vector<float> padded;
    const fftwf_complex* band = nullptr;
    if (mFormat.lowBin >= 0 && mFormat.highBin <= outputs) {
      band = spectrum + mFormat.lowBin;
    } else {
      padded.assign(2 * size_t(n), 0.0f);
      // Copies the bins that exist to their places in the band. For a band from -2 to 3, bins 0 to
      // 2 land at positions 2 to 4 and the first two stay silent.
      for (int32_t b = std::max(mFormat.lowBin, 0); b < std::min(mFormat.highBin, outputs); ++b) {
        padded[2 * size_t(b - mFormat.lowBin)] = spectrum[b][0];
        padded[2 * size_t(b - mFormat.lowBin) + 1] = spectrum[b][1];
      }
      band = reinterpret_cast<const fftwf_complex*>(padded.data());
    }
    // Must run under the lock, since band may point straight into the shared spectrum. From here
    // on only mMagnitudes is used.
    SpectrumMagnitudes(band, n, mFormat.bandGain, mFormat.lowCutoffDb, magnitudes);
  }
  LogscaleFloatArrays(magnitudes, n, graph, entries);
  SmoothOutData(graph, entries, mFormat.smoothRadius);

  bool used[3] = {false, false, false};
  DetermineWhichSamplersAreUsed(used, sampler);
  float values[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 3; ++i)
    if (used[i]) values[i] = ReadSampler(mFormat.samplers[i], graph, entries);
  const float result = CombineSamplers(sampler, values);
  // Stored under the frame raised to 0, the same key SampleValue searches for.
  mSampleCache.push_back({result, std::max(frame, 0), sampler});
  return result;
}

// The key is only frame and sampler, so cached values hold only as long as mFormat stays the same.
// An overfull cache is emptied at once, which also makes a search pointless.
float AudioReactor::SampleValue(int32_t sampler, int32_t frame) {
  const int32_t f = std::max(frame, 0);
  if (mSampleCache.size() > kMaxCachedSamples) {
    mSampleCache.clear();
  } else {
    for (const CachedSample& cached : mSampleCache)
      if (cached.frame == f && cached.sampler == sampler) return cached.value;
  }
  if (mFormat.numSamples > 1 && mFormat.samples != nullptr && mFormat.duration >= 1e-9f) {
    std::vector<float> graph(size_t(std::max(mFormat.graphSize, 0)));
    const float value = CreateFrequencyGraphData(graph.data(), int32_t(graph.size()), frame, sampler);
    return value > 0.0f ? value : 0.0f;
  }
  // Without usable audio the level is full, not silent.
  return 1.0f;
}

// Looks back in time from the request's offset, frame by frame. Each frame not yet in the cache
// costs a transform.
float AudioReactor::FalloffLevel(const AudioOutputParams& request) {
  const int32_t slot = std::clamp(request.slot, 0, 2);
  const int32_t mode = mFormat.falloffMode[slot];
  const float fps = mFormat.framesPerSecond;
  const float x = fps * mFormat.falloffTime[slot];
  const int32_t f0 = SaturatingTruncate(double(request.timeOffset) * fps);
  // Added in 64 bits, because f0 may already be at the largest 32-bit value.
  const auto frameAt = [f0](int32_t j) { return int32_t(std::min<int64_t>(int64_t(f0) + j, INT32_MAX)); };
  const int32_t sampler = request.sampler;

  if (mode == kFalloffBuildUpToMax || mode == kFalloffBuildUpIndefinitely) {
    const float whole = std::floor(x);
    // Scaled so that a full level held for the falloff time sums to 1: at 30 frames per second and
    // 0.5 s, each of the 15 frames adds 1/15.
    const float w = whole > 1.0f ? 1.0f / whole : 1.0f;
    // The number of frames from the offset back to time zero, at least one.
    const int32_t n = std::max(
        1, SaturatingTruncate(std::ceil(double((mFormat.referenceTime - request.timeOffset) * fps))));
    float sum = 0.0f;
    for (int32_t j = 0; j < n; ++j) {
      sum += w * SampleValue(sampler, frameAt(j));
      if (mode == kFalloffBuildUpToMax && sum >= 1.0f) break;
    }
    return mode == kFalloffBuildUpToMax ? std::min(sum, 1.0f) : sum;
  }

  float level = SampleValue(sampler, f0);
  if (mode >= kFalloffLinear && mode <= kFalloffCurve && mode != kFalloffBuildUpToMax) {
    const int32_t n = std::max(1, SaturatingTruncate(x));
    for (int32_t j = 1; j < n; ++j) {
      const float t = float(j) / float(n);
      float weight = 1.0f;
      switch (mode) {
        case kFalloffLinear: weight = 1.0f - t; break;
        case kFalloffQuadraticHard: weight = (1.0f - t) * (1.0f - t); break;
        case kFalloffQuadraticSoft: weight = 1.0f - t * t; break;
        case kFalloffSustain: weight = 1.0f; break;
        default: weight = mFormat.falloffCurve[slot].InterpolatedValueNorm(t); break;
      }
      // Keeps the strongest faded value, not a sum. With linear falloff over 10 frames, a level of
      // 0.8 three frames back has weight 0.7 and counts as 0.56.
      level = std::max(level, weight * SampleValue(sampler, frameAt(j)));
    }
  }
  return std::min(level, 1.0f);
}

// With base 10, span 4 and level 0.25, modes 0, 1 and 2 give 2.5, 7.5 and 11. Only the indefinite
// build-up can return a level above 1, and mode 1 then changes the sign of the base value.
float AudioReactor::GetReactorOutputValue(const AudioOutputParams& request) {
  const float level = FalloffLevel(request);
  switch (request.applyMode) {
    case 0: return request.baseValue * level;
    case 1: return request.baseValue * (1.0f - level);
    case 2: return request.baseValue + level * request.span;
    default: return request.baseValue;
  }
}

}  // namespace GEN2
