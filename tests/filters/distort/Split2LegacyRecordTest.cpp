// "KRV Split 2" with the 1044-byte curve record of an older project as its sequence data,
// through the test host: the record's curve renders on every frame in either byte order and
// whatever its first word, until a change moves it into "Curve Shape" (marked changed, the
// sequence data made current); handles of another size, a lock that fails, a host without
// arbitrary-data controls and a change without sequence data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DistortReference.h"
#include "Split2Reference.h"
#include "WorldLayer.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/common/LegacyCurveRecordBytes.h"
#include "filters/distort/split2/Split2Filter.h"
#include "shell/sequence/SequenceRecord.h"

namespace {

using namespace distorttest;
using namespace Split2FilterNS;
using namespace legacyrecordtest;

[[maybe_unused]] const size_t kLinked = sParamArray().size();

constexpr long kW = 64, kH = 48;
constexpr int kCurveIndex = 7;  // "Curve Shape"'s host index on After Effects

class Split2LegacyRecord : public filtertest::FilterHostTest {};

// A curve unlike the default bump: high near A, low near B.
GraphData RecordCurve() {
  return CurveOf([](int i) { return float(0.9 - 0.8 * double(i) / 256.0); });
}

struct Session {
  explicit Session(testhost::HostProfile profile = testhost::HostProfile::AfterEffects())
      : source(SmoothOpaque(kW, kH)), hosted(kFilterID, std::move(profile)) {
    hosted.BindSource(LayerOf(source));
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.effect.Settings().mQuality = PF_Quality_LO;
    hosted.SetPopup(pixelchooser::kViewModeID, 0);
    hosted.SetSlider(kSplit1ID, s.split1);
    hosted.SetSlider(kSplit2ID, s.split2);
  }
  PF_Err Load(const std::vector<char>& bytes) { return legacyrecordtest::Load(hosted, bytes); }
  PixWorld Render(PF_Err* err = nullptr) {
    testhost::OwnedWorld out;
    const PF_Err result = hosted.Render(out);
    if (err != nullptr) *err = result;
    EXPECT_EQ(result, err != nullptr ? result : 0);
    const PF_LayerDef& w = out.World();
    PixWorld world(int(w.width), int(w.height));
    for (int y = 0; y < w.height; ++y)
      std::memcpy(world.Line(y).pixels, static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes,
                  size_t(w.width) * sizeof(Pix));
    out.Release();
    return world;
  }
  void ExpectRendersWith(const GraphData& curve, const std::string& what) {
    ExpectSplit2Matches(Render(), multipasstest::Read(source), s, curve, false, what);
  }
  uint64_t SequenceSize() { return legacyrecordtest::SequenceSize(hosted); }
  GraphData ControlCurve() { return legacyrecordtest::ControlCurve(hosted, kCurveIndex); }
  void SetControlCurve(const GraphData& curve) { legacyrecordtest::SetControlCurve(hosted, kCurveIndex, curve); }

