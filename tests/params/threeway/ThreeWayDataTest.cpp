// The corrector's record: its stream generations, the 84-byte flat form and the XML element.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "params/threeway/ThreeWayData.h"
#include "params/threeway/ThreeWayXmlForm.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/xml/XmlHandler.h"
#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlOutput.h"
#include "platform/xml/XmlStreams.h"
#include "ThreeWayTestBytes.h"

namespace {

using threeway_test::ExpectSameFields;
using threeway_test::Record;
using threeway_test::Sample;
using threeway_test::WordAt;

// Flatten accepts exactly the length that FlatSize reports, so the buffer is sized from it first.
std::vector<uint8_t> Flat(const ThreeWayData& data) {
  std::vector<uint8_t> bytes(static_cast<size_t>(data.FlatSize()));
  EXPECT_TRUE(data.Flatten(bytes.data(), static_cast<int32_t>(bytes.size())));
  return bytes;
}

// The record starts as the sample, not as the defaults, so a field that Read failed to set or
// reset keeps a sample value and shows up in the comparison.
ThreeWayData ReadBytes(const std::vector<uint8_t>& bytes, bool* complete = nullptr) {
  ThreeWayData data = Sample();
  StreamInPointer<BigEndian> stream(bytes.data(), static_cast<int64_t>(bytes.size()));
  const bool read = data.Read(stream);
  if (complete != nullptr) *complete = read;
  return data;
}

TEST(ThreeWayData, DefaultsAreNeutral) {
  const ThreeWayData data;
  EXPECT_EQ(data.midLuma, 100.0f);
  EXPECT_EQ(data.lowLuma, 0.0f);
  EXPECT_EQ(data.hiAmount, 0.0f);
  EXPECT_EQ(data.lowEnableWheel, 1);
  EXPECT_EQ(data.hiEnableLuma, 1);
  EXPECT_EQ(data.midLumaFine, 0.0f);
}

// The word offsets follow from the layout: version at 0, marker at 4, nine floats from 8, six
// flags from 44, three fine offsets from 68, marker at 80. So midLuma, the fourth float, is at 8 +
// 3 * 4 = 20, and hiLumaFine is at 68 + 2 * 4 = 76.
TEST(ThreeWayData, FlatFormIs84BigEndianBytesWithTheMarkerAt4And80AndReadsBack) {
  const std::vector<uint8_t> defaults = Flat(ThreeWayData{});
  ASSERT_EQ(defaults.size(), 84u);
  EXPECT_EQ(std::vector<uint8_t>(defaults.begin(), defaults.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 1}));
  // The marker is spelt out here and not taken from kMarker, so changing the constant, which would
  // make stored records unreadable, fails this test.
  EXPECT_EQ(WordAt(defaults, 4), 0x71C4A2D9u);
  EXPECT_EQ(WordAt(defaults, 80), 0x71C4A2D9u);
  EXPECT_EQ(WordAt(defaults, 20), std::bit_cast<uint32_t>(100.0f));  // midLuma, the fourth float
  EXPECT_EQ(WordAt(defaults, 44), 1u);                               // lowEnableWheel

  const ThreeWayData sample = Sample();
  const std::vector<uint8_t> bytes = Flat(sample);
  ASSERT_EQ(bytes.size(), 84u);
  EXPECT_EQ(WordAt(bytes, 8), std::bit_cast<uint32_t>(sample.lowLuma));
  EXPECT_EQ(WordAt(bytes, 44 + 4 * 5), static_cast<uint32_t>(sample.hiEnableLuma));
  EXPECT_EQ(WordAt(bytes, 76), std::bit_cast<uint32_t>(sample.hiLumaFine));
  bool complete = false;
  ExpectSameFields(ReadBytes(bytes, &complete), sample);
  EXPECT_TRUE(complete);
}

TEST(ThreeWayData, OlderGenerationsReadTheirFieldsAndZeroTheRest) {
  // The oldest record stops after the floats: its flags read as 0, not the default 1.
  ThreeWayData oldest = ReadBytes(Record(1, {}, {}));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(*oldest.Floats(i), 1.5f + static_cast<float>(i));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(*oldest.Flags(i), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*oldest.Fines(i), 0.0f);

  // The last flag is stored as 7 and must come back as 7: flags are read as plain integers and not
  // reduced to 0 or 1.
  ThreeWayData middle = ReadBytes(Record(1, {1, 0, 1, 1, 0, 7}, {}));
  EXPECT_EQ(middle.midLuma, 4.5f);
  EXPECT_EQ(middle.lowEnableWheel, 1);
  EXPECT_EQ(middle.lowEnableLuma, 0);
  EXPECT_EQ(middle.hiEnableWheel, 0);
  EXPECT_EQ(middle.hiEnableLuma, 7);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*middle.Fines(i), 0.0f);
}

