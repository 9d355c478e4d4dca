// The drawing context through the test host's recording suites: where rectangles, text and
// shapes reach the host, in which colours, which host objects stay alive between calls, and
// how construction fails without the host's drawing suites.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shell/controls/AEDrawContext.h"
#include "shell/controls/WidgetFixture.h"

namespace widgettest {
namespace {

using testhost::DrawCall;
using testhost::DrawPathStep;

// The control's frame in the window: left 100, top 40.
constexpr PF_LRect kControlFrame{100, 40, 300, 200};

// The host gets left, top, width and height as floats, while the tests think in edges. The casts
// drop any fraction, so this suits whole-pixel rectangles.
ShortRect Painted(const DrawCall& call) {
  const DRAWBOT_RectF32& r = call.mRect;
  return {int16_t(r.top), int16_t(r.left), int16_t(r.top + r.height), int16_t(r.left + r.width)};
}

// Prints the edges in the order of the ShortRect fields: top, left, bottom, right.
std::string Describe(const ShortRect& r) {
  return "(" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
         std::to_string(r.right) + ")";
}

void ExpectStep(const DrawPathStep& step, DrawPathStep::Kind kind, float x, float y) {
  EXPECT_EQ(step.mKind, kind);
  EXPECT_FLOAT_EQ(step.mX, x);
  EXPECT_FLOAT_EQ(step.mY, y);
}

// Alpha is expected to be 1 whatever alpha byte the caller passed. Red, green and blue are
// compared exactly, so expected values have to be written as the same float division, such as 128
// / 255.0f.
void ExpectColour(const DRAWBOT_ColorRGBA& c, float red, float green, float blue) {
  EXPECT_EQ(c.red, red);
  EXPECT_EQ(c.green, green);
  EXPECT_EQ(c.blue, blue);
  EXPECT_EQ(c.alpha, 1.0f);
}

// The context needs these four suites at version 1. The construction test withdraws them one after
// another.
const char* const kDrawbotSuites[] = {kDRAWBOT_DrawSuite, kDRAWBOT_SupplierSuite, kDRAWBOT_SurfaceSuite,
                                      kDRAWBOT_PathSuite};

// Each test draws through a real AEDrawContext and then looks at the calls the recorder has kept.
// The recorder outlives the contexts, so calls can be read after a context is gone, and they add
// up over several contexts until Clear().
class DrawContext : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    mEvent.contextH = mRecorder.Context();
    mEvent.e_type = PF_Event_DRAW;
    mEvent.effect_win.current_frame = kControlFrame;
    // The filter gets the call's records and the event by address, so they must live as long as it
    // does. A filter without this step has no host records, and construction fails on it.
    mFilter.Initialize(PF_Cmd_EVENT, &mCall->in, &mCall->out, mCall->params, &mCall->output, &mEvent);
  }

  // Used as Make()->..., the context lives until the end of that statement. Tests that need pens
  // or paths to last over several calls keep the pointer instead.
  std::unique_ptr<AEDrawContext> Make() { return std::make_unique<AEDrawContext>(&mFilter, &mEvent); }

  // The construction's failure code, 0 when it succeeds.
  int32_t ConstructionFailure() {
    // The constructor reports failure by throwing an int32_t. On success the context is destroyed
    // at once, so what it acquired should be released by the time this returns.
    try {
      Make();
      return 0;
    } catch (int32_t code) {
      return code;
    }
  }

  // Compares acquisitions with releases per suite. After a failed construction this matters most:
  // C++ does not run the destructor of an object whose constructor threw, so the suites already
  // acquired have to be released some other way.
  void ExpectSuitesBalanced() {
    testhost::SuiteRegistry& suites = mHost.Suites();
    for (const char* name : kDrawbotSuites) {
      EXPECT_EQ(suites.Acquisitions(name, 1), suites.Releases(name, 1)) << name;
    }
    EXPECT_EQ(suites.Acquisitions(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1),
              suites.Releases(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1));
  }

  PF_EventExtra mEvent{};
  WidgetFilter mFilter{mDeliveries};
};

