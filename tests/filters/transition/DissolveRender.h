// One render of a two-layer transition through the test host: the source and, where given,
// the layer to reveal bound, the settings applied, the output's pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/common/TransitionParamIds.h"

namespace dissolvetest {

using Setting = std::function<void(filtertest::HostedFilter&)>;

struct Rendered {
  std::vector<Pix> pixels;
  int width = 0;
  PF_Err err = 0;
};

inline void PctDone(filtertest::HostedFilter& h, double percent) {
  h.SetPopup(transitionparams::kAnimationID, 1);
  h.SetSlider(transitionparams::kPercentDoneID, percent);
}

inline Rendered RenderTransition(int32_t id, const colortest::Picture& source, const colortest::Picture* reveal,
                                 const Setting& set) {
  filtertest::HostedFilter hosted{uint32_t(id)};
  hosted.BindSource(colortest::LayerOf(source));
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  if (reveal != nullptr)
    hosted.effect.Params().BindLayer(hosted.IndexOf(transitionparams::kLayerToRevealID),
                                     std::make_shared<testhost::LayerSource>(colortest::LayerOf(*reveal)));
  set(hosted);
  testhost::OwnedWorld out;
  Rendered r;
  r.err = hosted.Render(out);
  r.pixels = colortest::PixelsOf(out);
  r.width = int(out.World().width);
  out.Release();
  hosted.Finish();
  return r;
}

}  // namespace dissolvetest
