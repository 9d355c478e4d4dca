/*
 * Runs FFTW's real-to-complex transform on buffers the object owns, and offers one shared instance
 * for one-dimensional blocks. Initialize sets the size and must come before the input is written;
 * Forward then plans if needed, executes and scales the output in place. GetFrequencyBuffer
 * follows that order under the reactor lock, which Release and Forward take again inside it, so
 * the lock must allow nesting on one thread.
 */
#include "reactor/FFTWOp.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "reactor/ReactorLock.h"

namespace {
std::atomic<int64_t> sPlansMade{0};
std::atomic<int64_t> sTransformsRun{0};
std::atomic<FFTWOp::Allocator> sAllocator{&fftwf_malloc};
}  // namespace

FFTWOp::~FFTWOp() { Release(); }

// Also cleans up after a half-failed allocation, as fftwf_free accepts null.
void FFTWOp::Release() {
  if (mHasForwardPlan) {
    GEN2::ReactorLock lock;  // destroying a plan touches the planner's state too
    fftwf_destroy_plan(mForwardPlan);
    mForwardPlan = nullptr;
    mHasForwardPlan = false;
  }
  fftwf_free(mSpace);
  fftwf_free(mFreq);
  mSpace = nullptr;
  mFreq = nullptr;
  mWidth = 0;
  mHeight = 0;
}

void FFTWOp::Initialize(int32_t width, int32_t height) {
  if (width == mWidth && height == mHeight && mSpace != nullptr) return;
  Release();
  if (width <= 0 || height <= 0) throw 4;
  const size_t reals = size_t(width) * size_t(height);
  // A real row of width values has width / 2 + 1 distinct outputs: 2048 x 1 needs 2048 floats and
  // 1025 complex values.
  const size_t complexes = (size_t(width) / 2 + 1) * size_t(height);
  if (complexes > SIZE_MAX / sizeof(fftwf_complex)) throw 4;
  const Allocator allocate = sAllocator.load();
  mSpace = static_cast<float*>(allocate(reals * sizeof(float)));
  mFreq = static_cast<fftwf_complex*>(allocate(complexes * sizeof(fftwf_complex)));
  if (mSpace == nullptr || mFreq == nullptr) {
    Release();
    throw 4;
  }
  mWidth = width;
  mHeight = height;
}

void FFTWOp::Forward() {
  if (mSpace == nullptr) return;
  if (!mHasForwardPlan) {
    // Planning touches FFTW's global state; the reactor lock keeps it to one thread.
    GEN2::ReactorLock lock;
    // FFTW takes the slowest-varying dimension first, hence height before width. FFTW_ESTIMATE
    // leaves the arrays alone while planning, so input written before the first Forward survives.
    mForwardPlan = fftwf_plan_dft_r2c_2d(mHeight, mWidth, mSpace, mFreq,
                                         FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    if (mForwardPlan == nullptr) throw 4;
    mHasForwardPlan = true;
    ++sPlansMade;
  }
  fftwf_execute(mForwardPlan);
  // For 2048 x 1 the factor is about 0.0221.
  const float scale = float(1.0 / std::sqrt(double(mWidth) * double(mHeight)));
  // Real and imaginary parts alike, as one run of floats.
  float* parts = &mFreq[0][0];
  const size_t count = 2 * (size_t(mWidth) / 2 + 1) * size_t(mHeight);
  for (size_t i = 0; i < count; ++i) parts[i] *= scale;
}

int64_t FFTWOp::PlansMade() { return sPlansMade.load(); }

void FFTWOp::SetAllocator(Allocator allocator) { sAllocator.store(allocator ? allocator : &fftwf_malloc); }

namespace GEN2 {

const fftwf_complex* GetFrequencyBuffer(int32_t size, const float* source, int32_t padCount) {
  ReactorLock lock;
  static FFTWOp fftOp;
  fftOp.Initialize(size, 1);
  // The clamp keeps both the copy and the zero fill inside the buffer; at padCount equal to size,
  // source is not read at all.
  if (padCount < 0) padCount = 0;
  if (padCount > size) padCount = size;
  const int32_t avail = size - padCount;
  float* space = fftOp.SpaceBuf();
  if (avail > 0) std::memcpy(space, source, size_t(avail) * sizeof(float));
  std::memset(space + avail, 0, size_t(padCount) * sizeof(float));
  fftOp.Forward();
  ++sTransformsRun;
  return fftOp.FreqBuf();
}

int64_t FrequencyTransformsRun() { return sTransformsRun.load(); }

}  // namespace GEN2
