// Decoding AIFF and AIFF-C files the tests assemble themselves, and refusing damaged ones.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AiffTestFiles.h"
#include "platform/streams/StreamInPointer.h"
#include "reactor/AIFF_File.h"

namespace {

using namespace aiff_test;

// Runs one complete read over bytes held in memory and returns the status. The stream points into
// the caller's bytes, which stay alive for the whole call.
int16_t Read(AIFF_File& file, const Bytes& bytes) {
  StreamInPointer<BigEndian> stream(bytes.data(), static_cast<int64_t>(bytes.size()));
  return file.ReadBinary(stream);
}

// Samples are scaled by 32768 for 16 bits, and a mono value is the mean of its pair: 1000 and
// -2000 give -500 / 32768.
TEST(AiffReader, TwoChannelsGiveInterleavedPairsAndTheirMeans) {
  const std::vector<int32_t> samples = {1000, -2000, 32767, -32768, 0, 12345};
  AIFF_File file;
  ASSERT_EQ(Read(file, AiffFile(2, 16, 48000.0, samples)), 0);
  ASSERT_EQ(file.GetStereoSamples().size(), 6u);
  ASSERT_EQ(file.GetMonoSamples().size(), 3u);
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_FLOAT_EQ(file.GetStereoSamples()[i], samples[i] / 32768.0f);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(file.GetMonoSamples()[i], (samples[2 * i] + samples[2 * i + 1]) / 32768.0f * 0.5f);
  }
  EXPECT_DOUBLE_EQ(file.GetSampleRate(), 48000.0);
}

// Eight-bit samples are signed and scaled by 128, so -128 becomes exactly -1. Sample i fills
// stereo positions 2i and 2i + 1.
TEST(AiffReader, OneChannelIsRepeatedIntoBothStereoPositions) {
  const std::vector<int32_t> samples = {-128, 127, 64};
  AIFF_File file;
  ASSERT_EQ(Read(file, AiffFile(1, 8, 22050.0, samples)), 0);
  ASSERT_EQ(file.GetMonoSamples().size(), 3u);
  ASSERT_EQ(file.GetStereoSamples().size(), 6u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(file.GetMonoSamples()[i], samples[i] / 128.0f);
    EXPECT_FLOAT_EQ(file.GetStereoSamples()[2 * i], samples[i] / 128.0f);
    EXPECT_FLOAT_EQ(file.GetStereoSamples()[2 * i + 1], samples[i] / 128.0f);
  }
}

TEST(AiffReader, ThreeChannelsAreTakenTwoSamplesAtATime) {
  // Two frames of three channels: six samples, three pairs across the frame boundary.
  const std::vector<int32_t> samples = {100, 200, 300, 400, 500, 600};
  AIFF_File file;
  ASSERT_EQ(Read(file, AiffFile(3, 16, 8000.0, samples)), 0);
  ASSERT_EQ(file.GetStereoSamples().size(), 6u);
  ASSERT_EQ(file.GetMonoSamples().size(), 3u);
  // The second pair joins 300, the last channel of the first frame, to 400, the first channel of
  // the second.
  EXPECT_FLOAT_EQ(file.GetMonoSamples()[1], (300 + 400) / 32768.0f * 0.5f);
}

TEST(AiffReader, TwentyFourBitExtremesInEitherPosition) {
  AIFF_File file;
  // Both extremes appear in the first and in the second place of a pair, so sign and scale are
  // checked in either position. The largest value is 8388607 / 8388608, just below 1.
  ASSERT_EQ(Read(file, AiffFile(2, 24, 44100.0, {-0x800000, 0x7FFFFF, 0x7FFFFF, -0x800000})), 0);
  const auto& s = file.GetStereoSamples();
  EXPECT_FLOAT_EQ(s[0], -1.0f);
  EXPECT_NEAR(s[1], 0.99999988f, 1e-7f);
  EXPECT_NEAR(s[2], 0.99999988f, 1e-7f);
  EXPECT_FLOAT_EQ(s[3], -1.0f);
}

TEST(AiffReader, ThirtyTwoBitDataAreFloatsAndOnlyFiniteOnesPass) {
  const float inf = std::numeric_limits<float>::infinity();
  const Bytes data = FloatSamples({0.25f, -0.5f, std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1.5f});
  const Bytes bytes = Form("AIFC", {Chunk("COMM", CommBodyC(1, 6, 32, 96000.0, "fl32", "32-bit float")),
                                    Chunk("SSND", SsndBody(data))});
  AIFF_File file;
  ASSERT_EQ(Read(file, bytes), 0);
  EXPECT_TRUE(file.IsAIFC());
  // Samples that are not finite become 0 and keep their place, so six samples go in and six come
  // out. The 1.5 shows that finite values beyond full scale are not clamped.
  EXPECT_EQ(file.GetMonoSamples(), (std::vector<float>{0.25f, -0.5f, 0.0f, 0.0f, 0.0f, 1.5f}));
}

