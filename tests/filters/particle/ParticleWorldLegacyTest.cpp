// The older raw option records of "KRV Vevazidi Radev": the reader over hand-made records of
// both layouts (every listed field, the bit chains, the curve's order by its values, the byte
// colours of each depth, the sizes that are no record), and through the test host as a project
// brings them: kept at resetup, rendered with in place of the parameters, converted into the
// parameters by a change (curve, colours, fractions, triples; "Off" where the host has no motion
// blur of its own), after which the instance holds a current record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ParticleWorldHarness.h"
#include "ParticleWorldLegacyBytes.h"
#include "filters/common/LegacyCurveRecordBytes.h"
#include "filters/particle/vevazidiradev/PWLegacySeqData.h"
#include "image/PixelConvert.h"
#include "shell/sequence/SequenceRecord.h"
#include "testhost/ParamStore.h"

namespace {

using namespace particleworldtest;
using filtertest::HostedFilter;

// Each test builds bytes with StandardRecord, sometimes overwrites a few words, and follows them
// down one of two paths. The direct path runs them through Converted and compares the option
// fields. The hosted path loads them into a Project, where a render reads the record as it stands
// and a reported parameter change then replaces it with parameter values. The order of load,
// render, change and read-back therefore matters: a check made after the change no longer sees the
// older record.
class ParticleWorldLegacyTest : public filtertest::FilterHostTest {};

// The size selects the byte order in LegacyBytes: 1444 is big-endian and 1456 little-endian, so a
// loop over both covers both layouts.
constexpr size_t kSizes[] = {1444, 1456};

// Resets the options before converting, so a field that the reader leaves alone shows the reset
// value instead of an indeterminate one. Without a curve argument the samples go into a local that
// is thrown away. The reader gets a bare pointer into `bytes`, which outlives the call.
PWOptionsData Converted(const LegacyBytes& bytes, GraphData* curve = nullptr) {
  PWOptionsData o;
  ResetOptions(o);
  GraphData own;
  PWLegacySeqData(bytes.Bytes().data(), bytes.Bytes().size()).Convert(o, curve != nullptr ? *curve : own);
  return o;
}

// A stored colour byte in this build's record.
#if defined(KRV_BUILD_FLOAT)
float Channel(uint8_t b) { return float(b) * 0.003921569f; }
#elif defined(KRV_BUILD_8BIT)
uint8_t Channel(uint8_t b) { return b; }
#else
// Full scale is 32768 here, but 255 * 257 / 2 gives 32767, so 255 needs its own case. Other bytes
// use the formula: 128 becomes 128 * 257 / 2 = 16448.
uint16_t Channel(uint8_t b) { return b == 255 ? 32768 : uint16_t(b * 257 / 2); }
#endif

// The expected values are stored bytes in record order, alpha first; Channel scales them to the
// depth of the build, so one call serves every depth.
void ExpectColour(const PWGuideColour& c, uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  EXPECT_EQ(c.alpha, Channel(a));
  EXPECT_EQ(c.red, Channel(r));
  EXPECT_EQ(c.green, Channel(g));
  EXPECT_EQ(c.blue, Channel(b));
}

TEST_F(ParticleWorldLegacyTest, EveryListedFieldInBothLayouts) {
  for (size_t size : kSizes) {
    SCOPED_TRACE(size);
    GraphData curve;
    const PWOptionsData o = Converted(StandardRecord(size), &curve);
    // The temporary record lives until the end of the full expression, so the pointer into it is
    // still valid when Swapped is called.
    EXPECT_EQ(PWLegacySeqData(StandardRecord(size).Bytes().data(), size).Swapped(), size == 1444);
    // Samples pass through as bit patterns, so exact equality holds. The assertion stops at the
    // first wrong sample, since a wrong byte order would otherwise report hundreds of failures.
    for (int i = 0; i < 257; ++i) ASSERT_EQ(curve.mData[i], StandardCurve(i)) << i;
    EXPECT_TRUE(Same(o.opacityCurve, GraphData{})) << "only the curve passed is written";
    EXPECT_EQ(o.gravityDirection.y, 0.8);
    EXPECT_EQ(o.gravityDirection.z, 0.1);
    EXPECT_EQ(o.lightDirection.x, 0.3);
    EXPECT_EQ(o.lightDirection.z, -0.5);
    EXPECT_EQ(o.axisDirection.x, 0.6);
    EXPECT_EQ(o.axisDirection.z, 0.8);
    EXPECT_EQ(o.rotDistribution.x, 0.2);
    EXPECT_EQ(o.rotDistribution.z, 0.4);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(o.customColors[i].alpha, 1.0f);
      EXPECT_EQ(o.customColors[i].red, 0.2f * float(i));
      EXPECT_EQ(o.customColors[i].green, 0.5f);
      EXPECT_EQ(o.customColors[i].blue, 0.1f);
    }
    EXPECT_TRUE(o.useCustomColors);
    EXPECT_EQ(o.gridDivisions, 12);
    EXPECT_EQ(o.gridSize, 1.5f);
    // The guide word is 0x0A, bits 1 and 3, which are the grid and the motion path. The three
    // switches expected off below sit on bits 0, 2 and 4.
    EXPECT_TRUE(o.gridOn);
    EXPECT_TRUE(o.motionPathOn);
    EXPECT_FALSE(o.positionOn || o.horizonOn || o.axisBoxOn);
    EXPECT_EQ(o.viewAxis, 1);
    ExpectColour(o.positionColor, 255, 255, 128, 0);
    ExpectColour(o.gridColor, 255, 10, 20, 30);
    ExpectColour(o.horizonColor, 255, 1, 2, 3);
    ExpectColour(o.motionPathColor, 128, 255, 0, 64);
    ExpectColour(o.fogColor, 255, 192, 192, 255);
    EXPECT_EQ(o.motionPathFrames, 40);
    // The stored word is 0x01000000, so a reader that looked at the low byte of the value alone
    // would get false here.
    EXPECT_TRUE(o.compositeWithOriginal);
    EXPECT_EQ(o.renderParticles, 1);
    EXPECT_EQ(o.floorInteraction, kFloorBounce);
    EXPECT_EQ(o.renderAnimation, 1);
    EXPECT_EQ(o.bounceAmount, 0.65f);
    EXPECT_EQ(o.bounceRandom, 0.25f);
    EXPECT_EQ(o.bounceSpread, 0.5f);
    EXPECT_EQ(o.depthCue, kDepthCueFade);
    EXPECT_EQ(o.depth, 7.5f);
    EXPECT_EQ(o.motionBlur, 2);
    EXPECT_EQ(o.delayParticleRelease, 0.125f);
  }
}

