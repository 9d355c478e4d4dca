// Normal, Multiply, Screen and Overlay through the image apply over two 3840 x 2160 float
// images on the job queue (16 workers), against a memcpy of the same bytes split over 16
// threads the same way and against cv::multiply (one thread) on the same images.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/core.hpp>

#include "image/PixWorld.h"
#include "pixelops/blend/PixMapApply.h"
#include "support/Ratio.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
constexpr int kGroups = 2 * kThreads;
constexpr int kRounds = 15;  // best of: the machine is shared

// The memcpy reference's threads: rows cut into kGroups contiguous ranges (twice the
// workers, as the job queue cuts a render) taken in turn by kThreads workers that live as
// long as the benchmark.
class ThreadSplitLines final : public LineRangeRunner {
 public:
  ThreadSplitLines() {
    for (int i = 0; i < kThreads; ++i) mWorkers.emplace_back([this] { Work(); });
  }
  ~ThreadSplitLines() override {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mStop = true;
    }
    mStart.notify_all();
    for (auto& t : mWorkers) t.join();
  }
  void Run(long rows, const std::function<void(long, long)>& body) const override {
    std::unique_lock<std::mutex> lock(mMutex);
    mBody = &body;
    mRows = rows;
    mPending = kThreads;
    mNextGroup.store(0);
    ++mGeneration;
    mStart.notify_all();
    mDone.wait(lock, [this] { return mPending == 0; });
  }

 private:
  void Work() {
    unsigned long seen = 0;
    for (;;) {
      std::unique_lock<std::mutex> lock(mMutex);
      mStart.wait(lock, [&] { return mStop || mGeneration != seen; });
      if (mStop) return;
      seen = mGeneration;
      const auto* body = mBody;
      const long rows = mRows;
      lock.unlock();
      for (int g = mNextGroup.fetch_add(1); g < kGroups; g = mNextGroup.fetch_add(1)) {
        const long top = rows * g / kGroups, bottom = rows * (g + 1) / kGroups;
        if (top < bottom) (*body)(top, bottom);
      }
      lock.lock();
      if (--mPending == 0) mDone.notify_one();
    }
  }

  mutable std::mutex mMutex;
  mutable std::condition_variable mStart, mDone;
  mutable const std::function<void(long, long)>* mBody = nullptr;
  mutable long mRows = 0;
  mutable int mPending = 0;
  mutable unsigned long mGeneration = 0;
  mutable std::atomic<int> mNextGroup{0};
  bool mStop = false;
  std::vector<std::thread> mWorkers;
};

struct Frames {
  PixWorld bottom{kWidth, kHeight};
  PixWorld top{kWidth, kHeight};
  PixWorld dest{kWidth, kHeight};
  ThreadSplitLines runner;

  Frames() {
    for (int y = 0; y < kHeight; ++y) {
      PixFloat* b = bottom.Line(y).pixels;
      PixFloat* t = top.Line(y).pixels;
      for (int x = 0; x < kWidth; ++x) {
        // Gradients with some values outside 0..1 and some alpha below 1.
        b[x] = PixFloat{{1.0f, float(x) / kWidth, float(y) / kHeight, 1.1f - float(x) / kWidth}};
        t[x] = PixFloat{{0.5f + 0.5f * float(y % 7) / 7.0f, float((x * 13) % 256) / 255.0f, 0.5f,
                         float(y) / kHeight - 0.05f}};
      }
    }
  }

  void Blend(PixelApplyMode mode) {
    PixMapApply apply(bottom, dest, top, mode, 1.0f, 1.0f, 0);
    apply.Apply(false);
    benchmark::DoNotOptimize(dest.GetBaseAddress());
  }

  // The top's bytes into the destination, 16 threads.
  void Memcpy() {
    const size_t rowBytes = size_t(top.GetRowBytes());
    auto* from = static_cast<const unsigned char*>(top.GetBaseAddress());
    auto* to = static_cast<unsigned char*>(dest.GetBaseAddress());
    runner.Run(kHeight, [&](long y0, long y1) {
      std::memcpy(to + size_t(y0) * rowBytes, from + size_t(y0) * rowBytes, size_t(y1 - y0) * rowBytes);
    });
    benchmark::DoNotOptimize(to);
  }

  void OpenCvMultiply() {
    cv::Mat b(kHeight, kWidth, CV_32FC4, bottom.GetBaseAddress(), size_t(bottom.GetRowBytes()));
    cv::Mat t(kHeight, kWidth, CV_32FC4, top.GetBaseAddress(), size_t(top.GetRowBytes()));
    cv::Mat d(kHeight, kWidth, CV_32FC4, dest.GetBaseAddress(), size_t(dest.GetRowBytes()));
    cv::multiply(b, t, d);
    benchmark::DoNotOptimize(dest.GetBaseAddress());
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

const struct {
  PixelApplyMode mode;
  const char* name;
} kModes[] = {{kApplyNormal, "normal"}, {kApplyMultiply, "multiply"}, {kApplyScreen, "screen"}, {kApplyOverlay, "overlay"}};

void BM_Blend(benchmark::State& state) {
  for (auto _ : state) Shared().Blend(kModes[state.range(0)].mode);
}
void BM_Memcpy16(benchmark::State& state) {
  for (auto _ : state) Shared().Memcpy();
}
void BM_OpenCvMultiply(benchmark::State& state) {
  for (auto _ : state) Shared().OpenCvMultiply();
}
// The rows on the calling thread.
class CallingThreadLines final : public LineRangeRunner {
 public:
  void Run(long rows, const std::function<void(long, long)>& body) const override { body(0, rows); }
};

// The whole frame blended on one thread: the pass's own speed, apart from how the queue
// shares it out.
void BM_BlendOneThread(benchmark::State& state) {
  Frames& f = Shared();
  CallingThreadLines lines;
  for (auto _ : state) {
    PixMapApply apply(f.bottom, f.dest, f.top, kModes[state.range(0)].mode, 1.0f, 1.0f, 0);
    apply.SetLineRunner(&lines);
    apply.Apply(false);
    benchmark::DoNotOptimize(f.dest.GetBaseAddress());
  }
}

// One row pair of the frame blended into a third row on one thread, all in the cache: the
// arithmetic alone, without the memory traffic.
void BM_RowInCache(benchmark::State& state) {
  Frames& f = Shared();
  std::vector<PixFloat> out(kWidth);
  const PixFloat* b = f.bottom.Line(kHeight / 2).pixels;
  const PixFloat* t = f.top.Line(kHeight / 2).pixels;
  StdRand rand;
  for (auto _ : state) {
    ApplyPixelLineTo(b, t, out.data(), kWidth, kModes[state.range(0)].mode, rand);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_Blend)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlendOneThread)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowInCache)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvMultiply)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Frames& f = Shared();
  for (const auto& m : kModes) {
    const std::string name = std::string("blend_") + m.name + "_float_t16";
    krvbench::CompareTimes(name + "_vs_memcpy_t16", [&] { f.Blend(m.mode); }, [&] { f.Memcpy(); }, kRounds);
    krvbench::CompareTimes(name + "_vs_opencv_multiply", [&] { f.Blend(m.mode); }, [&] { f.OpenCvMultiply(); }, kRounds);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