// Adding two samples of this size in float would give infinity before the halving, so the mean
// must be formed in a way that avoids that sum. The result has to be exact, not just finite.
TEST(AiffReader, TheMeanOfTwoLargeFloatSamplesStaysFinite) {
  const float big = std::numeric_limits<float>::max();
  const Bytes data = FloatSamples({big, big, -big, -big});
  const Bytes bytes = Form("AIFC", {Chunk("COMM", CommBodyC(2, 2, 32, 96000.0, "fl32", "32-bit float")),
                                    Chunk("SSND", SsndBody(data))});
  AIFF_File file;
  ASSERT_EQ(Read(file, bytes), 0);
  EXPECT_EQ(file.GetMonoSamples(), (std::vector<float>{big, -big}));
}

TEST(AiffReader, CompressionTypeIsIgnoredSoSowtDecodesBigEndian) {
  const Bytes bytes = Form("AIFC", {Chunk("FVER", {0xA2, 0x80, 0x51, 0x40}),
                                    Chunk("COMM", CommBodyC(1, 2, 16, 44100.0, "sowt", "little endian")),
                                    Chunk("SSND", SsndBody(IntSamples({0x0100, -2}, 16)))});
  AIFF_File file;
  ASSERT_EQ(Read(file, bytes), 0);
  // The bytes 01 00 read in big-endian order give 256. Read in the order that the compression type
  // names, they would give 1.
  EXPECT_FLOAT_EQ(file.GetMonoSamples()[0], 256 / 32768.0f);
  EXPECT_FLOAT_EQ(file.GetMonoSamples()[1], -2 / 32768.0f);
}

TEST(AiffReader, RateBytesOfFortyFourPointOneKilohertz) {
  Bytes comm;
  Put16(comm, 1);
  Put32(comm, 1);
  Put16(comm, 16);
  // The rate is given as raw bytes instead of through CommBody, so the expected 44100 does not
  // rest on that helper's own conversion.
  for (uint8_t b : {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}) comm.push_back(b);
  AIFF_File file;
  ASSERT_EQ(Read(file, Form("AIFF", {Chunk("COMM", comm), Chunk("SSND", SsndBody({0x12, 0x34}))})), 0);
  EXPECT_DOUBLE_EQ(file.GetSampleRate(), 44100.0);
}

TEST(AiffReader, StatedCountsBeyondTheDataDecodeOnlyWhatIsPresent) {
  // 65535 channels of 2^32 - 1 frames would overflow 32 bits; only the bytes present count.
  const Bytes bytes = Form("AIFF", {Chunk("COMM", CommBody(0xFFFF, 0xFFFFFFFF, 16, 44100.0)),
                                    Chunk("SSND", SsndBody(IntSamples({1, 2, 3, 4, 5}, 16)))});
  AIFF_File file;
  ASSERT_EQ(Read(file, bytes), 0);
  // Five samples are present, which makes two whole pairs. The fifth has no partner and is left
  // out of both results.
  EXPECT_EQ(file.GetStereoSamples().size(), 4u);
  EXPECT_EQ(file.GetMonoSamples().size(), 2u);
}

// A damaged file, the status it must give and a name to print when the check fails.
struct BadFile {
  const char* name;
  Bytes bytes;
  int16_t status;
};

Bytes Comm16() { return Chunk("COMM", CommBody(1, 2, 16, 44100.0)); }
Bytes Ssnd16() { return Chunk("SSND", SsndBody(IntSamples({1, 2}, 16))); }
Bytes WithRate(double rate) { return Form("AIFF", {Chunk("COMM", CommBody(1, 2, 16, rate)), Ssnd16()}); }

