// A 3840 x 2160 float image turned by 10 degrees and scaled by 0.8 about its centre, sampled
// per destination pixel by the area resampler on 16 threads, against cv::warpAffine
// (bilinear) on 16 threads over the same pixels and the same map.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "image/PixWorld.h"
#include "resample/area/AreaResample.h"
#include "support/Ratio.h"

namespace {

// Worker threads started once, each running the same task per call (as the job queue's
// workers do), so a frame does not pay for starting threads.
class WorkerPool {
 public:
  explicit WorkerPool(int count) {
    for (int i = 0; i < count; ++i) mThreads.emplace_back([this] { Loop(); });
  }
  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mStop = true;
    }
    mWake.notify_all();
    for (auto& t : mThreads) t.join();
  }
  // Runs task on `count` of the workers and waits for them.
  void Run(const std::function<void()>& task, int count) {
    std::unique_lock<std::mutex> lock(mMutex);
    mTask = &task;
    mWanted = count;
    mStarted = 0;
    mDone = 0;
    ++mGeneration;
    mWake.notify_all();
    mFinished.wait(lock, [&] { return mDone == mWanted; });
  }

 private:
  void Loop() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
      mWake.wait(lock, [&] { return mStop || (mGeneration != seen && mStarted < mWanted); });
      if (mStop) return;
      seen = mGeneration;
      ++mStarted;
      const std::function<void()>* task = mTask;
      lock.unlock();
      (*task)();
      lock.lock();
      if (++mDone == mWanted) mFinished.notify_all();
    }
  }

  std::vector<std::thread> mThreads;
  std::mutex mMutex;
  std::condition_variable mWake, mFinished;
  const std::function<void()>* mTask = nullptr;
  uint64_t mGeneration = 0;
  int mWanted = 0, mStarted = 0, mDone = 0;
  bool mStop = false;
};

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
constexpr int kBandRows = 16;

// Destination (x, y) -> source: the inverse of a 10 degree turn with 0.8 scale about the centre.
struct InverseMap {
  double a, b, c, d, e, f;  // sx = a·x + b·y + c, sy = d·x + e·y + f
  InverseMap() {
    const double angle = 10.0 * 3.14159265358979323846 / 180.0, scale = 0.8;
    const double cs = std::cos(angle) / scale, sn = std::sin(angle) / scale;
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    a = cs, b = sn, d = -sn, e = cs;
    c = cx - a * cx - b * cy;
    f = cy - d * cx - e * cy;
  }
};

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld ours{kWidth, kHeight};
  cv::Mat reference = cv::Mat(kHeight, kWidth, CV_32FC4);
  cv::Mat sourceMat;
  InverseMap map;
  AreaResample resampler{nullptr, source, true};
  // The footprint of a destination pixel: the source box of a turned cell of 1/0.8 pixels.
  float half = 0.0f;
  WorkerPool pool{kThreads};

  Frames() {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int y = 0; y < kHeight; ++y) {
      PixFloat* row = source.Line(y).pixels;
      for (int x = 0; x < kWidth; ++x) row[x] = PixFloat{{1.0f, unit(random), unit(random), unit(random)}};
    }
    sourceMat = cv::Mat(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
    half = float(0.5 * (std::fabs(map.a) + std::fabs(map.b)));
  }

  void OursRows(int first, int last) {
    for (int y = first; y < last; ++y) {
      PixFloat* out = ours.Line(y).pixels;
      const double py = y + 0.5;
      double sx = map.a * 0.5 + map.b * py + map.c, sy = map.d * 0.5 + map.e * py + map.f;
      for (int x = 0; x < kWidth; ++x, sx += map.a, sy += map.d) {
        resampler.ResamplePix(float(sx), float(sy), half, half, out[x]);
      }
    }
  }

  // Bands of kBandRows lines taken in turn by the threads, as the job queue hands out line
  // groups, so a thread that the system holds back does not hold up the frame.
  void Ours(int threads = kThreads) {
    std::atomic<int> next{0};
    auto work = [this, &next] {
      for (int first; (first = next.fetch_add(kBandRows)) < kHeight;) OursRows(first, std::min(kHeight, first + kBandRows));
    };
    pool.Run(std::function<void()>(work), threads);
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  void Reference(int threads = kThreads) {
    cv::setNumThreads(threads);
    // The same destination-to-source map; OpenCV's pixel centres are at integer positions.
    cv::Mat m = (cv::Mat_<double>(2, 3) << map.a, map.b, map.c + 0.5 * map.a + 0.5 * map.b - 0.5, map.d, map.e,
                 map.f + 0.5 * map.d + 0.5 * map.e - 0.5);
    cv::warpAffine(sourceMat, reference, m, reference.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    benchmark::DoNotOptimize(reference.data);
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

void BM_AreaResampleAffine(benchmark::State& state) {
  for (auto _ : state) Shared().Ours();
}
void BM_WarpAffineBilinear(benchmark::State& state) {
  for (auto _ : state) Shared().Reference();
}
BENCHMARK(BM_AreaResampleAffine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WarpAffineBilinear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Frames& f = Shared();
  krvbench::CompareTimes("area_resample_affine_rot10_scale08_float_t16_vs_opencv_warpaffine_bilinear",
                         [&] { f.Ours(); }, [&] { f.Reference(); });
  krvbench::CompareTimes("area_resample_affine_rot10_scale08_float_t1_vs_opencv_warpaffine_bilinear",
                         [&] { f.Ours(1); }, [&] { f.Reference(1); }, 3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
