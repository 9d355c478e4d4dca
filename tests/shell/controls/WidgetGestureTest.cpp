// Click, drag and release cycles through the widgets of a custom control, per host version:
// the press/drag/release protocol of continue_refcon and send_drag, which widget takes the
// mouse, when the refresh hook runs, drag values and the popup's deliveries.
#include <gtest/gtest.h>

#include "platform/math/Clock.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/ECWDragControl.h"
#include "shell/controls/ECWPopup.h"
#include "shell/controls/WidgetFixture.h"

namespace widgettest {
namespace {

using Steps = std::vector<testhost::GestureStep>;

// The builders return functions instead of controls because Send makes a new pane for each event,
// so no state can pass from press to release inside a pane.
class WidgetGesture : public WidgetFixture {
 protected:
  // A pane with one button (id 7) at (10, 4), 20 x 10.
  Build OneButton() {
    return [this](WidgetFilter& filter) {
      auto pane = std::make_unique<TestPane>(mDeliveries);
      // The point is given as top, then left: {4, 10} covers x 10 to 29 and y 4 to 13 of the
      // frame. InFrame takes x first.
      pane->AddButton(7, &filter, {4, 10}, kButtonUp, kButtonDown, kButtonOff);
      return pane;
    };
  }
};

struct HostVersion {
  const char* name;
  uint32_t applId;
  int16_t major;
  int16_t minor;
  bool ae7ToCS3;  // releases count as inside, drags outside still track
};

const HostVersion kHosts[] = {
    {"AE 6.5", kAfterEffects, 12, 11, false}, {"AE 7", kAfterEffects, 12, 12, true},
    {"AE CS3", kAfterEffects, 12, 13, true},  {"AE CS4", kAfterEffects, 12, 14, false},
    {"AE CS6", kAfterEffects, 13, 2, false},  {"Premiere CS3", kPremiere, 12, 4, false},
    {"Final Cut", kFinalCut, 1, 0, false},
};

TEST_F(WidgetGesture, ButtonPressDragAndReleasePerHostVersion) {
  for (const HostVersion& host : kHosts) {
    SCOPED_TRACE(host.name);
    UseHost(host.applId, host.major, host.minor);
    // One fixture serves the whole host table, so the reports of the previous host must be
    // cleared.
    mDeliveries = {};
    const testhost::EffectWindowEvents events = Events();
    // Taken before the gesture because the log isn't cleared between hosts; only growth from here
    // on counts.
    const int64_t invalidated = mHost.Log().Invalidations();

    // Pressed inside, dragged out, released outside.
    const Steps out = events.PlayGesture(SenderFor(OneButton()), {events.InFrame(15, 8), events.InFrame(90, 30)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].mType, PF_Event_DO_CLICK);
    EXPECT_TRUE(out[0].mSendDrag);
    // Slot 3 of continue_refcon carries the id of the widget that took the press; the controls of
    // later events are new and can't remember it.
    EXPECT_EQ(out[0].mRefcon[3], 7);
    EXPECT_EQ(out[0].mOutFlags & PF_EO_HANDLED_EVENT, PF_EO_HANDLED_EVENT);
    EXPECT_EQ(out[0].mOutFlags & PF_EO_UPDATE_NOW, PF_EO_UPDATE_NOW);
    EXPECT_TRUE(out[1].mLastTime);
    EXPECT_EQ(ECWButton::sDownButtonID.load(), -1);
    // The release at (90, 30) lies well outside the button, so its code arrives only where the
    // table says releases count as inside.
    EXPECT_EQ(mDeliveries.buttonCodes, host.ae7ToCS3 ? std::vector<unsigned short>{7} : std::vector<unsigned short>{});
    EXPECT_GT(mHost.Log().Invalidations(), invalidated);

    // A drag outside the button keeps tracking only in After Effects 7 to CS3.
    mDeliveries = {};
    // The middle point is outside and the last one is back inside, so drag[1] shows the tracking
    // rule and the release shows the delivery.
    const Steps drag = events.PlayGesture(
        SenderFor(OneButton()), {events.InFrame(15, 8), events.InFrame(90, 30), events.InFrame(16, 9)});
    ASSERT_EQ(drag.size(), 3u);
    EXPECT_EQ((drag[1].mOutFlags & PF_EO_HANDLED_EVENT) != 0, host.ae7ToCS3);
    // Released inside: the code goes to the filter everywhere.
    EXPECT_EQ(mDeliveries.buttonCodes, std::vector<unsigned short>{7});
    EXPECT_EQ(ECWButton::sDownButtonID.load(), -1);
  }
}

TEST_F(WidgetGesture, HeldButtonIsKnownBetweenCallsAndDrawsItsDownPicture) {
  const testhost::EffectWindowEvents events = Events();
  PF_EventExtra click = events.Click(events.InFrame(12, 5));
  // Only the press is sent, with no release, so the button id stays held in the static for the
  // next call.
  Send(click, OneButton());
  EXPECT_EQ(ECWButton::sDownButtonID.load(), 7);
  PF_EventExtra draw = events.Draw();
  // This pane is new and has seen no press; it can pick the down picture only through the held id.
  Send(draw, OneButton());
  std::vector<testhost::DrawCall> calls = mRecorder.Calls();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].mKind, testhost::DrawCall::Kind::kDrawImage);
  // Index 2 is the blue component. The up picture is pure red and would give 0 here.
  EXPECT_EQ(calls[0].mRgba[2], 255) << "the down picture is blue";
  // Drawing is in window coordinates: 30 + 10 = 40 across and 200 + 4 = 204 down.
  EXPECT_FLOAT_EQ(calls[0].mOrigin.x, float(kFrame.left + 10));
  EXPECT_FLOAT_EQ(calls[0].mOrigin.y, float(kFrame.top + 4));
}

