// One render of a two-layer transition through the test host: the source and, where given,
// the layer to reveal bound, the settings applied, the output's pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/DissolvePixels.h"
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

// Writes popup item `item` (0-based) into the key frame without the host's range check, as a
// damaged project would hold it.
inline void SetDamagedPopup(filtertest::HostedFilter& h, uint32_t id, int item) {
  PF_ParamDef record = h.Declared(id);
  record.u.pd.value = item + 1;
  h.effect.Params().SetRecord(h.IndexOf(id), record);
}

// The largest difference of any channel between two frames of the same size.
inline double Worst(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  EXPECT_EQ(a.size(), b.size());
  double worst = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    for (double d : {A(a[i]) - A(b[i]), R(a[i]) - R(b[i]), G(a[i]) - G(b[i]), B(a[i]) - B(b[i])})
      worst = std::max(worst, std::fabs(d));
  return worst;
}

}  // namespace dissolvetest
