// The positions the glue setup asks of a mask for one frame, on a closed star mask of 4096
// curved vertices reaching 46000 pixels from the layer (its tips at ±32767), stroked as the
// host's masks are, on one thread: building the outlines with their tables of running lengths
// and one point for each stroke sample of a frame (the travel of a frame at 24 frames a second,
// "Density" 2 %, at increasing phases), against flattening the same path once (its stroke's
// outline walked into measured segments).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "draw/CFixedPathBuilder.h"
#include "draw/CPathGroup.h"
#include "draw/LPath.h"
#include "filters/stylize/gluegun/MaskPathWalk.h"
#include "support/BenchFailure.h"
#include "support/Ratio.h"

namespace {

constexpr int kVertices = 4096;
constexpr double kReach = 32767.0;
constexpr double kFramesPerSecond = 24.0;
constexpr double kDensity = 0.02;

Fixed Px(double v) { return Fixed(v * 65536.0); }

std::unique_ptr<CPathGroup> Star() {
  auto at = [](int i) {
    const double a = 2.0 * std::numbers::pi * double(i) / double(kVertices);
    const double r = i % 2 == 0 ? kReach / std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a))) : 200.0;
    return std::pair{std::clamp(160.0 + r * std::cos(a), -kReach, kReach), std::clamp(90.0 + r * std::sin(a), -kReach, kReach)};
  };
  CFixedPathBuilder builder;
  builder.MoveTo(Px(at(0).first), Px(at(0).second));
  for (int i = 1; i <= kVertices; ++i) {
    const auto [xa, ya] = at(i - 1);
    const auto [xb, yb] = at(i % kVertices);
    builder.CurrentContour()->Curve3To(Px(xa + (xb - xa) / 3.0 + 30.0), Px(ya + (yb - ya) / 3.0 - 20.0),
                                       Px(xa + 2.0 * (xb - xa) / 3.0 - 30.0), Px(ya + 2.0 * (yb - ya) / 3.0 + 20.0),
                                       Px(xb), Px(yb));
  }
  std::unique_ptr<LPath> path = builder.GetLPath();
  path->SetFillType(kClosedFrameFill);
  auto group = std::make_unique<CPathGroup>();
  group->AddPath(std::move(path), 0);
  return group;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::unique_ptr<CPathGroup> group = Star();
  const maskpath::PathSet probe(group.get());
  if (probe.Count() != 1) return krvbench::Failed("the star has no outline");
  const double length = probe.PathLengths()[0];
  const long samples = long(length / kFramesPerSecond * kDensity);
  if (samples < 10000) return krvbench::Failed("the star is too short: " + std::to_string(length));
  std::printf("star: %zu outline segments, %.0f pixels, %ld positions a frame\n", probe.Outline(0).mSegments.size(),
              length, samples);

  float sink = 0.0f;
  krvbench::CompareTimes(
      "mask_positions_star4096_r46000_t1_vs_path_flatten",
      [&] {
        const maskpath::PathSet set(group.get());
        for (long j = 0; j < samples; ++j) {
          const float phase = maskpath::FoldSinglePhase(float(double(j) / double(samples)), kPathForward);
          if (const auto point = set.PointOnPath(0, phase)) sink += point->x;
        }
        benchmark::DoNotOptimize(sink);
      },
      [&] {
        const LPath* path = group->GetPath(0);
        const auto outline = maskpath::PathSet::WalkOutline(*path, group->GetMap());
        benchmark::DoNotOptimize(outline->mLength);
      },
      5);
  return 0;
}