TEST_F(WidgetGesture, LastAddedWidgetTakesTheMouseWhereWidgetsOverlap) {
  const Build twoButtons = [this](WidgetFilter& filter) {
    auto pane = std::make_unique<TestPane>(mDeliveries);
    pane->AddButton(1, &filter, {4, 10}, kButtonUp, kButtonDown, -1);
    // The second button covers x 14 to 33 and y 6 to 15, so (16, 8) lies in both buttons and (11,
    // 5) only in the first.
    pane->AddButton(2, &filter, {6, 14}, kButtonUp, kButtonDown, -1);
    return pane;
  };
  const testhost::EffectWindowEvents events = Events();
  // With a single point the gesture is a press, followed by a release at the same place if the
  // press asked for drags.
  const Steps steps = events.PlayGesture(SenderFor(twoButtons), {events.InFrame(16, 8)});
  EXPECT_EQ(steps[0].mRefcon[3], 2);
  EXPECT_EQ(mDeliveries.buttonCodes, std::vector<unsigned short>{2});
  // Where only the first lies, the first takes it.
  mDeliveries = {};
  events.PlayGesture(SenderFor(twoButtons), {events.InFrame(11, 5)});
  EXPECT_EQ(mDeliveries.buttonCodes, std::vector<unsigned short>{1});
}

TEST_F(WidgetGesture, ClickWithoutAWidgetIsNotHandledAndRunsNoRefresh) {
  const testhost::EffectWindowEvents events = Events();
  // The point (200, 20) is in the frame but on no widget. As no drag is asked for, the gesture
  // ends after one step.
  const Steps steps = events.PlayGesture(SenderFor(OneButton()), {events.InFrame(200, 20)});
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_FALSE(steps[0].mSendDrag);
  EXPECT_EQ(steps[0].mOutFlags & PF_EO_HANDLED_EVENT, 0);
  // No widget is stored as -1 in 32 unsigned bits and then widened, which gives 4294967295. Where
  // intptr_t has 64 bits, a comparison with -1 would fail.
  EXPECT_EQ(steps[0].mRefcon[3], static_cast<intptr_t>(4294967295u));
  EXPECT_EQ(mDeliveries.refreshes, 0);
  // The click position and time are recorded for the drags all the same.
  EXPECT_EQ(steps[0].mRefcon[0], intptr_t{(kFrame.top + 20) * 65536 + kFrame.left + 200});
}

