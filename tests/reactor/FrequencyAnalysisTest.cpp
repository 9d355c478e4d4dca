// The transform, the magnitudes, the logarithmic graph and the smoothing, checked against
// direct DFT sums and hand-computed mappings in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "ReactorTestSignals.h"
#include "reactor/AudioReactor.h"
#include "reactor/FFTWOp.h"
#include "reactor/FrequencyGraph.h"

namespace {

using namespace GEN2;
using reactor_test::DefaultFormat;
using reactor_test::Tone;

// Bin k of the DFT of `x` (length m, zero beyond `x`), scaled by 1/sqrt(m).
std::complex<double> DirectBin(const std::vector<float>& x, int m, int k) {
  std::complex<double> sum = 0.0;
  // Stops at the shorter of the two lengths: missing values count as zero and add nothing, and
  // values past m are ignored.
  for (size_t n = 0; n < x.size() && n < size_t(m); ++n)
    sum += double(x[n]) * std::polar(1.0, -2.0 * std::numbers::pi * double(k) * double(n) / m);
  // With this scale a unit impulse gives 1 / sqrt(m) in every bin, whatever the length.
  return sum / std::sqrt(double(m));
}

// The magnitude of one bin as the analysis defines it, evaluated in double.
double ReferenceMagnitude(std::complex<double> bin, double lowCutoffDb, double gain) {
  const double power = std::norm(bin);
  // The floor also keeps zero away from the logarithm.
  if (power <= 1e-9) return 0.0;
  // The factor 20 is applied to the power, not to the amplitude, so a power of 0.0512 is -25.81
  // here.
  const double db = 20.0 * std::log10(power);
  if (db <= lowCutoffDb) return 0.0;
  // Maps the cutoff to 0 and 0 dB to half the gain. With a cutoff of -50, -25.81 gives 0.5 * 24.19
  // / 50 = 0.242, and gain 1 reaches the limit of 1 at +50. The cutoff must be negative.
  return std::min(1.0, gain * 0.5 * (db - lowCutoffDb) / -lowCutoffDb);
}

TEST(ReactorTransform, MatchesDirectDftIncludingPaddingAndAfterLengthChanges) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  // Goes down in length and back to 2048, so buffers or plans left over from another length would
  // show up as wrong bins.
  for (const int m : {64, 2048, 256, 2048}) {
    // The vector really is five values short, so the transform has to supply the zeros itself
    // instead of reading on.
    std::vector<float> x(size_t(m) - 5);  // the last five values are padding
    for (float& v : x) v = value(random);
    const fftwf_complex* out = GetFrequencyBuffer(m, x.data(), 5);
    double largest = 0.0, worst = 0.0;
    // A real input of length m has m / 2 + 1 distinct outputs, 33 for length 64; the rest mirror
    // them.
    for (int k = 0; k <= m / 2; ++k) {
      const std::complex<double> expected = DirectBin(x, m, k);
      largest = std::max(largest, std::abs(expected));
      worst = std::max(worst, std::abs(std::complex<double>(out[k][0], out[k][1]) - expected));
    }
    // The error is measured against the largest bin, because float rounding spreads over all bins
    // and would look large next to a small one.
    EXPECT_LT(worst, 1e-5 * largest) << "length " << m;
  }
}

TEST(ReactorTransform, PlansOncePerLength) {
  std::vector<float> x(512, 0.25f);
  GetFrequencyBuffer(512, x.data(), 0);
  // The counter is shared by the whole program and earlier tests add to it, so only differences
  // from this point mean anything.
  const int64_t plans = FFTWOp::PlansMade();
  GetFrequencyBuffer(512, x.data(), 0);
  // A different amount of padding at the same length must reuse the plan.
  GetFrequencyBuffer(512, x.data(), 100);
  EXPECT_EQ(FFTWOp::PlansMade(), plans);
  // 1024 less 512 of padding matches the 512 values that exist.
  GetFrequencyBuffer(1024, x.data(), 512);
  EXPECT_EQ(FFTWOp::PlansMade(), plans + 1);
}

