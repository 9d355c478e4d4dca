// The overlay base: colours, modifier keys and mouse positions kept across events, the event
// dispatcher, the layer/frame conversions through the host's callbacks (at their limits too),
// labels, and ellipses drawn as polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/NumericUtilities.h"
#include "ui/OverlayColors.h"
#include "ui/OverlayFixture.h"
#include "ui/OverlayWidgets.h"

namespace overlaytest {
namespace {

using testhost::DrawCall;
using testhost::DrawPathStep;

// Takes the channels in the order alpha, red, green, blue. EXPECT rather than ASSERT lets one run
// report each channel that differs.
void ExpectPix32(const Pix32& c, int a, int r, int g, int b) {
  EXPECT_EQ(c.alpha, a);
  EXPECT_EQ(c.red, r);
  EXPECT_EQ(c.green, g);
  EXPECT_EQ(c.blue, b);
}

class OverlayBase : public OverlayTest {};

TEST_F(OverlayBase, ColoursKeysAndMousePositionsAreClassWide) {
  OverlayFilter filter;
  PlainCounts counts;
  // The widget gets a null event here: its colours, keys and mouse positions can be used without
  // one.
  PlainWidget widget(nullptr, filter, counts);
  ExpectPix32(widget.GetColor(true), 255, 64, 230, 0);
  ExpectPix32(widget.GetColor(false), 255, 230, 32, 0);

  // 0x1F00 sets the five bits from 0x100 to 0x1000. GetModifiers answers 0xB00, which is 0x100 +
  // 0x200 + 0x800, so 0x400 and 0x1000 are not among the bits it reports.
  AEOverlay::AEO_SetModifiers(0x1F00);
  EXPECT_FALSE(AEOverlay::IsKeyPressed(57));
  EXPECT_TRUE(AEOverlay::IsKeyPressed(55));
  EXPECT_TRUE(AEOverlay::IsKeyPressed(56));
  EXPECT_TRUE(AEOverlay::IsKeyPressed(58));
  EXPECT_EQ(AEOverlay::GetModifiers(), 0xB00);
  AEOverlay::AEO_SetModifiers(PF_Mod_SHIFT_KEY);
  // The word before the current one comes back as it was set, with the two bits that GetModifiers
  // leaves out. Key 55 was down under 0x1F00 and is up now that shift is the one bit set.
  EXPECT_EQ(AEOverlay::GetModifiersLast(), 0x1F00);
  EXPECT_FALSE(AEOverlay::IsKeyPressed(55));

  // Storing a position first moves the old last one to the previous one: (10, 20) is last until
  // (30, 40) arrives, then it is previous.
  widget.SetMouseLast(10, 20);
  widget.SetMouseLast(30, 40);
  EXPECT_EQ(widget.GetMousePrevX(), 10);
  EXPECT_EQ(widget.GetMousePrevY(), 20);
  EXPECT_EQ(widget.GetMouseLastX(), 30);
  // Another widget of a later event sees the same last position and drag state.
  widget.SetIsDragging(true);
  widget.SetMouseDown(3, 4);
  // Built after the position and drag state were set and never told of them, so its answers can
  // come only from the class-wide state, which SetUp resets before each test.
  PlainWidget later(nullptr, filter, counts);
  EXPECT_EQ(later.GetMouseLastY(), 40);
  EXPECT_TRUE(later.GetIsDragging());
  EXPECT_EQ(later.GetMouseDownX(), 3);
}

TEST_F(OverlayBase, TheOverlayColoursAndPointMarkersHaveOneDefinition) {
  ExpectPix32(kOverlayColorSuperBlack, 255, 0, 0, 0);
  ExpectPix32(kOverlayColorPalerBlue, 255, 96, 96, 230);
  ExpectPix32(kTrackerTarget1, 255, 16, 64, 235);
  ExpectPix32(kTrackerSearch4Alt, 255, 202, 215, 140);
  // Exact comparison works because both sides round -12345.6 to the same float. The vector and the
  // point marker must carry one and the same value.
  EXPECT_EQ(kUninitializedVector.x, -12345.6f);
  EXPECT_EQ(kUninitializedVector.y, kUninitializedPoint.h);
  EXPECT_EQ(kZerozeroVector.x, 0.0f);
}

TEST_F(OverlayBase, HalfDownsamplingHalvesTheWidgetsLayer) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  hosted.effect.Settings().mWidth = 1920;
  hosted.effect.Settings().mHeight = 1080;
  hosted.effect.Settings().mDownsampleX = {1, 2};
  hosted.effect.Settings().mDownsampleY = {1, 2};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  int width = 0, height = 0;
  PlainCounts counts;
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) -> std::unique_ptr<AEOverlay> {
    auto widget = std::make_unique<PlainWidget>(event, shell, counts);
    // The widget lives no longer than its event, so the sizes are copied out while it is being
    // built.
    width = widget->LayerWidth();
    height = widget->LayerHeight();
    return widget;
  };
  PF_EventExtra hover = hosted.events.AdjustCursor({10, 10});
  ASSERT_EQ(hosted.Send(hover), 0);
  // The downsample ratio 1/2 applies per axis: 1920 * 1 / 2 = 960 and 1080 * 1 / 2 = 540.
  EXPECT_EQ(width, 960);
  EXPECT_EQ(height, 540);
}