TEST(ThreeWayData, VersionsAboveOneAndWrongMarkersGiveTheDefaultsWhileZeroAndBelowReadAsOne) {
  // The most negative integer is included so that version numbers are tested as signed. Read as
  // unsigned, it would be far above 1 and the record would be refused.
  for (int32_t version : {0, -1, INT32_MIN}) {
    bool complete = false;
    // The flags are all 0 here, unlike the default 1, so records that were read and records that
    // were refused cannot be confused below.
    const ThreeWayData data = ReadBytes(Record(version, {0, 0, 0, 0, 0, 0}, {0.5f, 0.25f, -1.0f}), &complete);
    EXPECT_TRUE(complete) << version;
    EXPECT_EQ(data.hiAmount, 9.5f) << version;
    EXPECT_EQ(data.hiLumaFine, -1.0f) << version;
  }
  std::vector<uint8_t> wrongMarker = Record(1, {0, 0, 0, 0, 0, 0}, {0.5f, 0.25f, -1.0f});
  // Byte 7 is the last byte of the opening marker, so this changes the marker by a single bit.
  wrongMarker[7] ^= 1;
  for (const std::vector<uint8_t>& bytes : {Record(2, {0, 0, 0, 0, 0, 0}, {0.5f, 0.25f, -1.0f}), wrongMarker}) {
    // The flag starts at the opposite of the expected answer, so the check would fail if it were
    // never written.
    bool complete = true;
    ExpectSameFields(ReadBytes(bytes, &complete), ThreeWayData{});
    EXPECT_FALSE(complete);
  }
}

TEST(ThreeWayData, BytesEndingBeforeTheirGenerationGiveTheDefaults) {
  const std::vector<uint8_t> full = Flat(Sample());
  // Cut at 48 or 72 bytes the newest record is no older one: no marker ends it there.
  for (size_t length = 0; length < full.size(); ++length) {
    bool complete = true;
    const ThreeWayData data = ReadBytes(std::vector<uint8_t>(full.begin(), full.begin() + length), &complete);
    EXPECT_FALSE(complete) << length;
    ExpectSameFields(data, ThreeWayData{});
  }
}

TEST(ThreeWayData, MiddleGenerationIsToldByTheMarkersBitsNotByFloatEquality) {
  // A NaN fine offset never equals anything as a float; its bits decide. The marker's own
  // bits in place of the first fine offset end the record there.
  const float markerAsFloat = std::bit_cast<float>(ThreeWayData::kMarker);
  // The word after the flags decides the generation. Since it equals the marker, the two values of
  // 0.5 behind it belong to no field, and all fine offsets stay 0.
  const ThreeWayData middle = ReadBytes(Record(1, {1, 1, 1, 1, 1, 1}, {markerAsFloat, 0.5f, 0.5f}, false));
  EXPECT_EQ(middle.lowLumaFine, 0.0f);
  EXPECT_EQ(middle.midLumaFine, 0.0f);
  // A value next to the marker's is a fine offset of the newest generation.
  const float next = std::bit_cast<float>(ThreeWayData::kMarker + 1);
  // One bit pattern above the marker is the closest a real fine offset can come to it. A
  // comparison with any tolerance would end the record here and lose hiLumaFine.
  const ThreeWayData newest = ReadBytes(Record(1, {1, 1, 1, 1, 1, 1}, {next, 0.5f, 0.25f}));
  EXPECT_EQ(std::bit_cast<uint32_t>(newest.lowLumaFine), ThreeWayData::kMarker + 1);
  EXPECT_EQ(newest.hiLumaFine, 0.25f);
}

// Replacement goes field by field: a NaN in midLuma becomes 100 and an infinite hue becomes 0,
// while hiLumaFine keeps the sample's value. Huge but finite numbers such as 1e30 pass unchanged,
// so code that uses the record cannot rely on slider ranges.
TEST(ThreeWayData, NonFiniteFloatsReadAsTheirDefaultsAndFiniteOnesStayUnclamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ThreeWayData data = Sample();
  data.midLuma = nan;
  data.lowHue = -inf;
  data.hiAmount = 1e30f;
  data.lowLuma = -1e30f;
  data.midLumaFine = inf;
  const ThreeWayData read = ReadBytes(Flat(data));
  EXPECT_EQ(read.midLuma, 100.0f);
  EXPECT_EQ(read.lowHue, 0.0f);
  EXPECT_EQ(read.midLumaFine, 0.0f);
  EXPECT_EQ(read.hiAmount, 1e30f);
  EXPECT_EQ(read.lowLuma, -1e30f);
  EXPECT_EQ(read.hiLumaFine, Sample().hiLumaFine);
}

