#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "PixelChooserTestSupport.h"
#include "chooser/RegionParms.h"
#include "params/BaseKeyFrame.h"

// Region choosers over blank worlds, key frames filled by hand, a host with every answer the
// region settings read, and the weights of a whole map.
namespace ChooserTest {

class RegionHost : public MatteHost {
 public:
  int yNum = 1;
  unsigned yDen = 1;
  bool field2 = false;
  bool GetDownsampleRatios(int* xNum, unsigned* xDen, int* yNumOut, unsigned* yDenOut) override {
    *xNum = 1, *xDen = 1, *yNumOut = yNum, *yDenOut = yDen;
    return true;
  }
  bool IsField2() override { return field2; }
};

// A key frame holding only what the test wrote; every other entry reads 0.
class HandKeyFrame : public BaseKeyFrame {
 public:
  HandKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t id) override {
    const auto it = values.find(id);
    return it == values.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { values[id] = value; }
  void Float(uint32_t id, float v) { values[id] = ParameterValue::FromFloat(v); }
  void Int(uint32_t id, int32_t v) { values[id] = ParameterValue::FromInt(v); }
  std::map<uint32_t, ParameterValue> values;
};

inline PixWorld Blank(int width, int height) { return ImageOf(width, height, [](int, int) { return Grey(0.5); }); }

// A chooser's whole map as fractions, row after row; empty when the chooser makes none.
struct RegionMap {
  int width = 0, height = 0;
  std::vector<double> w;
  double at(int x, int y) const { return w[size_t(y) * size_t(width) + size_t(x)]; }
};

inline RegionMap MapOf(PixelChooser& chooser) {
  RegionMap m;
  chooser.MakePixelChooserMap(false, nullptr);
  const ChannelProcessMap* map = chooser.OwnMap();
  if (!map) return m;
  m.width = map->Columns(), m.height = map->Rows();
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) m.w.push_back(Fraction(map->Row(y)[x]));
  return m;
}

// The steps of a weight as the integer builds give it.
inline double WeightStep() {
#if defined(KRV_BUILD_FLOAT)
  return 0.0;
#else
  return 1.0 / 1024.0;
#endif
}

}  // namespace ChooserTest