TEST_F(WidgetGesture, DoubleClickFallsBackToTheMouseDown) {
  const testhost::EffectWindowEvents events = Events();
  // The last argument is the click count. With 2 the button reacts as it does to a single press,
  // and the release follows as the second step.
  const Steps steps = events.PlayGesture(SenderFor(OneButton()), {events.InFrame(15, 8)}, 2);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].mRefcon[3], 7);
  EXPECT_TRUE(steps[0].mSendDrag);
  EXPECT_EQ(mDeliveries.buttonCodes, std::vector<unsigned short>{7});
  // No clicks at all: nothing is offered.
  mDeliveries = {};
  const Steps none = events.PlayGesture(SenderFor(OneButton()), {events.InFrame(15, 8)}, 0);
  EXPECT_FALSE(none[0].mSendDrag);
  EXPECT_EQ(mDeliveries.refreshes, 0);
}

TEST_F(WidgetGesture, RefreshHookRunsOnlyForRefreshStatusOne) {
  // Covers the values on both sides of 1, so a test for non-zero or for positive in place of
  // equality would fail here.
  for (const RefreshStatus status : {RefreshStatus(0), RefreshStatus(1), RefreshStatus(2), RefreshStatus(-1)}) {
    SCOPED_TRACE(status);
    mDeliveries = {};
    const Build build = [this, status](WidgetFilter& filter) {
      auto pane = std::make_unique<TestPane>(mDeliveries);
      // The button is built by hand to pass a refresh status, which the AddButton calls in these
      // tests don't take. The pane takes ownership of it, while the button gets only a plain
      // pointer back to the pane.
      pane->AppendWidget(std::make_unique<ECWButton>(3, &filter, pane.get(), 1, ShortPoint{4, 10}, kButtonUp,
                                                     kButtonDown, status, -1));
      return pane;
    };
    const testhost::EffectWindowEvents events = Events();
    const Steps steps =
        events.PlayGesture(SenderFor(build), {events.InFrame(15, 8), events.InFrame(16, 8), events.InFrame(16, 8)});
    ASSERT_EQ(steps.size(), 3u);
    // The press is handled whatever the status is; the status decides only about the hook.
    EXPECT_EQ(steps[0].mOutFlags & PF_EO_HANDLED_EVENT, PF_EO_HANDLED_EVENT);
    // Press, drag and release each took the event.
    EXPECT_EQ(mDeliveries.refreshes, status == 1 ? 3 : 0);
  }
}

TEST_F(WidgetGesture, CheckboxShowsTheOwnersValueAndPreviewsTheToggleWhileHeld) {
  struct Case {
    int value;
    bool held;
    short shown;
  };
  // The picture shown is the value, inverted while held: value 1 and held gives the off picture.
  // The value itself comes from the pane's GetCustomInt, which returns checkboxValue.
  for (const Case& c : {Case{0, false, kBoxOff}, Case{1, false, kBoxOn}, Case{0, true, kBoxOn}, Case{1, true, kBoxOff}}) {
    mDeliveries.checkboxValue = c.value;
    WidgetFilter filter(mDeliveries);
    TestPane pane(mDeliveries);
    ECWCheckbox* box = pane.AddCheckbox(5, &filter, {0, 0}, kBoxOn, kBoxOff);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPicToDraw(c.held, true), c.shown) << c.value << c.held;
    // The width comes from the 12 x 12 picture, as AddCheckbox was given only a corner.
    EXPECT_EQ(box->GetRect().right, 12);
  }
}

