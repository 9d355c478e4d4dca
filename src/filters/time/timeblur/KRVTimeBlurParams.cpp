/*
 * Makes the accumulation buffer that a time blur sums its frames into, and records the sizes by
 * which a pass checks and addresses it.
 */
#include "filters/time/timeblur/KRVTimeBlurParams.h"

#include <new>

#include "aesdk/aesdk.h"
#include "image/PixWorld.h"
#include "shell/FilterShell.h"

KRVTimeBlurParams::KRVTimeBlurParams(FilterShell& filter, const PixWorld& dest)
    : BaseGenericXYParams(filter.GetHost(), &dest) {}

KRVTimeBlurParams::KRVTimeBlurParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}

KRVTimeBlurParams::~KRVTimeBlurParams() = default;

void KRVTimeBlurParams::AllocateBuffer(const PixWorld& dest) {
  // Negative sizes count as 0, and the product below is taken in size_t so that it cannot overflow
  // 32 bits.
  const int32_t w = dest.GetWidth() > 0 ? int32_t(dest.GetWidth()) : 0;
  const int32_t h = dest.GetHeight() > 0 ? int32_t(dest.GetHeight()) : 0;
  const size_t cells = size_t(w) * size_t(h);
  // At least one cell, so an empty output still has a buffer to point at.
  std::unique_ptr<float[]> buffer(new (std::nothrow) float[(cells > 0 ? cells : 1) * 4]);
  if (buffer == nullptr) throw int(PF_Err_OUT_OF_MEMORY);
  for (size_t i = 0; i < cells; ++i) {
    float* c = buffer.get() + i * 4;
    c[0] = 1.0f;
    c[1] = c[2] = c[3] = 0.0f;
  }
  // Members change only after the allocation has succeeded, so a throw leaves the previous buffer
  // and its sizes in agreement.
  mBuffer = std::move(buffer);
  mCells = cells;
  mBufferWidth = w;
}