// Colour writes its four bytes without regard to the layout, which makes it a way to place raw
// bytes. Read big-endian they are 0x00000015, bits 0, 2 and 4. Read little-endian they are
// 0x15000000, whose low five bits are clear, so no switch is on.
TEST_F(ParticleWorldLegacyTest, TheGuideSwitchesAreWordBitsInTheLayoutsOrder) {
  for (size_t size : kSizes) {
    LegacyBytes r = StandardRecord(size);
    r.Colour(0x548, 0x00, 0x00, 0x00, 0x15);  // bytes 00 00 00 15
    const PWOptionsData o = Converted(r);
    const bool big = size == 1444;
    EXPECT_EQ(o.positionOn, big) << size;
    EXPECT_EQ(o.horizonOn, big) << size;
    EXPECT_EQ(o.axisBoxOn, big) << size;
    EXPECT_FALSE(o.gridOn) << size;
    EXPECT_FALSE(o.motionPathOn) << size;
  }
}

TEST_F(ParticleWorldLegacyTest, BitChainsTakeTheFirstSetBitInTheirOrder) {
  struct Case {
    size_t offset;
    uint32_t word;
    // A pointer to member lets one table cover fields that differ in name but share the type
    // int32_t.
    int32_t PWOptionsData::*field;
    int32_t want;
  };
  using O = PWOptionsData;
  // Words with several bits set fix the priority. For the floor, 0x28 has bits 3 and 5 and gives
  // bounce, 0x60 has bits 5 and 6 and gives ice, and 0x97 has none of bits 3, 5 and 6 and falls
  // through to ignored. The render animation tests bit 2 before bit 1, so 0x6 gives 1. Motion blur
  // checks the whole word against zero, hence the row with just the top bit set.
  const Case cases[] = {
      {0x570, 0x28, &O::floorInteraction, kFloorBounce}, {0x570, 0x08, &O::floorInteraction, kFloorBounce},
      {0x570, 0x60, &O::floorInteraction, kFloorIce},    {0x570, 0x40, &O::floorInteraction, kFloorGlue},
      {0x570, 0x97, &O::floorInteraction, kFloorIgnored}, {0x570, 0, &O::floorInteraction, kFloorIgnored},
      {0x54C, 0x3, &O::viewAxis, 0},                     {0x54C, 0x2, &O::viewAxis, 1},
      {0x54C, 0xFC, &O::viewAxis, 2},                    {0x56C, 0x1, &O::renderParticles, 0},
      {0x56C, 0x6, &O::renderParticles, 1},              {0x56C, 0x4, &O::renderParticles, 2},
      {0x574, 0x5, &O::renderAnimation, 0},              {0x574, 0x6, &O::renderAnimation, 1},
      {0x574, 0x2, &O::renderAnimation, 2},              {0x584, 0x3, &O::depthCue, 0},
      {0x584, 0x2, &O::depthCue, 1},                     {0x584, 0x0, &O::depthCue, 2},
      {0x590, 0, &O::motionBlur, 2},                     {0x590, 1, &O::motionBlur, 0},
      {0x590, 0x80000000, &O::motionBlur, 0},
  };
  for (size_t size : kSizes)
    for (const Case& c : cases) {
      // std::hex stays in force once streamed, so the size goes first to print in decimal.
      SCOPED_TRACE(testing::Message() << size << " " << std::hex << c.offset << " " << c.word);
      LegacyBytes r = StandardRecord(size);
      r.Word(c.offset, c.word);
      EXPECT_EQ(Converted(r).*c.field, c.want);
    }
}