TEST_F(DrawContext, StrokeRectPaintsFourStripsInsideTheRectangle) {
  Make()->StrokeRect({10, 10, 20, 30}, {0, 0, 0}, 1, kCoordAbsolute);
  // Outside the frame nothing is painted; within it all four strips are.
  mEvent.effect_win.current_frame = {0, 0, 300, 200};
  Make()->StrokeRect({10, 10, 20, 30}, {0, 0, 0}, 1, kCoordAbsolute);
  // The recorder holds the calls of both contexts, so exactly four means that the first rectangle,
  // which lies above and left of the frame, painted nothing.
  const std::vector<DrawCall> calls = mRecorder.Calls();
  ASSERT_EQ(calls.size(), 4u);
  // In the order top, left, bottom, right these are the left, right, top and bottom strips, each 1
  // thick and inside the edges: the right strip covers 29 to 30, not 30 to 31. The strips overlap
  // in the corners.
  const ShortRect expected[] = {{10, 10, 20, 11}, {10, 29, 20, 30}, {10, 10, 11, 30}, {19, 10, 20, 30}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].mKind, DrawCall::Kind::kPaintRect);
    EXPECT_EQ(Painted(calls[i]), expected[i]) << i << ": " << Describe(Painted(calls[i]));
  }
}

TEST_F(DrawContext, PaintRectTestsVisibilityAgainstTheFrameAndPaintsUnclipped) {
  struct Case {
    const char* what;
    ShortRect rect;
    _CoordType coords;
    bool painted;
    ShortRect window;
  };
  // The frame covers 100 to 300 across and 40 to 200 down. A rectangle ending at (40, 100) only
  // touches it and is dropped; one pixel more and it is painted whole, outside part included. The
  // one starting at 300 has no width left once clamped to the frame.
  const Case cases[] = {
      {"relative to the frame", {0, 0, 10, 10}, kCoordRelative, true, {40, 100, 50, 110}},
      {"wholly outside", {0, 0, 40, 100}, kCoordAbsolute, false, {}},
      {"one pixel inside, painted whole", {0, 0, 41, 101}, kCoordAbsolute, true, {0, 0, 41, 101}},
      {"clamped width 0", {50, 300, 60, 320}, kCoordAbsolute, false, {}},
      {"bottom above top", {60, 150, 50, 160}, kCoordAbsolute, false, {}},
      {"right left of left", {50, 160, 60, 150}, kCoordAbsolute, false, {}},
  };
  for (const Case& c : cases) {
    mRecorder.Clear();
    // Colours have 16 bits per channel here, so 65535 becomes 1.0 and 32768 becomes 32768 / 65535,
    // slightly more than a half.
    Make()->PaintRect(c.rect, {65535, 32768, 0}, c.coords);
    const std::vector<DrawCall> calls = mRecorder.Calls();
    ASSERT_EQ(calls.size(), c.painted ? 1u : 0u) << c.what;
    if (c.painted) {
      EXPECT_EQ(Painted(calls[0]), c.window) << c.what << ": " << Describe(Painted(calls[0]));
      ExpectColour(calls[0].mColour, 1.0f, 32768 / 65535.0f, 0.0f);
    }
  }
  // The last case paints nothing and the recorder was cleared before it, so an empty list here
  // shows that EraseRect reaches the host with no call, even for a visible rectangle.
  Make()->EraseRect({0, 0, 100, 100}, kCoordRelative);
  EXPECT_TRUE(mRecorder.Calls().empty());
}

