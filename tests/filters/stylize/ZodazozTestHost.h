// The renderer tests' host: TapHost without its stop counter, which the line jobs would
// update from several workers at once; these renders never stop.
#pragma once

#include "filters/blur/MultiPassReference.h"

namespace zodazoztest {

class RenderHost : public multipasstest::TapHost {
 public:
  bool ProgressReport(int, int, bool) override { return false; }
};

}  // namespace zodazoztest
