// The stylize renderers whose loops a count sizes ("Hole Count" of "KRV Burn Film", "Copies" of
// "KRV Rizuv Arirovev", "Detail" of "KRV Fractal") with the count damaged far outside its
// valid range: each renders as the end of the range, or the default, that it stands for.
#include <gtest/gtest.h>

#include "filters/DamagedCounts.h"
#include "filters/FilterHostFixture.h"
#include "filters/stylize/burnfilm/BurnFilmFilter.h"
#include "filters/stylize/burnfilm/BurnFilmParams.h"
#include "filters/stylize/burnfilm/BurnFilmRenderer.h"
#include "filters/stylize/fractal/FractalFilter.h"
#include "filters/stylize/fractal/FractalParams.h"
#include "filters/stylize/fractal/FractalRenderer.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevFilter.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevParams.h"
#include "filters/stylize/rizuvarirovev/RizuvArirovevRenderer.h"

namespace {

using damagedcounts::Count;
using damagedcounts::ExpectDamagedCountsRenderAsValid;

class StylizeDamagedCounts : public filtertest::FilterHostTest {};

PixWorld Layer(long w, long h) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) { return multipasstest::Smooth(x, y, w, h); });
}

TEST_F(StylizeDamagedCounts, RenderAsTheValidCountsTheyStandFor) {
  const PixWorld layer = Layer(32, 24);
  // The valid ranges and defaults of the parameter tables.
  ExpectDamagedCountsRenderAsValid<BurnFilmFilterNS::BurnFilmFilter, BurnFilmFilterNS::BurnFilmRenderer>(
      BurnFilmFilterNS::kFilterID, Count{"Hole Count", BurnFilmFilterNS::kHoleCountID, 1, 5000, 64}, layer);
  ExpectDamagedCountsRenderAsValid<RizuvArirovevFilterNS::RizuvArirovevFilter,
                                   RizuvArirovevFilterNS::RizuvArirovevRenderer>(
      RizuvArirovevFilterNS::kFilterID, Count{"Copies", RizuvArirovevFilterNS::kCopiesID, 1, 50, 4}, layer);
  ExpectDamagedCountsRenderAsValid<FractalFilterNS::FractalFilter, FractalFilterNS::FractalRenderer>(
      FractalFilterNS::kFilterID, Count{"Detail", FractalFilterNS::kDetailID, 1, 32767, 50}, Layer(8, 6));
}

}  // namespace
