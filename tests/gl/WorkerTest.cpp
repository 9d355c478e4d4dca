/*
 * Exercises the worker thread that runs GL requests on a hidden context, through the pattern
 * ThreadCall builds: a function called off the worker posts itself with its arguments, waits and
 * returns, while the same call on the worker falls through to the body. A request's outcome is
 * then read by the thread that posted it, from LastRequestSucceeded and ErrorMessage. Other tests
 * take the context or the worker away and check that the next request makes a new one, or that GL
 * state changed in one request or scope does not leak out of it.
 */
#include <EGL/egl.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "compat/gl/GLDebugLog.h"
#include "compat/gl/HiddenContext.h"
#include "gl/Color.h"
#include "gl/GLWorkerSupport.h"
#include "gl/runtime/Errors.h"
#include "gl/runtime/GLContext.h"
#include "gl/runtime/SharedCleaner.h"

using namespace OGL_KRV6_AE;
using gltest::RunOnWorker;

namespace {

// Fails on the worker in a chosen way: 1 with a null message, 2 with a value that is no exception
// class, 3 with a framebuffer error; 0 succeeds. The exception has to be caught on the worker, as
// the caller only sees the stored message.
void Throwing(int kind, int) {
  if (ThreadCall(Throwing, kind, 0)) return;
  if (kind == 1) throw OpenGLError(0, nullptr, 0);
  if (kind == 2) throw 17;
  if (kind == 3) throw FramebufferError(36061, "w.cpp", 5);
}

// The first call posts; the body then raises depth to 1 and 2 with a nested call each, and to 3,
// where it stops. A nested call that posted would wait for the thread it runs on and hang.
void Nested(bool* ranOnWorker, int* depth) {
  if (ThreadCall(Nested, ranOnWorker, depth)) return;
  *ranOnWorker = Shared::IsThread();
  if (++*depth < 3) Nested(ranOnWorker, depth);  // runs directly, no waiting on itself
}

}  // namespace

TEST(GLWorker, AnOperationOnTheWorkerRunsDirectly) {
  bool onWorker = false;
  int depth = 0;
  Nested(&onWorker, &depth);
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(depth, 3);
  EXPECT_FALSE(Shared::IsThread());
  EXPECT_TRUE(Shared::LastRequestSucceeded());
  // This text is also what a successful request leaves, so success must be judged by
  // LastRequestSucceeded, not by the message.
  EXPECT_STREQ(Shared::ErrorMessage(), "Unknown error.");
}

TEST(GLWorker, FailuresReachTheCaller) {
  Throwing(1, 0);
  EXPECT_STREQ(Shared::ErrorMessage(), "");
  EXPECT_FALSE(Shared::LastRequestSucceeded());
  Throwing(2, 0);
  EXPECT_STREQ(Shared::ErrorMessage(), "Unknown error.");
  EXPECT_FALSE(Shared::LastRequestSucceeded());
  Throwing(3, 0);
  EXPECT_STREQ(Shared::ErrorMessage(), "GL_FRAMEBUFFER_UNSUPPORTED_EXT\nw.cpp: 5");
  Throwing(0, 0);
  EXPECT_STREQ(Shared::ErrorMessage(), "Unknown error.");
  EXPECT_TRUE(Shared::LastRequestSucceeded());
}

TEST(GLWorker, MissingDataIsRefusedWithoutCallingTheFunction) {
  // Static, because the lambda must convert to a plain function pointer and so can't capture a
  // local counter.
  static std::atomic<int> calls{0};
  auto function = [](void*) {
    ++calls;
    return true;
  };
  EXPECT_FALSE(Shared::Worker().Execute(function, nullptr));
  EXPECT_STREQ(Shared::ErrorMessage(), "Internal error: missing data.");
  EXPECT_FALSE(Shared::LastRequestSucceeded());
  EXPECT_FALSE(Shared::Worker().Execute(nullptr, &calls));
  EXPECT_STREQ(Shared::ErrorMessage(), "Internal error: missing function.");
  EXPECT_EQ(calls.load(), 0);
  EXPECT_TRUE(Shared::Worker().Execute(function, &calls));
  EXPECT_EQ(calls.load(), 1);
}

TEST(GLWorker, AFailingContextAnswersAtOnce) {
  RunOnWorker([] {});  // a worker with a context
  // With the context gone the next request has to create one, which the switch then makes fail;
  // the request's function must not run without a context.
  DestroyHiddenWindow();
  krvgl::SetContextCreationFailsForTesting(true);
  bool ran = false;
  RunOnWorker([&ran] { ran = true; });
  krvgl::SetContextCreationFailsForTesting(false);
  EXPECT_FALSE(ran);
  EXPECT_STREQ(Shared::ErrorMessage(), "OpenGL context failure.");
  EXPECT_FALSE(Shared::LastRequestSucceeded());
  // The next request makes the context again.
  RunOnWorker([&ran] { ran = RootContext::HasContext(); });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(Shared::LastRequestSucceeded());
}