TEST_F(WidgetGesture, DragHandleReportsScaledOffsetsRaisedToZero) {
  const Build build = [this](WidgetFilter& filter) {
    auto pane = std::make_unique<TestPane>(mDeliveries);
    // The handle starts at x 10 and the scale is 0.5, so a value is (x - 10) * 0.5, not below 0.
    pane->AddDragControl(12, &filter, {2, 10}, kHandle, 0.5f);
    return pane;
  };
  const testhost::EffectWindowEvents events = Events();
  const Steps steps = events.PlayGesture(
      SenderFor(build), {events.InFrame(30, 5), events.InFrame(70, 40), events.InFrame(2, 5), events.InFrame(2, 5)});
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].mRefcon[3], 12);
  ASSERT_EQ(mDeliveries.values.size(), 3u) << "press and two drags; the release reports nothing";
  EXPECT_FLOAT_EQ(mDeliveries.values[0].value, 10.0f);
  EXPECT_TRUE(mDeliveries.values[0].mouseDown);
  EXPECT_FLOAT_EQ(mDeliveries.values[1].value, 30.0f) << "dragging outside the handle goes on reporting";
  EXPECT_FALSE(mDeliveries.values[1].mouseDown);
  EXPECT_FLOAT_EQ(mDeliveries.values[2].value, 0.0f) << "left of the handle";
  EXPECT_EQ(steps[3].mOutFlags & PF_EO_HANDLED_EVENT, 0);
}

TEST_F(WidgetGesture, VerticalDragHandleMayReportNegativeValues) {
  const Build build = [this](WidgetFilter& filter) {
    auto pane = std::make_unique<TestPane>(mDeliveries);
    // Built directly because the two trailing flags are needed; together they make the handle
    // measure downwards and let values fall below 0. It starts at y 10 with scale 2.
    pane->AppendWidget(std::make_unique<ECWDragControl>(13, &filter, ShortPoint{10, 0}, kHandle, pane.get(), 2.0f,
                                                        true, true));
    return pane;
  };
  const testhost::EffectWindowEvents events = Events();
  // With two points the second is the release, which reports nothing, so only the press remains:
  // (12 - 10) * 2 = 4.
  events.PlayGesture(SenderFor(build), {events.InFrame(5, 12), events.InFrame(5, 4)});
  ASSERT_EQ(mDeliveries.values.size(), 1u);
  EXPECT_FLOAT_EQ(mDeliveries.values[0].value, 4.0f);
  // The drag (the release reports nothing) went above the handle.
  mDeliveries = {};
  // Repeating the upper point turns it into a real drag before the release: (4 - 10) * 2 = -12,
  // not raised to 0.
  events.PlayGesture(SenderFor(build), {events.InFrame(5, 12), events.InFrame(5, 4), events.InFrame(5, 4)});
  ASSERT_EQ(mDeliveries.values.size(), 2u);
  EXPECT_FLOAT_EQ(mDeliveries.values[1].value, -12.0f);
}

TEST_F(WidgetGesture, MissingPictureMakesAWidgetThatCannotBeHit) {
  const Build build = [this](WidgetFilter& filter) {
    auto pane = std::make_unique<TestPane>(mDeliveries);
    // Neither number is in the name map written by SetUp, so the button has no picture to take a
    // size from and its rectangle stays empty.
    ECWButton* button = pane->AddButton(8, &filter, {0, 0}, 4242, 4243, -1);
    EXPECT_EQ(button->GetRect().right, 0);
    ECWDragControl* handle = pane->AddDragControl(9, &filter, {0, 0}, kHandle, 1.0f);
    // Also a number without a picture. The handle must keep both its picture and the matching
    // width of 40, or it would be drawn and hit at different sizes. The build function runs for
    // each event, so these checks repeat at the release.
    handle->ChangeResID(4244);
    EXPECT_EQ(handle->GetCurrentPicture(), kHandle) << "a missing picture keeps the previous one";
    EXPECT_EQ(handle->GetRect().right, 40);
    return pane;
  };
  const testhost::EffectWindowEvents events = Events();
  events.PlayGesture(SenderFor(build), {events.InFrame(0, 0)});
  EXPECT_TRUE(mDeliveries.buttonCodes.empty());
  // The press at (0, 0) reaches the handle and is its one report; the release adds none.
  EXPECT_EQ(mDeliveries.values.size(), 1u);
}

