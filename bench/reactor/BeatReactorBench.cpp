// One frame's graph (window copy, transform, scaling, the band's magnitudes, logarithmic
// mapping, smoothing) against fftwf_execute alone on a plan of the same length and flags.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <fftw3.h>

#include "reactor/AudioReactor.h"
#include "support/Ratio.h"

namespace {

struct Setting {
  const char* name;
  int32_t fftSize;
  int32_t graphSize;
  int32_t lowBin;
  int32_t highBin;
};

void Compare(const Setting& setting) {
  // Two seconds of noise under a tone, so every bin of the band has a level.
  std::vector<float> samples(88200);
  std::mt19937 random(11);
  std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = noise(random) + 0.3f * float(std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / 44100.0));

  GEN2::AudioReactor::AudioDataFormat format;
  format.samples = samples.data();
  format.numSamples = int32_t(samples.size());
  format.duration = 2.0f;
  format.referenceTime = 1.5f;
  format.smoothRadius = 1.6f;
  format.binWidth = 44100.0f / float(setting.fftSize);
  format.lowBin = setting.lowBin;
  format.highBin = setting.highBin;
  format.framesPerSecond = 60.0f;
  format.graphSize = setting.graphSize;
  format.fftSize = setting.fftSize;
  GEN2::AudioReactor reactor(format, true);
  std::vector<float> graph(size_t(setting.graphSize));

  float* space = fftwf_alloc_real(size_t(setting.fftSize));
  fftwf_complex* freq = fftwf_alloc_complex(size_t(setting.fftSize) / 2 + 1);
  const fftwf_plan plan = fftwf_plan_dft_r2c_1d(setting.fftSize, space, freq, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
  std::copy(samples.begin(), samples.begin() + setting.fftSize, space);

  constexpr int kFrames = 200;
  krvbench::CompareTimes(
      std::string("beat_reactor_frame_") + setting.name + "_vs_fftw_r2c",
      [&] {
        for (int f = 0; f < kFrames; ++f)
          benchmark::DoNotOptimize(reactor.CreateFrequencyGraphData(graph.data(), setting.graphSize, f, GEN2::kUseNoSampler));
      },
      [&] {
        for (int f = 0; f < kFrames; ++f) {
          fftwf_execute(plan);
          benchmark::DoNotOptimize(freq[f % 8][0]);
        }
      });
  fftwf_destroy_plan(plan);
  fftwf_free(space);
  fftwf_free(freq);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Defaults: 32 entries, 20-2000 Hz at 44100 Hz. Then "Freq Resolution" 128 over the same band.
  Compare({"m2048", 2048, 32, 1, 91});
  Compare({"m8192", 8192, 128, 4, 370});
  benchmark::Shutdown();
  return 0;
}