// ---- dispatch ----

TEST_F(OverlayBase, AMissingEventFailsBeforeTheTrackerIsAsked) {
  OverlayFilter filter;
  PlainCounts counts;
  PlainWidget widget(nullptr, filter, counts);
  // The dispatcher is called directly, not through the host, so its own error code is visible. A
  // null event has to be refused first, before anything reads from it.
  EXPECT_EQ(widget.HandleStandardOverlayEvent(nullptr, false), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(Knob().trackerCalls, 0);

  // A layer-window event reaches the tracker but never the widget.
  PF_Context layerWindow{};
  layerWindow.w_type = PF_Window_LAYER;
  PF_EventExtra click{};
  click.contextH = &layerWindow;
  click.e_type = PF_Event_DO_CLICK;
  // The error is the same as for the null event, but the tracker count goes from 0 to 1: the
  // window kind is tested after the tracker was asked and before the widget is.
  EXPECT_EQ(widget.HandleStandardOverlayEvent(&click, false), PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(Knob().trackerCalls, 1);
  EXPECT_EQ(counts.downs, 0);
}

TEST_F(OverlayBase, EventsReachTheWidgetByKind) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  PlainCounts counts;
  bool takes = true;
  // A new widget is built for each event and takes is read at that moment, so changing the
  // variable later changes how the next event is answered. The counts live outside the widget for
  // the same reason.
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) {
    return std::make_unique<PlainWidget>(event, shell, counts, takes);
  };

  // A handled cursor event asks the host to redraw; the taken hover clears the chooser's.
  PF_EventExtra hover = hosted.events.AdjustCursor({5, 5}, PF_Mod_OPT_ALT_KEY);
  ASSERT_EQ(hosted.Send(hover), 0);
  EXPECT_EQ(counts.overs, 1);
  EXPECT_NE(hosted.dispatcher.LastOut().out_flags & PF_OutFlag_REFRESH_UI, 0);
  EXPECT_EQ(Knob().chooserClears, 1);
  // The event's modifiers went into the class-wide state, so key 58 still reads as down although
  // the widget that handled the hover is gone.
  EXPECT_TRUE(AEOverlay::IsKeyPressed(58));

  // A click that already asked for drags is a drag.
  PF_EventExtra click = hosted.events.Click({5, 5});
  // The drag request is set by hand before sending. It turns the click into a move, so downs stays
  // 0 and moves becomes 1.
  click.u.do_click.send_drag = 1;
  ASSERT_EQ(hosted.Send(click), 0);
  EXPECT_EQ(counts.downs, 0);
  EXPECT_EQ(counts.moves, 1);

  // Draws go to the widget unless the host says not to, and always to the chooser.
  const int chooser = Knob().chooserCalls;
  PF_EventExtra draw = hosted.events.Draw();
  ASSERT_EQ(hosted.Send(draw), 0);
  draw = hosted.events.Draw();
  draw.evt_in_flags = PF_EI_DONT_DRAW;
  ASSERT_EQ(hosted.Send(draw), 0);
  // Of the two draws one carries PF_EI_DONT_DRAW: the widget's count rises by 1, the chooser's by
  // 2.
  EXPECT_EQ(counts.draws, 1);
  EXPECT_EQ(Knob().chooserCalls, chooser + 2);

  // A click the widget does not take passes on to the chooser.
  takes = false;
  PF_EventExtra missed = hosted.events.Click({5, 5});
  ASSERT_EQ(hosted.Send(missed), 0);
  // The widget is still asked before the chooser, so this click counts as a down, the first one,
  // since the earlier click went to moves. The chooser is at its starting count plus two draws
  // plus this click.
  EXPECT_EQ(counts.downs, 1);
  EXPECT_EQ(Knob().chooserCalls, chooser + 3);
}

