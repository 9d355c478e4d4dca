// A real-to-complex forward transform of a width x height block, its buffers from FFTW's
// aligned allocator and its plan kept while the size stays the same. Outputs are scaled by
// 1 / sqrt(width x height). One object serves one thread at a time; making and destroying
// plans take the reactor lock themselves, because FFTW's planner is shared by every plan.
#pragma once

#include <cstdint>

#include <fftw3.h>

class FFTWOp {
 public:
  FFTWOp() = default;
  ~FFTWOp();
  FFTWOp(const FFTWOp&) = delete;
  FFTWOp& operator=(const FFTWOp&) = delete;

  // Keeps everything when the size is unchanged; otherwise frees the buffers and the plan and
  // allocates new buffers. A failed allocation throws 4 and records no size, so the next call
  // allocates again.
  void Initialize(int32_t width, int32_t height);
  // Plans on first use (estimate planning, input may be overwritten), executes and scales.
  void Forward();

  float* SpaceBuf() { return mSpace; }
  fftwf_complex* FreqBuf() { return mFreq; }

  // Number of plans made by all transform objects; tests count planning with it.
  static int64_t PlansMade();

  // The buffer allocator, fftwf_malloc unless a test makes allocations fail; nullptr restores
  // it.
  using Allocator = void* (*)(size_t bytes);
  static void SetAllocator(Allocator allocator);

 private:
  void Release();

  fftwf_plan mForwardPlan = nullptr;
  bool mHasForwardPlan = false;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  float* mSpace = nullptr;
  fftwf_complex* mFreq = nullptr;
};

namespace GEN2 {

// Transforms size - padCount samples of `source` followed by padCount zeros with the
// process-wide transform object, and returns its complex output (size / 2 + 1 values), valid
// until the next call. Takes the reactor lock itself; a caller keeps holding it while it reads
// the result.
const fftwf_complex* GetFrequencyBuffer(int32_t size, const float* source, int32_t padCount);

// Number of transforms run through GetFrequencyBuffer.
int64_t FrequencyTransformsRun();

}  // namespace GEN2
