// Runs of one-pixel boxes against ResamplePix with half-sizes 0, bit for bit in every build:
// a table of positions through the source's edges, its last column and row, whole and half
// pixels, just outside, far outside and not numbers, every pairing of them in one run (so the
// eights mix boxes inside and across the edges); random runs of odd lengths; sources opaque,
// partly clear, clear, with colours or alphas out of range, and a sparse one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ResampleTestSupport.h"
#include "resample/area/AreaResample.h"
#include "resample/area/TransparencySurvey.h"

using namespace resampletest;

namespace {

constexpr int kWidth = 29;
constexpr int kHeight = 19;

enum class Source { kOpaque, kPartlyClear, kClear, kMixed, kOutOfRange };

void Fill(const PixWorld& world, Source kind) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  if (kind == Source::kMixed || kind == Source::kOutOfRange) FillRandom(world, 7);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pix& p = At(world, x, y);
      if (kind == Source::kOpaque || kind == Source::kPartlyClear || kind == Source::kClear) {
        const double a = kind == Source::kOpaque ? 1.0 : kind == Source::kClear ? 0.0 : 0.01 + 0.98 * unit(random);
        p = MakePixel(a, unit(random), unit(random), unit(random));
      } else if (kind == Source::kOutOfRange && (x + 2 * y) % 5 == 0) {
        if constexpr (BuildTraits::kIsInteger) {
          p.alpha = std::numeric_limits<BuildTraits::Channel>::max();
          p.green = std::numeric_limits<BuildTraits::Channel>::max();
        } else {
          const float odd[] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -0.5f,
                               3.0f};
          p.alpha = (x % 3 == 0) ? 0.0f : odd[(x + y) % 4];
          p.red = odd[(x + 3 * y) % 4];
        }
      }
    }
}

std::string Describe(const Pix& p) {
  return std::to_string(double(p.alpha)) + "," + std::to_string(double(p.red)) + "," + std::to_string(double(p.green)) +
         "," + std::to_string(double(p.blue));
}

// The run's pixels each equal ResamplePix's, to the bit (NaN payloads included).
void ExpectRunMatches(const AreaResample& r, const std::vector<float>& xs, const std::vector<float>& ys,
                      const std::string& what) {
  const int count = int(xs.size());
  std::vector<Pix> run(size_t(count), MakePixel(0.25, 0.5, 0.75, 1.0));
  r.ResampleUnitBoxes(xs.data(), ys.data(), count, run.data());
  int misses = 0;
  for (int i = 0; i < count; ++i) {
    Pix want = MakePixel(0.5, 0.5, 0.5, 0.5);
    r.ResamplePix(xs[size_t(i)], ys[size_t(i)], 0.0f, 0.0f, want);
    if (std::memcmp(&run[size_t(i)], &want, sizeof(Pix)) != 0 && misses++ < 4)
      ADD_FAILURE() << what << ": box " << i << " at (" << xs[size_t(i)] << ", " << ys[size_t(i)] << "): "
                    << Describe(run[size_t(i)]) << " vs " << Describe(want);
  }
}

// Positions along one axis of a source `size` pixels long.
std::vector<float> AxisTable(float size) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  return {nan,         -inf,        -1e30f,       -3e9f,        -1.5f,        -0.5f,      -0.3f,         -0.0f,
          0.0f,        0.25f,       0.5f,         0.5001f,      1.0f,         3.0f,       7.75f,         8.5f,
          size - 1.5f, size - 1.0f, size - 0.75f, size - 0.5f,  size - 0.25f, size,       size + 0.5f,   3e9f,
          inf,         1.0f / 256,  0.49999997f,  size - 0.50390625f};
}

TEST(UnitBoxes, EveryPairingOfTablePositionsMatchesResamplePix) {
  const struct {
    Source kind;
    const char* name;
  } sources[] = {{Source::kOpaque, "opaque"},
                 {Source::kPartlyClear, "partly clear"},
                 {Source::kClear, "clear"},
                 {Source::kMixed, "mixed"},
                 {Source::kOutOfRange, "out of range"}};
  const std::vector<float> columns = AxisTable(float(kWidth)), rows = AxisTable(float(kHeight));
  for (const auto& s : sources) {
    PixWorld source(kWidth, kHeight);
    Fill(source, s.kind);
    const AreaResample r(nullptr, source, true);
    std::vector<float> xs, ys;
    for (float y : rows)
      for (float x : columns) {
        xs.push_back(x);
        ys.push_back(y);
      }
    ExpectRunMatches(r, xs, ys, s.name);
    // Every box inside: the same positions less those that leave the source by a pixel.
    std::vector<float> insideX, insideY;
    for (size_t i = 0; i < xs.size(); ++i)
      if (xs[i] >= 0.5f && xs[i] <= kWidth - 0.51f && ys[i] >= 0.5f && ys[i] <= kHeight - 0.51f) {
        insideX.push_back(xs[i]);
        insideY.push_back(ys[i]);
      }
    ExpectRunMatches(r, insideX, insideY, std::string(s.name) + ", inside");
  }
}

TEST(UnitBoxes, RunsOfAnyLengthMatchResamplePix) {
  for (Source kind : {Source::kOpaque, Source::kMixed, Source::kOutOfRange}) {
    PixWorld source(kWidth, kHeight);
    Fill(source, kind);
    const AreaResample r(nullptr, source, true);
    std::mt19937 random(31);
    std::uniform_real_distribution<float> px(-2.0f, kWidth + 2.0f), py(-2.0f, kHeight + 2.0f);
    for (int count : {0, 1, 7, 8, 9, 63, 1001}) {
      std::vector<float> xs(static_cast<size_t>(count)), ys(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) xs[size_t(i)] = px(random), ys[size_t(i)] = py(random);
      ExpectRunMatches(r, xs, ys, "random run of " + std::to_string(count));
    }
  }
}

float SurveyAllClear(const PixWorld&, int) { return 100.0f; }

// A sparse source probes each box before sampling it, as ResamplePix does.
TEST(UnitBoxes, ASparseSourceMatchesResamplePix) {
  PixWorld source(kWidth, kHeight);
  Fill(source, Source::kClear);
  for (int x = 3; x < 9; ++x) At(source, x, 4) = MakePixel(1.0, 0.2, 0.4, 0.6);
  SetTransparentPercentageFunction(SurveyAllClear);
  const AreaResample r(nullptr, source, false);
  SetTransparentPercentageFunction(nullptr);
  ASSERT_EQ(r.GetSamplingMode(), kLayerSparse);
  std::vector<float> xs, ys;
  for (float y = 2.0f; y < 7.0f; y += 0.375f)
    for (float x = 1.0f; x < 12.0f; x += 0.625f) {
      xs.push_back(x);
      ys.push_back(y);
    }
  ExpectRunMatches(r, xs, ys, "sparse");
}

}  // namespace