TEST_F(DrawContext, ThePointFormOfTextStartsWhereTheRectangleFormDoes) {
  // Pascal strings: the first byte is the length, 2 for the text and 6 for the font name.
  const unsigned char text[] = "\x02Hi";
  const unsigned char font[] = "\x06Geneva";
  for (_CoordType coords : {kCoordAbsolute, kCoordRelative}) {
    mRecorder.Clear();
    {
      const std::unique_ptr<AEDrawContext> context = Make();
      // The point is vertical first, so 70 is the baseline's y and 25 its x. The rectangle form
      // takes the same two numbers from its bottom and left.
      context->DrawText(text, font, ShortPoint{70, 25}, {0, 65535, 0}, coords);
      // The rectangle form reads only left and bottom.
      context->DrawText(text, font, ShortRect{-5, 25, 70, 31}, {0, 65535, 0}, coords);
    }
    const std::vector<DrawCall> calls = mRecorder.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].mKind, DrawCall::Kind::kDrawString);
    EXPECT_EQ(calls[0].mText, u"Hi");
    // Relative coordinates are moved by the frame's top left corner, 100 across and 40 down.
    const float dx = coords == kCoordRelative ? 100.0f : 0.0f;
    const float dy = coords == kCoordRelative ? 40.0f : 0.0f;
    EXPECT_EQ(calls[0].mOrigin.x, 25.0f + dx);
    EXPECT_EQ(calls[0].mOrigin.y, 70.0f + dy);
    EXPECT_EQ(calls[1].mOrigin.x, calls[0].mOrigin.x);
    EXPECT_EQ(calls[1].mOrigin.y, calls[0].mOrigin.y);
    ExpectColour(calls[0].mColour, 0.0f, 1.0f, 0.0f);
  }
}

TEST_F(DrawContext, TheRectangleFormOfCircleIsInscribedByTheWidth) {
  // The bytes are alpha, red, green, blue. Alpha is 0, yet the circle is expected fully opaque.
  const Pix32 stroke{{0, 255, 128, 0}};  // the alpha byte is ignored
  // The rectangle is 20 wide and 40 high, so the two possible radii differ: half the width gives
  // 10, and the centre is (10, 20). With the fill switched off, the fill colour has no effect and
  // one stroke is recorded.
  Make()->AEDrawCircle(ShortRect{0, 0, 40, 20}, 0, stroke, 2.0f, false, Pix32::Black, kCoordAbsolute);
  const std::vector<DrawCall> calls = mRecorder.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mKind, DrawCall::Kind::kStrokePath);
  EXPECT_EQ(calls[0].mPenSize, 2.0f);
  ExpectColour(calls[0].mColour, 1.0f, 128 / 255.0f, 0.0f);
  ASSERT_EQ(calls[0].mPath.size(), 1u);
  const DrawPathStep& arc = calls[0].mPath[0];
  ExpectStep(arc, DrawPathStep::Kind::kArc, 10.0f, 20.0f);
  EXPECT_EQ(arc.mRadius, 10.0f);
  EXPECT_EQ(arc.mStart, 0.0f);
  EXPECT_EQ(arc.mSweep, 360.0f);
}

TEST_F(DrawContext, AFilledCircleIsFilledThenOutlinedAroundItsTranslatedCentre) {
  // Centres are vertical first.
  Make()->AEDrawCircle(Vector2{5.0f, 7.5f}, 3.0f, 0, Pix32::White, 1.0f, true, Pix32{{0, 0, 0, 51}}, kCoordRelative);
  // Two calls for one circle: the fill comes first so that the outline lies on top of it. Both use
  // the same arc.
  const std::vector<DrawCall> calls = mRecorder.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].mKind, DrawCall::Kind::kFillPath);
  EXPECT_EQ(calls[0].mFillType, kDRAWBOT_FillType_Winding);
  ExpectColour(calls[0].mColour, 0.0f, 0.0f, 51 / 255.0f);
  EXPECT_EQ(calls[1].mKind, DrawCall::Kind::kStrokePath);
  ExpectColour(calls[1].mColour, 1.0f, 1.0f, 1.0f);
  for (const DrawCall& call : calls) {
    ASSERT_EQ(call.mPath.size(), 1u);
    // The centre (5, 7.5) is vertical first, so x = 7.5 + 100 and y = 5 + 40.
    ExpectStep(call.mPath[0], DrawPathStep::Kind::kArc, 107.5f, 45.0f);
  }
}

