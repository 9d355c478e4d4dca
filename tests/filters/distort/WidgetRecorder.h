// The widgets a filter registers, recorded in order with what each is given.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/common/SharedParamIds.h"
#include "shell/FilterShell.h"
#include "ui/ContainerOverlay.h"
#include "ui/RotationWidget.h"

namespace distorttest {

struct Widget {
  char kind;  // 'o' one-parameter ring, 'x' two-parameter oval, 'r' rotation
  int param, second, centre;
  Pix32 colour;
  float angle;
  bool operator==(const Widget& o) const {
    return kind == o.kind && param == o.param && second == o.second && centre == o.centre && angle == o.angle &&
           colour.alpha == o.colour.alpha && colour.red == o.colour.red && colour.green == o.colour.green &&
           colour.blue == o.colour.blue;
  }
};

inline void PrintTo(const Widget& w, std::ostream* os) {
  *os << w.kind << " " << std::hex << w.param << "/" << w.second << " at " << w.centre << std::dec << " angle "
      << w.angle;
}

class Recorder : public ContainerOverlay {
 public:
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 fallback) override {
    EXPECT_EQ(fallback.x, 0.5f);
    EXPECT_EQ(fallback.y, 0.5f);
    widgets.push_back({'o', param, 0, centre, colour, angle});
  }
  void AddXYMasterOverlay(int master, int x, int y, Pix32 colour, float angle, float unused, int centre) override {
    EXPECT_EQ(master, -1);
    EXPECT_EQ(unused, 0.0f);
    widgets.push_back({'x', x, y, centre, colour, angle});
  }
  void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
    EXPECT_EQ(offset, 0.0f);
    EXPECT_EQ(radius, kRotationRadiusNormal);
    widgets.push_back({'r', param, 0, centre, colour, 0.0f});
  }
  std::vector<Widget> widgets;
};

// The widgets the filter registers as `Recorder` (an overlay container keeping what it is
// given in `widgets`) records them.
template <class Recorder>
auto RecordedWidgets(filtertest::HostedFilter& hosted) {
  decltype(std::declval<Recorder&>().widgets) widgets;
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    Recorder recorder(nullptr, shell);
    shell.RegisterGenericWidgets(nullptr, recorder);
    widgets = recorder.widgets;
  });
  return widgets;
}

inline std::vector<Widget> Widgets(filtertest::HostedFilter& hosted) { return RecordedWidgets<Recorder>(hosted); }

// The widgets the filter registers as it stands, and none once "Show Overlay Controls" is off.
inline void ExpectWidgetsOnlyWithOverlayControls(filtertest::HostedFilter& hosted, const std::vector<Widget>& expected) {
  EXPECT_EQ(Widgets(hosted), expected);
  hosted.SetCheckbox(familyparams::kShowOverlayControlsID, false);
  EXPECT_TRUE(Widgets(hosted).empty());
}

}  // namespace distorttest
