// The distort renderers whose loops a count sizes ("Number of Waves" of "KRV Water Waves", the
// renderer the EZ waves share) with the count damaged far outside its valid range: it renders
// as the end of the range, or the default, that it stands for.
#include <gtest/gtest.h>

#include "filters/DamagedCounts.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/waterwaves/WaterWavesFilter.h"
#include "filters/distort/waterwaves/WaterWavesParamIds.h"
#include "filters/distort/waterwaves/WaterWavesRenderer.h"

namespace {

using damagedcounts::Count;
using damagedcounts::ExpectDamagedCountsRenderAsValid;

class DistortDamagedCounts : public filtertest::FilterHostTest {};

TEST_F(DistortDamagedCounts, RenderAsTheValidCountsTheyStandFor) {
  const PixWorld layer =
      multipasstest::MakeWorld(32, 24, [](long x, long y) { return multipasstest::Smooth(x, y, 32, 24); });
  // The valid range and default of the parameter table.
  ExpectDamagedCountsRenderAsValid<WaterWavesFilterNS::WaterWavesFilter, WaterWavesRenderer>(
      WaterWavesFilterNS::kFilterID, Count{"Number of Waves", WaterWavesFilterNS::kWaveCountID, 0, 100, 5}, layer);
}

}  // namespace
