// Any bytes as a gradient's stream form, bare and as the control writes it. A read either
// leaves the value as it was or gives a sound one, which then samples, edits and writes
// without leaving its record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamInPointer.h"
#include "ui/gradient/GradientData.h"

namespace {

void Trap(bool condition) {
  if (!condition) __builtin_trap();
}

void Exercise(GEN2::FlatColorGradient& g) {
  for (float x : {-1.0f, 0.0f, 0.3f, 0.5f, 1.0f, 2.0f}) (void)g.GetColorAtPosition(x);
  GEN2::FlatColorGradient other;
  g.InterpolateTo(other, 0.5f);
  g.AddColorAtPosition({0.5f, 0.5f, 0.5f, 1}, 0.5f, false);
  g.MoveColorToPosition(0, 0.9f);
  g.Invert();
  g.Contrast(0.05f);
  Trap(g.InUse() <= GEN2::FlatColorGradient::kMaxStops);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GEN2::FlatColorGradient g;
  g.Init(GEN2::kPresetSpectrum);
  GEN2::FlatColorGradient before = g;
  StreamInPointer<BigEndian> in(data, static_cast<int64_t>(size));
  g.Read(in);
  if (in.GetError() != 0)
    Trap(std::memcmp(&g, &before, sizeof g) == 0);
  else
    Trap(g.IsSound());
  Exercise(g);

  MemoryArbHandles handles;
  PF_ArbitraryH value = handles.New(GEN2::kGradientFlatSize);
  Trap(value != nullptr);
  GEN2::GradientData::StoreGradient(handles, value, before);
  StreamInPointer<BigEndian> controlIn(data, static_cast<int64_t>(size));
  const int32_t error = GEN2::GradientData::ReadValue(controlIn, handles, value);
  GEN2::FlatColorGradient read;
  Trap(GEN2::GradientData::LoadGradient(handles, value, read));
  if (error != 0)
    Trap(std::memcmp(&read, &before, sizeof read) == 0);
  else
    Trap(read.IsSound());
  Exercise(read);
  handles.Dispose(value);
  return 0;
}