// The index runs to 256 inclusive because a curve has 257 samples.
GraphData Standard() {
  GraphData g;
  for (int i = 0; i <= 256; ++i) g.mData[i] = StandardCurve(i);
  return g;
}

TEST_F(ParticleWorldLegacyTest, TheCurvesOrderFollowsItsValuesNotTheRecordsSize) {
  // This is the precondition of the test: if the byte-reversed standard curve stayed within 0 ..
  // 1, its values could not reveal the order and the loop below would prove nothing.
  ASSERT_TRUE(legacyrecordtest::SwappedLeavesTheRange(Standard()));
  // In range as stored: kept, even in the big-endian layout; out of range as stored: swapped,
  // even in the little-endian one.
  for (size_t size : kSizes)
    for (bool swapped : {false, true}) {
      SCOPED_TRACE(testing::Message() << size << (swapped ? " in the other order" : " in the layout's order"));
      LegacyBytes r = StandardRecord(size);
      r.Curve(StandardCurve, swapped);
      GraphData curve;
      Converted(r, &curve);
      EXPECT_TRUE(Same(curve, Standard()));
    }
  // A big-endian curve whose byte-reversed samples also lie in range (here tiny numbers) stays
  // as stored: the size does not decide.
  LegacyBytes r = StandardRecord(1444);
  // Each i / 256 needs at most eight significant bits, so the low two bytes of its float are zero
  // and the reversed value is a tiny denormal or zero. For example 1.0f is 0x3F800000, reversed
  // 0x0000803F, about 4.6e-41, which still lies in 0 .. 1.
  r.Curve([](int i) { return float(i) / 256.0f; });
  GraphData curve;
  Converted(r, &curve);
  for (int i = 0; i <= 256; ++i) {
    const float big = float(i) / 256.0f;
    EXPECT_EQ(curve.mData[i], legacyrecordtest::Swapped(big)) << i;
  }
}

TEST_F(ParticleWorldLegacyTest, SizesThatAreNoRecord) {
  // The list holds the neighbours one byte away from each valid size, so a range check in place of
  // an exact match would fail. Building such short records works because LegacyBytes drops writes
  // that do not fit.
  for (size_t size : {size_t(0), size_t(1443), size_t(1445), size_t(1455), size_t(1457), size_t(1044)}) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(IsLegacyRecordSize(size));
    const std::vector<char> bytes = StandardRecord(size).Bytes();
    PWOptionsData o;
    ResetOptions(o);
    GraphData curve;
    PWLegacySeqData(bytes.empty() ? nullptr : bytes.data(), size).Convert(o, curve);
    // A record that was read would give 12 divisions and depth 7.5, so the zeros left by
    // ResetOptions show that Convert returned without taking anything.
    EXPECT_EQ(o.gridDivisions, 0) << "nothing read";
    EXPECT_EQ(o.depth, 0.0f);
  }
  EXPECT_TRUE(IsLegacyRecordSize(1444));
  EXPECT_TRUE(IsLegacyRecordSize(1456));
}

