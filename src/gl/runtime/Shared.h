#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "gl/GLExport.h"
#include "gl/runtime/Thread.h"

namespace OGL_KRV6_AE {

// A call posted to the GL worker.
class KRV_GL_EXPORT Shared {
 public:
  virtual ~Shared();
  virtual void ThreadRender() = 0;

  // Has the worker (made on first use) run ThreadTask with this call; answers the result.
  bool ThreadQueue();
  // Runs the call's ThreadRender when there is one; answers true.
  static bool ThreadTask(void* call);
  // True when the caller is the worker.
  static bool IsThread();
  // The message of the calling thread's last request: "Unknown error." after a success, the
  // failure's text otherwise, and "Unknown" before the thread has posted any (or before
  // there is a worker). On the worker itself, the message of the request it runs.
  static const char* ErrorMessage();
  // Whether the calling thread's last request ran its work and returned normally.
  static bool LastRequestSucceeded();

  // The worker, made when missing.
  static Thread& Worker();
  // The worker, or null when there is none.
  static Thread* ExistingWorker();
  // The kernel's id of the worker thread, 0 when none runs.
  static long WorkerThreadId();
  // Stops and deletes the worker (not from the worker itself).
  static void DeleteWorker();
};

// A call of a function with its arguments, each read through a pointer to a copy the
// posting ThreadCall owns. Threader2 to Threader7 are its instances by argument count.
template <class Result, class... Parameters>
class Threader : public Shared {
 public:
  using Function = Result (*)(Parameters...);
  Threader(Function function, std::remove_cvref_t<Parameters>*... arguments)
      : mFunction(function), mArguments(arguments...) {}
  void ThreadRender() override {
    std::apply([this](auto*... a) { mFunction(*a...); }, mArguments);
  }

 private:
  Function mFunction;
  std::tuple<std::remove_cvref_t<Parameters>*...> mArguments;
};

template <class R, class A1, class A2>
using Threader2 = Threader<R, A1, A2>;
template <class R, class A1, class A2, class A3>
using Threader3 = Threader<R, A1, A2, A3>;
template <class R, class A1, class A2, class A3, class A4>
using Threader4 = Threader<R, A1, A2, A3, A4>;
template <class R, class A1, class A2, class A3, class A4, class A5>
using Threader5 = Threader<R, A1, A2, A3, A4, A5>;
template <class R, class A1, class A2, class A3, class A4, class A5, class A6>
using Threader6 = Threader<R, A1, A2, A3, A4, A5, A6>;
template <class R, class A1, class A2, class A3, class A4, class A5, class A6, class A7>
using Threader7 = Threader<R, A1, A2, A3, A4, A5, A6, A7>;

namespace threadcall {
// Holds the request lock of the worker from before posting until the end of the call's
// clean-up: the memory pool is emptied before the lock goes.
class KRV_GL_EXPORT RequestScope {
 public:
  RequestScope();
  ~RequestScope();
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;

 private:
  Thread& mWorker;
  bool mLocked;
};

template <class Result, class... Parameters, class Copies, std::size_t... I>
void Post(Result (*function)(Parameters...), Copies& copies, std::index_sequence<I...>) {
  Threader<Result, Parameters...> call(function, &std::get<I>(copies)...);
  call.ThreadQueue();
}
}  // namespace threadcall

// Posts the function with copies of its arguments to the GL worker and answers true when the
// work has been done there; answers false at once on the worker, where the caller does the
// work itself. Whether the work succeeded is Shared::LastRequestSucceeded().
template <class Result, class... Parameters, class... Arguments>
bool ThreadCall(Result (*function)(Parameters...), Arguments&&... arguments) {
  static_assert(sizeof...(Parameters) >= 2 && sizeof...(Parameters) <= 7, "two to seven arguments");
  static_assert(sizeof...(Parameters) == sizeof...(Arguments));
  if (Shared::IsThread()) return false;
  threadcall::RequestScope scope;
  std::tuple<std::remove_cvref_t<Parameters>...> copies(std::forward<Arguments>(arguments)...);
  threadcall::Post(function, copies, std::index_sequence_for<Parameters...>{});
  return true;
}

}  // namespace OGL_KRV6_AE