TEST_F(OverlayBase, AnUnhandledCursorEventLeavesTheRefreshFlagAlone) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  PlainCounts counts;
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) {
    return std::make_unique<PlainWidget>(event, shell, counts, false);
  };
  PF_EventExtra hover = hosted.events.AdjustCursor({5, 5});
  ASSERT_EQ(hosted.Send(hover), 0);
  // The widget was asked and declined, because its last argument is false. The refresh flag
  // therefore depends on the widget's answer and not on the fact that it was called.
  EXPECT_EQ(counts.overs, 1);
  EXPECT_EQ(hosted.dispatcher.LastOut().out_flags & PF_OutFlag_REFRESH_UI, 0);
}

TEST_F(OverlayBase, ATrackerOverlayThatHandlesTheEventWinsBeforeTheWidget) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  PlainCounts counts;
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) {
    return std::make_unique<PlainWidget>(event, shell, counts);
  };
  Knob().trackerHandles = true;
  Knob().trackerResult = 7;
  PF_EventExtra click = hosted.events.Click({5, 5});
  ASSERT_EQ(hosted.Send(click), 0);
  // The 7 does not show in Send's result. The fixture's hook keeps the overlay's result in
  // lastOverlayResult and tells the shell only whether the event was marked as handled.
  EXPECT_EQ(Knob().lastOverlayResult, 7);
  EXPECT_EQ(counts.downs, 0);
  EXPECT_EQ(Knob().trackerCalls, 1);
}

// ---- conversions ----

// Runs check on a plain widget of one cursor event of the hosted effect.
void WithWidget(HostedOverlay& hosted, const std::function<void(PlainWidget&, PF_EventExtra&)>& check) {
  PlainCounts counts;
  // The check runs inside the hook, while the event is in progress. Returning no widget makes the
  // fixture's hook answer false without dispatching, so the calls made by check are the only ones
  // on this widget. The hook refers to locals of this function and serves just the one event sent
  // below.
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) -> std::unique_ptr<AEOverlay> {
    PlainWidget widget(event, shell, counts, false);
    check(widget, *event);
    return nullptr;
  };
  PF_EventExtra hover = hosted.events.AdjustCursor({0, 0});
  ASSERT_EQ(hosted.Send(hover), 0);
}