TEST_F(DrawContext, ArcsOfAWholeTurnOrMoreAreFullCircles) {
  struct Case {
    float start, end;
    float recordedStart, recordedSweep;
  };
  // The sweep is end minus start and keeps its sign: 30 to -60 gives -90. Once it reaches 360 in
  // either direction, as 90 to -270 does with -360, a full circle from 0 is drawn. 359.9 is still
  // an ordinary arc.
  const Case cases[] = {{0.0f, 360.0f, 0.0f, 360.0f},
                        {90.0f, -270.0f, 0.0f, 360.0f},
                        {0.0f, 359.9f, 0.0f, 359.9f},
                        {45.0f, 135.0f, 45.0f, 90.0f},
                        {30.0f, -60.0f, 30.0f, -90.0f}};
  for (const Case& c : cases) {
    mRecorder.Clear();
    Make()->AEDrawArc(Vector2{50.0f, 60.0f}, 8.0f, c.start, c.end, Pix32::Red, 1.0f, false, Pix32::Black,
                      kCoordAbsolute);
    const std::vector<DrawCall> calls = mRecorder.Calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].mPath.size(), 1u);
    const DrawPathStep& arc = calls[0].mPath[0];
    // The centre is vertical first here too: {50, 60} is x = 60, y = 50.
    ExpectStep(arc, DrawPathStep::Kind::kArc, 60.0f, 50.0f);
    EXPECT_FLOAT_EQ(arc.mStart, c.recordedStart) << c.start << " to " << c.end;
    EXPECT_FLOAT_EQ(arc.mSweep, c.recordedSweep) << c.start << " to " << c.end;
  }
}

TEST_F(DrawContext, PolygonsCloseOnTheirFirstPoint) {
  const float xs[] = {1.5f, 10.0f, 10.0f};
  const float ys[] = {2.0f, 2.0f, 12.25f};
  {
    const std::unique_ptr<AEDrawContext> context = Make();
    // One point is allowed: the path moves there and closes with a line to the same place, which
    // makes two steps.
    context->AEDrawPolygon(xs, ys, 1, 0, 255, 0, 0, 1.5f, kCoordAbsolute);
    context->AEDrawPolygon(xs, ys, 3, 0, 0, 0, 255, 2.0f, kCoordRelative);
    // Missing arrays or no point: nothing drawn, nothing failed.
    context->AEDrawPolygon(nullptr, ys, 3, 0, 0, 0, 255, 2.0f, kCoordAbsolute);
    context->AEDrawPolygon(xs, nullptr, 3, 0, 0, 0, 255, 2.0f, kCoordAbsolute);
    context->AEDrawPolygon(xs, ys, 0, 0, 0, 0, 255, 2.0f, kCoordAbsolute);
  }
  const std::vector<DrawCall> calls = mRecorder.Calls();
  // Just the two valid polygons were recorded; the three calls with a missing array or no points
  // added nothing.
  ASSERT_EQ(calls.size(), 2u);
  ASSERT_EQ(calls[0].mPath.size(), 2u);
  ExpectStep(calls[0].mPath[0], DrawPathStep::Kind::kMove, 1.5f, 2.0f);
  ExpectStep(calls[0].mPath[1], DrawPathStep::Kind::kLine, 1.5f, 2.0f);
  EXPECT_EQ(calls[0].mPenSize, 1.5f);
  ExpectColour(calls[0].mColour, 1.0f, 0.0f, 0.0f);
  ASSERT_EQ(calls[1].mPath.size(), 4u);
  // Polygon points come as separate x and y arrays, so unlike circle centres they need no swap:
  // 1.5 + 100 and 2 + 40.
  ExpectStep(calls[1].mPath[0], DrawPathStep::Kind::kMove, 101.5f, 42.0f);
  ExpectStep(calls[1].mPath[1], DrawPathStep::Kind::kLine, 110.0f, 42.0f);
  ExpectStep(calls[1].mPath[2], DrawPathStep::Kind::kLine, 110.0f, 52.25f);
  ExpectStep(calls[1].mPath[3], DrawPathStep::Kind::kLine, 101.5f, 42.0f);
}

