// Renders running at once share the transform object; the reactor lock keeps their spectra
// apart even when they need different transform lengths.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ReactorTestSignals.h"
#include "reactor/AudioReactor.h"

namespace {

using namespace GEN2;

// Compares analyses made on two threads at once with the same analyses made one after the other.
// Graphs gives each run its own AudioReactor and joins the graphs of its frames into one vector,
// so a single disturbed frame shows as a difference.
std::vector<float> Graphs(const AudioReactor::AudioDataFormat& format, int frames) {
  std::vector<float> all;
  AudioReactor reactor(format, true);
  std::vector<float> graph(size_t(format.graphSize));
  for (int f = 0; f < frames; ++f) {
    reactor.CreateFrequencyGraphData(graph.data(), format.graphSize, f, kUseNoSampler);
    all.insert(all.end(), graph.begin(), graph.end());
  }
  return all;
}

TEST(ReactorThreads, ConcurrentAnalysesWithDifferentLengthsMatchSerialOnes) {
  const std::vector<float> samples = reactor_test::Tone(44100, 440.0, 44100, 0.3);
  AudioReactor::AudioDataFormat formats[2] = {reactor_test::DefaultFormat(), reactor_test::DefaultFormat()};
  for (auto& format : formats) {
    format.samples = samples.data();
    format.numSamples = 44100;
    format.duration = 1.0f;
    format.referenceTime = 1.0f;
  }
  formats[1].fftSize = 8192;
  formats[1].graphSize = 128;
  formats[1].lowBin = 4;
  formats[1].highBin = 370;
  constexpr int kFrames = 40;
  // The serial results are complete before a thread starts: 40 x 32 = 1280 values for the first
  // format, 40 x 128 = 5120 for the second.
  const std::vector<float> expected[2] = {Graphs(formats[0], kFrames), Graphs(formats[1], kFrames)};
  std::vector<float> got[2];
  std::thread workers[2];
  // t is captured by value because the loop goes on changing it; each thread writes its own
  // element of got.
  for (int t = 0; t < 2; ++t)
    workers[t] = std::thread([&, t] { got[t] = Graphs(formats[t], kFrames); });
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(got[0], expected[0]);
  EXPECT_EQ(got[1], expected[1]);
}

}  // namespace
