// AIFF and AIFF-C files written by the tests themselves: chunks assembled byte by byte, big-endian.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/streams/Float80.h"

namespace aiff_test {

using Bytes = std::vector<uint8_t>;

// The id has to hold at least four characters; the terminating zero of a literal is not copied.
inline void PutId(Bytes& out, const char* id) { out.insert(out.end(), id, id + 4); }
// Keeps only the low 16 bits of v.
inline void Put16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
inline void Put32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}
// The ten bytes of an extended rate, sign and exponent first.
inline void PutRate(Bytes& out, double rate) {
  // The conversion leaves the most significant byte at index 9, so the bytes go out from 9 down to
  // 0.
  const Float80 f = Float80FromDouble(rate);
  out.push_back(f.bytes[9]);
  out.push_back(f.bytes[8]);
  for (int i = 7; i >= 0; --i) out.push_back(f.bytes[i]);
}

// The size field counts the body alone, not the eight bytes of id and size: an 18-byte COMM body
// gives a 26-byte chunk.
inline Bytes Chunk(const char* id, const Bytes& body) {
  Bytes out;
  PutId(out, id);
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// 2 + 4 + 2 + 10 bytes, so the body is always 18 bytes long.
inline Bytes CommBody(uint16_t channels, uint32_t frames, uint16_t bits, double rate) {
  Bytes body;
  Put16(body, channels);
  Put32(body, frames);
  Put16(body, bits);
  PutRate(body, rate);
  return body;
}

// AIFF-C header: the common fields, then compression type and a Pascal name.
inline Bytes CommBodyC(uint16_t channels, uint32_t frames, uint16_t bits, double rate, const char* type,
                       const std::string& name) {
  Bytes body = CommBody(channels, frames, bits, rate);
  PutId(body, type);
  // The name's length goes into a single byte, so names must stay within 255 characters.
  body.push_back(uint8_t(name.size()));
  body.insert(body.end(), name.begin(), name.end());
  // The pad byte is part of the body, so Chunk counts it in the size. An empty name gives 18 + 4 +
  // 1 = 23 bytes and is padded to 24; a name of one character needs no padding.
  if (body.size() % 2 != 0) body.push_back(0);
  return body;
}

inline Bytes SsndBody(const Bytes& data) {
  Bytes body;
  // Offset and block size are both zero, so the samples begin right behind these eight bytes.
  Put32(body, 0);
  Put32(body, 0);
  body.insert(body.end(), data.begin(), data.end());
  return body;
}

// The FORM size covers the four-byte type and the chunks, but not its own eight-byte header. With
// no chunks it is therefore 4.
inline Bytes Form(const char* type, const std::vector<Bytes>& chunks) {
  Bytes inner;
  PutId(inner, type);
  for (const Bytes& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
  Bytes out;
  PutId(out, "FORM");
  Put32(out, static_cast<uint32_t>(inner.size()));
  out.insert(out.end(), inner.begin(), inner.end());
  return out;
}

// Integer samples of `bits` bits, big-endian.
inline Bytes IntSamples(const std::vector<int32_t>& values, int bits) {
  Bytes out;
  for (int32_t v : values) {
    // Each value gives bits / 8 bytes, so bits should be a multiple of 8: 24 bits use the shifts
    // 16, 8 and 0. The cast to unsigned makes negative values shift as two's complement, so -5 in
    // 16 bits becomes FF FB.
    for (int shift = bits - 8; shift >= 0; shift -= 8) out.push_back(uint8_t(uint32_t(v) >> shift));
  }
  return out;
}

inline Bytes FloatSamples(const std::vector<float>& values) {
  Bytes out;
  for (float v : values) {
    uint32_t word;
    // Copies the bit pattern without converting the value: 1.0f is written as 3F 80 00 00.
    std::memcpy(&word, &v, 4);
    Put32(out, word);
  }
  return out;
}

// A plain AIFF file of integer samples in file order (interleaved frames).
inline Bytes AiffFile(uint16_t channels, int bits, double rate, const std::vector<int32_t>& samples) {
  const Bytes data = IntSamples(samples, bits);
  // A frame holds one value for each channel, so 600 values in two channels are 300 frames. The
  // channel count must not be zero.
  const uint32_t frames = static_cast<uint32_t>(samples.size() / channels);
  return Form("AIFF", {Chunk("COMM", CommBody(channels, frames, uint16_t(bits), rate)), Chunk("SSND", SsndBody(data))});
}

// Replaces an existing file. The parent folder must already exist, and the stream closes on
// return, so a caller can load the file straight away.
inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace aiff_test
