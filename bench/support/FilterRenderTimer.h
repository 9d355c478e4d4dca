// Times a registered filter's whole Render as the render entry calls it: the filter is set up
// through the test host on the in-process float module with 16 workers, its parameters set by
// name, and rendered on a given source. The checkouts and the output clear around Render are
// not timed. The host keeps its layers' renders, as a host caches a layer's frame: a second
// layer checked out inside Render hands over the pixels already rendered.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/PixWorld.h"

namespace krvbench {

struct FilterSetting {
  std::string name;  // as declared to the host
  double value;      // sliders and angles in their units, popups by 0-based item, checkboxes 0 or 1
  double y = 0.0;    // a point's: (value, y) in layer pixels
  std::optional<int32_t> keyTime = {};  // a slider's key frame at this time instead of a static value
};

class FilterRenderTimer {
 public:
  // The source must be a float world; it is read at every render.
  FilterRenderTimer(int32_t filterId, const PixWorld& source, const std::vector<FilterSetting>& settings);
  ~FilterRenderTimer();
  FilterRenderTimer(const FilterRenderTimer&) = delete;
  FilterRenderTimer& operator=(const FilterRenderTimer&) = delete;

  // Binds the layer parameter of that name (as declared to the host) to a float world, read
  // at every render as a second layer; throws std::runtime_error when there is none.
  void BindLayer(const std::string& name, const PixWorld& world);

  // The time (host units) the renders are at; 0 unless set.
  void SetRenderTime(int32_t time) { mRenderTime = time; }

  // One render; the milliseconds its Render took. Throws std::runtime_error when it fails.
  double RenderOnce();
  // The best of `rounds` renders.
  double BestMilliseconds(int rounds);

 private:
  struct Session;
  std::unique_ptr<Session> mSession;
  int32_t mRenderTime = 0;
};

}  // namespace krvbench