TEST(GLWorker, EachCallerReadsItsOwnAnswer) {
  std::mutex m;
  std::condition_variable turnChanged;
  int turn = 0;  // even: the first thread posts, odd: the second
  std::string failures;
  // The two threads alternate on turn. The first posts a success at turn 0 and waits; the second
  // posts a failure at turn 1 and sets turn to 2, which wakes the first to read its earlier
  // answer.
  auto run = [&](int parity) {
    for (int round = 0; round < 20; ++round) {
      std::unique_lock<std::mutex> lock(m);
      turnChanged.wait(lock, [&] { return turn % 2 == parity; });
      lock.unlock();
      Throwing(parity == 0 ? 0 : 3, 0);
      lock.lock();
      ++turn;
      turnChanged.notify_all();
      // After the fortieth post turn stays at 40, which is even, so the second thread would wait
      // for ever without the turn >= 40 exit. The lock is held again from here, which also guards
      // the shared failures string.
      turnChanged.wait(lock, [&] { return turn % 2 == parity || turn >= 40; });
      // The other thread has posted since; this thread still reads its own request.
      const bool ok = Shared::LastRequestSucceeded();
      const std::string message = Shared::ErrorMessage();
      if (parity == 0 && (!ok || message != "Unknown error.")) failures += "first: " + message + "\n";
      if (parity == 1 && (ok || message != "GL_FRAMEBUFFER_UNSUPPORTED_EXT\nw.cpp: 5"))
        failures += "second: " + message + "\n";
    }
  };
  std::thread first(run, 0), second(run, 1);
  first.join();
  second.join();
  EXPECT_EQ(failures, "");
  std::string fresh;
  std::thread([&fresh] { fresh = Shared::ErrorMessage(); }).join();
  EXPECT_EQ(fresh, "Unknown");
}

TEST(GLWorker, FinalizeStopsTheWorkerAndTheNextCallMakesANewOne) {
  RunOnWorker([] {});
  ASSERT_NE(Shared::ExistingWorker(), nullptr);
  SharedCleaner& cleaner = sSharedCleaner.Get();
  cleaner.Finalize();
  EXPECT_EQ(Shared::ExistingWorker(), nullptr);
  EXPECT_TRUE(cleaner.finalized);
  bool ran = false;
  RunOnWorker([&ran] { ran = Shared::IsThread(); });
  EXPECT_TRUE(ran);
  EXPECT_NE(Shared::ExistingWorker(), nullptr);
}

TEST(GLWorker, DestroyedContextIsMadeAgain) {
  RunOnWorker([] {});
  // Read after a first request, so that the context made for it is already counted and the
  // difference below is exactly the remade one.
  const int before = krvgl::HiddenContextsCreated();
  EXPECT_TRUE(DestroyHiddenWindow());
  bool current = false;
  RunOnWorker([&current] { current = RootContext::HasContext() && glGetString(GL_RENDERER) != nullptr; });
  EXPECT_TRUE(current);
  EXPECT_EQ(krvgl::HiddenContextsCreated(), before + 1);
}

TEST(GLWorker, TheContextIsCreatedWithoutLoggingItsAddress) {
  std::string lines;
  krvgl::SetDebugLogCatcherForTesting([&lines](const std::string& line) { lines += line + "\n"; });
  DestroyHiddenWindow();
  RunOnWorker([] {});
  // The catcher refers to the local lines, so it has to be removed before the test returns.
  krvgl::SetDebugLogCatcherForTesting({});
  EXPECT_EQ(lines, "INIT\n");
}

TEST(GLWorker, TheCallersContextStaysAsItWas) {
  eglBindAPI(EGL_OPENGL_API);
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
  RunOnWorker([] {});
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

  // A context of the caller's own, on the same display.
  EGLDisplay display = eglGetPlatformDisplay(0x31DD, EGL_DEFAULT_DISPLAY, nullptr);
  ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
  eglBindAPI(EGL_OPENGL_API);
  EGLContext own = eglCreateContext(display, nullptr, EGL_NO_CONTEXT, nullptr);
  ASSERT_NE(own, EGL_NO_CONTEXT);
  ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, own));
  // GL_PROJECTION isn't the initial mode, so finding it later shows that the caller's context kept
  // its state through the request.
  glMatrixMode(GL_PROJECTION);
  bool workerHasOther = false;
  RunOnWorker([&workerHasOther, own] { workerHasOther = eglGetCurrentContext() != own; });
  EXPECT_TRUE(workerHasOther);
  EXPECT_EQ(eglGetCurrentContext(), own);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_PROJECTION);
  // The scope restores the caller's own context after another one is made current.
  {
    PushOpenGLContext saved;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  EXPECT_EQ(eglGetCurrentContext(), own);
  // Released first, since EGL puts off destroying a context that is still current.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, own);
}

