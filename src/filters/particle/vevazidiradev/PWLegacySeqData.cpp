/*
 * Reads an old option record in two steps: the constructor copies the listed byte ranges
 * unchanged, and Convert later decodes them into PWOptionsData and a curve. The record's size
 * alone decides whether the numeric readers swap bytes. Offsets are the same for both sizes, so
 * one set of readers serves both.
 */
#include "filters/particle/vevazidiradev/PWLegacySeqData.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "image/PixelConvert.h"

namespace ParticleWorldFilterNS {

namespace {

// The listed fields: [offset, offset + length).
struct Span {
  size_t offset, length;
};
// The last range ends at 0x598 = 1432, within the smaller record's 1444 bytes. A new entry must
// also end by 1444, or copying a record of that size would read past its data.
constexpr Span kFields[] = {
    {0x008, 24},  {0x040, 24},  {0x078, 24},  {0x09C, 257 * 4}, {0x4B4, 80}, {0x504, 4},  {0x520, 24},
    {0x540, 4},   {0x544, 4},   {0x548, 4},   {0x54C, 4},       {0x550, 4},  {0x554, 4},  {0x558, 4},
    {0x55C, 4},   {0x560, 4},   {0x568, 4},   {0x56C, 4},       {0x570, 4},  {0x574, 4},  {0x578, 4},
    {0x57C, 4},   {0x580, 4},   {0x584, 4},   {0x588, 4},       {0x58C, 4},  {0x590, 4},  {0x594, 4},
};

constexpr float kByte = 0.003921569f;

bool Bit(uint32_t word, int bit) { return (word >> bit & 1u) != 0; }

// The first set bit of `bits` in `word` chooses its index; none gives `otherwise`.
int32_t FirstSet(uint32_t word, std::initializer_list<std::pair<int, int32_t>> bits, int32_t otherwise) {
  // List order is priority: with {0, 0}, {1, 1}, a word of 3 gives 0 because bit 0 is tested
  // first.
  for (const auto& [bit, choice] : bits)
    if (Bit(word, bit)) return choice;
  return otherwise;
}

}  // namespace

PWLegacySeqData::PWLegacySeqData(const char* data, uint64_t size) {
  // An early return leaves zero bytes and no swapping, so Convert still works.
  if (data == nullptr || !IsLegacyRecordSize(size)) return;
  mSwap = size == kLegacyBigEndianSize;
  for (const Span& f : kFields) std::memcpy(mBytes + f.offset, data + f.offset, f.length);
}

uint32_t PWLegacySeqData::Word(size_t offset) const {
  uint32_t w;
  // Copying the bytes avoids alignment and aliasing trouble; mBytes itself stays in stored order.
  std::memcpy(&w, mBytes + offset, 4);
  return mSwap ? __builtin_bswap32(w) : w;
}

// The swap is done on the integer, before the bits are treated as a float.
float PWLegacySeqData::Single(size_t offset) const { return std::bit_cast<float>(Word(offset)); }

double PWLegacySeqData::Double(size_t offset) const {
  uint64_t w;
  std::memcpy(&w, mBytes + offset, 8);
  return std::bit_cast<double>(mSwap ? __builtin_bswap64(w) : w);
}

FX_D_Point PWLegacySeqData::Triple(size_t offset) const {
  return FX_D_Point{Double(offset), Double(offset + 8), Double(offset + 16)};
}

PWGuideColour PWLegacySeqData::ByteColour(size_t offset) const {
  // Single bytes have no byte order, so mSwap plays no part here.
  const uint8_t* b = mBytes + offset;
#if defined(KRV_BUILD_FLOAT)
  return PixFloat{{float(b[0]) * kByte, float(b[1]) * kByte, float(b[2]) * kByte, float(b[3]) * kByte}};
#elif defined(KRV_BUILD_8BIT)
  return Pix32{{b[0], b[1], b[2], b[3]}};
#else
  using PixelConvert::EightToSixteen;
  return Pix64{{EightToSixteen(b[0]), EightToSixteen(b[1]), EightToSixteen(b[2]), EightToSixteen(b[3])}};
#endif
}

void PWLegacySeqData::Convert(PWOptionsData& o, GraphData& curve) const {
  // The curve's order follows its values, not the record's size.
  float samples[kGraphEntries + 1];
  std::memcpy(samples, mBytes + 0x09C, sizeof(samples));
  curve.ConvertOpacityArray(samples);

  o.gravityDirection = Triple(0x008);
  o.lightDirection = Triple(0x040);
  o.axisDirection = Triple(0x078);
  for (int i = 0; i < 5; ++i) {
    // Five colours of four floats: the last starts at 0x4F4 and ends at 0x504, where the flag
    // follows.
    const size_t at = 0x4B4 + 16 * size_t(i);
    o.customColors[i] = PixFloat{{Single(at), Single(at + 4), Single(at + 8), Single(at + 12)}};
  }
  o.useCustomColors = Word(0x504) != 0;
  o.rotDistribution = Triple(0x520);
  o.gridDivisions = int32_t(Word(0x540));
  o.gridSize = Single(0x544);
  const uint32_t guides = Word(0x548);
  o.positionOn = Bit(guides, 0);
  o.gridOn = Bit(guides, 1);
  o.horizonOn = Bit(guides, 2);
  o.motionPathOn = Bit(guides, 3);
  o.axisBoxOn = Bit(guides, 4);
  // With neither bit set the choice is 2, so a zeroed record gives 2, not 0.
  o.viewAxis = FirstSet(Word(0x54C), {{0, 0}, {1, 1}}, 2);
  o.positionColor = ByteColour(0x550);
  o.gridColor = ByteColour(0x554);
  o.horizonColor = ByteColour(0x558);
  o.motionPathColor = ByteColour(0x55C);
  o.motionPathFrames = int32_t(Word(0x560));
  o.compositeWithOriginal = Word(0x568) != 0;
  o.renderParticles = FirstSet(Word(0x56C), {{0, 0}, {1, 1}}, 2);
  // Bit numbers and choices differ here: 0x20 (bit 5) gives 1, 0x40 gives 2, 0x08 gives 3 and a
  // zero word gives 0.
  o.floorInteraction = FirstSet(Word(0x570), {{3, 3}, {5, 1}, {6, 2}}, 0);
  // The second choice sits at bit 2, not bit 1: a word of 4 gives 1, while a word of 2 falls
  // through to 2.
  o.renderAnimation = FirstSet(Word(0x574), {{0, 0}, {2, 1}}, 2);
  o.bounceAmount = Single(0x578);
  o.bounceRandom = Single(0x57C);
  o.bounceSpread = Single(0x580);
  o.depthCue = FirstSet(Word(0x584), {{0, 0}, {1, 1}}, 2);
  o.depth = Single(0x588);
  o.fogColor = ByteColour(0x58C);
  // A stored flag becomes a choice with its sense turned round: non-zero gives 0 and zero gives 2.
  o.motionBlur = Word(0x590) != 0 ? 0 : 2;
  o.delayParticleRelease = Single(0x594);
}

}  // namespace ParticleWorldFilterNS
