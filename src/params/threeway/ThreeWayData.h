// The value of a three-way colour corrector parameter: for the low, mid and high ranges a
// luma, a hue in degrees, a colour amount (0..100) and two enable flags, plus a fine luma
// offset per range. The host's handle holds this 72-byte record in native order; projects
// keep the 84-byte big-endian stream form, presets an XML element without the fine offsets.
// The record does not clamp: the editing control keeps the fields in their ranges.
#pragma once

#include <cstdint>

class Stream;

struct ThreeWayData {
  float lowLuma = 0.0f;
  float lowHue = 0.0f;
  float lowAmount = 0.0f;
  int32_t lowEnableWheel = 1;
  int32_t lowEnableLuma = 1;
  float midLuma = 100.0f;
  float midHue = 0.0f;
  float midAmount = 0.0f;
  int32_t midEnableWheel = 1;
  int32_t midEnableLuma = 1;
  float hiLuma = 0.0f;
  float hiHue = 0.0f;
  float hiAmount = 0.0f;
  int32_t hiEnableWheel = 1;
  int32_t hiEnableLuma = 1;
  float lowLumaFine = 0.0f;
  float midLumaFine = 0.0f;
  float hiLumaFine = 0.0f;

  static constexpr int32_t kVersion = 1;
  static constexpr uint32_t kMarker = 0x71C4A2D9;
  static constexpr int32_t kFlatSize = 84;

  // The stream form: version, marker, nine floats, six flags, three fine offsets, marker.
  void Write(Stream& stream) const;
  // Reads any of the three stream generations (48, 72 and 84 bytes) and answers true. A
  // version above 1, a wrong leading marker, a failing stream or bytes that end before their
  // generation does give the default record and false. Versions 0 and below read as 1; the
  // oldest generation has no flags and reads them as 0. A non-finite float read becomes its
  // field's default.
  bool Read(Stream& stream);

  // The size of the stream form.
  int32_t FlatSize() const;
  // Writes the big-endian stream form into `destination` only when `length` is exactly its
  // size; answers whether it did.
  bool Flatten(void* destination, int32_t length) const;
  // Reads the big-endian stream form from `size` bytes; the default record when they do not
  // hold one.
  static ThreeWayData FromFlat(const void* bytes, int64_t size);

  // Replaces every non-finite float by its field's default.
  void ReplaceNonFinite();

  // The nine floats in stream order, the six flags in stream order, the fine offsets.
  float* Floats(int index);
  int32_t* Flags(int index);
  float* Fines(int index);
  const float* Floats(int index) const { return const_cast<ThreeWayData*>(this)->Floats(index); }
  const int32_t* Flags(int index) const { return const_cast<ThreeWayData*>(this)->Flags(index); }
  const float* Fines(int index) const { return const_cast<ThreeWayData*>(this)->Fines(index); }
};

static_assert(sizeof(ThreeWayData) == 72, "the host's handle holds the bare 72-byte record");
