#pragma once

#include "gl/GLExport.h"
#include "sync/StaticList.h"

namespace OGL_KRV6_AE {

// Frees every GL resource on the worker and stops it: when the shared library's static count
// drops to zero, and at the library's unload (or process exit) when a worker still runs, so
// the worker never outlives the library.
class KRV_GL_EXPORT SharedCleaner {
 public:
  SharedCleaner() = default;
  ~SharedCleaner();
  // Not from the worker itself.
  void Finalize();
  // Runs Resource::FinalizeAll; answers true.
  static bool ThreadFinalize(void* cleaner);

  bool finalized = false;
};

KRV_GL_EXPORT extern KRV6_AE::StaticObject<SharedCleaner> sSharedCleaner;

}  // namespace OGL_KRV6_AE
