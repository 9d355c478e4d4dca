/*
 * Funnels the typed operators through two templates, so a derived stream supplies only raw Read
 * and Write and a converter.
 */
#include "platform/streams/Stream.h"

// Streams that do not override this accept a reservation as a hint: they report success and do
// nothing.
int32_t Stream::Reserve(int64_t) { return 0; }

template <typename T>
Stream& Stream::WriteConverted(T value) {
  const T stored = Endianess().Convert(value);
  mError = static_cast<int16_t>(Write(&stored, sizeof(stored)));
  return *this;
}

template <typename T>
Stream& Stream::ReadConverted(T& value) {
  // Zeroed first, so a Read that fails without filling it gives the caller converted zero bytes,
  // not indeterminate ones. The caller's old value is lost either way.
  T stored{};
  mError = static_cast<int16_t>(Read(&stored, sizeof(stored)));
  value = Endianess().Convert(stored);
  return *this;
}

Stream& Stream::operator<<(int16_t value) { return WriteConverted(value); }
Stream& Stream::operator<<(uint16_t value) { return WriteConverted(value); }
Stream& Stream::operator<<(int32_t value) { return WriteConverted(value); }
Stream& Stream::operator<<(uint32_t value) { return WriteConverted(value); }
Stream& Stream::operator<<(float value) { return WriteConverted(value); }
Stream& Stream::operator<<(const Float80& value) { return WriteConverted(value); }

Stream& Stream::operator>>(int16_t& value) { return ReadConverted(value); }
Stream& Stream::operator>>(uint16_t& value) { return ReadConverted(value); }
Stream& Stream::operator>>(int32_t& value) { return ReadConverted(value); }
Stream& Stream::operator>>(uint32_t& value) { return ReadConverted(value); }
Stream& Stream::operator>>(float& value) { return ReadConverted(value); }
Stream& Stream::operator>>(Float80& value) { return ReadConverted(value); }