TEST_F(WidgetGesture, SkippedSlowInterfaceMakesNoPictureWidgets) {
  AEControl::sSkipSlowUI = true;
  WidgetFilter filter(mDeliveries);
  TestPane pane(mDeliveries);
  // With the flag set, AddButton and AddGraphic return null, so a caller has to test the pointer
  // before using it. A message needs no picture and is still made, which leaves one widget in the
  // pane.
  EXPECT_EQ(pane.AddButton(1, &filter, {0, 0}, kButtonUp, kButtonDown, -1), nullptr);
  EXPECT_EQ(pane.AddGraphic(2, &filter, {0, 0}, kButtonUp), nullptr);
  EXPECT_NE(pane.AddMessage(3, &filter, {0, 0, 10, 10}), nullptr);
  EXPECT_EQ(pane.GetWidgetCount(), 1);
  // The checks above are EXPECT and don't leave the function, so this reset is reached even when
  // one fails.
  AEControl::sSkipSlowUI = false;
}

// ---- the popup ----

class PopupGesture : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // Tags start at 1 because 0 stands for a menu closed without a choice.
    for (int tag = 1; tag <= 3; ++tag) mMenu.addItem("Preset " + std::to_string(tag), "").mTag = tag;
  }
  Build PopupPane(short current) {
    return [this, current](WidgetFilter& filter) {
      auto pane = std::make_unique<TestPane>(mDeliveries);
      // The rectangle is top, left, bottom, right, so (50, 8) is on the popup and (250, 30) is off
      // it. The popup gets the menu's address, so the menu is a fixture member and outlives the
      // panes.
      pane->AddPopup(21, &filter, {2, 40, 18, 160}, &mMenu, current, static_cast<AEEventType>(0));
      return pane;
    };
  }
  TVQMenu mMenu{"PresetMenu"};
};

TEST_F(PopupGesture, ChoiceIsDeliveredAtThePressBeforeAfterEffects7AndOnTheReleaseAfter) {
  struct Case {
    const char* name;
    uint32_t applId;
    int16_t major;
    int16_t minor;
    bool atPress;
  };
  for (const Case& c : {Case{"AE 6.5", kAfterEffects, 12, 11, true}, Case{"AE 7", kAfterEffects, 12, 12, false},
                        Case{"AE CS6", kAfterEffects, 13, 2, false}, Case{"TVQ bridge", kTVQ, 1, 0, true}}) {
    SCOPED_TRACE(c.name);
    UseHost(c.applId, c.major, c.minor);
    mDeliveries = {};
    // The answer must be scripted before the gesture, since the menu opens during the press.
    mUi.AnswerPopUpMenu(2);
    const testhost::EffectWindowEvents events = Events();
    const Steps steps = events.PlayGesture(SenderFor(PopupPane(0)), {events.InFrame(50, 8)});
    EXPECT_EQ(steps[0].mRefcon[3], 21);
    // Slot 2 carries the chosen tag to the release, where a new popup with current item 0 handles
    // the event.
    EXPECT_EQ(steps[0].mRefcon[2], 2);
    // Drags and the release are asked for only from After Effects 7 on.
    EXPECT_EQ(steps.size(), c.atPress ? 1u : 2u);
    // Hosts that deliver at the press hand the filter -1 instead of the tag; the others hand over
    // 2 at the release.
    EXPECT_EQ(mDeliveries.popupItems, std::vector<int>{c.atPress ? -1 : 2});
    EXPECT_EQ(mMenu.items()[0].mTarget, nullptr) << "the menu's own targets are back";
  }
}

