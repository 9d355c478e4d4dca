#include <gtest/gtest.h>

#include <cmath>

#include "DistortTestSupport.h"
#include "resample/distort/DistortionProcess.h"

using namespace distorttest;
using namespace resampletest;

namespace {

constexpr int kWidth = 14, kHeight = 9;
constexpr int kDv = 700, kDh = -333;

double Weight(int y, int x) { return (y == kHeight - 1) ? 0.2 : std::fmod(0.13 * x + 0.29 * y, 1.0); }

Fixed24Point Displaced(int r, int c) { return Fixed24Point{256 * r + kDv, 256 * c + kDh}; }

// Runs only the map preparation: the process renders into a scratch image.
void Prepare(FixedDistortionMap& map, DistortionChooser* chooser, const ProcessMap* pinWeights = nullptr) {
  PixWorld source(kWidth, kHeight), dest(kWidth, kHeight);
  DistortionChooser* choosers[1] = {chooser};
  DistortionProcess process(nullptr, dest, source, &map, 2, true, kPinNothing, choosers, chooser ? 1 : 0, 0.0f,
                            pinWeights, false);
  process.Process();
}

// Map row r keeps the mean of chooser rows r and r + 1 at columns c and c + 1 (the last
// column: its own two), rows and columns past the chooser's last repeating its last. Both
// forms of chooser give the same map.
TEST(DistortionChooserWeakening, KeepsTheMeanOfFourWeights) {
  const double quantum = BuildTraits::kIsInteger ? 2.0 / 1024.0 : 1e-6;
  auto w = [](int y, int x) { return Weight(std::min(y, kHeight - 1), std::min(x, kWidth - 1)); };
  std::unique_ptr<FixedDistortionMap> maps[2];
  for (int form = 0; form < 2; ++form) {
    TableChooser chooser(kWidth, kHeight, form == 0, Weight);
    maps[form] = MakeMap(kWidth, kHeight, Displaced);
    Prepare(*maps[form], &chooser);
    EXPECT_EQ(chooser.mLineCalls, form == 0 ? 0 : kHeight) << "each row computed once";
    for (int r = 0; r <= kHeight; ++r)
      for (int c = 0; c <= kWidth; ++c) {
        const double e = c < kWidth ? (w(r, c) + w(r, c + 1) + w(r + 1, c) + w(r + 1, c + 1)) / 4.0
                                    : (w(r, c) + w(r + 1, c)) / 2.0;
        const Fixed24Point p = maps[form]->Point(r, c);
        ASSERT_NEAR(p.v - 256 * r, kDv * e, 1.0 + kDv * quantum) << r << "," << c;
        ASSERT_NEAR(p.h - 256 * c, kDh * e, 1.0 + -kDh * quantum) << r << "," << c;
      }
  }
  for (int r = 0; r <= kHeight; ++r)
    for (int c = 0; c <= kWidth; ++c) {
      ASSERT_EQ(maps[0]->Point(r, c).v, maps[1]->Point(r, c).v);
      ASSERT_EQ(maps[0]->Point(r, c).h, maps[1]->Point(r, c).h);
    }
}

// Full weights keep the displacement, zero weights remove it, a switched-off chooser is not
// read; only the used part of each span moves.
TEST(DistortionChooserWeakening, FullZeroAndSwitchedOff) {
  struct Case {
    double weight;
    bool off;
    double kept;
  };
  for (const Case& k : {Case{1.0, false, 1.0}, Case{0.0, false, 0.0}, Case{0.0, true, 1.0}}) {
    TableChooser chooser(kWidth, kHeight, true, [&](int, int) { return k.weight; });
    chooser.mOff = k.off;
    auto map = MakeMap(kWidth, kHeight, Displaced);
    map->SetLineBounds(3, 4, 6);
    Prepare(*map, &chooser);
    for (int r = 0; r <= kHeight; ++r)
      for (int c = 0; c <= kWidth; ++c) {
        const double kept = (r == 3 && (c < 4 || c > 6)) ? 1.0 : k.kept;
        ASSERT_EQ(map->Point(r, c).v, 256 * r + int(kDv * kept)) << r << "," << c;
        ASSERT_EQ(map->Point(r, c).h, 256 * c + int(kDh * kept)) << r << "," << c;
      }
  }
}

// A pin-weight map pulls each point of its active rows toward identity by its weight.
TEST(DistortionPinWeights, PullByTheirWeight) {
  ProcessMap weights(kHeight + 1, kWidth + 1, false, true);
  weights.Fill(BuildTraits::kIsInteger ? MapCell(256) : MapCell(0.25f));  // a quarter of the way
  ProcessMap inactive(kHeight + 1, kWidth + 1, false, false);
  auto map = MakeMap(kWidth, kHeight, Displaced);
  auto untouched = MakeMap(kWidth, kHeight, Displaced);
  Prepare(*map, nullptr, &weights);
  Prepare(*untouched, nullptr, &inactive);
  for (int r = 0; r <= kHeight; ++r)
    for (int c = 0; c <= kWidth; ++c) {
      ASSERT_EQ(map->Point(r, c).v, 256 * r + kDv * 3 / 4) << r << "," << c;
      ASSERT_EQ(map->Point(r, c).h - 256 * c, -((-kDh * 3) >> 2)) << r << "," << c;
      ASSERT_EQ(untouched->Point(r, c).v, 256 * r + kDv);
    }
}

}  // namespace