int sFailuresLeft = 0;
// Fails as often as sFailuresLeft says, then hands out memory from fftwf_malloc, so buffers come
// from FFTW's own allocator even while this one is installed.
void* FailingAllocator(size_t bytes) {
  if (sFailuresLeft > 0) {
    --sFailuresLeft;
    return nullptr;
  }
  return fftwf_malloc(bytes);
}

// A failed Initialize must leave both buffers null, and must not remember the size. Otherwise the
// second call with 128 would take the buffers as ready and return without any.
TEST(ReactorTransform, FailedAllocationThrowsFourAndTheNextCallAllocatesAgain) {
  FFTWOp op;
  FFTWOp::SetAllocator(&FailingAllocator);
  sFailuresLeft = 1;
  try {
    op.Initialize(128, 1);
    ADD_FAILURE() << "no throw";
  } catch (int code) {
    EXPECT_EQ(code, 4);
  }
  EXPECT_EQ(op.SpaceBuf(), nullptr);
  EXPECT_EQ(op.FreqBuf(), nullptr);
  op.Initialize(128, 1);  // the failed size was not recorded, so this allocates
  // The allocator is shared by all FFTWOp objects, so it is put back before the assertions that
  // could end the test early.
  FFTWOp::SetAllocator(nullptr);
  ASSERT_NE(op.SpaceBuf(), nullptr);
  // Filled after Initialize, because making an FFTW plan may overwrite the arrays.
  for (int i = 0; i < 128; ++i) op.SpaceBuf()[i] = i == 0 ? 1.0f : 0.0f;
  op.Forward();
  EXPECT_NEAR(op.FreqBuf()[3][0], 1.0 / std::sqrt(128.0), 1e-7);  // an impulse is flat
}

// An amplitude of 0.01 over 2048 samples puts a power of 0.01 * 0.01 * 2048 / 4 = 0.0512 into bin
// 10. The steps from there to 0.24185 are pinned one by one, so a failure shows which one moved.
TEST(ReactorMagnitudes, ToneOnBinTenMatchesTheDirectReference) {
  const AudioReactor::AudioDataFormat format = DefaultFormat();
  const std::vector<float> tone = Tone(2048, 10.0, 2048, 0.01);
  const std::complex<double> direct = DirectBin(tone, 2048, 10);
  EXPECT_NEAR(std::norm(direct), 0.0512, 1e-9);
  EXPECT_NEAR(20.0 * std::log10(std::norm(direct)), -25.81, 0.005);
  const double expected = ReferenceMagnitude(direct, -50.0, 1.0);
  EXPECT_NEAR(expected, 0.24185, 1e-5);

  const fftwf_complex* spectrum = GetFrequencyBuffer(2048, tone.data(), 0);
  std::vector<float> magnitudes(90);
  SpectrumMagnitudes(spectrum + format.lowBin, 90, format.bandGain, format.lowCutoffDb, magnitudes.data());
  for (int i = 0; i < 90; ++i) {
    // The band starts at bin 1, so bin 10 is index 9. Elsewhere exact zero can be expected: the
    // -50 cutoff corresponds to a power of about 0.003, far above the rounding left in the other
    // bins.
    if (i == 9)
      EXPECT_NEAR(magnitudes[i], expected, 1e-4 * expected);
    else
      EXPECT_EQ(magnitudes[i], 0.0f) << "source index " << i;
  }
}

// Indices up to 7 use gain 0, 8 to 22 gain 1, 23 to 45 gain 2 and the rest gain 3. Each case mutes
// one band and checks whether the tone goes silent; 7 and 22 are also tried with the next band
// muted, to show that they do not belong to it.
TEST(ReactorMagnitudes, BoundaryIndicesTakeTheGainOfTheBandBelow) {
  // n = 90: h = 45, q = 22, s = 7. A tone on each boundary index and on the one above it.
  struct Case {
    int index;
    int silencedBand;  // the gain set to 0
    bool silent;
  };
  const Case cases[] = {{7, 0, true},  {7, 1, false}, {8, 1, true},  {22, 1, true},
                        {22, 2, false}, {23, 2, true}, {45, 2, true}, {46, 3, true}};
  for (const Case& c : cases) {
    AudioReactor::AudioDataFormat format = DefaultFormat();
    format.bandGain[c.silencedBand] = 0.0f;
    // Index i of the band is bin i + 1, hence the added 1 here and the offset into the spectrum
    // below.
    const std::vector<float> tone = Tone(2048, 1 + c.index, 2048, 0.01);
    const fftwf_complex* spectrum = GetFrequencyBuffer(2048, tone.data(), 0);
    float magnitudes[90];
    SpectrumMagnitudes(spectrum + 1, 90, format.bandGain, format.lowCutoffDb, magnitudes);
    EXPECT_EQ(magnitudes[c.index] == 0.0f, c.silent) << "index " << c.index << " band " << c.silencedBand;
  }
}