TEST_F(OverlayBase, ConversionsSaturateAtBothEndsThroughTheIdentityView) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  bool ran = false;
  WithWidget(hosted, [&](PlainWidget& widget, PF_EventExtra& event) {
    ran = true;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The largest 16.16 fixed value is 2147483647 / 65536 = 32767.99998, which rounds to 32768 as
    // a float. The upper limit therefore looks like the mirror image of the lower one, -32768.
    const float top = float(2147483647 / 65536.0);
    EXPECT_EQ(widget.Layer2CompFrame(Vector2{0.0f, 1e6f}).y, top);
    EXPECT_EQ(widget.Layer2CompFrame(Vector2{0.0f, -1e6f}).y, -32768.0f);
    // NaN has to be caught before the value becomes an integer, as that conversion is undefined in
    // C++. It counts as 0.
    EXPECT_EQ(widget.Layer2CompFrame(Vector2{nan, 0.0f}).x, 0.0f);
    EXPECT_EQ(widget.CompFrame2Layer(Vector2{1e6f, 0.0f}).x, top);
    EXPECT_EQ(widget.CompFrame2Layer(Vector2{0.0f, -1e6f}).y, -32768.0f);
    EXPECT_EQ(widget.CompFrame2Layer(Vector2{0.0f, nan}).y, 0.0f);
    PF_FixedPoint fixed{};
    // A pixel count of 2^30 would need 2^46 in 16.16 form, far beyond 32 bits, so both ends must
    // stop at the limits of int32_t instead of wrapping round.
    AEOverlay::CompFrame2Layer(widget.InDataForTest(), &event, 1 << 30, -(1 << 30), &fixed);
    EXPECT_EQ(fixed.x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(fixed.y, std::numeric_limits<int32_t>::min());
    // Vector2 keeps the vertical in x and the horizontal in y, so x becomes v and y becomes h. The
    // converted 1e6 arrives as 32768, one more than a short can hold, and is clamped to 32767.
    const ShortPoint narrowed = AEOverlay::ToShortPoint(widget.Layer2CompFrame(Vector2{1e6f, -1e6f}), false);
    EXPECT_EQ(narrowed.v, 32767);
    EXPECT_EQ(narrowed.h, -32768);
    // The narrowing has to clamp by itself as well: here 1e6 reaches it without a conversion that
    // has already limited the value.
    const ShortPoint direct = AEOverlay::ToShortPoint(Vector2{-1e6f, 1e6f}, false);
    EXPECT_EQ(direct.v, -32768);
    EXPECT_EQ(direct.h, 32767);
  });
  EXPECT_TRUE(ran);
}

TEST_F(OverlayBase, ConversionsFollowTheViewAndTheMissingCallbacks) {
  testhost::CompView view;
  view.mZoom = 2.0;
  view.mPanX = 10.0;
  view.mPanY = 20.0;
  HostedOverlay hosted(testhost::HostProfile::AfterEffects(), view);
  hosted.effect.Settings().mWidth = 200;
  hosted.effect.Settings().mHeight = 100;
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  WithWidget(hosted, [&](PlainWidget& widget, PF_EventExtra& event) {
    // With zoom 2 and pan (10, 20) the horizontal 3 becomes 3 * 2 + 10 = 16, found in y, and the
    // vertical 5 becomes 5 * 2 + 20 = 30, found in x.
    const Vector2 frame = widget.Layer2CompFrame(Vector2{5.0f, 3.0f});  // layer x 3, y 5
    EXPECT_EQ(frame.y, 16.0f);
    EXPECT_EQ(frame.x, 30.0f);
    const Vector2 layer = widget.CompFrame2Layer(frame);
    EXPECT_EQ(layer.y, 3.0f);
    EXPECT_EQ(layer.x, 5.0f);
    Vector2 fromInts;
    // The integer form takes the horizontal first, unlike the Vector2 forms. 16 goes back to (16 -
    // 10) / 2 = 3, which again lands in y.
    AEOverlay::CompFrame2Layer(widget.InDataForTest(), &event, 16, 30, &fromInts);
    EXPECT_EQ(fromInts.y, 3.0f);
    // Frame (110, 70) is layer (50, 25): the centre of the 200 x 100 layer is (100, 50).
    const Vector2 offset = widget.OffsetFromLayerCenter(110.0f, 70.0f);
    // 50 - 100 = -50 across and 25 - 50 = -25 down; the result uses the same swapped axes as the
    // other vectors.
    EXPECT_EQ(offset.y, -50.0f);
    EXPECT_EQ(offset.x, -25.0f);
  });

  // Without comp-to-layer the frame-to-layer forms leave their result alone, or give (0, 0);
  // the integer form runs what exists.
  hosted.events.Withdraw(testhost::CompWindowEvents::kCompToLayer);
  WithWidget(hosted, [&](PlainWidget& widget, PF_EventExtra& event) {
    // The odd starting values tell an untouched result from one that was set to zero.
    Vector2 kept{-1.0f, -2.0f};
    const Vector2 frame{30.0f, 16.0f};
    widget.CompFrame2Layer(&frame, &kept);
    EXPECT_EQ(kept.x, -1.0f);
    EXPECT_EQ(kept.y, -2.0f);
    EXPECT_EQ(widget.CompFrame2Layer(frame).y, 0.0f);
    Vector2 fromInts;
    AEOverlay::CompFrame2Layer(widget.InDataForTest(), &event, 16, 30, &fromInts);
    EXPECT_EQ(fromInts.y, 3.0f);  // frame to source only: the view's inverse
    // The conversion gives (0, 0), so the offset is 0 minus the horizontal centre: 0 - 100 = -100.
    EXPECT_EQ(widget.OffsetFromLayerCenter(110.0f, 70.0f).y, -100.0f);
  });

  // Without layer-to-comp the layer point is the frame point, even with source-to-frame.
  hosted.events.Withdraw(testhost::CompWindowEvents::kLayerToComp);
  WithWidget(hosted, [&](PlainWidget& widget, PF_EventExtra&) {
    const Vector2 frame = widget.Layer2CompFrame(Vector2{5.0f, 3.0f});
    EXPECT_EQ(frame.y, 3.0f);
    EXPECT_EQ(frame.x, 5.0f);
  });
  // The one call belongs to the first block's Layer2CompFrame. The last block adds none, so a
  // missing layer-to-comp ends the conversion before source-to-frame is tried.
  EXPECT_EQ(hosted.events.Calls(testhost::CompWindowEvents::kSourceToFrame), 1);
}

