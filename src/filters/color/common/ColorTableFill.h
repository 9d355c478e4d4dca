// Filling the colour filters' lookup tables on the job queue. The float and 16-bit tables hold
// 32770 and 32769 entries, some computed with pow(): filled on one thread they cost a third of
// the frame's pass. Each entry depends only on its index, so ranges of entries fill apart.
#pragma once

#include <cstddef>
#include <functional>

class Host;

namespace colorlut {

// Runs fill(first, end) over contiguous ranges covering entries 0 .. length-1 as jobs on the
// host's queue (one after the other without a queue, and at once for short tables), and
// returns when all have ended. fill must write only the entries of its range.
void FillInParallel(Host* host, size_t length, const std::function<void(size_t first, size_t end)>& fill);

}  // namespace colorlut
