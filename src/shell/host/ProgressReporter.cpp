/*
 * Maps a step within nested ranges to a count out of 10000 and leaves the render by exception when
 * the host says stop.
 */
#include "shell/host/ProgressReporter.h"

#include "aesdk/aesdk.h"
#include "shell/FilterShell.h"
#include "host/Host.h"

ProgressReporter::ProgressReporter(FilterShell* shell, float from, float to, int interval)
    : mFrom(from), mTo(to), mInterval(interval), mCountdown(interval), mShell(shell) {}

void ProgressReporter::progress(int i, int n, float start, float end) {
  if (mShell == nullptr) return;
  // An interval of 3 lets every third call through; 1 or less lets all through.
  if (--mCountdown > 0) return;
  mCountdown = mInterval;
  const float span = mTo - mFrom;
  const float s = mFrom + start * span;
  int value;
  if (n <= 0) {
    // No steps to spread over: report the start of the sub-range instead of dividing by 0.
    value = static_cast<int>(s * 10000.0f);
  } else {
    const float step = (mFrom + end * span - s) * 10000.0f / static_cast<float>(n);
    // Range 0.5 to 1, sub-range 0 to 0.5, step 5 of 10: 5000 + 5 * 250 = 6250.
    value = static_cast<int>(s * 10000.0f + static_cast<float>(i) * step);
  }
  Host* host = mShell->GetHost();
  if (host != nullptr && host->ProgressReport(value, 10000, true)) throw static_cast<int>(PF_Interrupt_CANCEL);
}
