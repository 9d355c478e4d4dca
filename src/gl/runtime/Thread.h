#pragma once

#include <atomic>
#include <string>

#include "gl/GLExport.h"
#include "sync/XSyncEvent.h"
#include "sync/XSyncMutex.h"
#include "sync/XSyncThread.h"

namespace OGL_KRV6_AE {

// The GL worker thread: runs posted work with the hidden context current. Callers are
// serialised by the request mutex, held from posting to collecting the answer; requests are
// handed over through three events polled in 4 ms slices.
class KRV_GL_EXPORT Thread : public KRV6_AE::XSyncThread {
 public:
  using Function = bool (*)(void*);

  static constexpr const char* kUnknownError = "Unknown error.";
  static constexpr const char* kMissingFunction = "Internal error: missing function.";
  static constexpr const char* kMissingData = "Internal error: missing data.";
  static constexpr const char* kContextFailure = "OpenGL context failure.";

  Thread() = default;
  // Stops the worker.
  ~Thread() override;

  // Runs the function with the data on the worker and answers its result; on the worker it
  // runs at once. The caller's thread keeps the answer and the message (LastCollected).
  bool Execute(Function function, void* data);
  // The worker loop; the thread is named "krv-gl-worker".
  bool Process() override;
  // Runs the waiting request (on the worker, with the hidden context current).
  void ThreadExecute();
  // Stops the worker and waits until it has ended; a later Execute starts a new one.
  void Finalize();
  // The message of the last request the worker ran.
  const char* ErrorMessage() const { return mErrorMessage.c_str(); }
  KRV6_AE::XSyncMutex& RequestMutex() { return mMutex; }
  // The kernel's id of the running worker thread; 0 while none runs.
  long WorkerThreadId() const { return mThreadId.load(); }

  // What the calling thread collected from its last request to any worker. Plain data, so
  // keeping it per thread does not hold the library loaded until the thread ends.
  struct Collected {
    bool any = false;
    bool succeeded = false;
    char message[4096] = {};
  };
  static const Collected& LastCollected();

 private:
  KRV6_AE::XSyncMutex mMutex;
  KRV6_AE::XSyncEvent mRequest{false};
  KRV6_AE::XSyncEvent mDone{false};
  KRV6_AE::XSyncEvent mQuit{false};
  Function mFunction = nullptr;
  void* mData = nullptr;
  bool mResult = false;
  std::string mErrorMessage = kUnknownError;
  std::atomic<long> mThreadId{0};
};

}  // namespace OGL_KRV6_AE
