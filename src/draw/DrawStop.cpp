/*
 * Keeps one stop state per thread. A Scope saves the outer state in its own fields and puts it
 * back when it ends, so scopes must end in reverse order, while Step counts work and asks the
 * host.
 */
#include "draw/DrawStop.h"

#include "host/Host.h"

namespace drawstop {

namespace {

struct State {
  Host* host = nullptr;
  int64_t unpolled = 0;
  bool stopped = false;
};

thread_local State gState;

}  // namespace

Scope::Scope(Host* host)
    : mOuterHost(gState.host), mOuterUnpolled(gState.unpolled), mOuterStopped(gState.stopped) {
  gState.host = host;
  gState.unpolled = 0;
  gState.stopped = false;
}

Scope::~Scope() {
  const bool stopped = gState.stopped;
  gState.host = mOuterHost;
  gState.unpolled = mOuterUnpolled;
  // A stop is passed outwards only to a scope with a host; otherwise it would outlive the drawing
  // it belonged to.
  gState.stopped = mOuterStopped || (stopped && mOuterHost != nullptr);
}

bool Scope::Stopped() const { return gState.stopped; }

bool Step(int64_t steps) {
  State& s = gState;
  if (s.stopped) return true;
  if (s.host == nullptr) return false;
  s.unpolled += steps;
  if (s.unpolled < kStepsPerPoll) return false;
  // Any excess is dropped, so one call with 10000 steps asks once.
  s.unpolled = 0;
  s.stopped = s.host->ProgressReport(0, 0, true);
  return s.stopped;
}

bool Stopped() { return gState.stopped; }

}  // namespace drawstop
