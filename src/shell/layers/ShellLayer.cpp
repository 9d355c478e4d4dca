#include "shell/layers/ShellLayer.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "image/BuildPixel.h"
#include "image/PixelTraits.h"
#include "image/XIImageAE.h"
#include "image/fields/FieldInterpolation.h"
#include "shell/FilterShell.h"
#include "shell/common/EntryFlags.h"
#include "shell/common/HostIdentification.h"
#include "shell/layers/SmartLayerCheckouts.h"

namespace {

// Widest and highest private world: the image storage's width limit.
constexpr size_t kMaxLayerSide = 16383;

std::atomic<LayerControlResolver> sResolver{nullptr};

PF_PixelFormat BuildPixelFormat() {
  switch (kBuildBitsPerPixel) {
    case 32: return PF_PixelFormat_ARGB32;
    case 64: return PF_PixelFormat_ARGB64;
    default: return PF_PixelFormat_ARGB128;
  }
}

bool ValidSize(size_t width, size_t height) {
  return width > 0 && height > 0 && width <= kMaxLayerSide && height <= kMaxLayerSide;
}

// A record whose rows hold its width in its own pixel format.
bool UsableRecord(const PF_LayerDef& layer) {
  const size_t bytes = static_cast<size_t>(PF_PixelFormatBytes(layer.pixel_format));
  if (layer.data == nullptr || bytes == 0 || layer.width <= 0 || layer.height <= 0 || layer.rowbytes <= 0) {
    return false;
  }
  return static_cast<size_t>(layer.rowbytes) >= static_cast<size_t>(layer.width) * bytes;
}

Pix FromFloat(const PF_PixelFloat& c) {
  using Channel = PixelTraits<Pix>::Channel;
  const auto put = [](float v) -> Channel {
    v = std::fmin(std::fmax(v, 0.0f), 1.0f);
    if constexpr (PixelTraits<Pix>::kIsInteger) {
      return static_cast<Channel>(v * PixelTraits<Pix>::kWhite + 0.5f);
    } else {
      return v;
    }
  };
  Pix p{};
  p.alpha = put(c.alpha);
  p.red = put(c.red);
  p.green = put(c.green);
  p.blue = put(c.blue);
  return p;
}

}  // namespace

bool IsInterlacedVideoSize(int32_t w, int32_t h) {
  return (w == 720 && (h == 486 || h == 540 || h == 576 || h == 480)) || (w == 640 && h == 480) ||
         (w == 648 && h == 486) || (w == 768 && h == 576);
}

void SetLayerControlResolver(LayerControlResolver resolver) { sResolver.store(resolver); }

int ResolveLayerControl(FilterShell& shell, int control) {
  if (LayerControlResolver resolver = sResolver.load(); resolver != nullptr) return resolver(shell, control);
  return static_cast<int>(shell.ResolveParamIndex(control));
}

ShellLayer::ShellLayer() = default;

void ShellLayer::StartCheckout(FilterShell* shell) {
  mShell = shell;
  const PF_InData* in = shell != nullptr ? shell->GetInData() : nullptr;
  mFrameTime = in != nullptr ? in->current_time : -1;
  mCopy = HostPassesWholeFrameWhenFieldRendering() && in != nullptr && in->field != PF_Field_FRAME;
}

ShellLayer::ShellLayer(FilterShell* shell, int control, short height, short width) {
  StartCheckout(shell);
  if (shell == nullptr) return;
  mCorrectPixelAspect = height == 0 && shell->CorrectResizedLayersForPARMismatch();
  const long step = shell->GetTimeStep(true);
  const int currentFrame = shell->GetInData() != nullptr ? static_cast<int>(shell->GetInData()->current_time / step) : 0;
  const int err = MakeTVQWorld(control, height, width, static_cast<float>(currentFrame), currentFrame, true, true, 0);
  if (err != 0) shell->SetErrorStatus(static_cast<short>(err));
}

ShellLayer::ShellLayer(FilterShell* shell, int control, short height, short width, float frameTime, bool,
                       bool useHostTimeStep, int timeStep, LayerEndMode, bool) {
  StartCheckout(shell);
  if (shell == nullptr) return;
  mCorrectPixelAspect = shell->CorrectResizedLayersForPARMismatch();
  const long step = shell->GetTimeStep(true);
  const int currentFrame = shell->GetInData() != nullptr ? static_cast<int>(shell->GetInData()->current_time / step) : 0;
  const int err = MakeTVQWorld(control, height, width, frameTime, currentFrame, false, useHostTimeStep, timeStep);
  if (err != 0) shell->SetErrorStatus(static_cast<short>(err));
}

