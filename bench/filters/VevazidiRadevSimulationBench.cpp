// "KRV Vevazidi Radev"'s render with nothing drawn: at 1 s, 24 frames per second, on a
// 3840 x 2160 RGBA float frame with 16 workers, "Birth Rate" 20 and "Longevity (secs)" 1 make 24
// emission records of 6,400 candidates (about 80,000 particles inside the unit sphere), each
// generated, moved and projected in every row block; "Particle Objects" is the first separator,
// which draws nothing, and "Grid" "Off" draws no guides. The time is the simulation's share of
// the whole render; it is printed against a 16-thread memcpy of the frame.
#include <benchmark/benchmark.h>

#include "filters/particle/vevazidiradev/ParticleWorldParamIds.h"
#include "filters/particle/vevazidiradev/ParticleWorldTable.h"
#include "support/CopyComparison.h"
#include "support/UhdRgbaImage.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  [[maybe_unused]] const auto linked = ParticleWorldFilterNS::sParamArray();  // links the filter's class
  PixWorld source(3840, 2160);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::CompareWithParallelCopy("vevazidi_radev_80k_undrawn_float_t16_vs_memcpy_t16", ParticleWorldFilterNS::kFilterID,
                                    source,
                                    {{"Birth Rate", 20}, {"Longevity (secs)", 1}, {"Particle Objects", 3}, {"Grid", 0}},
                                    16, 2400);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