TEST_F(DrawContext, OutlinedRectanglesReadTheirRectAsTwoCorners) {
  // Fields top, left, bottom, right hold x1, y1, x2, y2.
  const Rect corners{10, 20, 30, 50};
  // Read as two corners, (10, 20) and (30, 50), and moved by (100, 40), the rectangle runs from
  // (110, 60) to (130, 90). Taking the fields by their names would swap x and y.
  Make()->AEDrawRect(corners, 0, 0, 255, 0, 3, kCoordRelative);
  const std::vector<DrawCall> calls = mRecorder.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mPenSize, 3.0f);
  ExpectColour(calls[0].mColour, 0.0f, 1.0f, 0.0f);
  const std::vector<DrawPathStep>& path = calls[0].mPath;
  // One move and four lines: the last line returns to the start, so the outline is closed by a
  // step of its own.
  ASSERT_EQ(path.size(), 5u);
  ExpectStep(path[0], DrawPathStep::Kind::kMove, 110.0f, 60.0f);
  ExpectStep(path[1], DrawPathStep::Kind::kLine, 110.0f, 90.0f);
  ExpectStep(path[2], DrawPathStep::Kind::kLine, 130.0f, 90.0f);
  ExpectStep(path[3], DrawPathStep::Kind::kLine, 130.0f, 60.0f);
  ExpectStep(path[4], DrawPathStep::Kind::kLine, 110.0f, 60.0f);
}

TEST_F(DrawContext, IntegerCoordinatesTranslateInSixteenBits) {
  // A frame this far right makes the sum leave the 16-bit range: 33000 - 65536 = -32536. The path
  // gets the wrapped value as a float.
  mEvent.effect_win.current_frame = {32000, 0, 32767, 100};
  const Rect corners{1000, 0, 1001, 1};
  Make()->AEDrawRect(corners, 0, 0, 0, 0, 1, kCoordRelative);
  const std::vector<DrawCall> calls = mRecorder.Calls();
  ASSERT_EQ(calls.size(), 1u);
  // 32000 + 1000 wraps to -32536.
  ExpectStep(calls[0].mPath[0], DrawPathStep::Kind::kMove, -32536.0f, 0.0f);
}

TEST_F(DrawContext, LinesUseTheirOwnPenAndLeaveTheCurrentOnesAlone) {
  {
    const std::unique_ptr<AEDrawContext> context = Make();
    // This pen and the path begun on the next lines are the context's current ones; the line drawn
    // below must not use, release or stroke them.
    context->SetupPen(0, 255, 255, 255, 4.0f);
    context->AEMoveTo(0.0f, 0.0f, kCoordAbsolute);
    context->AELineTo(5.0f, 5.0f, kCoordAbsolute);
    // Points are vertical first.
    context->AEDrawLine(ShortPoint{3, 4}, ShortPoint{13, 24}, 0, 0, 0, 255, 2, kCoordRelative);
    // The line's own pen and path are already released at this point, while the context is still
    // alive.
    EXPECT_EQ(mRecorder.LiveObjects(), 2) << "the current pen and path stay";
    context->AEStrokePath();
  }
  const std::vector<DrawCall> calls = mRecorder.Calls();
  // Calls are recorded when they are stroked, so the line comes first although the open path was
  // begun before it. That path still has its own pen of 4 and its two steps.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].mPenSize, 2.0f);
  ExpectColour(calls[0].mColour, 0.0f, 0.0f, 1.0f);
  ASSERT_EQ(calls[0].mPath.size(), 2u);
  // {3, 4} is vertical first: x = 4 + 100, y = 3 + 40.
  ExpectStep(calls[0].mPath[0], DrawPathStep::Kind::kMove, 104.0f, 43.0f);
  ExpectStep(calls[0].mPath[1], DrawPathStep::Kind::kLine, 124.0f, 53.0f);
  EXPECT_EQ(calls[1].mPenSize, 4.0f);
  EXPECT_EQ(calls[1].mPath.size(), 2u);
}

