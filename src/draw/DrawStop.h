// The stop question of the long drawing loops. Walking, flattening, dashing and stroking a path
// and the rasterizer's rows take time in proportion to outside data (a host mask of thousands
// of vertices reaching far beyond the layer), so they count their steps and, every
// kStepsPerPoll steps, ask the host whether to stop. A caller that can stop installs a Scope
// with its host on the thread that draws; once the host answers stop, every loop on that thread
// ends early and what it gives back is incomplete: the caller reads Stopped() and discards it.
// Without a scope, or while no stop comes, the loops do exactly what they did before.
#pragma once

#include <cstdint>

class Host;

namespace drawstop {

// Steps of the drawing loops between two questions to the host.
constexpr int64_t kStepsPerPoll = 4096;

class Scope {
 public:
  // host may be null: the loops then never stop. Scopes nest; the inner one's host answers
  // while it lives, and a stop seen inside is kept by the outer one.
  explicit Scope(Host* host);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  bool Stopped() const;

 private:
  Host* mOuterHost;
  int64_t mOuterUnpolled;
  bool mOuterStopped;
};

// Counts `steps` steps of a loop; true once the host has answered stop on this thread's scope
// (and from then on, until the scope ends).
bool Step(int64_t steps = 1);
// Whether the host has answered stop on this thread's scope.
bool Stopped();

}  // namespace drawstop
