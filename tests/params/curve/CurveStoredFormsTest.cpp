// The curve's stream form (1032 bytes, older 1028-byte form), legacy preset blocks and the
// XML element: round trips, damaged and hostile input, and the error word of streams.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "compat/MemoryHandles.h"
#include "params/curve/CurveStreamForm.h"
#include "params/curve/CurveXmlForm.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"
#include "platform/xml/XmlHandler.h"
#include "platform/xml/XmlInput.h"
#include "platform/xml/XmlNumber.h"
#include "platform/xml/XmlOutput.h"
#include "platform/xml/XmlStreams.h"

namespace {

// Fractional parts lie from 0 up to but not including 1, so limiting on read leaves them as they
// are and a round trip can be compared exactly.
GraphData Sample() {
  GraphData curve;
  for (int i = 0; i < 256; ++i) curve.mData[i] = std::fmod(0.123456789f * static_cast<float>(i + 1), 1.0f);
  curve.mData[256] = 0.25f;
  return curve;
}

std::vector<uint8_t> Written(const GraphData& curve) {
  Handle handle = nullptr;
  {
    // The inner block ends the stream's life before the handle is measured and copied. The handle
    // is this function's to dispose of, and the bytes are copied out first.
    StreamOutHandle<BigEndian> stream(&handle, 64);
    EXPECT_EQ(freehand::WriteCurveStream(stream, curve), 0);
  }
  std::vector<uint8_t> bytes(*handle, *handle + GetHandleSize(handle));
  DisposeHandle(handle);
  return bytes;
}

// Puts the first byte in the highest place: 00 61 00 26 reads as 0x610026. There is no bounds
// check, so four bytes must exist from the given position.
uint32_t BigWord(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

TEST(CurveStreamForm, WritesVersionEntriesAndZeroIn1032BytesAndReadsThemBack) {
  const GraphData curve = Sample();
  const std::vector<uint8_t> bytes = Written(curve);
  ASSERT_EQ(bytes.size(), 1032u);
  EXPECT_EQ(BigWord(bytes, 0), 1u);
  EXPECT_EQ(BigWord(bytes, 4), std::bit_cast<uint32_t>(curve.mData[0]));
  // Entry i lies at byte 4 + 4 * i, which puts entry 255 at 1024 and the closing zero word at
  // 1028.
  EXPECT_EQ(BigWord(bytes, 1024), std::bit_cast<uint32_t>(curve.mData[255]));
  EXPECT_EQ(BigWord(bytes, 1028), 0u);

  GraphData back;
  back.mData[256] = 0.75f;
  StreamInPointer<BigEndian> in(bytes.data(), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(freehand::ReadCurveStream(in, back), 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(back.mData[i], curve.mData[i]);
  EXPECT_EQ(back.mData[256], 0.75f);  // the guard is not part of the stream form
}

TEST(CurveStreamForm, AnOlderStreamWithoutVersionReadsTheSameEntries) {
  const GraphData curve = Sample();
  std::vector<uint8_t> bytes = Written(curve);
  // Without the version, the first word holds the bits of entry 0 instead of 1. The length is 256
  // * 4 + 4 = 1028 bytes, and the position checked below shows that the trailing word is consumed
  // too.
  bytes.erase(bytes.begin(), bytes.begin() + 4);  // 256 entries and one further word
  ASSERT_EQ(bytes.size(), 1028u);
  GraphData back;
  StreamInPointer<BigEndian> in(bytes.data(), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(freehand::ReadCurveStream(in, back), 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(back.mData[i], curve.mData[i]);
  int64_t position = 0;
  in.GetPosition(&position);
  EXPECT_EQ(position, 1028);
}

TEST(CurveStreamForm, ReadValuesAreLimitedToTheUnitRange) {
  GraphData wild = Sample();
  // NaN needs its own case, since it compares false with both limits. It has to become 0, as
  // negative values do.
  wild.mData[1] = std::numeric_limits<float>::quiet_NaN();
  wild.mData[2] = -3.0f;
  wild.mData[3] = 1e20f;
  wild.mData[4] = -std::numeric_limits<float>::infinity();
  const std::vector<uint8_t> bytes = Written(wild);
  GraphData back;
  StreamInPointer<BigEndian> in(bytes.data(), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(freehand::ReadCurveStream(in, back), 0);
  EXPECT_EQ(back.mData[1], 0.0f);
  EXPECT_EQ(back.mData[2], 0.0f);
  EXPECT_EQ(back.mData[3], 1.0f);
  EXPECT_EQ(back.mData[4], 0.0f);
  EXPECT_EQ(back.mData[5], wild.mData[5]);
}

// Throws once a number of bytes has been read.
class ThrowingStream : public StreamInPointer<BigEndian> {
 public:
  ThrowingStream(const void* data, int64_t size, int64_t throwAt) : StreamInPointer(data, size), mLeft(throwAt) {}
  int32_t Read(void* destination, int64_t count) override {
    // The budget shrinks by the bytes asked for, before the read happens. With a budget of 500,
    // requests adding up to exactly 500 pass and the one that goes beyond throws, so the failure
    // can fall in the middle of the entries.
    if ((mLeft -= count) < 0) throw std::runtime_error("device gone");
    return StreamInPointer::Read(destination, count);
  }

 private:
  int64_t mLeft;
};

TEST(CurveStreamForm, AFailedReadLeavesTheCurveAsItWas) {
  const std::vector<uint8_t> bytes = Written(Sample());
  GraphData before;
  before.Init(9);
  struct Case {
    const char* what;
    int64_t size;
    int64_t throwAt;
    int16_t presetError;
    int32_t expected;
  };
  // -39 is the Mac end-of-file code and -36 the input/output error, which an exception is turned
  // into. 1027 bytes are too few even for the older form. 1030 bytes hold all the entries but,
  // because they start with a version, still lack part of the last word. A budget of 1 << 20 is
  // never used up.
  const Case cases[] = {
      {"already in error", 1032, 1 << 20, -39, -39},
      {"cut short", 1027, 1 << 20, 0, -39},
      {"cut before the last word", 1030, 1 << 20, 0, -39},
      {"throws midway", 1032, 500, 0, -36},
  };
  for (const Case& c : cases) {
    GraphData curve = before;
    ThrowingStream in(bytes.data(), c.size, c.throwAt);
    in.SetError(c.presetError);
    EXPECT_EQ(freehand::ReadCurveStream(in, curve), c.expected) << c.what;
    EXPECT_EQ(in.GetError(), c.expected) << c.what;
    // Entries read before the failure must not reach the curve, so the whole structure is
    // compared, guard included.
    EXPECT_EQ(std::memcmp(&curve, &before, sizeof curve), 0) << c.what;
  }
}

TEST(CurvePresetBlock, CarriesTheIdentifierAndTheCurve) {
  const GraphData curve = Sample();
  const auto block = freehand::MakeFreehandBlock(0x610026, curve);
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ(block->tag, 3u);
  // The block is the four-byte identifier followed by the same 1032 bytes as the stream form.
  ASSERT_EQ(block->bytes.size(), 4u + 1032u);
  EXPECT_EQ(BigWord(block->bytes, 0), 0x610026u);
  GraphData base;
  // The base starts as another shape, so that the entries compared below have to come from the
  // block.
  base.Init(3);
  const auto read = freehand::ReadFreehandBlock(*block, base);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->identifier, 0x610026);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(read->curve.mData[i], curve.mData[i]);

  // A wrong tag and a cut length are each tried on a fresh copy. 600 bytes leave 596 after the
  // identifier, too few for either stream form.
  krv::presets::PresetBlock other = *block;
  other.tag = 2;
  EXPECT_FALSE(freehand::ReadFreehandBlock(other, base).has_value());
  other = *block;
  other.bytes.resize(600);
  EXPECT_FALSE(freehand::ReadFreehandBlock(other, base).has_value());
}

// ---- XML ----

void HandleCustom(XML::Element& element, void* context) {
  XML::HandlerArrayHelper handlers(50);
  // The context is the collector that ReadDocument puts in its handler table. It adds its own
  // handler here, and the children of the element are then run through the finished array.
  static_cast<freehand::CurveXmlCollector*>(context)->AddHandler(handlers);
  element.Process(handlers.GetFinalPreppedHandlerArray(), nullptr);
}

freehand::CurveXmlCollector ReadDocument(const std::string& document) {
  freehand::CurveXmlCollector collector;
  XML::MemoryInputStream stream(document.data(), document.size());
  XML::Input input(stream);
  const XML::Handler table[] = {XML::Handler("custom", HandleCustom, &collector), XML::Handler::END};
  input.Process(table, nullptr);
  return collector;
}

std::string WrittenXml(int32_t identifier, const GraphData& curve) {
  XML::StringOutputStream out;
  XML::Output writer(out);
  freehand::WriteCurveXml(writer, identifier, curve);
  EXPECT_TRUE(writer.Good());
  return out.Text();
}

TEST(CurveXmlForm, WritesTheElementsInOrderAndReadsBackTo6SignificantDigits) {
  GraphData curve = Sample();
  // One third has to be rounded, and the next value is small enough to be written with an
  // exponent.
  curve.mData[7] = 1.0f / 3.0f;
  curve.mData[8] = 1.23456789e-7f;
  const std::string document = WrittenXml(42, curve);
  EXPECT_NE(document.find("<val>0.333333</val>"), std::string::npos);
  EXPECT_NE(document.find("<val>1.23457e-07</val>"), std::string::npos);
  EXPECT_LT(document.find("<version>1</version>"), document.find("<ID>42</ID>"));
  EXPECT_LT(document.find("<ID>42</ID>"), document.find("<numPoints>256</numPoints>"));
  EXPECT_LT(document.find("<numPoints>256</numPoints>"), document.find("<points>"));

  const auto collector = ReadDocument(document);
  ASSERT_EQ(collector.Curves().size(), 1u);
  const freehand::CurveXml& read = collector.Curves()[0];
  EXPECT_EQ(read.version, 1);
  EXPECT_EQ(read.identifier, 42);
  EXPECT_EQ(read.numPoints, 256);
  EXPECT_EQ(read.pointCount, 256u);
  for (int i = 0; i < 256; ++i) {
    // Six significant digits are off by at most half a unit in the last one, a relative error of
    // 5e-6. One third is written as 0.333333: off by about 3.3e-7, where about 1.7e-6 is allowed.
    EXPECT_NEAR(read.points[i], curve.mData[i], 5e-6 * curve.mData[i]) << i;
    EXPECT_EQ(std::stof(XML::FormatReal(read.points[i], 6)), std::stof(XML::FormatReal(curve.mData[i], 6))) << i;
  }
}

// An empty value asks for a ramp: point i holds i % 256 / 255, so point 255 is 1 and point 256
// starts again at 0. std::to_string writes six decimals, hence the 1e-6 tolerance of the ramp
// test. The document names neither a version nor a point count.
std::string PointsDocument(int count, const std::string& value) {
  std::string points;
  for (int i = 0; i < count; ++i) points += "<pt><val>" + (value.empty() ? std::to_string(i % 256 / 255.0) : value) + "</val></pt>";
  return "<custom><freehandCurve><ID>5</ID><points>" + points + "</points></freehandCurve></custom>";
}

TEST(CurveXmlForm, MoreThan256PointsKeepTheFirst256) {
  const auto collector = ReadDocument(PointsDocument(300, ""));
  ASSERT_EQ(collector.Curves().size(), 1u);
  const freehand::CurveXml& read = collector.Curves()[0];
  // All points are counted, but only the first 256 are kept, so StoredPoints and not pointCount is
  // the bound for reading the array. An element that is absent leaves its field at -1.
  EXPECT_EQ(read.pointCount, 300u);
  EXPECT_EQ(read.StoredPoints(), 256u);
  EXPECT_EQ(read.version, -1);
  EXPECT_EQ(read.numPoints, -1);
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(read.points[i], i / 255.0f, 1e-6f) << i;
}

TEST(CurveXmlForm, FewerPointsReplaceOnlyTheLeadingEntriesAndValuesAreLimited) {
  const std::string document =
      "<custom><freehandCurve><points><pt><val>nan</val></pt><pt><val>7.5</val></pt><pt><val>-2</val></pt>"
      "<pt/><pt><val>0.25</val></pt></points></freehandCurve></custom>";
  const auto collector = ReadDocument(document);
  ASSERT_EQ(collector.Curves().size(), 1u);
  GraphData curve;
  // Shape 2 is 1 throughout, so an entry that the document did not replace is easy to tell.
  curve.Init(2);
  collector.Curves()[0].ApplyTo(curve);
  // The empty point takes up a place and reads as 0, which is why 0.25 lands in entry 4 and not in
  // entry 3.
  const float expected[] = {0.0f, 1.0f, 0.0f, 0.0f, 0.25f};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(curve.mData[i], expected[i]) << i;
  for (int i = 5; i <= 256; ++i) EXPECT_EQ(curve.mData[i], 1.0f) << i;
}

}  // namespace