TEST_F(PopupGesture, SameItemTwiceClearsAndThenDeliversAgain) {
  const testhost::EffectWindowEvents events = Events();
  WidgetFilter filter(mDeliveries);
  // Here one pane lives through three gestures, because the outcome depends on the popup's current
  // item, which starts at 3.
  std::unique_ptr<AECustomControl> pane = PopupPane(3)(filter);
  const auto send = [&](PF_EventExtra& event) { return SendTo(event, *pane, filter); };
  auto* popup = static_cast<ECWPopup*>(pane->GetWidget(0));

  mUi.AnswerPopUpMenu(3);
  Steps steps = events.PlayGesture(send, {events.InFrame(50, 8)});
  // Choosing the item that is already current clears it to -1, and the filter hears nothing.
  EXPECT_EQ(popup->GetCurrentItem(), -1);
  EXPECT_EQ(steps[0].mRefcon[2], -1);
  EXPECT_TRUE(mDeliveries.popupItems.empty());

  mUi.AnswerPopUpMenu(3);
  events.PlayGesture(send, {events.InFrame(50, 8)});
  // The current item is now -1, so the same answer counts as a new choice and is delivered.
  EXPECT_EQ(popup->GetCurrentItem(), 3);
  EXPECT_EQ(mDeliveries.popupItems, std::vector<int>{3});

  // Closed without a choice: tag 0 is not above 0, nothing is delivered.
  mDeliveries = {};
  mUi.AnswerPopUpMenu(0);
  events.PlayGesture(send, {events.InFrame(50, 8)});
  EXPECT_EQ(popup->GetCurrentItem(), 0);
  EXPECT_TRUE(mDeliveries.popupItems.empty());
}

TEST_F(PopupGesture, ReleaseOutsideStillDeliversTheChoice) {
  mUi.AnswerPopUpMenu(1);
  const testhost::EffectWindowEvents events = Events();
  // A button on this host would drop a release outside it. The popup has its choice since the
  // press, so where the mouse comes up doesn't matter.
  const Steps steps = events.PlayGesture(SenderFor(PopupPane(0)), {events.InFrame(50, 8), events.InFrame(250, 30)});
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(mDeliveries.popupItems, std::vector<int>{1});
  EXPECT_EQ(steps[1].mOutFlags & PF_EO_HANDLED_EVENT, PF_EO_HANDLED_EVENT);
}

// ---- click timing ----

uint64_t gNow = 0;
// Returns microseconds, while the press time in continue_refcon is in milliseconds; the test sets
// gNow to match.
uint64_t TestClock() { return gNow; }

TEST_F(WidgetGesture, SingleClickDetectionPerHostVersion) {
  SetMicrosecondClock(&TestClock);
  struct Case {
    int16_t minor;
    uint32_t elapsedMs;
    int16_t moved;
    bool single;
  };
  // The rows sit on both sides of each limit: 349 and 350 ms for minor 13, then 3 and 4 pixels and
  // 499 and 500 ms for minor 14. The row with -3 shows that the distance counts in either
  // direction.
  const Case cases[] = {
      {12, 300, 40, true},   // AE 7: only the time counts
      {13, 349, 0, true},    {13, 350, 0, false},
      {14, 300, 3, true},    // CS4: within 3 pixels and 500 ms
      {14, 300, 4, false},   {14, 499, -3, true}, {14, 500, 0, false},
  };
  WidgetFilter filter(mDeliveries);
  TestPane pane(mDeliveries);
  // One button serves all cases while the host changes under it, so the rule has to be chosen when
  // the click is examined and not when the button is made.
  ECWButton* button = pane.AddButton(1, &filter, {0, 0}, kButtonUp, kButtonDown, -1);
  for (const Case& c : cases) {
    UseHost(kAfterEffects, 12, c.minor);
    PF_EventExtra event{};
    // The press was at x 50, y 100, packed with the row in the upper bits, at 1000 ms.
    event.u.do_click.continue_refcon[0] = 100 * 65536 + 50;
    event.u.do_click.continue_refcon[1] = 1000;
    // Both axes move by the same amount in opposite directions: 4 gives (54, 96). This point has x
    // first, unlike the corners passed to AddButton.
    event.u.do_click.screen_point = {50 + c.moved, 100 - c.moved};
    // For 349 ms elapsed this is (1000 + 349) * 1000 = 1349000 microseconds.
    gNow = (uint64_t{1000} + c.elapsedMs) * 1000;
    EXPECT_EQ(button->DetectSingleClick(event), c.single) << c.minor << " " << c.elapsedMs << " " << c.moved;
  }
  // The clock setting is global, so the test's clock must not stay installed for later tests.
  SetMicrosecondClock(nullptr);
}

}  // namespace
}  // namespace widgettest
