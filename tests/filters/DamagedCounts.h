// Renders of a count that a damaged project holds far outside its parameter's valid range:
// the count's renderer on a key frame bound to its filter's descriptions, the count at 1e30,
// -1e30, infinity and not a number, each against the render at the end of the valid range (or
// the default) that it stands for. The render finishes in the time of that valid count.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "filters/blur/MultiPassReference.h"
#include "params/KeyFrame.h"
#include "params/ParamDescriptionSlots.h"

namespace damagedcounts {

// A count parameter as its filter's table gives it: the valid range and the default.
struct Count {
  const char* name;
  uint32_t id;
  float low, high, dephault;
};

// Renderer over (host, key frame, source, destination, no chooser map) with the count at
// `value` and the other settings of `set`.
template <class Renderer>
PixWorld RenderAt(multipasstest::TapHost& host, const PixWorld& source, const std::function<void(KeyFrame&)>& set,
                  uint32_t id, float value) {
  KeyFrame key(&host);
  set(key);
  key.SetParamValue(id, ParameterValue::FromFloat(value));
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  Renderer renderer(&host, key, source, dest, nullptr);
  renderer.Render();
  return dest;
}

// Filter's descriptions selected, Renderer renders each damaged value of `count` as the valid
// value it stands for, bit for bit.
template <class Filter, class Renderer>
void ExpectDamagedCountsRenderAsValid(int32_t filterId, const Count& count, const PixWorld& source,
                                      const std::function<void(KeyFrame&)>& set = [](KeyFrame&) {}) {
  SCOPED_TRACE(count.name);
  SetCurrentParamDesciption(unsigned(filterId), true, true);
  const Filter filter;  // declares its descriptions into the selected map
  multipasstest::TapHost host;
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float damaged, valid;
  } cases[] = {{1e30f, count.high}, {inf, count.high}, {-1e30f, count.low}, {-inf, count.low}, {nan, count.dephault}};
  // The count matters to the render: its two ends differ.
  EXPECT_FALSE(multipasstest::SamePixels(RenderAt<Renderer>(host, source, set, count.id, count.low),
                                         RenderAt<Renderer>(host, source, set, count.id, count.high)));
  for (const auto& c : cases) {
    const PixWorld want = RenderAt<Renderer>(host, source, set, count.id, c.valid);
    EXPECT_TRUE(multipasstest::SamePixels(RenderAt<Renderer>(host, source, set, count.id, c.damaged), want))
        << c.damaged << " renders as " << c.valid;
  }
}

}  // namespace damagedcounts