TEST(GLWorker, StateARequestChangesIsRestoredForTheNext) {
  RunOnWorker([] {
    glMatrixMode(GL_PROJECTION);
    glTranslatef(3, 4, 5);
    glMatrixMode(GL_MODELVIEW);
    glScalef(2, 2, 2);
    glMatrixMode(GL_TEXTURE);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glColor4f(0.5f, 0.25f, 0.125f, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
  });
  ASSERT_TRUE(Shared::LastRequestSucceeded());
  // The results start out different from what is expected, so a second request that never ran
  // can't pass.
  GLint mode = 0;
  GLboolean blend = GL_TRUE, depth = GL_TRUE, vertexArray = GL_TRUE;
  GLdouble projection[16] = {}, modelView[16] = {};
  GLfloat color[4] = {};
  RunOnWorker([&] {
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    blend = glIsEnabled(GL_BLEND);
    depth = glIsEnabled(GL_DEPTH_TEST);
    vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_CURRENT_COLOR, color);
  });
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_FALSE(blend);
  EXPECT_FALSE(depth);
  EXPECT_FALSE(vertexArray);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(projection[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0 : 0.0) << i;
  }
  EXPECT_EQ(color[0], 1.0f);
}

namespace {
// A render target that records its calls and changes the state while selected.
class RecordingContext : public Context {
 public:
  explicit RecordingContext(bool selects) : mSelects(selects) {}
  // Changes the state whether or not it reports success, so the scope has to restore it after a
  // refusal as well.
  bool Select() override {
    ++mSelected;
    glMatrixMode(GL_PROJECTION);
    glEnable(GL_BLEND);
    return mSelects;
  }
  bool Deselect() override {
    ++mDeselected;
    return true;
  }
  bool mSelects;
  int mSelected = 0, mDeselected = 0;
};
}  // namespace

TEST(GLWorker, PushContextSelectsForAScopeAndRestoresTheState) {
  RecordingContext selecting(true), refusing(false);
  GLint mode = 0;
  GLboolean blend = GL_TRUE;
  bool selectedInside = false, refusedInside = true;
  RunOnWorker([&] {
    {
      PushContext scope(&selecting);
      selectedInside = scope.IsSelected();
    }
    {
      PushContext scope(&refusing);
      refusedInside = scope.IsSelected();
    }
    // Read inside the same request, after both scopes: the scopes themselves must have restored
    // the state, not the end of the request.
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    blend = glIsEnabled(GL_BLEND);
  });
  EXPECT_TRUE(selectedInside);
  EXPECT_FALSE(refusedInside);
  EXPECT_EQ(selecting.mSelected, 1);
  EXPECT_EQ(selecting.mDeselected, 1);
  EXPECT_EQ(refusing.mSelected, 1);
  EXPECT_EQ(refusing.mDeselected, 0);  // only a selected target is deselected
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_FALSE(blend);
}

namespace {
struct Received {
  Color color;
  int sum = 0;
  bool onWorker = false;
};

void TakesAColour(Received* out, const Color& color) {
  if (ThreadCall(TakesAColour, out, color)) return;
  out->color = color;
  out->onWorker = Shared::IsThread();
}

// Mixes value types and a const reference, to check that each argument arrives unaltered: 1 + 2 +
// 3 + 4 + 5 + 6 = 21.
void TakesSeven(Received* out, int a, short b, long c, const double& d, float e, char f) {
  if (ThreadCall(TakesSeven, out, a, b, c, d, e, f)) return;
  out->sum = a + b + int(c) + int(d) + int(e) + f;
}
}  // namespace

TEST(GLWorker, PostedCallsGetCopiesOfTheirArguments) {
  Received received;
  TakesAColour(&received, Color(0.25f, 0.5f, 0.75f, 1.0f));  // a temporary, copied for the worker
  EXPECT_TRUE(received.onWorker);
  EXPECT_EQ(received.color.g, 0.5f);
  TakesSeven(&received, 1, 2, 3, 4.0, 5.0f, 6);
  EXPECT_EQ(received.sum, 21);
  EXPECT_TRUE(Shared::LastRequestSucceeded());
}
