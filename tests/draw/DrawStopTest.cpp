// The drawing loops' stop question: a star of 4096 vertices reaching far beyond the target
// keeps the rasterizer's rows, the display list, dashing and stroking busy for many steps.
// Under a scope whose host never stops they give the very result they give without one; a
// stop answered once ends every loop on the thread without asking again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "PackedPaths.h"
#include "RasterFixtures.h"
#include "draw/DrawStop.h"
#include "draw/PathRecords.h"
#include "draw/UPenStyle.h"
#include "host/Host.h"

using namespace draw_test;

namespace {

// Answers "stop" at its `stopAt`-th stop question only (0: never), and counts the questions.
class StopHost final : public Host {
 public:
  explicit StopHost(int64_t stopAt = 0) : mStopAt(stopAt) {}
  int64_t mStopAt;
  int64_t mQuestions = 0;

  bool ProgressReport(int, int, bool) override { return ++mQuestions == mStopAt; }
  int GetDefInterpolation() override { return 0; }
  float GetAspectX() override { return 1; }
  float GetAspectY() override { return 1; }
  float GetFPS() override { return 30; }
  bool CanDownsampleSource() override { return false; }
  bool GetDownsampleRatios(int*, unsigned*, int*, unsigned*) override { return false; }
  float GetDownsampleX() override { return 1; }
  float GetDownsampleY() override { return 1; }
  bool GetSource(long, XGWorld&) override { return false; }
  bool GetDestination(XGWorld&) override { return false; }
  bool GetFieldRendering() override { return false; }
  float GetFieldRenderingAspectY() override { return 1; }
  bool IsField2() override { return false; }
  bool IsFieldDoubled() override { return false; }
  bool IsExportingFields() override { return false; }
  float GetProjectFPS() override { return 30; }
  void* GetFrameCache() override { return nullptr; }
  uint32_t GetVideoFormat() override { return 0; }
  bool LoadImage(long, long, XGWorld&) override { return false; }
  int GetQuality() override { return 2; }
  int16_t ReportError() override { return 0; }
};

constexpr double kTip = 32000.0;

// A closed star around (100, 75): tips kTip away, inner points 20 away.
std::vector<int32_t> Star(int vertices) {
  Polygon p;
  for (int i = 0; i < vertices; ++i) {
    const double a = 2.0 * std::numbers::pi * double(i) / double(vertices);
    const double r = i % 2 == 0 ? kTip : 20.0;
    p.emplace_back(100.0 + r * std::cos(a), 75.0 + r * std::sin(a));
  }
  return PolygonPath({p});
}

const Rect kTarget{0, 0, 150, 200};

bool SameBytes(const FixedPath* a, const FixedPath* b) {
  return a != nullptr && b != nullptr && a->ByteSize() == b->ByteSize() && std::memcmp(a, b, a->ByteSize()) == 0;
}

}  // namespace

TEST(DrawStop, TheRasterizerUnderAQuietHostGivesTheSameCellsAndStopsAtOnceWhenTold) {
  const std::vector<int32_t> star = Star(4096);
  const CDisplayList plainList(AsPath(star), nullptr, kWindingFill);
  const std::vector<Fixed> plain = RasterizeCells(plainList, kTarget);
  ASSERT_GT(std::count_if(plain.begin(), plain.end(), [](Fixed c) { return c != 0; }), 1000);

  StopHost quiet;
  std::vector<Fixed> asked;
  {
    drawstop::Scope scope(&quiet);
    const CDisplayList list(AsPath(star), nullptr, kWindingFill);
    asked = RasterizeCells(list, kTarget);
    EXPECT_FALSE(scope.Stopped());
  }
  EXPECT_EQ(asked, plain);
  // Thousands of edges cross each of the 150 rows: many questions.
  ASSERT_GT(quiet.mQuestions, 30);

  for (int64_t at : {int64_t(1), quiet.mQuestions / 3, quiet.mQuestions - 1}) {
    SCOPED_TRACE(at);
    StopHost host(at);
    std::vector<Fixed> cut;
    {
      drawstop::Scope scope(&host);
      const CDisplayList list(AsPath(star), nullptr, kWindingFill);
      cut = RasterizeCells(list, kTarget);
      EXPECT_TRUE(scope.Stopped());
      // Once stopped, further drawing ends at its first step without asking again.
      EXPECT_TRUE(drawstop::Step());
      const std::vector<Fixed> after = RasterizeCells(list, kTarget);
      EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](Fixed c) { return c == 0; }));
    }
    EXPECT_EQ(host.mQuestions, at);
    EXPECT_NE(cut, plain);
    EXPECT_FALSE(drawstop::Stopped()) << "the scope's end forgets its stop";
  }
}

TEST(DrawStop, DashingAndStrokingUnderAQuietHostGiveTheSamePathsAndStopWhenTold) {
  const std::vector<int32_t> star = Star(256);
  // Dashes of 100 pixels along sides 32000 pixels long: some 80000 dashes.
  const std::unique_ptr<DashRecord, void (*)(DashRecord*)> dash(DashRecord::New(0, std::vector<double>{40, 60}),
                                                               DashRecord::Delete);
  const UPenStyle::Type pen{UPenStyle::kCenterPen, UPenStyle::kButtCap, UPenStyle::kMiterJoin, Px(4)};
  const FixedPathPtr dashed = UPenStyle::BuildDashedPath(AsPath(star), true, dash.get());
  const FixedPathPtr stroked = UPenStyle::BuildFillPath(AsPath(star), nullptr, Px(3), pen, true);
  ASSERT_GT(dashed->contourCount, 10000);

  StopHost quiet;
  {
    drawstop::Scope scope(&quiet);
    EXPECT_TRUE(SameBytes(UPenStyle::BuildDashedPath(AsPath(star), true, dash.get()).get(), dashed.get()));
    EXPECT_TRUE(SameBytes(UPenStyle::BuildFillPath(AsPath(star), nullptr, Px(3), pen, true).get(), stroked.get()));
    EXPECT_FALSE(scope.Stopped());
  }
  ASSERT_GT(quiet.mQuestions, 4);

  StopHost host(2);
  {
    drawstop::Scope scope(&host);
    const FixedPathPtr cut = UPenStyle::BuildDashedPath(AsPath(star), true, dash.get());
    EXPECT_TRUE(scope.Stopped());
    EXPECT_LT(cut->contourCount, dashed->contourCount);
  }
  EXPECT_EQ(host.mQuestions, 2);
}

TEST(DrawStop, AnInnerScopesStopIsKeptByTheOuterOne) {
  StopHost outer, inner(1);
  drawstop::Scope a(&outer);
  {
    drawstop::Scope b(&inner);
    for (int64_t i = 0; i < drawstop::kStepsPerPoll; ++i) drawstop::Step();
    EXPECT_TRUE(b.Stopped());
  }
  EXPECT_TRUE(a.Stopped());
  EXPECT_EQ(outer.mQuestions, 0);
  // Without a host nothing ever stops.
  drawstop::Scope none(nullptr);
  for (int64_t i = 0; i < 3 * drawstop::kStepsPerPoll; ++i) ASSERT_FALSE(drawstop::Step());
}
