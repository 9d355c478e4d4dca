// Hand-made older option records of "KRV Vevazidi Radev": every field the reader copies set at
// its offset, in the big-endian 1444-byte or the little-endian 1456-byte layout, the bytes the
// reader skips filled with a pattern.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace particleworldtest {

class LegacyBytes {
 public:
  // `size` 1444 stores big-endian values; any other size (1456 the record's) little-endian.
  explicit LegacyBytes(size_t size, uint32_t firstWord = 0) : mBig(size == 1444), mBytes(size, char(0xAB)) {
    if (size >= 4) std::memcpy(mBytes.data(), &firstWord, 4);
  }
  void Word(size_t at, uint32_t v) {
    if (mBig) v = __builtin_bswap32(v);
    Put(at, &v, 4);
  }
  void Single(size_t at, float v) { Word(at, std::bit_cast<uint32_t>(v)); }
  void Double(size_t at, double v) {
    uint64_t w = std::bit_cast<uint64_t>(v);
    if (mBig) w = __builtin_bswap64(w);
    Put(at, &w, 8);
  }
  void Triple(size_t at, double x, double y, double z) {
    Double(at, x);
    Double(at + 8, y);
    Double(at + 16, z);
  }
  // Four bytes alpha, red, green, blue, as stored in either layout.
  void Colour(size_t at, uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t bytes[4] = {a, r, g, b};
    Put(at, bytes, 4);
  }
  // 257 samples, each in the layout's byte order, or in the other one when `swapped`.
  template <class Sample>
  void Curve(Sample sample, bool swapped = false) {
    for (int i = 0; i <= 256; ++i) {
      uint32_t w = std::bit_cast<uint32_t>(float(sample(i)));
      if (mBig != swapped) w = __builtin_bswap32(w);
      Put(0x09C + 4 * size_t(i), &w, 4);
    }
  }
  const std::vector<char>& Bytes() const { return mBytes; }

 private:
  void Put(size_t at, const void* v, size_t n) {
    if (at + n <= mBytes.size()) std::memcpy(mBytes.data() + at, v, n);
  }
  bool mBig;
  std::vector<char> mBytes;
};

// The record every test starts from: each listed field set to a value of its own.
// A curve whose samples read in the wrong byte order leave 0 .. 1.
inline float StandardCurve(int i) { return float(0.9 - 0.8 * double(i) / 256.0); }
inline LegacyBytes StandardRecord(size_t size, uint32_t firstWord = 0) {
  LegacyBytes r(size, firstWord);
  r.Triple(0x008, 0.0, 0.8, 0.1);
  r.Triple(0x040, 0.3, -0.4, -0.5);
  r.Triple(0x078, 0.6, 0.0, 0.8);
  r.Curve(StandardCurve);
  for (int i = 0; i < 5; ++i) {
    const size_t at = 0x4B4 + 16 * size_t(i);
    r.Single(at, 1.0f);
    r.Single(at + 4, 0.2f * float(i));
    r.Single(at + 8, 0.5f);
    r.Single(at + 12, 0.1f);
  }
  r.Word(0x504, 1);
  r.Triple(0x520, 0.2, 0.3, 0.4);
  r.Word(0x540, 12);
  r.Single(0x544, 1.5f);
  r.Word(0x548, 0x0A);  // grid and motion path
  r.Word(0x54C, 0x2);   // Y
  r.Colour(0x550, 255, 255, 128, 0);
  r.Colour(0x554, 255, 10, 20, 30);
  r.Colour(0x558, 255, 1, 2, 3);
  r.Colour(0x55C, 128, 255, 0, 64);
  r.Word(0x560, 40);
  r.Word(0x568, 0x01000000);
  r.Word(0x56C, 0x2);   // "Above Floor"
  r.Word(0x570, 0x28);  // bits 3 and 5: "Bounce if Allowed"
  r.Word(0x574, 0x4);   // "Reflected on Floor"
  r.Single(0x578, 0.65f);
  r.Single(0x57C, 0.25f);
  r.Single(0x580, 0.5f);
  r.Word(0x584, 0x2);   // "Fade"
  r.Single(0x588, 7.5f);
  r.Colour(0x58C, 255, 192, 192, 255);
  r.Word(0x590, 0);     // "Use Host Settings"
  r.Single(0x594, 0.125f);
  return r;
}

}  // namespace particleworldtest
