#pragma once

#include <atomic>
#include <cmath>
#include <vector>

#include "pixelops/processmap/ProcessMap.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "host/Host.h"

// Shared pieces of the matte tests: a host whose answers the test sets, map values as
// fractions, and a fixture running the module's job queue with a chosen worker count.
namespace ChooserTest {

class MatteHost : public ParamsTestHost {
 public:
  float aspect = 1.0f;
  float fullWidth = 640.0f;
  bool fields = false;
  int quality = 2;
  bool abort = false;
  std::atomic<int> progressCalls{0};  // the workers ask too, at their stop checks
  float GetPixelAspect() override { return aspect; }
  float GetAspectX() override { return fullWidth; }
  bool GetFieldRendering() override { return fields; }
  int GetQuality() override { return quality; }
  bool ProgressReport(int, int, bool) override {
    ++progressCalls;
    return abort;
  }
};

inline double Fraction(MapCell v) { return double(v) / double(kMapCellFull); }

inline MapCell Cell(double fraction) {
#if defined(KRV_BUILD_FLOAT)
  return MapCell(fraction);
#else
  return MapCell(std::lround(fraction * double(kMapCellFull)));
#endif
}

inline std::vector<double> Fractions(const ProcessMap& map) {
  std::vector<double> out;
  for (int y = 0; y < map.Rows(); ++y)
    for (int x = 0; x < map.Columns(); ++x) out.push_back(Fraction(map.Row(y)[x]));
  return out;
}

inline void FillFrom(ProcessMap& map, const std::vector<double>& fractions) {
  for (int y = 0; y < map.Rows(); ++y)
    for (int x = 0; x < map.Columns(); ++x) map.Row(y)[x] = Cell(fractions[size_t(y) * size_t(map.Columns()) + size_t(x)]);
}

// One pass of taps (centre (n - 1) / 2) at (x, y) of a map, the taps outside the map dropped
// from the sum and the divisor.
inline double RenormalisedAt(const ProcessMap& map, const std::vector<int>& taps, bool vertical, int x, int y) {
  const int n = int(taps.size()), c = (n - 1) / 2;
  double sum = 0, weight = 0;
  for (int k = 0; k < n; ++k) {
    const int sx = vertical ? x : x + k - c, sy = vertical ? y + k - c : y;
    if (sx < 0 || sy < 0 || sx >= map.Columns() || sy >= map.Rows()) continue;
    sum += taps[size_t(k)] * double(map.Row(sy)[sx]);
    weight += taps[size_t(k)];
  }
  return sum / (weight == 0 ? 1 : weight);
}

// Installs the module's job queue with the given processor count for the test's life.
struct Workers {
  explicit Workers(int processors) {
    MPSetProcessorsForTesting(processors);
    SetBankQueueProvider(&GetGlobalBankQueue);
  }
  ~Workers() {
    SetBankQueueProvider(nullptr);
    MPSetProcessorsForTesting(0);
  }
};

}  // namespace ChooserTest