// ---- through the host ----

struct Project {
  // The order matters: suite balance is demanded before the first command so that every command
  // counts, and the instance must be set up before the record can be loaded as its sequence data.
  explicit Project(const std::vector<char>& bytes, testhost::HostProfile profile = testhost::HostProfile::AfterEffects())
      : hosted(kFilterID, profile) {
    hosted.host.SetRequireBalancedSuites(true);
    hosted.BindSource(SmallLayer());
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    EXPECT_EQ(legacyrecordtest::Load(hosted, bytes), 0);
  }
  ~Project() { hosted.Finish(); }
  uint64_t Size() { return legacyrecordtest::SequenceSize(hosted); }
  // Copies the data out between Lock and Unlock, so the result stays usable after later commands
  // resize or replace the handle.
  std::vector<char> Bytes() {
    PF_Handle h = hosted.effect.SequenceData();
    const char* data = static_cast<const char*>(hosted.host.Handles().Lock(h));
    std::vector<char> bytes(data, data + Size());
    hosted.host.Handles().Unlock(h);
    return bytes;
  }
  PF_ParamDef Value(uint32_t id) { return hosted.effect.Params().ValueAt(hosted.IndexOf(id), hosted.dispatcher.Time()); }
  // Slider values are 16.16 fixed point, which is why fractions are compared with a tolerance of 1
  // / 65536 in the tests below.
  double Slider(uint32_t id) { return testhost::FromFixed(Value(id).u.fd.value); }
  // Host popups count from 1 and the option fields from 0; subtracting 1 lets both be compared
  // with the same constants.
  int Popup(uint32_t id) { return Value(id).u.pd.value - 1; }
  bool Checked(uint32_t id) { return Value(id).u.bd.value != 0; }
  PF_Pixel Colour(uint32_t id) { return Value(id).u.cd.value; }
  // Declared before `hosted`, so it is constructed first and destroyed last.
  Watch watch;
  HostedFilter hosted;
};

// PF_Pixel has 8-bit channels in every build, so the stored bytes are compared directly, without
// Channel.
void ExpectPixel(const PF_Pixel& p, uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  EXPECT_EQ(p.alpha, a);
  EXPECT_EQ(p.red, r);
  EXPECT_EQ(p.green, g);
  EXPECT_EQ(p.blue, b);
}

