// Rendering a registered transition through the test host for its tests: one render of a
// layer with settings, optionally stopped at an abort check, and the checks of a declared
// slider and of the ease-curve preview the transitions share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "chooser/MatteServices.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"

namespace transitiontest {

using Setting = std::function<void(filtertest::HostedFilter&)>;

// The test host with the drop shadow's renderer, as loading the module installs it.
class ShadowedTransitionTest : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    InstallMatteServices();
  }
};

struct Rendered {
  std::vector<Pix> pixels;
  PF_Err err = 0;
};

struct RenderOptions {
  int64_t stopAt = 0;  // the abort check that stops the render; 0: none
  int32_t time = 0;
  int64_t* checks = nullptr;  // receives the number of abort checks
};

inline Rendered RenderHosted(uint32_t filterId, const testhost::LayerSource& layer, const Setting& set,
                             const RenderOptions& options = {}) {
  filtertest::HostedFilter hosted(filterId);
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  if (options.stopAt > 0) hosted.host.Abort().AtCall(options.stopAt);
  const int64_t before = hosted.host.Abort().Checks();
  testhost::OwnedWorld out;
  Rendered r;
  r.err = hosted.dispatcher.Render(options.time, &out);
  if (options.checks != nullptr) *options.checks = hosted.host.Abort().Checks() - before;
  hosted.host.Abort().Never();
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

// The declared ranges and default of a slider, in its units.
inline void ExpectSlider(const filtertest::HostedFilter& hosted, uint32_t id, double min, double max, double smin,
                         double smax, double def) {
  const PF_ParamDef d = hosted.Declared(id);
  SCOPED_TRACE(testing::Message() << std::hex << id);
  EXPECT_NEAR(d.u.fd.valid_min / 65536.0, min, 1e-4);
  EXPECT_NEAR(d.u.fd.valid_max / 65536.0, max, 1e-4);
  EXPECT_NEAR(d.u.fd.slider_min / 65536.0, smin, 1e-4);
  EXPECT_NEAR(d.u.fd.slider_max / 65536.0, smax, 1e-4);
  EXPECT_NEAR(d.u.fd.dephault / 65536.0, def, 1e-4);
}

// The pixels of the preview's curve: one a column.
inline int GreenPixels(const Rendered& r) {
  int green = 0;
  for (const Pix& p : r.pixels) green += std::memcmp(&p, &Pix::Green, sizeof(Pix)) == 0;
  return green;
}

// Whether two renders are the same to the bit.
inline bool SamePixels(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

// One handle a transition registers: its parameter, colour, angle and the point it hangs on.
struct Handle {
  uint32_t param;
  Pix32 colour;
  float angle;
  int centre;
};

// The first handles of `calls` are `want`, in order, all drag handles (no dial).
inline void ExpectHandles(const std::vector<colortest::RecordingContainer::Call>& calls,
                          std::initializer_list<Handle> want) {
  ASSERT_GE(calls.size(), want.size());
  size_t i = 0;
  for (const Handle& h : want) {
    SCOPED_TRACE(testing::Message() << "handle " << i);
    EXPECT_EQ(calls[i].param, int(h.param));
    EXPECT_TRUE(colortest::Same32(calls[i].colour, h.colour));
    EXPECT_EQ(calls[i].angle, h.angle);
    EXPECT_EQ(calls[i].centre, h.centre);
    EXPECT_FALSE(calls[i].dial);
    ++i;
  }
}

// The constant answers a transition gives the host.
struct Answers {
  const char* name;
  int nameString;
  PF_OutFlags outFlags;
  PF_OutFlags2 outFlags2;
  bool transparentDest, dropShadow, motionTracker;
};

// A fresh object of the filter after checking its answers (category "KRV Transition Effect",
// transition category "KRV Transition", thumbnail 9000, no "Compare").
inline std::unique_ptr<FilterShell> ExpectAnswers(int32_t filterId, const Answers& a) {
  sAEFilterMgr()->Init();
  std::unique_ptr<FilterShell> filter(InstantiateFilter(filterId, false));
  EXPECT_NE(filter, nullptr);
  if (filter == nullptr) return filter;
  EXPECT_STREQ(filter->GetFilterName(), a.name);
  EXPECT_STREQ(filter->GetFilterCategory(), "KRV Transition Effect");
  EXPECT_STREQ(filter->GetTransitionCategory(), "KRV Transition");
  EXPECT_EQ(filter->GetFilterNameStringID(), a.nameString);
  EXPECT_EQ(filter->GetThumbnailId(), 9000);
  EXPECT_EQ(filter->GetMyOutFlags(), a.outFlags);
  EXPECT_EQ(filter->GetOutFlags2(), a.outFlags2);
  EXPECT_EQ(filter->NeedsTransparentDestImage(), a.transparentDest);
  EXPECT_FALSE(filter->HasSplitScreenAuto());
  EXPECT_EQ(filter->HasAVXDropShadow(), a.dropShadow);
  EXPECT_EQ(filter->HasMotionTracker(), a.motionTracker);
  return filter;
}

}  // namespace transitiontest
