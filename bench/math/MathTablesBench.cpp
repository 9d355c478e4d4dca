// The table functions against the libm calls they replace: time per call over the same
// million inputs, and the maximum error of each over those inputs against double-precision
// libm, printed side by side.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/math/FastPow.h"
#include "platform/math/LookupTables.h"
#include "platform/math/MathConstants.h"
#include "platform/math/SineTable.h"
#include "support/Ratio.h"

namespace {

// 1,048,576 pairs, the 1M of the comparison names.
constexpr int kInputs = 1 << 20;

// The two arrays run in parallel: a[i] and b[i] are the arguments of call i. Functions of one
// argument ignore b.
struct Inputs {
  std::vector<float> a, b;
};

Inputs MakeInputs(float lowA, float highA, float lowB, float highB) {
  // The fixed seed gives every run the same inputs, so times and errors can be compared between
  // runs.
  std::mt19937 random(20261217);
  std::uniform_real_distribution<float> da(lowA, highA), db(lowB, highB);
  Inputs in;
  in.a.resize(kInputs);
  in.b.resize(kInputs);
  for (int i = 0; i < kInputs; ++i) {
    in.a[i] = da(random);
    in.b[i] = db(random);
  }
  return in;
}

const Inputs& Points() { static const Inputs in = MakeInputs(-1, 1, -1, 1); return in; }
// The range 0 to 0 fills b with zeros, as acos takes one argument. The range of a keeps it inside
// acos's domain.
const Inputs& Cosines() { static const Inputs in = MakeInputs(-1, 1, 0, 0); return in; }
const Inputs& Degrees() { static const Inputs in = MakeInputs(0, 360, 0, 0); return in; }
// The bases stay above zero, so no exact power is zero and MaxError can divide by it. Results run
// from about 0.001^5 = 1e-15 up to about 4^5 = 1024.
const Inputs& Powers() { static const Inputs in = MakeInputs(0.001f, 4, 0.2f, 5); return in; }

// Sums every result so the calls cannot be dropped.
template <typename F>
float SumOver(const Inputs& in, F&& f) {
  float sum = 0;
  for (int i = 0; i < kInputs; ++i) sum += f(in.a[i], in.b[i]);
  benchmark::DoNotOptimize(sum);
  return sum;
}

// Returns the largest deviation from the double-precision result. With relative set, each
// deviation is divided by the exact value first: 8.004 against 8 counts as 0.0005, not 0.004.
template <typename F, typename Exact>
double MaxError(const Inputs& in, F&& f, Exact&& exact, bool relative) {
  double worst = 0;
  for (int i = 0; i < kInputs; ++i) {
    const double e = exact(in.a[i], in.b[i]);
    double error = std::fabs(f(in.a[i], in.b[i]) - e);
    if (relative) error /= std::fabs(e);
    worst = std::max(worst, error);
  }
  return worst;
}

template <typename Ours, typename Reference, typename Exact>
void Compare(const std::string& name, const Inputs& in, Ours ours, Reference reference, Exact exact,
             bool relative) {
  // Both sides go through the same loop and the same function signature, so the loop's own cost
  // falls on each alike. The errors are worked out afterwards, outside the timing.
  krvbench::CompareTimes(name, [&] { SumOver(in, ours); }, [&] { SumOver(in, reference); });
  std::printf("error %s ours_max_%s=%.3g ref_max_%s=%.3g\n", name.c_str(), relative ? "rel" : "abs",
              MaxError(in, ours, exact, relative), relative ? "rel" : "abs",
              MaxError(in, reference, exact, relative));
  std::fflush(stdout);
}

float TableAtan2(float y, float x) { return ArcTan2(y, x); }
float LibmAtan2(float y, float x) { return atan2f(y, x); }
// The unnamed second parameter only gives one-argument functions the signature that SumOver and
// PerCall expect.
float TableAcos(float x, float) { return gArcCos.Lookup(x); }
float LibmAcos(float x, float) { return acosf(x); }
float TableSine(float degrees, float) { return WaveTableSine(GetSineWaveTable(), degrees); }
// The table is indexed in degrees, so the conversion to radians is counted as part of the libm
// call's cost.
float LibmSine(float degrees, float) { return sinf(degrees * kPi180); }
float TablePow(float a, float b) { return FastPow(a, b); }
float LibmPow(float a, float b) { return powf(a, b); }

// Also prepares the tables for the benchmarks registered later, which set up nothing themselves,
// so it must run before them.
void RunComparisons() {
  gArcTan.Initialize();
  gArcCos.Initialize();
  GlobalFastPowObj.SetFastPowLUT();
  // The result is dropped; the call is here so that any work done on first use happens before the
  // timing.
  GetSineWaveTable();
  Compare("atan2_table_1M_vs_atan2f", Points(), TableAtan2, LibmAtan2,
          [](float y, float x) { return std::atan2(static_cast<double>(y), static_cast<double>(x)); }, false);
  Compare("acos_table_1M_vs_acosf", Cosines(), TableAcos, LibmAcos,
          [](float x, float) { return std::acos(static_cast<double>(x)); }, false);
  // The error is absolute because the sine passes through zero, where a relative error would grow
  // without bound. The exact value converts degrees in double, so the rounding of LibmSine's float
  // argument counts towards its error.
  Compare("sine_table_1M_vs_sinf", Degrees(), TableSine, LibmSine,
          [](float d, float) { return std::sin(static_cast<double>(d) * kPiDouble / 180.0); }, false);
  Compare("fastpow_1M_vs_powf", Powers(), TablePow, LibmPow,
          [](float a, float b) { return std::pow(static_cast<double>(a), static_cast<double>(b)); }, true);
}

// The inputs arrive as a function and are fetched before the loop, so generating them on first use
// is not timed.
void PerCall(benchmark::State& state, float (*f)(float, float), const Inputs& (*inputs)()) {
  const Inputs& in = inputs();
  for (auto _ : state) SumOver(in, f);
  // One iteration makes kInputs calls, so the reported items per second are calls per second.
  state.SetItemsProcessed(state.iterations() * kInputs);
}

void RegisterPerCall() {
  struct Entry {
    const char* name;
    float (*f)(float, float);
    const Inputs& (*inputs)();
  } entries[] = {
      {"atan2_table", TableAtan2, Points}, {"atan2f", LibmAtan2, Points},
      {"acos_table", TableAcos, Cosines},  {"acosf", LibmAcos, Cosines},
      {"sine_table", TableSine, Degrees},  {"sinf", LibmSine, Degrees},
      {"fastpow", TablePow, Powers},       {"powf", LibmPow, Powers},
  };
  // A table function and its libm counterpart are registered with the same input set, which keeps
  // their rates comparable.
  for (const Entry& e : entries) benchmark::RegisterBenchmark(e.name, PerCall, e.f, e.inputs);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The comparisons run ahead of the registered benchmarks, so they are printed even when a
  // benchmark filter selects none of those.
  RunComparisons();
  RegisterPerCall();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
