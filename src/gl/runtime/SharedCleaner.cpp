#include "gl/runtime/SharedCleaner.h"

#include "gl/runtime/Resource.h"
#include "gl/runtime/Shared.h"

namespace OGL_KRV6_AE {

KRV6_AE::StaticObject<SharedCleaner> sSharedCleaner;

SharedCleaner::~SharedCleaner() {
  // A process that never lowered the static count still has a worker here.
  if (Shared::ExistingWorker() != nullptr && !Shared::IsThread()) Finalize();
}

void SharedCleaner::Finalize() {
  if (Shared::IsThread()) return;
  if (Thread* worker = Shared::ExistingWorker()) {
    if (worker->IsRunning()) worker->Execute(&SharedCleaner::ThreadFinalize, this);
    Shared::DeleteWorker();
  }
  finalized = true;
}

bool SharedCleaner::ThreadFinalize(void*) {
  Resource::FinalizeAll();
  return true;
}

}  // namespace OGL_KRV6_AE