TEST_F(ParticleWorldLegacyTest, AProjectsRecordRendersUntilAChangeConvertsIt) {
  for (size_t size : kSizes)
    for (uint32_t first : {0u, 0x12345678u}) {
      SCOPED_TRACE(testing::Message() << size << " first word " << std::hex << first);
      const std::vector<char> bytes = StandardRecord(size, first).Bytes();
      Project p(bytes);
      // Kept at resetup as it came, without a word to the user.
      ASSERT_EQ(p.Size(), size);
      EXPECT_EQ(p.Bytes(), bytes);
      EXPECT_EQ(p.hosted.host.Problems().Total(), 0u) << p.hosted.host.Problems().Describe();

      // Renders take the record; the parameters feeding it have no effect.
      p.hosted.SetSlider(kDepthID, 3);
      p.hosted.SetSlider(kDivisionsID, 40);
      const Seen seen = RenderOnce(p.hosted);
      EXPECT_TRUE(seen.fromLegacy);
      EXPECT_EQ(seen.options.depth, 7.5f);
      EXPECT_EQ(seen.options.gridDivisions, 12);
      EXPECT_EQ(seen.options.motionPathFrames, 40);
      EXPECT_TRUE(legacyrecordtest::SameCurve(seen.options.opacityCurve, Standard()));
      EXPECT_EQ(p.Size(), size) << "rendering converts nothing";

      // A change converts.
      ASSERT_EQ(p.hosted.dispatcher.UserChangedParam(p.hosted.IndexOf(kDepthID)), 0);
      EXPECT_EQ(p.Size(), kSequenceRecordSize) << "a current record";
      EXPECT_TRUE(p.Checked(kUseCustomColorsID));
      // The second custom colour is stored as floats 1, 0.2, 0.5 and 0.1. Times 255 and rounded
      // these are 255, 51, 128 (from 127.5) and 26 (from 25.5).
      ExpectPixel(p.Colour(kCustomColor1ID + 1), 255, 51, 128, 26);
      EXPECT_FALSE(p.Checked(kHorizonOnID));
      EXPECT_TRUE(p.Checked(kGridOnID));
      EXPECT_TRUE(p.Checked(kMotionPathOnID));
      EXPECT_EQ(p.Popup(kViewAxisID), 1);
      ExpectPixel(p.Colour(kGridColorID), 255, 10, 20, 30);
      ExpectPixel(p.Colour(kPositionColorID), 255, 255, 128, 0);
      ExpectPixel(p.Colour(kMotionPathColorID), 128, 255, 0, 64);
      ExpectPixel(p.Colour(kFogColorID), 255, 192, 192, 255);
      EXPECT_EQ(p.Slider(kMotionPathFramesID), 40);
      EXPECT_EQ(p.Slider(kDivisionsID), 12);
      EXPECT_EQ(p.Slider(kGridSizeID), 1.5);
      EXPECT_TRUE(p.Checked(kCompositeID));
      EXPECT_EQ(p.Popup(kMotionBlurID), 2);
      EXPECT_EQ(p.Popup(kRenderParticlesID), 1);
      EXPECT_EQ(p.Popup(kRenderAnimationID), 1);
      EXPECT_EQ(p.Popup(kDepthCueID), kDepthCueFade);
      EXPECT_EQ(p.Slider(kDepthID), 7.5);
      EXPECT_EQ(p.Popup(kFloorInteractionID), kFloorBounce);
      // Fractions in the record become percentages in the sliders: 0.65 turns into 65 and the
      // release delay 0.125 into 12.5.
      EXPECT_NEAR(p.Slider(kBounceAmountID), 65, 1.0 / 65536);
      EXPECT_NEAR(p.Slider(kBounceRandomID), 25, 1.0 / 65536);
      EXPECT_NEAR(p.Slider(kBounceSpreadID), 50, 1.0 / 65536);
      EXPECT_NEAR(p.Slider(kDelayReleaseID), 12.5, 1.0 / 65536);
      const struct {
        uint32_t id;
        double x, y, z;
      } triples[] = {{kGravityXID, 0, 0.8, 0.1},
                     {kLightXID, 0.3, -0.4, -0.5},
                     {kAxisDirectionXID, 0.6, 0, 0.8},
                     {kRotXDistributionID, 0.2, 0.3, 0.4}};
      for (const auto& t : triples) {
        EXPECT_NEAR(p.Slider(t.id), t.x, 1.0 / 65536) << std::hex << t.id;
        EXPECT_NEAR(p.Slider(t.id + 1), t.y, 1.0 / 65536) << std::hex << t.id;
        EXPECT_NEAR(p.Slider(t.id + 2), t.z, 1.0 / 65536) << std::hex << t.id;
      }
      const GraphData control = legacyrecordtest::ControlCurve(p.hosted, p.hosted.IndexOf(kOpacityCurveID));
      // The loop ends at sample 255; the 257th sample of the record is not compared with the
      // control.
      for (int i = 0; i < 256; ++i) ASSERT_EQ(control.mData[i], StandardCurve(i)) << i;

      // The current record survives flatten and resetup, and renders read the parameters.
      ASSERT_EQ(p.hosted.dispatcher.SequenceFlatten(), 0);
      ASSERT_EQ(p.hosted.dispatcher.SequenceResetup(), 0);
      EXPECT_EQ(p.Size(), kSequenceRecordSize);
      p.hosted.SetSlider(kDepthID, 3);
      const Seen after = RenderOnce(p.hosted);
      EXPECT_FALSE(after.fromLegacy);
      EXPECT_EQ(after.options.depth, 3.0f);
      // Divisions were set to 40 before the conversion, so 12 here shows that the converted value
      // now lives in the parameter.
      EXPECT_EQ(after.options.gridDivisions, 12);
      EXPECT_EQ(after.options.floorInteraction, kFloorBounce);
      // A further change converts nothing.
      ASSERT_EQ(p.hosted.dispatcher.UserChangedParam(p.hosted.IndexOf(kDepthID)), 0);
      // Had the record been converted again, depth would have gone back to 7.5.
      EXPECT_EQ(p.Slider(kDepthID), 3);
    }
}

