// llvmpipe otherwise starts one rasterizer thread per processor in every test process.
#include <cstdlib>

namespace {
const bool kLimitedRasterizerThreads = [] { return ::setenv("LP_NUM_THREADS", "4", 0) == 0; }();
}  // namespace