ShellLayer::ShellLayer(FilterShell* shell, PF_LayerDef& layer, bool copy, const PF_PixelFloat* fill, int parity,
                       bool writeBack)
    : mCopy(copy), mHostLayer(&layer), mShell(shell), mWriteBack(writeBack) {
  const PF_InData* in = shell != nullptr ? shell->GetInData() : nullptr;
  mFrameTime = in != nullptr ? in->current_time : -1;
  if (HostPassesWholeFrameWhenFieldRendering() && in != nullptr && in->field != PF_Field_FRAME &&
      (layer.world_flags & PF_WorldFlag_WRITEABLE) == 0) {
    mCopy = true;
  }
  const int err = MakeTVQWorld(layer, fill, parity);
  if (err != 0 && shell != nullptr) shell->SetErrorStatus(static_cast<short>(err));
}

ShellLayer::~ShellLayer() {
  if (mWriteBack && mHostLayer != nullptr && mPrivateAllocated && mCopy && UsableRecord(*mHostLayer) &&
      mHostLayer->width == mPrivate.GetWidth() && mHostLayer->height == mPrivate.GetHeight()) {
    // Back into the host's buffer in the host's own format.
    XIImageAE host(mHostLayer, false);
    PixWorld target(&host);
    target.Duplicate(mPrivate);
  }
  CheckIn();
  Release();
}

int ShellLayer::CheckIn() {
  if (!mCheckedOut) return 0;
  mCheckedOut = false;
  if (mFromPreRender) {
    mFromPreRender = false;
    return 0;
  }
  const PF_InData* in = mShell != nullptr ? mShell->GetInData() : nullptr;
  if (in == nullptr || in->inter.checkin_param == nullptr) return 0;
  return in->inter.checkin_param(in->effect_ref, &mParam);
}

void ShellLayer::Release() {
  mWorld = PixWorld();
  mPrivate = PixWorld();
  mPrivateAllocated = false;
  mImage.reset();
  mPrivateImage.reset();
  if (mPrivateFromHost) {
    mPrivateFromHost = false;
    const PF_InData* in = mShell != nullptr ? mShell->GetInData() : nullptr;
    if (in != nullptr && in->utils != nullptr && in->utils->dispose_world != nullptr) {
      in->utils->dispose_world(in->effect_ref, &mPrivateLayer);
    }
    std::memset(&mPrivateLayer, 0, sizeof mPrivateLayer);
  }
  mValid = false;
}

