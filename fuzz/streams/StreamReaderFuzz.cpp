// Arbitrary bytes through every read form of the input streams. The first byte says how many
// of the following bytes are a program of operations; the rest is the data the program reads,
// from memory and from a handle. Each operation is checked against a plain model of the
// position, so a stream that moves on a failure, reads outside its block or returns other
// bytes than the data aborts the run. The same program then drives an output handle stream,
// whose handle must end holding exactly the bytes written, at their places.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamInHandle.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

class Program {
 public:
  Program(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  void Restart() { mNext = 0; }
  bool Done() const { return mNext >= mSize; }
  uint8_t Byte() { return mNext < mSize ? mData[mNext++] : 0; }
  int64_t Signed() {
    // Mostly small counts, sometimes the extremes that overflow careless arithmetic.
    const uint8_t b = Byte();
    switch (b) {
      case 0xFF: return INT64_MAX;
      case 0xFE: return INT64_MIN;
      case 0xFD: return INT64_MAX - 1;
      default: return static_cast<int8_t>(b);
    }
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mNext = 0;
};

template <typename T>
void TypedRead(Stream& stream, const uint8_t* payload, int64_t size, int64_t& position) {
  T value{};
  stream >> value;
  if (size - position >= static_cast<int64_t>(sizeof(T))) {
    Check(stream.GetError() == 0);
    T stored;
    std::memcpy(&stored, payload + position, sizeof(T));
    T expected = stream.Endianess().Convert(stored);
    Check(std::memcmp(&value, &expected, sizeof(T)) == 0);
    position += sizeof(T);
  } else {
    Check(stream.GetError() == kEndOfDataErr);
  }
}

void RunProgram(Program& program, Stream& stream, const uint8_t* payload, int64_t size) {
  int64_t position = 0;
  std::vector<uint8_t> buffer;
  while (!program.Done()) {
    switch (program.Byte() % 10) {
      case 0: TypedRead<int16_t>(stream, payload, size, position); break;
      case 1: TypedRead<uint16_t>(stream, payload, size, position); break;
      case 2: TypedRead<int32_t>(stream, payload, size, position); break;
      case 3: TypedRead<uint32_t>(stream, payload, size, position); break;
      case 4: TypedRead<float>(stream, payload, size, position); break;
      case 5: TypedRead<Float80>(stream, payload, size, position); break;
      case 6: {
        const int64_t count = program.Signed();
        const bool fits = count >= 0 && count <= size - position;
        buffer.assign(fits ? static_cast<size_t>(count) : 0, 0);
        const int32_t result = stream.Read(buffer.data(), count);
        Check((result == 0) == fits);
        if (fits && count > 0) Check(std::memcmp(buffer.data(), payload + position, static_cast<size_t>(count)) == 0);
        if (fits) position += count;
        break;
      }
      case 7: {
        const int64_t count = program.Signed();
        const int32_t result = stream.Skip(count);
        const bool fits = count <= size - position && count >= -position;
        Check((result == 0) == fits);
        if (fits) position += count;
        break;
      }
      case 8: {
        const int64_t target = program.Signed();
        const int32_t result = stream.SetPosition(target);
        Check((result == 0) == (target >= 0 && target <= size));
        if (result == 0) position = target;
        break;
      }
      default: {
        const uint8_t sink[4] = {};
        Check(stream.Write(sink, 4) == kIOErr);
        break;
      }
    }
    int64_t reported = -1;
    stream.GetPosition(&reported);
    Check(reported == position && position >= 0 && position <= size);
  }
}

// Writes through an output handle stream, remembering which byte went where.
void RunOutputProgram(Program& program) {
  Handle handle = nullptr;
  std::vector<int> model;  // -1: a byte never written
  int64_t position = 0;
  {
    StreamOutHandle<BigEndian> out(&handle, 16);
    while (!program.Done()) {
      const uint8_t op = program.Byte();
      int64_t end = position;
      int32_t result = 0;
      switch (op % 4) {
        case 0: {
          const int32_t value = op;
          out << value;
          result = out.GetError();
          end = position + 4;
          if (result == 0) {
            model.resize(std::max<size_t>(model.size(), end), -1);
            for (int k = 0; k < 4; ++k) model[position + k] = k == 3 ? op : 0;
          }
          break;
        }
        case 1: {
          const int64_t count = program.Signed();
          result = out.Skip(count);
          Check(result == 0 || result == kPositionBeforeStartErr || result == kParamErr || result == kMemFullErr);
          if (result == 0) end = position + count;
          break;
        }
        case 2: {
          const int64_t target = program.Signed();
          result = out.SetPosition(target);
          Check((result == 0) == (target >= 0 && target <= out.GetCapacity()));
          if (result == 0) end = target;
          break;
        }
        default: result = out.Reserve(program.Byte()); break;
      }
      if (result == 0) position = end;
      int64_t reported = -1;
      out.GetPosition(&reported);
      Check(reported == position && position >= 0 && position <= out.GetCapacity());
      Check(out.GetCapacity() == GetHandleSize(handle));
    }
  }
  Check(GetHandleSize(handle) == position && MemoryHandles::LockCount(handle) == 0);
  for (int64_t i = 0; i < position && i < static_cast<int64_t>(model.size()); ++i) {
    if (model[i] >= 0) Check(static_cast<uint8_t>((*handle)[i]) == model[i]);
  }
  DisposeHandle(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t programSize = std::min<size_t>(data[0], size - 1);
  const uint8_t* payload = data + 1 + programSize;
  const int64_t payloadSize = static_cast<int64_t>(size - 1 - programSize);
  // The payload is copied so that reads past its end land outside a live allocation.
  std::vector<uint8_t> block(payload, payload + payloadSize);

  Program program(data + 1, programSize);
  StreamInPointer<BigEndian> fromPointer(block.data(), payloadSize);
  RunProgram(program, fromPointer, block.data(), payloadSize);

  Handle handle = NewHandle(static_cast<Size>(payloadSize));
  if (handle == nullptr) return 0;
  if (payloadSize > 0) std::memcpy(*handle, block.data(), static_cast<size_t>(payloadSize));
  {
    program.Restart();
    StreamInHandle<BigEndian> fromHandle(handle);
    RunProgram(program, fromHandle, block.data(), payloadSize);
  }
  Check(MemoryHandles::LockCount(handle) == 0);
  DisposeHandle(handle);

  program.Restart();
  RunOutputProgram(program);
  return 0;
}
