// "KRV Alpha Map" with the 1044-byte curve record of an older project as its sequence data,
// through the test host: the record's curve maps alpha on every frame in either byte order,
// whatever its first word and whatever "Curve Shape" holds, until a change moves it into the
// control (the sequence data made current); a record with a value outside 0 .. 1 as read is
// turned around as a whole; handles of another size and a host without curve controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AlphaMapHostSupport.h"
#include "filters/common/LegacyCurveRecordBytes.h"
#include "filters/image/alphamap/AlphaMapFilter.h"
#include "filters/image/alphamap/AlphaMapTable.h"
#include "shell/sequence/SequenceRecord.h"

namespace {

using namespace AlphaMapFilterNS;
using namespace alphamaptest;
using namespace legacyrecordtest;

class AlphaMapLegacyRecord : public filtertest::FilterHostTest {};

constexpr double kLevel = 255.0;

// A curve unlike the tents: high for clear pixels, low for opaque ones.
GraphData RecordCurve() {
  GraphData g;
  for (int i = 0; i <= 256; ++i) g.mData[i] = float(0.9 - 0.8 * double(i) / 256.0);
  return g;
}

GraphData Shape(int kind) {
  GraphData g;
  g.Init(kind);
  return g;
}

struct Session {
  explicit Session(testhost::HostProfile profile = testhost::HostProfile::AfterEffects())
      : hosted(static_cast<uint32_t>(kFilterID), std::move(profile)) {
    hosted.BindSource(picture);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    // A host without arbitrary-data controls has no "Curve Shape".
    if (hosted.Has(kCurveShapeID)) curveIndex = hosted.IndexOf(kCurveShapeID);
    hosted.SetPopup(kAlphaMapID, kCustom);
    hosted.SetSlider(kOutputLevelID, kLevel);
  }
  void ExpectMapsWith(const GraphData& curve, const std::string& what) {
    ExpectMapped(RenderPixels(hosted), source, kCustom, kLevel, curve, what);
  }
  PF_Err Change() { return hosted.dispatcher.UserChangedParam(hosted.IndexOf(kOutputLevelID)); }

  testhost::LayerSource picture = SoftPicture();
  filtertest::HostedFilter hosted;
  const std::vector<Pix> source = lighttest::SourcePixels(picture);
  int curveIndex = 0;
};

TEST_F(AlphaMapLegacyRecord, MapsWithTheRecordsCurveUntilAChangeMovesItIntoTheControl) {
  const GraphData curve = RecordCurve();
  const GraphData flat = [] {
    GraphData g;
    std::fill(std::begin(g.mData), std::end(g.mData), 0.4f);
    return g;
  }();
  ASSERT_TRUE(SwappedLeavesTheRange(curve));
  for (bool bigEndian : {false, true})
    for (uint8_t firstByte : {uint8_t(0), uint8_t(7)}) {
      const std::string what = std::string(bigEndian ? "big-endian" : "native") + ", first byte " + std::to_string(firstByte);
      SCOPED_TRACE(what);
      Session t;
      // What the control holds does not matter while the record is there.
      SetControlCurve(t.hosted, t.curveIndex, flat);
      ASSERT_EQ(Load(t.hosted, Record(curve, bigEndian, firstByte)), 0);
      ASSERT_EQ(SequenceSize(t.hosted), 1044u) << "the record stays for the filter";
      t.ExpectMapsWith(curve, what + ", first render");
      t.ExpectMapsWith(curve, what + ", second render");
      EXPECT_TRUE(SameCurve(ControlCurve(t.hosted, t.curveIndex), flat)) << "rendering leaves the control alone";

      ASSERT_EQ(t.Change(), 0);
      EXPECT_TRUE(SameCurve(ControlCurve(t.hosted, t.curveIndex), curve)) << "the change took the record's curve";
      EXPECT_EQ(SequenceSize(t.hosted), kSequenceRecordSize) << "a current record";
      t.ExpectMapsWith(curve, what + ", after the change");
      // From now on the control's curve is used, and a further change converts nothing.
      SetControlCurve(t.hosted, t.curveIndex, flat);
      ASSERT_EQ(t.Change(), 0);
      t.ExpectMapsWith(flat, what + ", the control's new curve");
    }
}

// One value outside 0 .. 1 as stored turns all 257 around; the result is then held to 0 .. 1.
TEST_F(AlphaMapLegacyRecord, OneValueOutsideTheRangeTurnsTheWholeRecordAround) {
  GraphData stored = Shape(6);
  stored.mData[40] = 1.5f;
  GraphData want;
  for (int i = 0; i <= 256; ++i) {
    const float v = Swapped(stored.mData[i]);
    want.mData[i] = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  }
  Session t;
  ASSERT_EQ(Load(t.hosted, Record(stored, false, 0)), 0);
  t.ExpectMapsWith(want, "turned around");
  // A record whose values all lie in 0 .. 1 is used as it is.
  Session u;
  ASSERT_EQ(Load(u.hosted, Record(RecordCurve(), false, 0)), 0);
  u.ExpectMapsWith(RecordCurve(), "as stored");
}

TEST_F(AlphaMapLegacyRecord, AHandleOfAnotherSizeIsIgnored) {
  for (size_t size : {size_t(1043), size_t(1045)}) {
    SCOPED_TRACE(size);
    Session t;
    ASSERT_EQ(Load(t.hosted, Record(RecordCurve(), false, 0, size)), 0);
    t.ExpectMapsWith(Shape(6), "size " + std::to_string(size));
    ASSERT_EQ(t.Change(), 0);
    EXPECT_TRUE(SameCurve(ControlCurve(t.hosted, t.curveIndex), Shape(6)));
  }
}

TEST_F(AlphaMapLegacyRecord, AHostWithoutCurveControlsShowsTheSourceAndSucceeds) {
  Session t(testhost::HostProfile::AfterEffects(12, 10));  // After Effects 6.0
  ASSERT_EQ(Load(t.hosted, Record(RecordCurve(), false, 0)), 0);
  PF_Err err = -1;
  const std::vector<Pix> out = RenderPixels(t.hosted, &err);
  EXPECT_EQ(err, 0);
  size_t same = 0;
  for (size_t i = 0; i < out.size(); ++i) same += colortest::Same(out[i], t.source[i]);
  EXPECT_GT(same, out.size() / 2) << "the source around the message";
  EXPECT_LT(same, out.size()) << "the message";
}

TEST_F(AlphaMapLegacyRecord, WithoutSequenceDataAChangeOnlySaysSo) {
  Session t;
  ASSERT_EQ(t.hosted.dispatcher.SequenceSetdown(), 0);
  ASSERT_EQ(t.hosted.effect.SequenceData(), nullptr);
  testing::internal::CaptureStdout();
  ASSERT_EQ(t.Change(), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("No seq data\n"), std::string::npos);
  EXPECT_EQ(t.hosted.effect.SequenceData(), nullptr);
  EXPECT_TRUE(SameCurve(ControlCurve(t.hosted, t.curveIndex), Shape(6)));
  ASSERT_EQ(t.hosted.dispatcher.SequenceSetup(), 0);
}

}  // namespace