TEST_F(DrawContext, ShapesReleaseTheCurrentPenAndStrokeAnOpenPath) {
  const std::unique_ptr<AEDrawContext> context = Make();
  // Each shape after SetupPen releases that pen.
  context->SetupPen(0, 1, 2, 3, 1.0f);
  context->AEDrawCircle(Vector2{10.0f, 10.0f}, 5.0f, 0, Pix32::Red, 1.0f, false, Pix32::Black, kCoordAbsolute);
  // Not even the pen made before the shape is left, so a caller who wants to go on drawing has to
  // call SetupPen again. Lines differ in this: they leave the current pen alone.
  EXPECT_EQ(mRecorder.LiveObjects(), 0);
  context->SetupPen(0, 1, 2, 3, 1.0f);
  context->AEDrawArc(Vector2{10.0f, 10.0f}, 5.0f, 0.0f, 90.0f, Pix32::Red, 1.0f, true, Pix32::Blue, kCoordAbsolute);
  EXPECT_EQ(mRecorder.LiveObjects(), 0);

  // A path left open is stroked with the polygon's pen, together with the polygon.
  const float xs[] = {20.0f, 30.0f};
  const float ys[] = {20.0f, 20.0f};
  context->SetupPen(0, 1, 2, 3, 1.0f);
  context->AEMoveTo(0.0f, 0.0f, kCoordAbsolute);
  context->AELineTo(5.0f, 0.0f, kCoordAbsolute);
  // The recorder is emptied while the path is still open, so what follows shows what the polygon
  // call sends to the host.
  mRecorder.Clear();
  context->AEDrawPolygon(xs, ys, 2, 0, 255, 0, 0, 1.0f, kCoordAbsolute);
  EXPECT_EQ(mRecorder.LiveObjects(), 0);
  std::vector<DrawCall> calls = mRecorder.Calls();
  ASSERT_EQ(calls.size(), 1u);
  // Move and line of the open path, then move, line and closing line of the two-point polygon.
  ASSERT_EQ(calls[0].mPath.size(), 5u);
  ExpectStep(calls[0].mPath[1], DrawPathStep::Kind::kLine, 5.0f, 0.0f);
  ExpectStep(calls[0].mPath[2], DrawPathStep::Kind::kMove, 20.0f, 20.0f);
  // The red is the polygon's colour; the pen from SetupPen was dropped without stroking anything.
  ExpectColour(calls[0].mColour, 1.0f, 0.0f, 0.0f);

  context->SetupPen(0, 1, 2, 3, 1.0f);
  context->AEMoveTo(0.0f, 0.0f, kCoordAbsolute);
  mRecorder.Clear();
  context->AEDrawRect(Rect{1, 1, 2, 2}, 0, 0, 0, 0, 1, kCoordAbsolute);
  EXPECT_EQ(mRecorder.LiveObjects(), 0);
  calls = mRecorder.Calls();
  ASSERT_EQ(calls.size(), 1u);
  // One move left open plus the five steps of the rectangle.
  EXPECT_EQ(calls[0].mPath.size(), 6u);
  // Nothing is left for a later stroke.
  context->AEStrokePath();
  // The rectangle used up the open path, so a stroke without one adds no call.
  EXPECT_EQ(mRecorder.Calls().size(), 1u);
}

// Custom-UI and drawing suites that answer without the object asked for.
PF_Err NullReference(PF_ContextH, DRAWBOT_DrawRef* draw) {
  *draw = nullptr;
  // Success with a null result: the error code alone would not reveal that there is nothing to
  // draw on, so the constructor has to look at the pointer as well.
  return PF_Err_NONE;
}
PF_Err RealSupplier(DRAWBOT_DrawRef draw, DRAWBOT_SupplierRef* supplier) {
  *supplier = reinterpret_cast<DRAWBOT_SupplierRef>(draw);
  // The supplier is just the draw reference under another type. It needs to be non-null so that
  // construction gets past the supplier and on to the surface.
  return PF_Err_NONE;
}
PF_Err NullSupplier(DRAWBOT_DrawRef, DRAWBOT_SupplierRef* supplier) {
  *supplier = nullptr;
  return PF_Err_NONE;
}
PF_Err NullSurface(DRAWBOT_DrawRef, DRAWBOT_SurfaceRef* surface) {
  *surface = nullptr;
  return PF_Err_NONE;
}
const PF_EffectCustomUISuite1 kNullReferenceSuite = {NullReference};
const DRAWBOT_DrawSuite1 kNullSupplierSuite = {NullSupplier, NullSurface};
const DRAWBOT_DrawSuite1 kNullSurfaceSuite = {RealSupplier, NullSurface};