// ---- labels and shapes ----

std::vector<DrawCall> DrawWith(HostedOverlay& hosted, const std::function<void(PlainWidget&)>& draw) {
  PlainCounts counts;
  Knob().widget = [&](FilterShell& shell, PF_EventExtra* event) {
    auto widget = std::make_unique<PlainWidget>(event, shell, counts);
    // The drawing code goes into the widget and runs when the draw event reaches it, as drawing
    // needs the context of such an event.
    widget->onDraw = draw;
    return widget;
  };
  // Clearing first means the calls returned belong to this one draw, even when a test draws
  // several times with the same host.
  hosted.recorder.Clear();
  PF_EventExtra event = hosted.events.Draw();
  // ASSERT cannot be used in a function that returns a value. The calls come back even after a
  // failure here, so callers check their number before they index them.
  EXPECT_EQ(hosted.Send(event), 0);
  EXPECT_EQ(counts.draws, 1);
  // A drawing object that is not released by the end of the event fails whichever test drew it.
  EXPECT_EQ(hosted.recorder.LiveObjects(), 0);
  return hosted.recorder.Calls();
}

// grey is a 16-bit level while the recorded channels run from 0 to 1: 0xEA00 is 59904, and 59904 /
// 65535 is about 0.914.
void ExpectText(const DrawCall& call, const std::u16string& text, float x, float y, uint16_t grey) {
  EXPECT_EQ(call.mKind, DrawCall::Kind::kDrawString);
  EXPECT_EQ(call.mText, text);
  EXPECT_EQ(call.mOrigin.x, x);
  EXPECT_EQ(call.mOrigin.y, y);
  EXPECT_EQ(call.mColour.red, grey / 65535.0f);
  EXPECT_EQ(call.mColour.green, grey / 65535.0f);
  EXPECT_EQ(call.mColour.blue, grey / 65535.0f);
}