  const Split2Settings s{.split1 = 120, .split2 = 60};
  PixWorld source;
  filtertest::HostedFilter hosted;
};

TEST_F(Split2LegacyRecord, RendersWithTheRecordsCurveUntilAChangeMovesItIntoTheControl) {
  const GraphData curve = RecordCurve();
  const GraphData bump = [] { GraphData g; g.Init(6); return g; }();
  // Read in the wrong order, some value lies outside 0..1: the record is turned around.
  ASSERT_TRUE(SwappedLeavesTheRange(curve));
  for (bool bigEndian : {false, true})
    for (uint8_t firstByte : {uint8_t(0), uint8_t(7)}) {
      const std::string what = std::string(bigEndian ? "big-endian" : "native") + ", first byte " + std::to_string(firstByte);
      SCOPED_TRACE(what);
      Session t;
      ASSERT_EQ(t.Load(Record(curve, bigEndian, firstByte)), 0);
      ASSERT_EQ(t.SequenceSize(), 1044u) << "the record stays for the filter";
      t.ExpectRendersWith(curve, what + ", first render");
      t.ExpectRendersWith(curve, what + ", second render");
      EXPECT_TRUE(SameCurve(t.ControlCurve(), bump)) << "rendering leaves the control alone";

      ASSERT_EQ(t.hosted.dispatcher.UserChangedParam(PF_ParamIndex(5)), 0);
      EXPECT_TRUE(SameCurve(t.ControlCurve(), curve)) << "the change took the record's curve";
      EXPECT_EQ(t.SequenceSize(), kSequenceRecordSize) << "a current record";
      t.ExpectRendersWith(curve, what + ", after the change");
      // From now on the control's curve is used, and a further change converts nothing.
      const GraphData flat = CurveOf([](int) { return 0.4f; });
      t.SetControlCurve(flat);
      ASSERT_EQ(t.hosted.dispatcher.UserChangedParam(PF_ParamIndex(5)), 0);
      t.ExpectRendersWith(flat, what + ", the control's new curve");
      t.hosted.Finish();
    }
}

TEST_F(Split2LegacyRecord, AHandleOfAnotherSizeIsIgnored) {
  GraphData bump;
  bump.Init(6);
  for (size_t size : {size_t(1043), size_t(1045)}) {
    SCOPED_TRACE(size);
    Session t;
    ASSERT_EQ(t.Load(Record(RecordCurve(), false, 0, size)), 0);
    t.ExpectRendersWith(bump, "size " + std::to_string(size));
    ASSERT_EQ(t.hosted.dispatcher.UserChangedParam(PF_ParamIndex(5)), 0);
    EXPECT_TRUE(SameCurve(t.ControlCurve(), bump));
    t.hosted.Finish();
  }
}

// The host's lock refuses the sequence handle (and its unlock leaves it alone).
PF_Handle gRefused = nullptr;
void* (*gLock)(PF_Handle) = nullptr;
void (*gUnlock)(PF_Handle) = nullptr;
void* RefusingLock(PF_Handle h) { return h == gRefused ? nullptr : gLock(h); }
void RefusingUnlock(PF_Handle h) {
  if (h != gRefused) gUnlock(h);
}

TEST_F(Split2LegacyRecord, ASequenceHandleThatCannotBeLockedFailsTheRender) {
  Session t;
  ASSERT_EQ(t.Load(Record(RecordCurve(), false, 0)), 0);
  PF_UtilCallbacks* utils = t.hosted.host.UtilCallbacks();
  gLock = utils->host_lock_handle;
  gUnlock = utils->host_unlock_handle;
  gRefused = t.hosted.effect.SequenceData();
  utils->host_lock_handle = &RefusingLock;
  utils->host_unlock_handle = &RefusingUnlock;
  PF_Err err = 0;
  const PixWorld out = t.Render(&err);
  utils->host_lock_handle = gLock;
  utils->host_unlock_handle = gUnlock;
  EXPECT_EQ(err, 512);
  EXPECT_TRUE(SameImages(out, PixWorld(int(kW), int(kH)))) << "nothing drawn";
  t.hosted.Finish();
}

TEST_F(Split2LegacyRecord, AHostWithoutArbitraryDataControlsGetsTheSourceWithAMessage) {
  Session t(testhost::HostProfile::AfterEffects(12, 10));  // After Effects 6.0
  PF_Err err = -1;
  const PixWorld out = t.Render(&err);
  EXPECT_EQ(err, 0);
  const Image have = multipasstest::Read(out), in = multipasstest::Read(t.source);
  long same = 0, white = 0;
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      same += have.at(x, y) == in.at(x, y);
      white += have.at(x, y)[1] == kWhite && have.at(x, y)[2] == kWhite && have.at(x, y)[3] == kWhite;
    }
  EXPECT_GT(same, kW * kH / 2) << "the source around the message";
  EXPECT_GT(white, 0) << "the message";
  t.hosted.Finish();
}

TEST_F(Split2LegacyRecord, WithoutSequenceDataAChangeOnlySaysSo) {
  Session t;
  ASSERT_EQ(t.hosted.dispatcher.SequenceSetdown(), 0);
  ASSERT_EQ(t.hosted.effect.SequenceData(), nullptr);
  testing::internal::CaptureStdout();
  ASSERT_EQ(t.hosted.dispatcher.UserChangedParam(PF_ParamIndex(5)), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("No seq data\n"), std::string::npos);
  EXPECT_EQ(t.hosted.effect.SequenceData(), nullptr);
  GraphData bump;
  bump.Init(6);
  EXPECT_TRUE(SameCurve(t.ControlCurve(), bump));
  ASSERT_EQ(t.hosted.dispatcher.SequenceSetup(), 0);
  t.hosted.Finish();
}

}  // namespace
