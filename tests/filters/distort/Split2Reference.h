// A render of the Split 2 tear against its mapping (Split2MappingReference.h).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "DistortReference.h"
#include "Split2MappingReference.h"

namespace distorttest {

// Every pixel of the render against the reference: the source and the opening exactly, samples
// at normal quality as the pixel under the point (skipped within 0.01 of a pixel edge), at
// best quality as the box's area average within the area tolerance.
inline void ExpectSplit2Matches(const PixWorld& got, const Image& source, const Split2Settings& s, const GraphData& curve,
                                bool highQuality, const std::string& what,
                                const std::function<double(long, long)>& weight = nullptr) {
  const Image have = multipasstest::Read(got);
  int misses = 0, compared = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const Split2Mapped m = Split2Map(s, curve, source.w, source.h, x, y, highQuality, weight);
      if (m.undecided) continue;
      Px want = source.at(x, y);
      double allowed = 0.0;
      if (m.kind == Split2Mapped::kGap) {
        want[0] = 0.0;
      } else if (m.kind == Split2Mapped::kSample && !highQuality) {
        if (NearPixelEdge(m.x, m.y) && !(m.x == double(x) && m.y == double(y))) continue;
        want = m.x >= 0.0 && m.x < double(source.w) && m.y >= 0.0 && m.y < double(source.h)
                   ? source.at(long(m.x), long(m.y))
                   : Px{};
      } else if (m.kind == Split2Mapped::kSample) {
        want = AreaAverage(source, m.x + 0.5, m.y + 0.5, m.hw, m.hh);
        if (m.alphaFactor < 1.0) want[0] = kInteger ? std::floor(want[0] * m.alphaFactor + 1e-9) : want[0] * m.alphaFactor;
        allowed = kAreaTolerance + (kInteger && m.alphaFactor < 1.0 ? 1.0 : 0.0);
        const double hw = std::clamp(m.hw, 0.5, 8.0), hh = std::clamp(m.hh, 0.5, 8.0);
        if (m.x + 0.5 - hw < 0.0 || m.y + 0.5 - hh < 0.0 || m.x + 0.5 + hw > double(source.w) ||
            m.y + 0.5 + hh > double(source.h))
          allowed += kWhite / 256.0;
      }
      ++compared;
      const Px& p = have.at(x, y);
      for (int c = 0; c < 4; ++c) {
        const bool weighted = c > 0 && allowed > 0.0;
        const double e = weighted ? std::fabs(p[size_t(c)] * p[0] - want[size_t(c)] * want[0]) / kWhite
                                  : std::fabs(p[size_t(c)] - want[size_t(c)]);
        if (e > allowed && misses++ < 6)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is " << p[size_t(c)]
                        << ", wants " << want[size_t(c)] << " (kind " << m.kind << ", point " << m.x << ", " << m.y
                        << ", box " << m.hw << " x " << m.hh << ", alpha factor " << m.alphaFactor << ")";
      }
    }
  EXPECT_EQ(misses, 0) << what;
  EXPECT_GT(compared, have.w * have.h / 2) << what << ": too few pixels decided";
}

}  // namespace distorttest
