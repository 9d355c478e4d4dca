#pragma once

#include <functional>

class Host;

namespace Convolve {

// Runs render(unit) for units 0 .. count-1, split into up to four contiguous groups per
// processor (at most maxGroups, and at most 64) on the job queue (on the calling thread without one). Every checkEvery units a group asks
// whether the render was stopped (the host on the calling thread, the batch's flag on a
// worker) and ends early; the result is true when any group stopped.
bool RunUnits(Host* host, long count, int maxGroups, int checkEvery, const std::function<void(long unit)>& render);

}  // namespace Convolve
