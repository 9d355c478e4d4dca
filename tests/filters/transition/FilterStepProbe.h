// A filtered dissolve registered for its tests with every filter step recorded: the strength
// the road handed it, whether its input was the layer to reveal, its answer and the pixels it
// read and wrote.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/transition/common/EffectDissolveFilter.h"
#include "image/PixWorld.h"

namespace dissolvetest {

struct StepRecord {
  float strength = 0.0f;
  bool reveal = false;
  bool done = false;
  int width = 0;
  std::vector<Pix> input, output;
};

inline std::vector<StepRecord>& StepRecords() {
  static std::vector<StepRecord> records;
  return records;
}

inline std::vector<Pix> WorldPixels(const PixWorld& world) {
  std::vector<Pix> pixels;
  for (int y = 0; y < int(world.GetHeight()); ++y)
    for (int x = 0; x < int(world.GetWidth()); ++x) pixels.push_back(world.Line(y).pixels[x]);
  return pixels;
}

template <class Base>
class StepProbe : public Base {
 protected:
  bool RenderFilter(const effectdissolve::FilterStep& step) override {
    StepRecord record;
    record.strength = step.strength;
    record.reveal = step.inputIsReveal;
    record.width = int(step.input.GetWidth());
    record.input = WorldPixels(step.input);
    record.done = Base::RenderFilter(step);
    record.output = WorldPixels(step.output);
    StepRecords().push_back(record);
    return record.done;
  }
};

}  // namespace dissolvetest