TEST_F(DrawContext, ConstructionFailsWithoutItsRecordsOrSuites) {
  // First shows that construction works with everything in place, so the failures below come from
  // the one thing that is taken away.
  EXPECT_EQ(ConstructionFailure(), 0);
  ExpectSuitesBalanced();

  try {
    AEDrawContext(nullptr, &mEvent);
    ADD_FAILURE() << "no shell";
  } catch (int32_t code) {
    // 512 is the answer to a missing shell, a missing event and a filter that was not initialised.
    // No suite has to be withdrawn for it.
    EXPECT_EQ(code, 512);
  }
  try {
    AEDrawContext(&mFilter, nullptr);
    ADD_FAILURE() << "no event";
  } catch (int32_t code) {
    EXPECT_EQ(code, 512);
  }
  {
    // Made without Initialize, so it has no records of a host call.
    WidgetFilter bare(mDeliveries);
    try {
      AEDrawContext(&bare, &mEvent);
      ADD_FAILURE() << "no host records";
    } catch (int32_t code) {
      EXPECT_EQ(code, 512);
    }
  }

  testhost::SuiteRegistry& suites = mHost.Suites();
  for (const char* name : kDrawbotSuites) {
    suites.Withdraw(name, 1);
    // Cleared in each round; otherwise the message of the previous round would satisfy the check
    // below.
    std::memset(mCall->out.return_msg, 0, sizeof mCall->out.return_msg);
    EXPECT_EQ(ConstructionFailure(), 516) << name;
    EXPECT_STREQ(mCall->out.return_msg, "Not able to acquire AEFX Suite.") << name;
    // Suites acquired before the missing one must be given back although construction failed.
    ExpectSuitesBalanced();
    // The factory function turns the exception into a null pointer, so its callers test the result
    // instead of catching.
    EXPECT_EQ(CreateAEDrawContext(mFilter, &mEvent), nullptr);
    testhost::OfferDrawingSuites(suites);
  }
  mCall->out.out_flags = 0;

  // Without the custom UI suite the code is -50, not the 516 of the drawing suites. A suite that
  // is there but hands out nothing gives the same -50.
  suites.Withdraw(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1);
  EXPECT_EQ(ConstructionFailure(), -50);
  ExpectSuitesBalanced();
  suites.Offer(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1, &kNullReferenceSuite);
  EXPECT_EQ(ConstructionFailure(), -50);
  ExpectSuitesBalanced();
  // The good suites are put back first; with the null reference still in place, construction would
  // stop there and not reach the supplier.
  testhost::OfferDrawingSuites(suites);
  suites.Offer(kDRAWBOT_DrawSuite, 1, &kNullSupplierSuite);
  EXPECT_EQ(ConstructionFailure(), -50);
  ExpectSuitesBalanced();
  // One step further: the supplier is now given, and the missing surface is what fails.
  suites.Offer(kDRAWBOT_DrawSuite, 1, &kNullSurfaceSuite);
  EXPECT_EQ(ConstructionFailure(), -50);
  ExpectSuitesBalanced();
  testhost::OfferDrawingSuites(suites);
  // With the suites restored, construction succeeds again, so the failures have left nothing
  // behind that blocks a later context.
  EXPECT_EQ(ConstructionFailure(), 0);
  ExpectSuitesBalanced();
  EXPECT_EQ(mRecorder.LiveObjects(), 0);
}

}  // namespace
}  // namespace widgettest
