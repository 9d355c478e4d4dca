// "KRV Fractal"'s whole render at its defaults (Mandelbrot, "Detail" 50, "Wild") at 16 workers
// on a 3840 x 2160 RGBA float frame, against the same escape-time loop and colour lookup
// written here as a plain scalar single-precision loop under OpenMP with per-row dynamic
// scheduling on 16 threads: rows differ greatly in cost, so that scheduling balances them
// best. The two are timed in alternation, so a change of load reaches both alike.
#include <benchmark/benchmark.h>

#include <omp.h>

#include <array>
#include <cstdint>

#include "filters/stylize/fractal/FractalFilter.h"
#include "filters/stylize/fractal/FractalPalettes.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kThreads = 16;
constexpr int kDetail = 50;
constexpr int kRounds = 5;

struct Reference {
  std::array<PixFloat, 257> table{};
  PixFloat* out = nullptr;
  float left = 0, top = 0, step = 0;
};

// The colour table of "Wild" at "Detail" 50: opaque, black from entry 50 on.
Reference MakeReference(PixFloat* out) {
  Reference r;
  const auto& wild = FractalFilterNS::_ig2p_Palette_Wild;
  for (int i = 0; i < 130; ++i) {
    r.table[size_t(i)] = PixFloat{{1.0f, 0, 0, 0}};
    if (i < kDetail)
      r.table[size_t(i)] = PixFloat{{1.0f, float(wild[size_t(1 + 3 * i)]) * 0.003921569f,
                                     float(wild[size_t(2 + 3 * i)]) * 0.003921569f,
                                     float(wild[size_t(3 + 3 * i)]) * 0.003921569f}};
  }
  // The shorter side spans 3 units, the middle of the frame at the origin.
  r.step = 3.0f / float(kH);
  r.left = -0.5f * float(kW) * r.step;
  r.top = -0.5f * float(kH) * r.step;
  r.out = out;
  return r;
}

void ReferenceRender(void* context) {
  const Reference& r = *static_cast<const Reference*>(context);
#pragma omp parallel for schedule(dynamic, 1) num_threads(kThreads)
  for (int y = 0; y < kH; ++y) {
    const float ci = r.top + r.step * float(y);
    PixFloat* row = r.out + size_t(y) * kW;
    for (int x = 0; x < kW; ++x) {
      const float cr = r.left + r.step * float(x);
      float zr = cr, zi = ci;
      int n = 1;
      for (int k = 1; k <= kDetail; ++k) {
        const float nr = zr * zr - zi * zi + cr;
        zi = 2.0f * zr * zi + ci;
        zr = nr;
        n = k + 1;
        if (zr * zr + zi * zi >= 4.0f) break;
      }
      row[x] = r.table[size_t(n % 130)];
    }
  }
}

void FractalAgainstOpenMP(benchmark::State& state) {
  [[maybe_unused]] const auto linked = FractalFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(FractalFilterNS::kFilterID, source, {{"PixelChooser", 0.0}});
  std::vector<PixFloat> out(size_t(kW) * kH);
  Reference reference = MakeReference(out.data());
  for (auto _ : state)
    krvbench::CompareInterleaved("fractal_mandelbrot_d50_float_t16_vs_openmp_dynamic_t16",
                                 [&] { return timer.RenderOnce(); }, [&] { ReferenceRender(&reference); }, kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("fractal_d50_vs_openmp", FractalAgainstOpenMP)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
