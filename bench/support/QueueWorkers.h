// The job queue and OpenCV both on the same number of threads, for the _tN_ comparisons.
#pragma once

#include <opencv2/core.hpp>

#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"

namespace krvbench {

inline void UseWorkers(int threads) {
  MPSetProcessorsForTesting(unsigned(threads));
  SetBankQueueProvider(&GetGlobalBankQueue);  // the module's job queue
  cv::setNumThreads(threads);
}

}  // namespace krvbench
