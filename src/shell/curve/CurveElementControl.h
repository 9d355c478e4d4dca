// A control other than the freehand curve whose values presets keep in the freehand curve's
// XML element (the spline curves): it takes the element's values by its own rule and writes
// the element itself. The curve presets find it on a control by this interface.
#pragma once

#include <cstddef>

namespace XML {
class Output;
}

class CurveElementControl {
 public:
  virtual ~CurveElementControl() = default;
  virtual bool ApplyPresetValues(const float* values, size_t count) = 0;
  virtual bool Write(XML::Output& out) = 0;
};