// 72 is the size in memory and not the flat size, and -84 would become a huge count if it were
// treated as unsigned. The buffer has 100 bytes, so a write of 85 would stay inside it and be seen
// as changed filler.
TEST(ThreeWayData, FlattenIntoAnyOtherLengthLeavesTheBufferUntouched) {
  for (int32_t length : {0, 72, 83, 85, -84}) {
    std::vector<uint8_t> buffer(100, 0xAB);
    EXPECT_FALSE(Sample().Flatten(buffer.data(), length)) << length;
    EXPECT_EQ(buffer, std::vector<uint8_t>(100, 0xAB)) << length;
  }
  EXPECT_FALSE(Sample().Flatten(nullptr, 84));
}

// --- XML element ---

void HandleCustom(XML::Element& element, void* context) {
  auto& found = *static_cast<std::vector<threeway::ThreeWayXml>*>(context);
  const XML::Handler table[] = {XML::Handler(threeway::kXmlElementName,
                                             [](XML::Element& inner, void* list) {
                                               threeway::ThreeWayXml read;
                                               threeway::ReadThreeWayXml(inner, read);
                                               static_cast<std::vector<threeway::ThreeWayXml>*>(list)->push_back(read);
                                             },
                                             &found),
                                XML::Handler::END};
  // Without this nested call the children of the element would not be matched against the table.
  element.Process(table, nullptr);
}

// Returns one entry for each corrector element found inside a top-level custom element, in
// document order. An empty result means that none matched, which is why the tests check the size
// before they use entry 0.
std::vector<threeway::ThreeWayXml> ReadXml(const std::string& document) {
  std::vector<threeway::ThreeWayXml> found;
  XML::MemoryInputStream stream(document.data(), document.size());
  const XML::Handler table[] = {XML::Handler("custom", HandleCustom, &found), XML::Handler::END};
  XML::Input input(stream);
  input.Process(table, nullptr);
  return found;
}

std::string WrittenXml(int32_t identifier, const ThreeWayData& data) {
  XML::StringOutputStream out;
  XML::Output writer(out);
  threeway::WriteThreeWayXml(writer, identifier, data);
  EXPECT_TRUE(writer.Good());
  return out.Text();
}

// Six significant digits keep -99.9, 16.4938 and 200 exact, while 123.456789 comes back as
// 123.457. Fine offsets are not written at all, so they read back as 0.
TEST(ThreeWayXml, RoundTripsIdentifierAndFlagsExactlyAndFloatsToSixDigits) {
  ThreeWayData data = Sample();
  data.lowLuma = -99.9f;
  data.midAmount = 16.4938f;
  data.hiHue = 200.0f;
  data.midHue = 123.456789f;
  data.lowAmount = 3.14159265e-7f;
  data.hiLuma = 1.0e30f;
  *data.Flags(3) = 42;
  const std::string text = WrittenXml(0x9B0042, data);
  EXPECT_EQ(text.find("Fine"), std::string::npos);
  EXPECT_NE(text.find("<threewaycorrector>"), std::string::npos);

  const auto found = ReadXml(text);
  ASSERT_EQ(found.size(), 1u);
  const ThreeWayData& back = found[0].data;
  EXPECT_EQ(found[0].identifier, 0x9B0042);
  EXPECT_EQ(back.lowLuma, -99.9f);
  EXPECT_EQ(back.midAmount, 16.4938f);
  EXPECT_EQ(back.hiHue, 200.0f);
  // The limit is relative because the values run from about 3e-7 to 1e30. For 123.456789 it allows
  // about 0.0012, against a rounding error of 0.0002.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(*back.Floats(i), *data.Floats(i), 1e-5 * std::fabs(*data.Floats(i))) << i;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(*back.Flags(i), *data.Flags(i)) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*back.Fines(i), 0.0f) << i;
}

// Elements that are absent keep their defaults, so midLuma stays 100 and lowEnableWheel stays 1.
// The two bad numbers are treated differently: nan falls back to the default 0, while 1e400, too
// large for a float or a double, is limited to the largest float.
TEST(ThreeWayXml, ReadsFromTheDefaultsWithIdentifierMinusOneAndNeverYieldsNonFinite) {
  const auto found = ReadXml(
      "<custom><threewaycorrector><midHue>45</midHue><lowLuma>nan</lowLuma><hiLuma>1e400</hiLuma>"
      "<lowEnableLuma>0</lowEnableLuma></threewaycorrector></custom>");
  ASSERT_EQ(found.size(), 1u);
  const ThreeWayData& data = found[0].data;
  EXPECT_EQ(found[0].identifier, -1);
  EXPECT_EQ(data.midHue, 45.0f);
  EXPECT_EQ(data.midLuma, 100.0f);
  EXPECT_EQ(data.lowLuma, 0.0f);
  EXPECT_EQ(data.hiLuma, std::numeric_limits<float>::max());
  EXPECT_EQ(data.lowEnableLuma, 0);
  EXPECT_EQ(data.lowEnableWheel, 1);
}

}  // namespace