// A world of this build's pixels from the host's new_world; 512 when the host has none to
// give or gives one of another size or format.
int ShellLayer::MakeHostWorld(int32_t width, int32_t height) {
  const PF_InData* in = mShell->GetInData();
  const PF_NewWorldFlags flags = kBuildBitsPerPixel == 64 ? PF_NewWorldFlag_DEEP_PIXELS : PF_NewWorldFlag_NONE;
  PF_LayerDef world{};
  const PF_Err err = in->utils->new_world(in->effect_ref, width, height, flags, &world);
  if (err != 0 || world.data == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  mPrivateLayer = world;
  mPrivateFromHost = true;
  if (!UsableRecord(world) || world.pixel_format != BuildPixelFormat() || world.width != width ||
      world.height != height) {
    return PF_Err_INTERNAL_STRUCT_DAMAGED;  // given back by Release
  }
  mPrivateLayer.world_flags |= PF_WorldFlag_WRITEABLE;
  mPrivateImage = std::make_unique<XIImageAE>(&mPrivateLayer, false);
  mPrivate = PixWorld(mPrivateImage.get());
  mPrivateAllocated = true;
  return 0;
}

int ShellLayer::MakePrivateWorld(int32_t width, int32_t height) {
  if (!ValidSize(static_cast<size_t>(width), static_cast<size_t>(height))) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if constexpr (PixelTraits<Pix>::kIsInteger) {
    const PF_InData* in = mShell != nullptr ? mShell->GetInData() : nullptr;
    if (in != nullptr && in->utils != nullptr && in->utils->new_world != nullptr && in->utils->dispose_world != nullptr) {
      return MakeHostWorld(width, height);
    }
  }
  PixWorld world;
  if (!world.Size(static_cast<unsigned>(width), static_cast<unsigned>(height), false) ||
      world.GetBaseAddress() == nullptr) {
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  mPrivate = world;
  mPrivateAllocated = true;
  return 0;
}

// The layer's pixels into the private world, converted from the layer's own format and
// resampled when the sizes differ.
int ShellLayer::CopyInto(const PF_LayerDef& layer) {
  if (!UsableRecord(layer)) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  XIImageAE image(&layer, true);
  PixWorld source(&image);
  if (layer.width == mPrivate.GetWidth() && layer.height == mPrivate.GetHeight()) {
    mPrivate.Duplicate(source);
    return 0;
  }
  PixWorld converted;
  if (!converted.Size(static_cast<unsigned>(layer.width), static_cast<unsigned>(layer.height), false) ||
      converted.GetBaseAddress() == nullptr) {
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  converted.Duplicate(source);
  try {
    mPrivate.CopyFrame(mShell != nullptr ? mShell->GetHost() : nullptr, converted);
  } catch (int code) {
    return code;
  }
  return 0;
}

void ShellLayer::FillWith(const PF_PixelFloat& colour) { mWorld.Fill(mWorld.Box(), FromFloat(colour)); }

int ShellLayer::MakeTVQWorld(int control, short height, short width, float frameTime, int currentFrame,
                             bool atCurrentTime, bool useHostTimeStep, int timeStep) {
  if (mShell == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  const PF_InData* in = mShell->GetInData();
  if (in == nullptr || in->inter.checkout_param == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if (IsRunningPRM() && frameTime < 0) frameTime = 0;
  const int hostIndex = ResolveLayerControl(*mShell, control);
  if (hostIndex < 0) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if (mCheckedOut) {
    Release();
    if (const int err = CheckIn(); err != 0) return err;
  }
  Release();

  const long step = mShell->GetTimeStep(true);
  int32_t time = in->current_time;
  int32_t checkoutStep = in->time_step;
  if (!atCurrentTime) {
    const double t = std::ceil(static_cast<double>(frameTime) * static_cast<double>(step));
    time = static_cast<int32_t>(std::fmax(std::fmin(t, 2147483647.0), -2147483648.0));
    checkoutStep = useHostTimeStep ? in->time_step : timeStep;
  }
  const PF_Err err = CheckOut(control, hostIndex, time, checkoutStep);
  mFrameTime = time / step;
  if (err != 0) return err;
  PF_LayerDef& layer = mParam.u.ld;
  if (layer.data == nullptr) return CheckIn();  // no layer chosen: not an error
  if (!UsableRecord(layer)) {
    CheckIn();
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }

  // Sizes in size_t: a pixel-aspect ratio may ask for more than any world holds.
  size_t w = static_cast<size_t>(layer.width);
  const size_t h = static_cast<size_t>(layer.height);
  bool correct = mCorrectPixelAspect;
  if (correct && layer.pix_aspect_ratio.den != 0 && in->pixel_aspect_ratio.num != 0 &&
      in->pixel_aspect_ratio.den != 0) {
    const double ratio = (static_cast<double>(layer.pix_aspect_ratio.num) / layer.pix_aspect_ratio.den) /
                         (static_cast<double>(in->pixel_aspect_ratio.num) / in->pixel_aspect_ratio.den);
    if (ratio == 1.0) {
      correct = false;
    } else {
      const double scaled = static_cast<double>(w) * ratio;
      if (!(scaled >= 1.0) || scaled > static_cast<double>(kMaxLayerSide)) return PF_Err_INTERNAL_STRUCT_DAMAGED;
      w = static_cast<size_t>(scaled);
    }
  } else {
    correct = false;
  }

  const bool sameSize = h == static_cast<size_t>(height) && w == static_cast<size_t>(width);
  size_t outW = w, outH = h;
  if (sameSize || (!correct && (height == 0 || width == 0))) {
    if (!mCopy && w == static_cast<size_t>(layer.width)) {
      if (const int e = SetPixWorldFromLayerDef(layer, nullptr); e != 0) return e;
      mValid = true;
      return 0;
    }
  } else if (!correct) {
    outW = static_cast<size_t>(width);
    outH = static_cast<size_t>(height);
  } else {
    if (height != 0) outH = static_cast<size_t>(height);
    if (width != 0) outW = static_cast<size_t>(width);
  }
  mCopy = true;
  if (!ValidSize(outW, outH)) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if (const int e = MakePrivateWorld(static_cast<int32_t>(outW), static_cast<int32_t>(outH)); e != 0) return e;
  if (const int e = CopyInto(layer); e != 0) return e;
  mWorld = mPrivate;

  if (HostPassesWholeFrameWhenFieldRendering() && in->field != PF_Field_FRAME &&
      IsInterlacedVideoSize(layer.width, layer.height)) {
    const bool frameOdd = (static_cast<int64_t>(frameTime) & 1) != 0;
    const bool fieldTest = (currentFrame & 1) != 0 ? in->field == PF_Field_UPPER : in->field == PF_Field_LOWER;
    FieldInterpolateInPlace(mWorld, frameOdd != fieldTest, nullptr);
  }
  mValid = true;
  return 0;
}

// A smart render takes the layers its pre-render checked out, at the current time, from the
// host by checkout identifier; everything else is checked out as a parameter.
int ShellLayer::CheckOut(int control, int hostIndex, int32_t time, int32_t timeStep) {
  const PF_InData* in = mShell->GetInData();
  std::memset(&mParam, 0, sizeof mParam);
  const PF_SmartRenderExtra* smart = mShell->GetSmartRenderExtra();
  if (smart != nullptr && smart->cb != nullptr && smart->cb->checkout_layer_pixels != nullptr &&
      time == in->current_time && IsPreRenderLayerControl(*mShell, control)) {
    PF_LayerDef* pixels = nullptr;
    const PF_Err err = smart->cb->checkout_layer_pixels(in->effect_ref, control, &pixels);
    ReselectDescriptionMap();
    if (err != 0) return err;
    mParam.param_type = PF_Param_LAYER;
    if (pixels != nullptr) mParam.u.ld = *pixels;
    mCheckedOut = true;
    mFromPreRender = true;
    return 0;
  }
  PF_Err err = 0;
  {
    // The host may render that layer through the suite (another filter) while this waits.
    StAllowRelaxedLocking relaxed(mShell->EnableRelaxedLockingForNestedRenders());
    err = in->inter.checkout_param(in->effect_ref, hostIndex, time, timeStep, in->time_scale, &mParam);
  }
  if (err == 0) mCheckedOut = true;
  return err;
}

int ShellLayer::MakeTVQWorld(PF_LayerDef& layer, const PF_PixelFloat* fill, int parity) {
  if (layer.data == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (!UsableRecord(layer)) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  mHostLayer = &layer;
  const PF_InData* in = mShell != nullptr ? mShell->GetInData() : nullptr;
  if (!mCopy) {
    if (const int e = SetPixWorldFromLayerDef(layer, fill); e != 0) return e;
  } else {
    if (const int e = MakePrivateWorld(layer.width, layer.height); e != 0) return e;
    mWorld = mPrivate;
    if (fill != nullptr) {
      FillWith(*fill);
    } else if (const int e = CopyInto(layer); e != 0) {
      return e;
    }
    if (HostPassesWholeFrameWhenFieldRendering() && in != nullptr && in->field != PF_Field_FRAME &&
        IsInterlacedVideoSize(layer.width, layer.height)) {
      const bool keep = (parity & 1) != 0 ? in->field == PF_Field_UPPER : in->field == PF_Field_LOWER;
      FieldInterpolateInPlace(mWorld, keep, nullptr);
    }
  }
  mValid = true;
  return 0;
}

int ShellLayer::SetPixWorldFromLayerDef(const PF_LayerDef& layer, const PF_PixelFloat* fill) {
  const bool readOnly = (layer.world_flags & PF_WorldFlag_WRITEABLE) == 0;
  mImage.reset();
  bool filled = false;
  if (layer.pixel_format != BuildPixelFormat()) {
    // Another depth than this build's: a private world of this build's pixels.
    if (const int e = MakePrivateWorld(layer.width, layer.height); e != 0) return e;
    mCopy = true;
    mWorld = mPrivate;
    if (fill != nullptr) {
      FillWith(*fill);
      filled = true;
    } else if (!mWriteBack) {
      if (const int e = CopyInto(layer); e != 0) return e;
    }
  } else {
    mImage = std::make_unique<XIImageAE>(&layer, readOnly && fill == nullptr && !mWriteBack);
    mWorld = PixWorld(mImage.get());
  }
  if (fill != nullptr && !filled) FillWith(*fill);
  const PF_InData* in = mShell != nullptr ? mShell->GetInData() : nullptr;
  if (fill == nullptr && HostPassesWholeFrameWhenFieldRendering() && !mWorld.IsReadOnly() && in != nullptr &&
      in->field != PF_Field_FRAME && !mWriteBack) {
    FieldInterpolateInPlace(mWorld, in->field == PF_Field_UPPER, nullptr);
  }
  return 0;
}
