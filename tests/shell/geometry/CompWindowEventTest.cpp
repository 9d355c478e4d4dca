// The composition-window event wrapper: null events answer 512 before anything is built,
// other windows are ignored, clicks that asked for drags become drags, handled idle and
// cursor events refresh the UI, and overlay failures stay inside.
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/ShellFixture.h"
#include "shell/ShellHooks.h"

using namespace shelltest;

namespace {

// The tests hand HandleCompWindowEventWrapper one event after another on a filter started with
// PF_Cmd_EVENT, with Overlay installed as the overlay hook. The hook is a plain function without
// access to the fixture, so it reports through these variables, which SetUp resets. Event() writes
// the window type into the fixture's one context, so an event must be handled before another is
// built for a different window.
int gOverlayCalls = 0;
PF_EventType gSeenType = -1;
bool gThrow = false;

bool Overlay(FilterShell&, PF_EventExtra& event) {
  ++gOverlayCalls;
  gSeenType = event.e_type;
  if (gThrow) throw std::runtime_error("overlay failed");
  event.evt_out_flags |= PF_EO_HANDLED_EVENT;
  return true;
}

class CompWindowEvents : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ShellHooks hooks;
    hooks.compWindowOverlayEvent = &Overlay;
    InstallShellHooks(hooks);
    gOverlayCalls = 0;
    gSeenType = -1;
    gThrow = false;
  }
  void TearDown() override {
    InstallShellHooks(ShellHooks{});
    ShellFixture::TearDown();
  }
  // The returned copy still points at the fixture's context, which outlives it.
  PF_EventExtra Event(PF_WindowType window, PF_EventType type) {
    context.w_type = window;
    PF_EventExtra event{};
    event.contextH = &context;
    event.e_type = type;
    return event;
  }
  PF_Context context{};
  ScriptedFilter filter;
  TestCall call;
};

TEST_F(CompWindowEvents, NullAndForeignEventsBuildNothing) {
  filter.Initialize(PF_Cmd_EVENT, &call.in, &call.out, call.params, &call.output, nullptr);
  EXPECT_EQ(filter.HandleCompWindowEventWrapper(nullptr), PF_Err_INTERNAL_STRUCT_DAMAGED);
  PF_EventExtra effectWindow = Event(PF_Window_EFFECT, PF_Event_DO_CLICK);
  EXPECT_EQ(filter.HandleCompWindowEventWrapper(&effectWindow), 0);
  EXPECT_EQ(gOverlayCalls, 0);
}

TEST_F(CompWindowEvents, DragsRefreshesAndFailures) {
  PF_EventExtra click = Event(PF_Window_COMP, PF_Event_DO_CLICK);
  click.u.do_click.send_drag = 1;
  filter.Initialize(PF_Cmd_EVENT, &call.in, &call.out, call.params, &call.output, &click);
  EXPECT_EQ(filter.HandleCompWindowEventWrapper(&click), 0);
  EXPECT_EQ(gSeenType, PF_Event_DRAG);
  EXPECT_EQ(click.e_type, PF_Event_DRAG);
  // Read before the idle event: both events share call.out, and the idle event is expected to set
  // this flag.
  EXPECT_EQ(call.out.out_flags & PF_OutFlag_REFRESH_UI, 0);

  PF_EventExtra idle = Event(PF_Window_COMP, PF_Event_IDLE);
  EXPECT_EQ(filter.HandleCompWindowEventWrapper(&idle), 0);
  EXPECT_NE(call.out.out_flags & PF_OutFlag_REFRESH_UI, 0);

  gThrow = true;
  PF_EventExtra cursor = Event(PF_Window_COMP, PF_Event_ADJUST_CURSOR);
  // Overlay throws after it has counted the call and before it sets the handled flag, so the count
  // below still reaches 3.
  EXPECT_EQ(filter.HandleCompWindowEventWrapper(&cursor), 0);
  EXPECT_EQ(gOverlayCalls, 3);
}

}  // namespace