TEST_F(OverlayBase, GenericLabelsAppendTheValueOverAShadowExceptInPremiere) {
  for (const bool premiere : {false, true}) {
    HostedOverlay hosted(premiere ? testhost::HostProfile::Premiere(13, 2) : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const std::vector<DrawCall> calls =
        DrawWith(hosted, [](PlainWidget& widget) { widget.DrawLabelGeneric(std::string("X "), 5, 9, 12.345f); });
    ASSERT_EQ(calls.size(), premiere ? 1u : 2u);
    // The shadow comes first so that the label covers it, one pixel right and down: (5, 9) becomes
    // (6, 10). As a float 12.345 lies slightly above that number, so two decimals give 12.35.
    if (!premiere) ExpectText(calls[0], u"X 12.35", 6.0f, 10.0f, 0x8000);
    ExpectText(calls.back(), u"X 12.35", 5.0f, 9.0f, 0xEA00);
  }
}

TEST_F(OverlayBase, ShadowedCirclesDrawTheShadowOnePixelRightFirst) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const std::vector<DrawCall> calls = DrawWith(hosted, [](PlainWidget& widget) {
    // The first colour, red, is the circle's and the second, blue, is the shadow's; 2.0f is the
    // pen size. The centre is 40 down and 30 across.
    widget.AEDrawCircleWithShadow(Vector2{40.0f, 30.0f}, 6.0f, 3, 255, 0, 0, 2.0f, 0, 0, 255);
  });
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].mColour.blue, 1.0f);
  // Only the horizontal moves, 30 + 1 = 31; the vertical stays at 40.
  EXPECT_EQ(calls[0].mPath[0].mX, 31.0f);  // the arc's centre, horizontal
  EXPECT_EQ(calls[0].mPath[0].mY, 40.0f);
  EXPECT_EQ(calls[1].mColour.red, 1.0f);
  EXPECT_EQ(calls[1].mPath[0].mX, 30.0f);
  EXPECT_EQ(calls[1].mPenSize, 2.0f);
  EXPECT_EQ(calls[1].mPath[0].mRadius, 6.0f);
}

TEST_F(OverlayBase, OutsideADrawEventNothingIsDrawnAndNothingFails) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  WithWidget(hosted, [](PlainWidget& widget, PF_EventExtra&) {
    // The event is a cursor event, so there is no draw context. Each drawing helper called below
    // has to notice that and return without recording anything.
    EXPECT_EQ(widget.DrawContext(), nullptr);
    widget.AEDrawLine(Vector2{0, 0}, Vector2{10, 10}, kOverlayColorNorm, 1);
    widget.AEDrawCircle(Vector2{5, 5}, 3.0f, 0, kOverlayColorNorm, 1.0f, true, kOverlayColorSelect);
    widget.DrawLabelGeneric(std::string("a"), 1, 1, 1.0f);
    widget.DrawCircleAspectCorrected(nullptr, nullptr, Vector2{5, 5}, Vector2{5, 9}, kOverlayColorNorm, 0, 1);
  });
  EXPECT_TRUE(hosted.recorder.Calls().empty());
}

// The polygon's points as (x, y) frame pixels.
std::vector<std::pair<float, float>> PolygonPoints(const DrawCall& call) {
  std::vector<std::pair<float, float>> points;
  for (const DrawPathStep& step : call.mPath) points.emplace_back(step.mX, step.mY);
  return points;
}

TEST_F(OverlayBase, AspectCorrectedCirclesAreEllipsesInLayerPixels) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  hosted.effect.Settings().mPixelAspect = {2, 1};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const std::vector<DrawCall> calls = DrawWith(hosted, [](PlainWidget& widget) {
    // The second point lies 10 pixels to the right of the centre, because y is the horizontal.
    // Pixels twice as wide as high make that distance 20 pixels going down.
    widget.DrawCircleAspectCorrected(nullptr, nullptr, Vector2{100.0f, 100.0f}, Vector2{100.0f, 110.0f},
                                     kOverlayColorNorm, 0, 1);
  });
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].mKind, DrawCall::Kind::kStrokePath);
  const auto points = PolygonPoints(calls[0]);
  // Moved to point 0, lines through points 1 to 179 and back to point 0.
  ASSERT_EQ(points.size(), 181u);
  EXPECT_EQ(calls[0].mPath.front().mKind, DrawPathStep::Kind::kMove);
  // Exact equality holds only if the outline closes on point 0 itself and not on a newly computed
  // point at 360 degrees.
  EXPECT_EQ(points.front(), points.back());
  for (size_t i = 0; i < 180; ++i) {
    // The identity view: frame pixels are layer pixels. Semi-axes 10 across, 20 down.
    const double dx = points[i].first - 100.0, dy = points[i].second - 100.0;
    // Dividing by the semi-axes maps the ellipse to a unit circle, where atan2 gives the curve's
    // own angle. The ellipse point at that angle must then coincide with the drawn one.
    const double angle = std::atan2(dy / 20.0, dx / 10.0);
    const double ex = 10.0 * std::cos(angle), ey = 20.0 * std::sin(angle);
    EXPECT_LT(std::hypot(dx - ex, dy - ey), 1e-3) << "point " << i;
  }
}