TEST(ReactorMagnitudes, OverflowedPowerTimesZeroGainIsZeroNotNaN) {
  // The square of 1e20 is 1e40, beyond the float range, so the power becomes infinite, and
  // infinity times a gain of 0 would be NaN. With gain 1 the same bin is limited to 1, while a bin
  // that is already NaN gives 0.
  const fftwf_complex bins[3] = {{1e20f, 0.0f}, {0.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  float zeroGain[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float unitGain[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float magnitudes[3];
  SpectrumMagnitudes(bins, 3, zeroGain, -50.0f, magnitudes);
  for (float m : magnitudes) EXPECT_EQ(m, 0.0f);
  SpectrumMagnitudes(bins, 3, unitGain, -50.0f, magnitudes);
  EXPECT_EQ(magnitudes[0], 1.0f);
  EXPECT_EQ(magnitudes[1], 0.0f);
  EXPECT_EQ(magnitudes[2], 0.0f);
}

// The 24 values split at 2, 6 and 12, and each part fills two entries. Their means cover one, two,
// three and six values: entry 2 averages 2 and 3, entry 4 averages 6 to 8, and entry 7 averages 18
// to 23.
TEST(ReactorGraph, LogscaleAveragesEachSegmentOverItsQuarter) {
  std::vector<float> source(24);
  for (int i = 0; i < 24; ++i) source[size_t(i)] = float(i);
  float graph[8];
  LogscaleFloatArrays(source.data(), 24, graph, 8);
  const float expected[8] = {0, 1, 2.5f, 4.5f, 7, 10, 14.5f, 20.5f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(graph[i], expected[i]) << "entry " << i;
}

TEST(ReactorGraph, LogscaleLeavesUnreachedEntriesAtZero) {
  // n = 90 over 32 entries: the first quarter has 8 entries for 7 values.
  std::vector<float> source(90, 1.0f);
  float graph[32];
  // Filled with 5 beforehand, so the zero in entry 7 proves that the function clears the graph and
  // does not just skip the entry.
  std::fill(std::begin(graph), std::end(graph), 5.0f);
  LogscaleFloatArrays(source.data(), 90, graph, 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(graph[i], i == 7 ? 0.0f : 1.0f) << "entry " << i;
}

// The reference weights a neighbour at distance d by (r - d) / r, with r the radius rounded up. A
// radius of 1.6 gives r = 2 and weights of 0.5, 1 and 0.5.
TEST(ReactorGraph, SmoothingMatchesABruteForceTriangleMean) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  std::vector<float> data(40);
  for (float& v : data) v = value(random);
  // Covers radii that change nothing (up to 1.0), fractions that round up, and 60, which reaches
  // past both ends of the 40 values.
  for (const float radius : {0.0f, 1e-10f, 0.5f, 1.0f, 1.6f, 2.5f, 7.0f, 60.0f}) {
    std::vector<float> smoothed = data;
    SmoothOutData(smoothed.data(), 40, radius);
    const int r = int(std::ceil(double(radius)));
    for (int k = 0; k < 40; ++k) {
      double expected = data[size_t(k)];
      if (radius >= 1e-9f && r > 1) {
        double sum = 0.0, weights = 0.0;
        for (int d = -r; d <= r; ++d) {
          // Neighbours outside the array are left out of the sum and of the weights, so the ends
          // are not pulled towards zero.
          if (k + d < 0 || k + d >= 40) continue;
          const double weight = double(r - std::abs(d)) / r;
          sum += weight * data[size_t(k + d)];
          weights += weight;
        }
        expected = sum / weights;
      }
      EXPECT_NEAR(smoothed[size_t(k)], expected, 1e-5) << "radius " << radius << " entry " << k;
    }
  }
}

TEST(ReactorGraph, ToneOnBinTenLandsInEntryNineAndSpreadsWithSmoothing) {
  const std::vector<float> tone = Tone(2048, 10.0, 2048, 0.01);
  const float expected = float(ReferenceMagnitude(DirectBin(tone, 2048, 10), -50.0, 1.0));
  struct Case {
    float radius;
    float subBassGain;
    float entry[3];  // entries 8, 9, 10
  };
  // Entry 9 averages the tone with one silent value, which gives expected / 2. A radius of 1.6
  // then shares that out as 1/4, 1/2 and 1/4. Muting the lowest band changes nothing, because
  // index 9 lies in the band above it.
  const Case cases[] = {{0.0f, 1.0f, {0.0f, expected / 2, 0.0f}},
                        {1.6f, 1.0f, {expected / 8, expected / 4, expected / 8}},
                        {1.6f, 0.0f, {expected / 8, expected / 4, expected / 8}}};
  for (const Case& c : cases) {
    AudioReactor::AudioDataFormat format = DefaultFormat();
    format.samples = tone.data();
    format.numSamples = 2048;
    format.duration = 2048.0f / 44100.0f;
    format.smoothRadius = c.radius;
    format.bandGain[0] = c.subBassGain;
    AudioReactor reactor(format, true);
    float graph[32];
    EXPECT_EQ(reactor.CreateFrequencyGraphData(graph, 32, 0, kUseNoSampler), 0.0f);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(graph[8 + i], c.entry[i], 1e-4 * expected) << "radius " << c.radius << " entry " << 8 + i;
    // With r = 2 the weight at distance 2 is already zero, so entry 7 stays untouched by the peak
    // in entry 9.
    EXPECT_EQ(graph[7], 0.0f);
    for (int i = 12; i < 32; ++i) EXPECT_EQ(graph[i], 0.0f) << "entry " << i;
  }
  // The cases above are relative to a computed value; these lines pin the absolute numbers as
  // well.
  EXPECT_NEAR(expected / 2, 0.12093, 1e-5);
  EXPECT_NEAR(expected / 4, 0.06046, 1e-5);
  EXPECT_NEAR(expected / 8, 0.03023, 1e-5);
}

// Equal low and high bins make an empty band. The call must return before it writes to the graph
// or caches a sample, although a sampler is asked for.
TEST(ReactorGraph, EmptyBandReturnsMinusOneAndTouchesNothing) {
  AudioReactor::AudioDataFormat format = DefaultFormat();
  const std::vector<float> tone = Tone(4096, 10.0, 2048, 0.5);
  format.samples = tone.data();
  format.numSamples = 4096;
  format.duration = 0.1f;
  format.lowBin = format.highBin = 40;
  AudioReactor reactor(format, true);
  float graph[32];
  std::fill(std::begin(graph), std::end(graph), 3.0f);
  EXPECT_EQ(reactor.CreateFrequencyGraphData(graph, 32, 0, kUseSamplerA), -1.0f);
  EXPECT_EQ(graph[5], 3.0f);
  EXPECT_EQ(reactor.SampleCacheSize(), 0u);
  EXPECT_EQ(reactor.SampleValue(kUseSamplerA, 0), 0.0f);
}

// The band asks for bins up to 80 but the transform ends at bin 32. The bins beyond must count as
// zero and not be read from memory past the buffer; a NaN picked up there would also fail the
// final comparison.
TEST(ReactorGraph, BandPastTheTransformOutputsReadsSilenceThere) {
  AudioReactor::AudioDataFormat format = DefaultFormat();
  const std::vector<float> tone = Tone(64, 31.0, 64, 0.5);
  format.samples = tone.data();
  format.numSamples = 64;
  format.duration = 0.01f;
  format.fftSize = 64;  // 33 outputs
  format.lowBin = 20;
  format.highBin = 80;
  format.smoothRadius = 0.0f;
  AudioReactor reactor(format, true);
  std::vector<float> graph(32);
  reactor.CreateFrequencyGraphData(graph.data(), 32, 0, kUseNoSampler);
  float total = 0.0f;
  for (float g : graph) total += g;
  EXPECT_GT(total, 0.0f);  // bin 31 is inside and heard
}

}  // namespace
