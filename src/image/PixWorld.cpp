/*
 * Implements the construction, sizing and option handling of PixWorld on top of XGWorld storage.
 * Constructors that take a size, and Size itself, obtain storage and then clear it to transparent.
 * The option set comes from a process-wide table of service functions; a world made while no
 * creator is installed gets none and keeps use-alpha in its own member.
 */
#include "image/PixWorld.h"

#include <cstring>

#include "image/ImageView.h"
#include "image/PixWorldServices.h"
#include "image/XIImageNative.h"

PixWorldServices& GetPixWorldServices() {
  static PixWorldServices services;
  return services;
}

// Throws a plain int, so a handler must catch int to receive the code.
void PixWorldServices::ThrowMemoryError(int code) { throw code; }

namespace {
EffectOptions* NewOptions() {
  auto create = GetPixWorldServices().createEffectOptions;
  return create ? create() : nullptr;
}

// New storage made transparent. Storage the suite has just allocated comes zeroed, and
// transparent is all zero bits: only the alpha flag a fill would set is set then, and the
// pages are first touched by whoever writes them.
void ClearNewStorage(const PixWorld& world) {
  // Compares bytes rather than values, because the question is whether zeroed memory already is
  // transparent. Worked out once, at the first call.
  static const bool transparentIsZero = [] {
    const Pix transparent = Pix::Transparent, zero{};
    return std::memcmp(&transparent, &zero, sizeof(Pix)) == 0;
  }();
  const auto* native = dynamic_cast<const XIImageNative*>(world.GetImage());
  if (transparentIsZero && native != nullptr && native->LastAllocMadeZeroedStorage()) {
    world.SetUseAlpha(true);
    return;
  }
  world.Fill(world.Box(), Pix::Transparent);
}

}  // namespace

PixWorld::PixWorld() : mEffectOptions(NewOptions()) {}

// The option set is owned and deleted by each world, so copying the pointer would delete it twice.
PixWorld::PixWorld(const PixWorld& other) : XGWorld(other), mEffectOptions(NewOptions()) {}

PixWorld::PixWorld(XIImageAlloc* alloc) : XGWorld(alloc), mEffectOptions(NewOptions()) {}

PixWorld::PixWorld(const XIImage* image) : XGWorld(image), mEffectOptions(NewOptions()) {}

PixWorld::PixWorld(const ShortRect& r) : PixWorld(ToToolboxRect(r)) {}

PixWorld::PixWorld(const Rect& r) : XGWorld(&r), mEffectOptions(NewOptions()) {
  if (GetBaseAddress()) ClearNewStorage(*this);
}

PixWorld::PixWorld(int width, int height) : XGWorld(width, height), mEffectOptions(NewOptions()) {
  if (GetBaseAddress()) ClearNewStorage(*this);
}

PixWorld::~PixWorld() {
  if (mEffectOptions) {
    auto remove = GetPixWorldServices().deleteEffectOptions;
    if (remove) remove(mEffectOptions);
  }
}

PixWorld& PixWorld::operator=(const PixWorld& other) {
  XGWorld::operator=(other);
  return *this;
}

ShortRect PixWorld::Box() const {
  long w = GetWidth(), h = GetHeight();
  // ShortRect holds 16-bit edges, so larger sizes are clamped: a width of 40000 gives a right edge
  // of 32767. Loops over the box therefore miss the rest of such an image.
  return ShortRect{0, 0, static_cast<int16_t>(h > INT16_MAX ? INT16_MAX : h),
                   static_cast<int16_t>(w > INT16_MAX ? INT16_MAX : w)};
}

// Doesn't check y, which the caller must keep within the height. Without storage the line has a
// null pointer and zero width.
PixLine PixWorld::Line(int y) const {
  auto* base = static_cast<uint8_t*>(GetBaseAddress());
  if (!base) return PixLine{nullptr, 0, 0};
  long rowBytes = GetRowBytes();
  return PixLine{reinterpret_cast<Pix*>(base + static_cast<std::ptrdiff_t>(y) * rowBytes),
                 static_cast<int32_t>(rowBytes), static_cast<int32_t>(GetWidth())};
}

bool PixWorld::Size(const ShortRect& r, bool throwOnFailure, bool) {
  const Rect bounds = ToToolboxRect(r);
  bool result = ReSize(&bounds);
  if (!GetBaseAddress()) {
    if (throwOnFailure) PixWorldServices::ThrowMemoryError(kImageMemFullErr);
    return result;
  }
  // Runs even when the storage was reused, so the old pixels never survive a call to Size.
  ClearNewStorage(*this);
  return result;
}

bool PixWorld::Size(unsigned width, unsigned height, bool throwOnFailure, bool unused) {
  // Sizes beyond a ShortRect cannot be stored; they fail like a missing allocation.
  ShortRect r{0, 0, static_cast<int16_t>(height > INT16_MAX ? 0 : height),
              static_cast<int16_t>(width > INT16_MAX ? 0 : width)};
  // An edge over 32767 has become 0 here, so 40000 by 100 asks for an empty rectangle rather than
  // a truncated size.
  return Size(r, throwOnFailure, unused);
}

bool PixWorld::Size(const PixWorld& other, bool throwOnFailure, bool unused) {
  return Size(other.Box(), throwOnFailure, unused);
}

void PixWorld::SetUseAlpha(bool useAlpha) const {
  auto set = GetPixWorldServices().setBoolOption;
  // The flag goes to the option set only if both the set and its setter exist. GetUseAlpha chooses
  // in the same way through the getter, so setter and getter must be installed together or a
  // written value won't be read back.
  if (mEffectOptions && set) set(mEffectOptions, kUseAlphaOptionID, useAlpha);
  else mUseAlpha = useAlpha;
}

bool PixWorld::GetUseAlpha() const {
  auto get = GetPixWorldServices().getBoolOption;
  if (mEffectOptions && get) return get(mEffectOptions, kUseAlphaOptionID);
  return mUseAlpha;
}
