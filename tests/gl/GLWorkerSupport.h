#pragma once

#include <functional>

#include "gl/runtime/Shared.h"

namespace gltest {

// Runs the function on the GL worker as a threaded operation does: posted from any other
// thread, directly on the worker.
inline void RunOnWorkerStep(std::function<void()>* work, int) {
  if (OGL_KRV6_AE::ThreadCall(RunOnWorkerStep, work, 0)) return;
  (*work)();
}

inline void RunOnWorker(std::function<void()> work) { RunOnWorkerStep(&work, 0); }

}  // namespace gltest
