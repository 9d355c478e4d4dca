// Two host threads render reactor filters at once under relaxed locking while a third sets
// sequences up and down: the transform object and the reactor cache stay consistent (this is
// the test the thread sanitizer build runs).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ReactorGroupFixture.h"
#include "ReactorTestSignals.h"
#include "reactor/ReactorLock.h"
#include "reactor/ReactorParamIds.h"
#include "shell/common/EntryFlags.h"

namespace reactortest {
namespace {

using namespace GEN2;

constexpr int kRendersPerThread = 12;
constexpr int kFrames = 6;

AudioReactor::AudioDataFormat FormatFor(unsigned resolution, const std::vector<float>& samples) {
  AudioReactor::AudioDataFormat format = reactor_test::DefaultFormat();
  format.samples = samples.data();
  format.numSamples = int32_t(samples.size());
  format.duration = 1.0f;
  format.referenceTime = 1.0f;
  format.samplers[0] = {1, 0, 32, 0.0f, 1.0f, kSamplerBoxPercentage};
  if (resolution == 2) {  // 128 entries need an 8192-point transform
    format.fftSize = 8192;
    format.graphSize = 128;
    format.lowBin = 4;
    format.highBin = 370;
    format.binWidth = 44100.0f / 8192.0f;
    format.samplers[0].highIndex = 128;
  }
  return format;
}

// What a reactive filter's render does with the subsystem: an analysis of its own, then its
// instance's cached reactor, found or made, used under the subsystem's lock.
void ReactorWork(ReactorTestFilter& f, const std::vector<float>& samples, std::atomic<int>& sampled) {
  const unsigned resolution = f.GetOption(kBRFrequencyResolution);
  const AudioReactor::AudioDataFormat format = FormatFor(resolution, samples);
  {
    AudioReactor own(format, true);
    std::vector<float> graph(size_t(format.graphSize));
    for (int frame = 0; frame < kFrames; ++frame)
      own.CreateFrequencyGraphData(graph.data(), format.graphSize, frame, kUseSamplerA);
  }
  const uint32_t instance = 100 + resolution;
  ReactorLock lock;
  AudioReactor* reactor = AudioReactor::GetCachedReactor(format, instance, 0);
  if (reactor == nullptr) {
    reactor = new AudioReactor(format, true);
    AudioReactor::CacheNewReactor(reactor, instance, 0);
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    if (reactor->SampleValue(kUseSamplerA, frame) >= 0.0f) ++sampled;
  }
  AudioReactor::CleanUpOldReactors();
}

class ReactorHostThreads : public ReactorHostTest {};

TEST_F(ReactorHostThreads, RelaxedRendersAndSetdownsShareTheSubsystemSafely) {
  const std::vector<float> samples = reactor_test::Tone(44100, 300.0, 44100, 0.25);
  std::atomic<int> sampled{0};
  OnRender() = [&](ReactorTestFilter& f) { ReactorWork(f, samples, sampled); };

  testhost::HostProfile legacy = testhost::HostProfile::AfterEffects(13, 2);
  legacy.mSmartRender = false;  // only the legacy render commands pass a relaxed entry
  HostedReactor first(legacy), second(legacy), third(legacy);
  for (HostedReactor* hosted : {&first, &second, &third}) ASSERT_EQ(hosted->dispatcher.Setup(), 0);
  second.effect.Params().SetPopup(second.IndexOf(kBRFrequencyResolution), 3);

  StAllowRelaxedLocking relaxed(true);
  std::atomic<int> failures{0};
  auto renders = [&](HostedReactor& hosted) {
    for (int i = 0; i < kRendersPerThread; ++i) {
      testhost::OwnedWorld out;
      if (hosted.dispatcher.RenderLegacy(0, &out) != 0) ++failures;
    }
  };
  std::thread a(renders, std::ref(first));
  std::thread b(renders, std::ref(second));
  std::thread c([&] {
    // Each set-down empties every instance's cache while the renders run.
    for (int i = 0; i < kRendersPerThread; ++i) {
      if (third.dispatcher.SequenceSetdown() != 0 || third.dispatcher.SequenceSetup() != 0) ++failures;
    }
  });
  a.join();
  b.join();
  c.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(sampled.load(), 2 * kRendersPerThread * kFrames);
  OnRender() = nullptr;
  for (HostedReactor* hosted : {&first, &second, &third}) Finish(*hosted);
  AudioReactor::ClearWholeCache();
}

}  // namespace
}  // namespace reactortest
