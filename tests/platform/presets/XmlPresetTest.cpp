/*
 * Tests the XML form of a preset by writing record sets to text, reading them back and comparing,
 * and by feeding the reader handwritten or damaged documents. WriteXmlPreset and ReadXmlPreset
 * work in memory; the File variants add the file name's say over animation, the size limit and
 * merging with a file already there. The filter hooks take part on both sides, mapping region
 * choices and writing special parameters. A read that fails has to report its error and leave the
 * target's records untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/FileDescriptor.h"
#include "platform/presets/PresetFilterHooks.h"
#include "platform/presets/PresetLimits.h"
#include "platform/presets/XmlPreset.h"
#include "platform/xml/XmlOutput.h"
#include "support/TempFolder.h"

namespace {

using namespace krv::presets;

// Marks one identifier as a region popup and shifts its choices by 10, so a mapped number is
// easily told from an unmapped one: choice 2 is stored as 12.
class RegionFilter : public PresetFilterHooks {
 public:
  bool IsPixelChooserRegionID(int32_t id) const override { return id == 0x610001; }
  int32_t UserChoiceToPCRType(int32_t choice) const override { return choice + 10; }
  int32_t PCRTypeToUserChoice(int32_t stored) const override { return stored - 10; }
};

std::vector<uint8_t> AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

// One record of each common type plus the region popup. Tests reach into it by index, with the
// colour at 2, the point at 3 and the region popup at 7, so new records belong at the end.
PresetRecordSet SamplePreset() {
  PresetRecordSet preset;
  preset.SetPresetName("Current");
  preset.SetFilterName("KRV Glow");
  preset.mSharesLightRays = true;
  preset.SetSliderValue(1, "Amount", -7, kTypeSlider);
  preset.SetAngleValue(2, "Angle", 2981888, kTypeAngle);  // 45.5 degrees
  // The first number is the alpha, 200; red, green and blue follow.
  preset.SetColorValue(3, "Tint", 200, 10, 20, 30, kTypeColor);
  preset.SetPointValue(4, "Centre", 500 * 65536, 250 * 65536, kTypePoint);
  preset.SetPopupValue(5, "Mode", 3, kTypePopup);
  preset.SetCheckboxValue(6, "On", 1, kTypeCheckbox);
  // -3 * 65536 / 2 = -98304, which is -1.5 in 16.16 fixed point.
  preset.SetFixSliderValue(7, "Gain", -3 * 65536 / 2, kTypeFixSlider);
  preset.SetPopupValue(0x610001, "Region", 2, kTypePopup);
  return preset;
}

// The animated flag has to be set before the read, because the reader uses it to decide whether
// key frames are kept. A failure prints the document but does not stop the test.
PresetRecordSet ReadBack(const std::string& document, bool animated, const PresetFilterHooks& filter) {
  PresetRecordSet read;
  read.mAnimated = animated;
  EXPECT_EQ(ReadXmlPreset(AsBytes(document), filter, read), kPresetNoError) << document;
  return read;
}

KeyFrameData Key(double time, double v0, double v1 = 0, double v2 = 0, uint32_t integer = 0) {
  KeyFrameData key;
  key.time = time;
  key.values[0] = v0;
  key.values[1] = v1;
  key.values[2] = v2;
  key.intValue = integer;
  return key;
}

TEST(XmlPreset, StaticValuesComeBackButTheColourAlpha) {
  const PresetRecordSet source = SamplePreset();
  std::string document;
  ASSERT_EQ(WriteXmlPreset(source, RegionFilter(), {}, document), 0u);
  EXPECT_NE(document.find("<preset version=\"6\">"), std::string::npos);
  EXPECT_NE(document.find("<val>45.5</val>"), std::string::npos);
  // Points are held in thousandths of the frame and written as fractions, so 500 becomes 0.5.
  EXPECT_NE(document.find("<x>0.5</x>"), std::string::npos);
  EXPECT_NE(document.find("<val>12</val>"), std::string::npos);  // region choice mapped on write

  const PresetRecordSet read = ReadBack(document, false, RegionFilter());
  EXPECT_EQ(read.mVersion, 6);
  EXPECT_EQ(read.FilterName(), "KRV Glow");
  EXPECT_TRUE(read.mSharesLightRays);
  ASSERT_EQ(read.Records().size(), source.Records().size());
  for (size_t i = 0; i < source.Records().size(); ++i) {
    const ControlData& a = source.Records()[i];
    const ControlData& b = read.Records()[i];
    SCOPED_TRACE(a.name);
    EXPECT_EQ(b.identifier, a.identifier);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.type, a.type);
    ControlValue expected = a.value;
    // The file carries no alpha, so the 200 in the sample comes back as 0. The other fields of the
    // value must match exactly, including the region choice, which goes 2, 12 and back to 2.
    expected.alpha = 0;
    EXPECT_EQ(b.value, expected);
  }
}

TEST(XmlPreset, KeyFramesSurviveOnlyInAnimatedPresets) {
  PresetRecordSet source = SamplePreset();
  source.mAnimated = true;
  source.mDuration = 4.0;
  source.mDurationFactor = 0.5;
  // These references point into the record list, so no record may be added while they are in use.
  ControlData& colour = source.Records()[2];
  colour.extrapolation = kExtrapolationLinear;
  colour.keyFrames = {Key(0.0, 0.2, 0.4, 1.0), Key(0.75, 1.0, 0.0, 0.5)};
  ControlData& point = source.Records()[3];
  KeyFrameData moving = Key(0.5, 0.25, 0.75);
  moving.flags = kKeyRoving | kKeySpatialAutoBezier;
  moving.in.spatialTangentX = 3.5;
  moving.out.temporalType = kInterpHold;
  point.keyFrames = {moving};
  source.Records()[7].keyFrames = {Key(0.0, 0, 0, 0, 2), Key(1.0, 0, 0, 0, 4)};  // region popup

  std::string document;
  ASSERT_EQ(WriteXmlPreset(source, RegionFilter(), {}, document), 0u);
  // The written duration is the product 4.0 * 0.5 = 2, and it returns as mDuration alone.
  EXPECT_NE(document.find("<duration>2</duration>"), std::string::npos);

  const PresetRecordSet animated = ReadBack(document, true, RegionFilter());
  EXPECT_DOUBLE_EQ(animated.mDuration, 2.0);
  const ControlData& readColour = animated.Records()[2];
  EXPECT_EQ(readColour.extrapolation, kExtrapolationLinear);
  ASSERT_EQ(readColour.keyFrames.size(), 2u);
  EXPECT_NEAR(readColour.keyFrames[1].time, 0.75, 1e-12);
  EXPECT_NEAR(readColour.keyFrames[0].values[1], 0.4, 1e-12);
  EXPECT_NEAR(readColour.keyFrames[1].values[2], 0.5, 1e-12);
  const KeyFrameData& readPoint = animated.Records()[3].keyFrames.at(0);
  EXPECT_EQ(readPoint.flags, moving.flags);
  EXPECT_EQ(readPoint.out.temporalType, kInterpHold);
  // The test never sets this type on the source key frame; it sets only the flags and a tangent.
  EXPECT_EQ(readPoint.in.spatialType, kInterpBezier);
  EXPECT_DOUBLE_EQ(readPoint.in.spatialTangentX, 3.5);
  EXPECT_DOUBLE_EQ(readPoint.values[1], 0.75);
  // Region popup key frames are written mapped and read back unmapped; the static value is mapped back.
  const ControlData& region = animated.Records()[7];
  // Choice 2 was written as 2 + 10 = 12.
  EXPECT_EQ(region.keyFrames.at(0).intValue, 12u);
  EXPECT_EQ(region.value.first, 2);

  // The same document read as a static preset must drop the key frames but keep the plain values.
  const PresetRecordSet flat = ReadBack(document, false, RegionFilter());
  for (const ControlData& record : flat.Records()) EXPECT_TRUE(record.keyFrames.empty());
  EXPECT_EQ(flat.Records()[2].value.red, 10);
}

TEST(XmlPreset, GroupAndListSelectionsCarryOnlyTheirParameters) {
  PresetRecordSet source = SamplePreset();
  // The predicate limits which parameters are written. They keep the order of the records, not the
  // order of the condition, so identifier 2 comes first.
  source.mSubset = [](int32_t id) { return id == 0x610001 || id == 2; };
  std::string document;
  WriteXmlPreset(source, PresetFilterHooks(), {}, document);
  PresetRecordSet read = ReadBack(document, false, PresetFilterHooks());
  ASSERT_EQ(read.Records().size(), 2u);
  EXPECT_EQ(read.Records()[0].identifier, 2);

  // Removed so that the identifier list alone decides what is written.
  source.mSubset = nullptr;
  XmlWriteSelection selection;
  selection.identifiers = std::vector<int32_t>{5};
  WriteXmlPreset(source, PresetFilterHooks(), selection, document);
  read = ReadBack(document, false, PresetFilterHooks());
  ASSERT_EQ(read.Records().size(), 1u);
  EXPECT_EQ(read.Records()[0].identifier, 5);
}

TEST(XmlPreset, OldVersionsReadEmptyAndDefaultsHold) {
  // A version 5 document is no error: its version is reported, but its parameter is not taken
  // over.
  PresetRecordSet read = ReadBack("<preset version=\"5\"><paramlist><param><ID>3</ID></param></paramlist></preset>",
                                  false, PresetFilterHooks());
  EXPECT_EQ(read.mVersion, 5);
  EXPECT_TRUE(read.Records().empty());

  // A value before its type is a fixed slider; a point without coordinates is the centre.
  read = ReadBack(
      "<preset version=\"6\"><paramlist>"
      "<param><ID>1</ID><value><val>1.5</val></value><type>2</type></param>"
      "<param><ID>2</ID><type>6</type><value></value></param>"
      "<param><ID>2</ID><type>5</type><value><r>300</r></value></param>"
      "</paramlist></preset>",
      false, PresetFilterHooks());
  ASSERT_EQ(read.Records().size(), 3u);  // duplicates are kept
  // 1.5 * 65536 = 98304. The type that follows the value does not convert it again.
  EXPECT_EQ(read.Records()[0].value.second, 98304);
  // The centre is 0.5 of the frame, held as 500 thousandths.
  EXPECT_EQ(read.Records()[1].value.second, 500 * 65536);
  // A colour byte read from the file wraps instead of clamping: 300 & 0xFF = 44.
  EXPECT_EQ(read.Records()[2].value.red, 300 & 0xFF);
}

TEST(XmlPreset, HostileNumbersSaturateOrKeepDefaults) {
  const PresetRecordSet read = ReadBack(
      "<preset version=\"6\"><header><duration>-5</duration></header><paramlist>"
      "<param><ID>1</ID><type>3</type><value><val>1e300</val></value></param>"
      "<param><ID>2</ID><type>6</type><value><x>-1e300</x><y>nan</y></value></param>"
      "<param><ID>3</ID><type>3</type><value><val>inf</val></value>"
      "<KeyframeList><keyframe><time>nan</time><value><val>inf</val></value></keyframe></KeyframeList></param>"
      "</paramlist></preset>",
      true, PresetFilterHooks());
  // The negative duration is ignored in favour of the default of 1.
  EXPECT_DOUBLE_EQ(read.mDuration, 1.0);
  ASSERT_EQ(read.Records().size(), 3u);
  // Finite numbers that are too large stop at the end of the range, while not-a-number becomes 0.
  EXPECT_EQ(read.Records()[0].value.second, INT32_MAX);
  EXPECT_EQ(read.Records()[1].value.second, INT32_MIN);
  EXPECT_EQ(read.Records()[1].value.third, 0);
  // at() turns a missing key frame into an exception where an index would read past the end.
  const KeyFrameData& key = read.Records()[2].keyFrames.at(0);
  EXPECT_EQ(key.time, 0.0);
  EXPECT_EQ(key.values[0], 0.0);
}

TEST(XmlPreset, DamagedDocumentsFailAndChangeNothing) {
  PresetRecordSet good = SamplePreset();
  std::string whole;
  WriteXmlPreset(good, PresetFilterHooks(), {}, whole);
  // The 8 is the length of "</param>", so the cut falls just behind the first complete parameter.
  // What comes before is well-formed but unfinished, and the reader must not accept it as a short
  // preset.
  const size_t cut = whole.find("</param>") + 8;
  // Stands for rows that only require some failure, whichever error the reader picks.
  constexpr uint32_t kAnyError = 0xFFFFFFFF;
  struct Case {
    const char* what;
    std::string text;
    uint32_t error;
  };
  const Case cases[] = {
      {"cut between elements", whole.substr(0, cut), kPresetXmlReadFailed},
      // The reader ends its input at a 0xFF byte; the end tag after it is never read.
      {"0xFF between two parameters", whole.substr(0, cut) + '\xFF' + whole.substr(cut), kPresetXmlReadFailed},
      {"cut inside the end tag", whole.substr(0, whole.size() - 4), kAnyError},
      {"no preset element", "<?xml version=\"1.0\"?><other/>", kPresetNoPresetElement},
      {"empty", "", kPresetNoPresetElement},
      {"not well-formed", "<preset version=\"6\"><paramlist><param <<</param></paramlist></preset>", kPresetXmlParseFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from a full sample in each round, so a reader that cleared or partly filled the
    // target before failing would be noticed below.
    PresetRecordSet preset = SamplePreset();
    const uint32_t error = ReadXmlPreset(AsBytes(c.text), PresetFilterHooks(), preset);
    if (c.error == kAnyError) {
      EXPECT_NE(error, kPresetNoError);
    } else {
      EXPECT_EQ(error, c.error);
    }
    // The error is both returned and kept in the preset, and the two must agree.
    EXPECT_EQ(preset.mError, error);
    EXPECT_EQ(preset.Records().size(), good.Records().size());
    EXPECT_EQ(preset.FilterName(), "KRV Glow");
  }
}

TEST(XmlPreset, RecordCountIsCapped) {
  std::string text = "<preset version=\"6\"><paramlist>";
  // The <= makes one record more than the limit. The whole document is then refused; the records
  // up to the limit are not kept.
  for (size_t i = 0; i <= kMaxPresetRecords; ++i) text += "<param/>";
  text += "</paramlist></preset>";
  PresetRecordSet preset;
  EXPECT_EQ(ReadXmlPreset(AsBytes(text), PresetFilterHooks(), preset), kPresetXmlReadFailed);
  EXPECT_TRUE(preset.Records().empty());
}

TEST(XmlPreset, KeyFrameCountIsCappedOverThePreset) {
  std::string list = "<KeyframeList>";
  // Each list holds a quarter of the limit plus one, so no single parameter exceeds it but the
  // four together do. For a limit of 1000 that would be 4 * 251 = 1004.
  for (size_t i = 0; i < kMaxKeyFramesPerPreset / 4 + 1; ++i) list += "<keyframe/>";
  list += "</KeyframeList>";
  std::string text = "<preset version=\"6\"><paramlist>";
  for (int i = 0; i < 4; ++i) text += "<param><ID>" + std::to_string(i) + "</ID>" + list + "</param>";
  text += "</paramlist></preset>";
  PresetRecordSet preset;
  preset.mAnimated = true;
  EXPECT_EQ(ReadXmlPreset(AsBytes(text), PresetFilterHooks(), preset), kPresetXmlReadFailed);
  EXPECT_TRUE(preset.Records().empty());
  preset.mAnimated = false;  // a static read skips them all
  // Skipped key frames do not count towards the limit.
  EXPECT_EQ(ReadXmlPreset(AsBytes(text), PresetFilterHooks(), preset), kPresetNoError);
}

TEST(XmlPreset, TextThatCannotBeReadBackIsMadeWritable) {
  PresetRecordSet source;
  source.SetPresetName("a<b");
  source.SetSliderValue(1, "x<y & \"z\"", 5, kTypeSlider);
  std::string document;
  WriteXmlPreset(source, PresetFilterHooks(), {}, document);
  const PresetRecordSet read = ReadBack(document, false, PresetFilterHooks());
  // Only the record and its value are checked: the awkward characters must not damage the
  // document, but the test does not promise that the names return unchanged.
  ASSERT_EQ(read.Records().size(), 1u);
  EXPECT_EQ(read.Records()[0].value.second, 5);
}

// Handles two identifiers specially. For 4 it writes its own element and returns true, which takes
// the place of the usual value; for 99 it reports an error and returns false. The error is set on
// each call, so an earlier one cannot linger.
class SpecialWriter : public PresetFilterHooks {
 public:
  bool SaveSpecialPresetParam(const ControlData& record, XML::Output& out, uint32_t& error) const override {
    error = record.identifier == 99 ? uint32_t{kPresetNeedsRender} : 0u;
    if (record.identifier != 4) return false;
    out.BeginElement("custom");
    out.WriteElement("blob", "1 2 3");
    out.EndElement();
    return true;
  }
};

TEST(XmlPreset, SpecialWritersReplaceTheValueOrStopTheList) {
  PresetRecordSet source = SamplePreset();
  std::string document;
  ASSERT_EQ(WriteXmlPreset(source, SpecialWriter(), {}, document), 0u);
  EXPECT_NE(document.find("<blob>1 2 3</blob>"), std::string::npos);
  PresetRecordSet read = ReadBack(document, false, PresetFilterHooks());
  // Index 3 is the point with identifier 4. A value element without coordinates would have given
  // the centre, but with no value element at all the field stays 0.
  EXPECT_EQ(read.Records()[3].value.second, 0);  // no value element for it

  // Added last, so the records before it are already written when its error ends the list.
  source.SetSliderValue(99, "Needs render", 1, kTypeSlider);
  EXPECT_EQ(WriteXmlPreset(source, SpecialWriter(), {}, document), kPresetNeedsRender);
  read = ReadBack(document, false, PresetFilterHooks());  // the document is still complete
  EXPECT_EQ(read.Records().size(), source.Records().size());
}

// Gives the file tests a temporary folder. They call the free functions and check returned codes,
// so no scripted user interface is needed.
class XmlPresetFileTest : public testing::Test {
 protected:
  FileDescriptor At(const std::string& name) { return FileDescriptor((mFolder.path() / name).c_str()); }
  krvtest::TempFolder mFolder;
};

// Writing over an existing preset merges with it. The second set lacks 777, and plain overwriting
// would lose that parameter; instead it is carried over behind the new records, while parameter 1
// takes its new value, 3.
TEST_F(XmlPresetFileTest, ResavingKeepsParametersTheFilterDoesNotKnow) {
  FileDescriptor file = At("a.kvs");
  PresetRecordSet first = SamplePreset();
  first.SetSliderValue(777, "Later", 41, kTypeSlider);
  ASSERT_EQ(WriteXmlPresetFile(file, first, PresetFilterHooks(), {}), 0);

  PresetRecordSet second;
  second.SetSliderValue(1, "Amount", 3, kTypeSlider);
  ASSERT_EQ(WriteXmlPresetFile(file, second, PresetFilterHooks(), {}), 0);
  PresetRecordSet read;
  ASSERT_EQ(ReadXmlPresetFile(file, PresetFilterHooks(), read), kPresetNoError);
  EXPECT_FALSE(read.mAnimated);
  ASSERT_EQ(read.Records().front().identifier, 1);
  EXPECT_EQ(read.Records().front().value.second, 3);
  ASSERT_NE(read.GetParamValue(777), nullptr);
  EXPECT_EQ(read.GetParamValue(777)->value.second, 41);
  EXPECT_EQ(read.Records().back().identifier, 777);
}

TEST_F(XmlPresetFileTest, TheExtensionDecidesAnimationInAnyCase) {
  EXPECT_TRUE(IsAnimatedPresetName("x.KVA"));
  EXPECT_TRUE(IsAnimatedPresetName("x.kva"));
  EXPECT_FALSE(IsAnimatedPresetName("x.kvs"));
  // Without a dot the letters are the name itself and not an extension.
  EXPECT_FALSE(IsAnimatedPresetName("kva"));
  FileDescriptor file = At("b.KVA");
  PresetRecordSet source = SamplePreset();
  // The test sets mAnimated on neither side: the .KVA name alone makes the writer store this key
  // frame and the reader keep it.
  source.Records()[0].keyFrames = {Key(0.0, 0, 0, 0, 5)};
  ASSERT_EQ(WriteXmlPresetFile(file, source, PresetFilterHooks(), {}), 0);
  PresetRecordSet read;
  ASSERT_EQ(ReadXmlPresetFile(file, PresetFilterHooks(), read), kPresetNoError);
  EXPECT_TRUE(read.mAnimated);
  EXPECT_EQ(read.Records()[0].keyFrames.at(0).intValue, 5u);
}

TEST_F(XmlPresetFileTest, OversizedFilesAreRefused) {
  {
    std::ofstream big(mFolder.path() / "big.kvs", std::ios::binary);
    // Seeking to the limit and writing one byte gives a file one byte too long without producing
    // all its content. The enclosing block closes the stream before the file is read.
    big.seekp(static_cast<std::streamoff>(kMaxPresetFileBytes));
    big.put(0);
  }
  FileDescriptor file = At("big.kvs");
  PresetRecordSet preset = SamplePreset();
  EXPECT_EQ(ReadXmlPresetFile(file, PresetFilterHooks(), preset), kPresetXmlReadFailed);
  // The refused read must leave the sample records in place.
  EXPECT_EQ(preset.Records().size(), SamplePreset().Records().size());
}

}  // namespace