// Writes the stated size without regard to the body's real length, so that the two can disagree.
Bytes SsndSized(uint32_t size, const Bytes& body) {
  Bytes out;
  PutId(out, "SSND");
  Put32(out, size);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Like SsndSized, but for a COMM chunk. The body stops after the fields that plain AIFF has, so it
// carries no compression type.
Bytes AifcCommSized(uint32_t size) {
  Bytes out;
  PutId(out, "COMM");
  Put32(out, size);
  const Bytes body = CommBody(1, 2, 16, 44100.0);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TEST(AiffReader, DamagedFilesAreRefusedWithTheirStatus) {
  // Six unrelated chunks come first, so COMM and SSND are in the right order but too far into the
  // file to be accepted.
  std::vector<Bytes> sixOthers(6, Chunk("ANNO", {'h', 'i'}));
  sixOthers.push_back(Comm16());
  sixOthers.push_back(Ssnd16());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The statuses fall into groups: 1 when the container is not an AIFF or AIFF-C form, 3 when COMM
  // and SSND are missing, repeated, out of order or too late, -39 when a stated size does not fit
  // the data, and kBadHeaderValue for a rate or sample format that is refused.
  const BadFile cases[] = {
      {"empty", {}, 1},
      {"not a FORM", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'}, 1},
      {"other form type", Form("WAVE", {Comm16(), Ssnd16()}), 1},
      {"SSND before COMM", Form("AIFF", {Ssnd16(), Comm16()}), 3},
      {"SSND after six other chunks", Form("AIFF", sixOthers), 3},
      {"two COMM", Form("AIFF", {Comm16(), Comm16(), Ssnd16()}), 3},
      {"no SSND", Form("AIFF", {Comm16()}), 3},
      {"SSND data shorter than stated", Form("AIFF", {Comm16(), SsndSized(1000, SsndBody({1, 2}))}), -39},
      {"SSND size below its header", Form("AIFF", {Comm16(), SsndSized(4, SsndBody({1, 2}))}), -39},
      {"AIFF-C COMM size below its fields", Form("AIFC", {AifcCommSized(10), Ssnd16()}), -39},
      {"AIFF-C COMM size past the end", Form("AIFC", {AifcCommSized(0xFFFFFFF0u), Ssnd16()}), -39},
      {"zero rate", WithRate(0.0), AIFF_File::kBadHeaderValue},
      {"negative rate", WithRate(-44100.0), AIFF_File::kBadHeaderValue},
      {"subnormal rate", WithRate(1e-310), AIFF_File::kBadHeaderValue},
      {"rate below 1 Hz", WithRate(0.5), AIFF_File::kBadHeaderValue},
      {"rate above 1 MHz", WithRate(1.0e6 + 1.0), AIFF_File::kBadHeaderValue},
      {"huge rate", WithRate(1e300), AIFF_File::kBadHeaderValue},
      {"infinite rate", WithRate(inf), AIFF_File::kBadHeaderValue},
      {"NaN rate", WithRate(nan), AIFF_File::kBadHeaderValue},
      {"12-bit samples", Form("AIFF", {Chunk("COMM", CommBody(1, 2, 12, 44100.0)), Ssnd16()}),
       AIFF_File::kBadHeaderValue},
      {"no channels", Form("AIFF", {Chunk("COMM", CommBody(0, 2, 16, 44100.0)), Ssnd16()}),
       AIFF_File::kBadHeaderValue},
  };
  for (const BadFile& c : cases) {
    // A new file object for each case, so the empty sample lists below cannot depend on an earlier
    // read.
    AIFF_File file;
    EXPECT_EQ(Read(file, c.bytes), c.status) << c.name;
    EXPECT_TRUE(file.GetMonoSamples().empty()) << c.name;
    EXPECT_TRUE(file.GetStereoSamples().empty()) << c.name;
  }
}

TEST(AiffReader, EveryCutOfAValidFileFailsCleanly) {
  const Bytes whole = AiffFile(2, 24, 44100.0, {1, 2, 3, 4, 5, 6});
  // Covers the lengths from 0 to one byte short of the whole file. The status may differ from cut
  // to cut, so the check asks just for a failure.
  for (size_t length = 0; length < whole.size(); ++length) {
    AIFF_File file;
    EXPECT_NE(Read(file, Bytes(whole.begin(), whole.begin() + length)), 0) << length;
  }
}

// Kept as files have always been read: chunk sizes carry no pad byte, so a valid file with an
// odd-sized chunk ahead of the sound data loses its place.
TEST(AiffReader, OddSizedChunkWithPadByteLosesThePlace) {
  // The chunk states a size of 3, so the reader takes the pad byte as the first byte of the next
  // chunk's id and does not recognise COMM.
  Bytes odd = Chunk("NAME", {'a', 'b', 'c'});
  odd.push_back(0);  // the pad byte standard writers add
  AIFF_File file;
  EXPECT_NE(Read(file, Form("AIFF", {odd, Comm16(), Ssnd16()})), 0);
}

TEST(AiffReader, AStreamAlreadyInErrorIsNotRead) {
  const Bytes bytes = AiffFile(1, 16, 44100.0, {1, 2});
  StreamInPointer<BigEndian> stream(bytes.data(), static_cast<int64_t>(bytes.size()));
  // The error is set before reading starts. ReadBinary must answer -36 and also replace the
  // stream's -39 with it, although the bytes themselves form a valid file.
  stream.SetError(-39);
  AIFF_File file;
  EXPECT_EQ(file.ReadBinary(stream), -36);
  EXPECT_EQ(stream.GetError(), -36);
}

}  // namespace
