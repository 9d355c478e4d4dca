/*
 * Checks MakeRegionParms, which turns either two corner points or the entries of a key frame into
 * a PcParms. The first tests pass boxes straight in; the KeyFrameForm ones fill a HandKeyFrame,
 * set the answers a RegionHost gives and read the settings that result. Where a key frame should
 * amount to a plain box, both forms are compared with each other. Two tests also render a
 * PixelChooser from the settings and look at its weights. A Vector2 here holds the vertical
 * coordinate in x and the horizontal one in y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RegionTestSupport.h"

// How boxes and key frames become a region chooser's settings.
namespace {

using namespace ChooserTest;

// Most floats are compared within a few units in the last place, as both sides may reach a value
// by different arithmetic. The alpha is held to 255 on a alone. The trace tells callers apart in a
// failure message.
void ExpectSameParms(const PcParms& a, const PcParms& b, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_FLOAT_EQ(a.centerV, b.centerV);
  EXPECT_FLOAT_EQ(a.centerH, b.centerH);
  EXPECT_FLOAT_EQ(a.low, b.low);
  EXPECT_FLOAT_EQ(a.high, b.high);
  EXPECT_FLOAT_EQ(a.softness, b.softness);
  EXPECT_EQ(a.invert, b.invert);
  EXPECT_FLOAT_EQ(a.stretch, b.stretch);
  EXPECT_EQ(a.stretchIsAmount, b.stretchIsAmount);
  EXPECT_FLOAT_EQ(a.pixelAspect, b.pixelAspect);
  EXPECT_FLOAT_EQ(a.point1.x, b.point1.x);
  EXPECT_FLOAT_EQ(a.point1.y, b.point1.y);
  EXPECT_FLOAT_EQ(a.point2.x, b.point2.x);
  EXPECT_FLOAT_EQ(a.point2.y, b.point2.y);
  EXPECT_EQ(a.color.alpha, 255);
}

TEST(RegionParms, BoxGrowsByHalfAPixelAndTakesItsCentreStretchAndHalfSide) {
  // The edges become 9.5 .. 29.5 down and 19.5 .. 59.5 across, so the box is 20 high and 40 wide.
  // The stretch is height over width, 20 / 40 = 0.5, and high is half the shorter side, 10.
  const PcParms p = MakeRegionParms(kRegionInsideRectangle, Vector2{10, 20}, Vector2{29, 59}, 0);
  EXPECT_EQ(p.mode, kChooseRectangle);
  EXPECT_FLOAT_EQ(p.centerV, 19.5f);
  EXPECT_FLOAT_EQ(p.centerH, 39.5f);
  EXPECT_FLOAT_EQ(p.stretch, 0.5f);
  EXPECT_EQ(p.stretchIsAmount, 0);
  EXPECT_FLOAT_EQ(p.high, 10.0f);
  EXPECT_EQ(p.low, 0.0f);
  EXPECT_EQ(p.invert, 0);
  EXPECT_EQ(p.pixelAspect, 1.0f);

  // Taller than wide: the half width is the high bound; an outside oval inverts.
  const PcParms tall = MakeRegionParms(kRegionOutsideOval, Vector2{0, 0}, Vector2{39, 9}, 4);
  EXPECT_EQ(tall.mode, kChooseOval);
  EXPECT_FLOAT_EQ(tall.stretch, 4.0f);
  EXPECT_FLOAT_EQ(tall.high, 5.0f);
  EXPECT_EQ(tall.softness, 4.0f);
  // Low is minus the feather, so low plus softness comes to 0 and the range has no inner edge.
  EXPECT_EQ(tall.low, -4.0f);
  EXPECT_EQ(tall.invert, 1);

  EXPECT_EQ(MakeRegionParms(kRegionEverything, Vector2{0, 0}, Vector2{39, 9}, 4).mode, kChooseAll);
}

TEST(RegionParms, BoxesOfOnePixelOrLess) {
  struct Case {
    RegionOfInterest region;
    float feather;
    PixelChoice mode;
  };
  // One pixel high: grown, its height is exactly 1.
  const Case cases[] = {
      {kRegionInsideRectangle, 0, kChooseNothing}, {kRegionInsideOval, 3, kChooseNothing},
      {kRegionOutsideRectangle, 0, kChooseAll},    {kRegionOutsideOval, 0, kChooseAll},
      {kRegionOutsideRectangle, 2, kChooseRectangle}, {kRegionOutsideOval, 2, kChooseOval},
  };
  // With no feather the inside of such a thin box is nothing and its outside is everything. An
  // outside shape with a feather keeps its mode, as its ramp still has to be drawn.
  for (const Case& c : cases) {
    const PcParms p = MakeRegionParms(c.region, Vector2{10, 20}, Vector2{10, 59}, c.feather);
    EXPECT_EQ(p.mode, c.mode) << int(c.region) << " feather " << c.feather;
  }
  // No extent either way: the stretch 0 / 0 is taken as 1.
  const PcParms empty = MakeRegionParms(kRegionOutsideRectangle, Vector2{10, 20}, Vector2{9, 19}, 3);
  EXPECT_EQ(empty.mode, kChooseRectangle);
  EXPECT_EQ(empty.stretch, 1.0f);
  // A one-pixel rectangle outside with a feather renders only finite weights.
  PixWorld source = Blank(16, 12);
  PixelChooser chooser(0, empty, source, nullptr, 100, nullptr);
  // A NaN fails both comparisons, so this catches it as well as weights out of range.
  for (double w : MapOf(chooser).w) EXPECT_TRUE(w >= 0 && w <= 1) << w;
}

// A 100 x 50 world (W x H).
struct KeyFrameForm : ::testing::Test {
  PixWorld world = Blank(100, 50);
  RegionHost host;
  // Points and centre are fractions, X of the width and Y of the height; low, high and softness
  // are fractions of the width. On this world point 1 lies 20 across and 15 down, and the
  // undivided range is 25 .. 50 with a softness of 10. The feather is in pixels.
  HandKeyFrame Frame(int32_t kind, bool reverse) {
    HandKeyFrame kf;
    kf.Int(kRegionKindEntry, kind);
    kf.Int(kRegionReverseEntry, reverse ? 1 : 0);
    kf.Float(kRegionPoint1XEntry, 0.2f), kf.Float(kRegionPoint1YEntry, 0.3f);
    kf.Float(kRegionPoint2XEntry, 0.6f), kf.Float(kRegionPoint2YEntry, 0.7f);
    kf.Float(kRegionFeatherEntry, 3);
    kf.Float(kRegionCenterXEntry, 0.5f), kf.Float(kRegionCenterYEntry, 0.4f);
    kf.Float(kRegionLowEntry, 0.25f), kf.Float(kRegionHighEntry, 0.5f), kf.Float(kRegionSoftnessEntry, 0.1f);
    kf.Float(kRegionStartAngleEntry, 30), kf.Float(kRegionEndAngleEntry, 120);
    kf.Float(kRegionAngleSoftnessEntry, 4);
    kf.Float(kRegionStretchEntry, 6);
    return kf;
  }
  // The key frame is copied, so a caller can go on changing its own. What a test sets on the host
  // holds for its later calls too.
  PcParms Parms(HandKeyFrame kf) { return MakeRegionParms(&host, kf, world); }
};

TEST_F(KeyFrameForm, ReverseRangeSwapsInsideAndOutside) {
  // Not 1, so the comparison with a plain box at the end proves that a box ignores the host's
  // pixel aspect.
  host.aspect = 1.5f;
  const PcParms insideReversed = Parms(Frame(1, true)), outside = Parms(Frame(2, false));
  EXPECT_EQ(insideReversed.mode, kChooseRectangle);
  EXPECT_EQ(insideReversed.invert, 1);
  ExpectSameParms(insideReversed, outside, "kind 1 reversed, kind 2");
  const PcParms outsideReversed = Parms(Frame(2, true)), inside = Parms(Frame(1, false));
  EXPECT_EQ(outsideReversed.invert, 0);
  ExpectSameParms(outsideReversed, inside, "kind 2 reversed, kind 1");
  const PcParms ovalReversed = Parms(Frame(3, true)), ovalOutside = Parms(Frame(4, false));
  EXPECT_EQ(ovalReversed.mode, kChooseOval);
  EXPECT_EQ(ovalReversed.invert, 1);
  ExpectSameParms(ovalReversed, ovalOutside, "kind 3 reversed, kind 4");

  // The box is the points' box (vertical first), square pixels, no points kept.
  const PcParms expected = MakeRegionParms(kRegionInsideRectangle, Vector2{15, 20}, Vector2{35, 60}, 3);
  ExpectSameParms(inside, expected, "kind 1 as a box");
}

TEST_F(KeyFrameForm, DistancesDivideTheirRangeByThePixelAspect) {
  host.aspect = 2.0f;
  for (int32_t kind : {5, 6}) {
    const PcParms p = Parms(Frame(kind, false));
    EXPECT_EQ(p.mode, kind == 5 ? kChooseOval : kChooseFrameEdge);
    // A low of 0.25 x 100 = 25 is divided by the aspect 2, and high goes from 50 to 25 the same
    // way. The softness keeps its 10.
    EXPECT_FLOAT_EQ(p.low, 12.5f);
    EXPECT_FLOAT_EQ(p.high, 25.0f);
    EXPECT_FLOAT_EQ(p.softness, 10.0f);
    EXPECT_FLOAT_EQ(p.pixelAspect, 2.0f);
    EXPECT_FLOAT_EQ(p.centerH, 50.0f);
    EXPECT_FLOAT_EQ(p.centerV, 20.0f);
    EXPECT_FLOAT_EQ(p.stretch, 6.0f);
    EXPECT_EQ(p.stretchIsAmount, 1);
  }
  // The clock wipe takes its range from the angle entries; the low and high entries would give
  // 12.5 and 25 here.
  const PcParms clock = Parms(Frame(7, true));
  EXPECT_EQ(clock.mode, kChooseClockWipe);
  EXPECT_EQ(clock.low, 30.0f);
  EXPECT_EQ(clock.high, 120.0f);
  EXPECT_EQ(clock.softness, 4.0f);
  EXPECT_EQ(clock.invert, 1);
  EXPECT_EQ(Parms(Frame(0, false)).mode, kChooseAll);
  EXPECT_EQ(Parms(Frame(11, false)).mode, kChooseMaskPath);
  EXPECT_EQ(Parms(Frame(8, false)).mode, kChooseGradient);
  // "Distance to Effect Center" left as kind 10 is an inside rectangle.
  EXPECT_EQ(Parms(Frame(10, false)).mode, kChooseRectangle);
}

TEST_F(KeyFrameForm, FeatherFollowsTheVerticalDownsampling) {
  struct Case {
    int num;
    unsigned den;
    float softness;
  };
  // Half the lines halve the feather, 10 x 1 / 2 = 5. A ratio with a 0 above or below leaves it at
  // 10, where using the ratio would wipe the feather out or divide by zero.
  for (const Case& c : {Case{1, 2, 5}, Case{1, 1, 10}, Case{0, 2, 10}, Case{1, 0, 10}}) {
    host.yNum = c.num, host.yDen = c.den;
    HandKeyFrame kf = Frame(1, false);
    kf.Float(kRegionFeatherEntry, 10);
    const PcParms p = Parms(kf);
    EXPECT_EQ(p.softness, c.softness) << c.num << "/" << c.den;
    EXPECT_EQ(p.low, -c.softness) << c.num << "/" << c.den;
  }
}

TEST_F(KeyFrameForm, FieldsHalveTheCentreAndShiftItByTheField) {
  HandKeyFrame kf = Frame(9, false);
  kf.Float(kRegionPoint1XEntry, 0.2f), kf.Float(kRegionPoint1YEntry, 0.4f);
  kf.Float(kRegionPoint2XEntry, 0.6f), kf.Float(kRegionPoint2YEntry, 0.8f);
  host.fields = true;
  struct Case {
    bool field2;
    float shift;
  };
  // The centre lands on 10.5 in one field and 9.5 in the other, while the points are shifted but
  // not halved. Only their x moves, being the vertical coordinate.
  for (const Case& c : {Case{false, 0.5f}, Case{true, -0.5f}}) {
    host.field2 = c.field2;
    const PcParms p = Parms(kf);
    EXPECT_EQ(p.mode, kChooseLineDistance);
    // Without the field's shift: centre 20 halved, points (20, 20) and (40, 60).
    EXPECT_FLOAT_EQ(p.centerV, 10.0f + c.shift);
    EXPECT_FLOAT_EQ(p.point1.x, 20.0f + c.shift);
    EXPECT_FLOAT_EQ(p.point2.x, 40.0f + c.shift);
    EXPECT_FLOAT_EQ(p.point1.y, 20.0f);
    EXPECT_FLOAT_EQ(p.point2.y, 60.0f);
    EXPECT_FLOAT_EQ(p.softness, 10.0f);  // a line's softness stays whole
  }
  // field2 is still true from the loop, so this also shows that it shifts nothing while fields are
  // off.
  host.fields = false;
  const PcParms frame = Parms(kf);
  EXPECT_FLOAT_EQ(frame.centerV, 20.0f);
  EXPECT_FLOAT_EQ(frame.point1.x, 20.0f);
  EXPECT_FLOAT_EQ(frame.point2.x, 40.0f);

  // A gradient's softness halves with the centre; boxes keep theirs and double their lines.
  host.fields = true, host.field2 = false;
  EXPECT_FLOAT_EQ(Parms(Frame(8, false)).softness, 5.0f);
  const PcParms box = Parms(Frame(1, false));
  const PcParms frameBox = MakeRegionParms(kRegionInsideRectangle, Vector2{30, 20}, Vector2{70, 60}, 3);
  EXPECT_FLOAT_EQ(box.centerV, frameBox.centerV / 2 + 0.5f);
  EXPECT_FLOAT_EQ(box.high, frameBox.high);
  EXPECT_FLOAT_EQ(box.softness, 3.0f);
  // A distance to a point ends before the fields halve anything.
  EXPECT_FLOAT_EQ(Parms(Frame(5, false)).centerV, 20.5f);
}

TEST_F(KeyFrameForm, InsideRectangleCoveringTheFrameByItsFeatherChoosesAll) {
  HandKeyFrame kf = Frame(1, false);
  // The box runs 10 lines past the top and bottom and 20 columns past the sides. A feather of 5
  // ends before it reaches the frame, but one of 15 reaches inside it.
  kf.Float(kRegionPoint1XEntry, -0.2f), kf.Float(kRegionPoint1YEntry, -0.2f);
  kf.Float(kRegionPoint2XEntry, 1.2f), kf.Float(kRegionPoint2YEntry, 1.2f);
  kf.Float(kRegionFeatherEntry, 5);
  EXPECT_EQ(Parms(kf).mode, kChooseAll);
  kf.Float(kRegionFeatherEntry, 15);
  EXPECT_EQ(Parms(kf).mode, kChooseRectangle);
  // Outside, the same box stays a rectangle.
  kf.Int(kRegionKindEntry, 2);
  kf.Float(kRegionFeatherEntry, 5);
  EXPECT_EQ(Parms(kf).mode, kChooseRectangle);
}

TEST_F(KeyFrameForm, NoHostMeansSquareFramePixels) {
  HandKeyFrame kf = Frame(5, false);
  const PcParms p = MakeRegionParms(nullptr, kf, world);
  EXPECT_EQ(p.pixelAspect, 1.0f);
  // With no host to give an aspect, high stays 0.5 x 100 = 50.
  EXPECT_FLOAT_EQ(p.high, 50.0f);
  EXPECT_FLOAT_EQ(p.centerV, 20.0f);
}

// Every entry the key-frame form reads holding a value that is not a usable number still
// builds a chooser that renders a map of weights within 0 .. 1 (the sanitizer build checks
// the conversions on the way).
TEST_F(KeyFrameForm, EntriesThatAreNotNumbersRenderCleanMaps) {
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, -0.0f};
  const uint32_t entries[] = {kRegionStretchEntry,     kRegionCenterXEntry,       kRegionCenterYEntry,
                              kRegionLowEntry,         kRegionHighEntry,          kRegionSoftnessEntry,
                              kRegionStartAngleEntry,  kRegionEndAngleEntry,      kRegionAngleSoftnessEntry,
                              kRegionPoint1XEntry,     kRegionPoint1YEntry,       kRegionPoint2XEntry,
                              kRegionPoint2YEntry,     kRegionFeatherEntry};
  PixWorld source = Blank(64, 48);
  for (float value : values) {
    for (int32_t kind = 0; kind <= 11; ++kind) {
      for (bool reverse : {false, true}) {
        for (bool fields : {false, true}) {
          for (bool everyEntry : {true, false}) {
            HandKeyFrame kf = Frame(kind, reverse);
            for (uint32_t id : entries) {
              // Either every entry, or only one at a time among sensible others.
              if (everyEntry || id == entries[size_t(kind) % std::size(entries)]) kf.Float(id, value);
            }
            host.fields = fields;
            PcParms p = Parms(kf);
            p.mode = p.mode == kChooseMaskPath ? kChooseAll : p.mode;  // needs a path renderer
            PixelChooser chooser(fields ? 1 : 0, p, source, nullptr, 100, nullptr);
            const RegionMap m = MapOf(chooser);
            for (double w : m.w) ASSERT_TRUE(w >= 0 && w <= 1) << value << " kind " << kind << " mode " << chooser.mMode;
          }
        }
      }
    }
  }
}

}  // namespace