TEST_F(OverlayBase, DegenerateEllipsesDrawNothingOrAFlatOutline) {
  HostedOverlay hosted(testhost::HostProfile::AfterEffects());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(DrawWith(hosted, [](PlainWidget& widget) {
                // The centre and both further points are the same, so the ellipse has no extent in
                // either direction and no path is recorded.
                widget.DrawEllipseLayerCoord(nullptr, nullptr, 50, 50, 50, 50, 50, 50, kOverlayColorNorm, 0, 1, 0);
              }).empty());
  const std::vector<DrawCall> flat = DrawWith(hosted, [](PlainWidget& widget) {
    // This form takes x before y. All three points lie on y = 50, so the outline collapses to a
    // line from 50 - 10 = 40 to 50 + 10 = 60. The third point, 5 pixels away on the same line,
    // does not widen it.
    widget.DrawEllipseLayerCoord(nullptr, nullptr, 50, 50, 60, 50, 55, 50, kOverlayColorNorm, 0, 1, 0);
  });
  ASSERT_EQ(flat.size(), 1u);
  float left = 1e9f, right = -1e9f;
  for (const auto& [x, y] : PolygonPoints(flat[0])) {
    EXPECT_NEAR(y, 50.0f, 1e-4f);
    left = std::min(left, x);
    right = std::max(right, x);
  }
  EXPECT_NEAR(left, 40.0f, 1e-3f);
  EXPECT_NEAR(right, 60.0f, 1e-3f);
}

TEST_F(OverlayBase, EggDistortionMovesUnitCirclePointsOntoTheEggCurve) {
  for (const float egg : {0.3f, -0.3f}) {
    // Starting at 2 degrees leaves out the point (1, 0), which is tested separately after the
    // loops.
    for (int degrees = 2; degrees < 360; degrees += 2) {
      const double phi = degrees * M_PI / 180.0;
      const float a = float(std::cos(phi)), b = float(std::sin(phi));
      float first = 0, second = 0;
      SoftMask::EggShapeEllipseDistortion(&first, &second, a, b, egg);
      const double f = first, s = second;
      // The egg curve is f^2 + s^2 - egg * f * s^2 = 1. With egg = 0 this would be the unit
      // circle; the sign of egg decides which side bulges.
      EXPECT_NEAR(f * f + s * s - egg * f * s * s, 1.0, 1e-4) << egg << " at " << degrees;
      // The point keeps its direction from the centre.
      EXPECT_NEAR(std::atan2(s, f), std::atan2(double(b), double(a)), 1e-5) << egg << " at " << degrees;
      // The ratio below divides by b. At 180 degrees the computed sine is tiny but not zero, so
      // that angle still goes through the solver.
      if (b == 0.0f) continue;
      const double ratio = double(a) / double(b);
      // Keeping the direction means f = ratio * s. Put into the curve's equation, this leaves a
      // cubic in s alone: -egg * ratio * s^3 + (ratio^2 + 1) * s^2 - 1 = 0. The solver's root is
      // put back into it below.
      const double t = SolveCubicNewtonRaphson(-egg * ratio, ratio * ratio + 1.0, 0.0, -1.0, b, 0.00001);
      EXPECT_LT(std::fabs(-egg * ratio * t * t * t + (ratio * ratio + 1.0) * t * t - 1.0), 1e-7);
    }
  }
  float first = 0, second = 0;
  // With a second coordinate of 0 no ratio can be formed. (1, 0) already satisfies the curve for
  // any egg value, so it must come back exactly.
  SoftMask::EggShapeEllipseDistortion(&first, &second, 1.0f, 0.0f, 0.5f);
  EXPECT_EQ(first, 1.0f);
  EXPECT_EQ(second, 0.0f);
}

}  // namespace
}  // namespace overlaytest
