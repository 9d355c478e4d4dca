#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "../ResampleTestSupport.h"
#include "resample/distort/DistortionChooser.h"
#include "resample/records/FixedDistortionMap.h"

// Maps, choosers and a brute-force reference for the distortion tests.
namespace distorttest {

using resampletest::Fractions;

// A map for a destination of width x height pixels whose corner (row, column) lands on
// source point f(row, column) (vertical, horizontal in source pixels), every row used.
inline std::unique_ptr<FixedDistortionMap> MakeMap(int width, int height,
                                                   const std::function<Fixed24Point(int, int)>& f,
                                                   bool fields = false) {
  auto map = std::make_unique<FixedDistortionMap>(fields, width + 1, height + 1, false, false, 2, false, true);
  for (int r = 0; r <= height; ++r) {
    for (int c = 0; c <= width; ++c) map->Point(r, c) = f(r, c);
    map->SetLineBounds(r, 0, width);
  }
  return map;
}

inline Fixed24Point Identity(int r, int c) { return Fixed24Point{256 * r, 256 * c}; }

inline Fixed24Point ToFixed(double v, double h) {
  return Fixed24Point{int32_t(std::floor(v * 256.0)), int32_t(std::floor(h * 256.0))};
}

// The reference of one area-sampled destination pixel from its four corners: their bounding
// box, widened to at least one pixel, averaged pixel by pixel; transparent when the box
// misses the source.
inline Fractions ReferenceCell(const PixWorld& source, Fixed24Point a, Fixed24Point b, Fixed24Point c,
                               Fixed24Point d) {
  int64_t x0 = std::min({a.h, b.h, c.h, d.h}), x1 = std::max({a.h, b.h, c.h, d.h});
  int64_t y0 = std::min({a.v, b.v, c.v, d.v}), y1 = std::max({a.v, b.v, c.v, d.v});
  if (x1 < 0 || y1 < 0 || x0 >= 256 * source.GetWidth() || y0 >= 256 * source.GetHeight()) return Fractions{};
  if (x1 - x0 <= 255) {
    const int64_t pad = (257 - (x1 - x0)) / 2;
    x0 -= pad;
    x1 += pad;
  }
  if (y1 - y0 <= 255) {
    const int64_t pad = (257 - (y1 - y0)) / 2;
    y0 -= pad;
    y1 += pad;
  }
  return resampletest::ReferenceArea(source, x0, x1, y0, y1);
}

// The mean alpha of the same box, the parts outside the source transparent.
inline double ReferenceAlpha(const PixWorld& source, Fixed24Point a, Fixed24Point b, Fixed24Point c,
                             Fixed24Point d) {
  return ReferenceCell(source, a, b, c, d).a;
}

// A chooser of fixed weights per destination pixel, from a map or line by line.
class TableChooser : public DistortionChooser {
 public:
  TableChooser(int width, int height, bool fromMap, const std::function<double(int, int)>& weight)
      : mFromMap(fromMap), mMap(height, width, false, true) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const double w = weight(y, x);
        mMap.Row(y)[x] = BuildTraits::kIsInteger ? MapCell(std::lround(w * 1024.0)) : MapCell(w);
      }
  }
  bool IsSwitchedOff() const override { return mOff; }
  bool WorksFromMap() const override { return mFromMap; }
  const ProcessMap* MakePixelChooserMap() override { return &mMap; }
  void MakeLineBlends(int row, MapCell* out, bool extend) override {
    const int width = mMap.Columns();
    std::copy(mMap.Row(row), mMap.Row(row) + width, out);
    if (extend) out[width] = out[width - 1];
    ++mLineCalls;
  }

  bool mOff = false;
  int mLineCalls = 0;

 private:
  bool mFromMap;
  ProcessMap mMap;
};

}  // namespace distorttest