// The host profile used here offers no opacity curve parameter, so the conversion has to succeed
// with nowhere to put the curve. Word 0 means popup entry 2 elsewhere; here it has to land on
// entry 1 instead, while word 1 still gives entry 0.
TEST_F(ParticleWorldLegacyTest, WithoutTheHostsCurvesAndMotionBlurTheCurveIsDroppedAndBlurIsOff) {
  for (uint32_t blur : {0u, 1u}) {
    SCOPED_TRACE(blur);
    LegacyBytes r = StandardRecord(1456);
    r.Word(0x590, blur);
    Project p(r.Bytes(), testhost::HostProfile::AfterEffects(12, 9));
    EXPECT_TRUE(RenderOnce(p.hosted).fromLegacy);
    ASSERT_EQ(p.hosted.dispatcher.UserChangedParam(p.hosted.IndexOf(kDepthID)), 0);
    EXPECT_EQ(p.Size(), kSequenceRecordSize);
    EXPECT_EQ(p.Popup(kMotionBlurID), blur == 0 ? 1 : 0);
    EXPECT_FALSE(p.hosted.Has(kOpacityCurveID));
    EXPECT_EQ(p.Slider(kDepthID), 7.5);
  }
}

// Render and conversion are checked separately because both take values from the record. Integers
// outside the range move to its nearer end: 0x7FFFFFFF becomes 64 divisions and -1 becomes 2
// frames. Floats that are not finite are replaced by a fixed value, such as 0.4 for the grid size.
TEST_F(ParticleWorldLegacyTest, HostileRecordsConvertIntoValuesInsideTheRanges) {
  for (size_t size : kSizes) {
    SCOPED_TRACE(size);
    LegacyBytes r = StandardRecord(size);
    r.Word(0x540, 0x7FFFFFFF);  // divisions
    r.Word(0x560, 0xFFFFFFFF);  // motion path frames -1
    r.Single(0x544, std::nanf(""));
    r.Single(0x588, -0.0f);     // depth
    r.Single(0x578, INFINITY);
    r.Single(0x4B4 + 4, std::nanf(""));
    r.Double(0x008, std::nan(""));
    r.Double(0x040, 1e300);
    Project p(r.Bytes());
    const Seen seen = RenderOnce(p.hosted);
    ASSERT_TRUE(seen.fromLegacy);
    EXPECT_EQ(seen.options.gridDivisions, 64);
    EXPECT_EQ(seen.options.motionPathFrames, 2);
    EXPECT_EQ(seen.options.gridSize, 0.4f);
    EXPECT_EQ(seen.options.depth, 1.0f);
    EXPECT_EQ(seen.options.bounceAmount, 0.65f);
    EXPECT_EQ(seen.options.customColors[0].red, 1.0f);
    EXPECT_EQ(seen.options.gravityDirection.x, 0.0);
    // Finiteness is the sole demand on a direction component, so 1e300 passes through while the
    // NaN in the gravity direction became 0.
    EXPECT_EQ(seen.options.lightDirection.x, 1e300) << "a finite component is kept";
    ASSERT_EQ(p.hosted.dispatcher.UserChangedParam(p.hosted.IndexOf(kDepthID)), 0);
    EXPECT_EQ(p.Slider(kDivisionsID), 64);
    EXPECT_EQ(p.Slider(kMotionPathFramesID), 2);
    EXPECT_NEAR(p.Slider(kGridSizeID), 0.4, 1.0 / 65536);
    EXPECT_EQ(p.Slider(kDepthID), 1);
    EXPECT_EQ(p.Slider(kBounceAmountID), 65);
  }
}

TEST_F(ParticleWorldLegacyTest, RenderFlattenAndSetdownWithTheRecordInPlace) {
  for (size_t size : kSizes) {
    SCOPED_TRACE(size);
    const std::vector<char> bytes = StandardRecord(size, 7).Bytes();
    Project p(bytes);
    EXPECT_TRUE(RenderOnce(p.hosted).fromLegacy);
    ASSERT_EQ(p.hosted.dispatcher.SequenceFlatten(), 0);
    // Compares every byte, including the first word 7 and the filler between the fields, so a
    // flatten that rebuilt the record from its parsed fields would fail.
    EXPECT_EQ(p.Bytes(), bytes) << "flattened as it came";
    ASSERT_EQ(p.hosted.dispatcher.SequenceResetup(), 0);
    EXPECT_EQ(p.Size(), size);
    EXPECT_TRUE(RenderOnce(p.hosted).fromLegacy);
    // Setdown has to succeed while the instance still holds the older record, since no change has
    // converted it.
    ASSERT_EQ(p.hosted.dispatcher.SequenceSetdown(), 0);
  }
}

}  // namespace
