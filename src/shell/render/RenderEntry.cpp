#include "shell/render/RenderEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "compat/ui/UiProvider.h"
#include "image/PixWorld.h"
#include "image/render/FittedSource.h"
#include "image/text/RenderMessage.h"
#include "pixelops/maputil/PixMapOffset.h"
#include "pixelops/maputil/ResizePixMap.h"
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/common/SuiteHandle.h"
#include "shell/controls/AEControl.h"
#include "shell/host/AEHost.h"
#include "shell/layers/KeyFrameWithLazyCheckout.h"
#include "shell/layers/ShellLayer.h"
#include "shell/layers/SmartLayerCheckouts.h"
#include "shell/render/OutputClear.h"
#include "shell/render/RenderAlert.h"
#include "shell/render/SmartFxData.h"
#include "shell/sequence/SequenceDataAccess.h"
#include "shell/render/SplitScreenFilter.h"
#include "shell/render/UnionLRect.h"

namespace {

PF_Err InitRenderKeyFrame(FilterShell& shell) { return shell.DoInitKeyFrame(); }
KeyFrameWithLazyCheckout* LazyRenderKeyFrame(FilterShell& shell) {
  return dynamic_cast<KeyFrameWithLazyCheckout*>(shell.GetKeyFrame());
}

RenderKeyFrameServices sKeyFrameServices{&InitRenderKeyFrame, &LazyRenderKeyFrame};

// "This version of Kervala\ndoes not run under Final Cut."
constexpr unsigned kFinalCutAlert = 115;
// "Unexpected Motion Tracker Error"
constexpr unsigned kTrackerFailedAlert = 89;
// "Motion Tracker is not supported in this host."
constexpr unsigned kTrackerUnsupportedAlert = 90;
// The tracker's "Track On-the-Fly" check box.
constexpr uint32_t kTrackOnTheFlyID = 0x40082A;
// The tracker's "Show Motion Path" and "View" (2: regions and motion path; 1: motion path).
constexpr uint32_t kShowMotionPathID = 0x40005D;
constexpr uint32_t kTrackerViewID = 0x40006C;
constexpr const char* kNotSupportedInHost = "This filter is not supported in this host.";

bool HasPixels(const PF_LayerDef* layer) {
  if (layer == nullptr || layer->data == nullptr || layer->width <= 0 || layer->height <= 0) return false;
  const int32_t bytes = PF_PixelFormatBytes(layer->pixel_format);
  return bytes > 0 && static_cast<size_t>(layer->rowbytes) >= static_cast<size_t>(layer->width) * bytes;
}

bool IsEmpty(const PF_LRect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Contains(const PF_LRect& outer, const PF_LRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// Host errors of the negotiation; the per-call host object is removed on every exit.
PF_Err Negotiate(FilterShell& shell, PF_PreRenderExtra* extra) {
  PF_InData* in = shell.GetInData();
  if (in == nullptr || extra == nullptr || extra->input == nullptr || extra->output == nullptr ||
      extra->cb == nullptr || extra->cb->checkout_layer == nullptr) {
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  const PF_RenderRequest request = extra->input->output_request;
  PF_PreRenderOutput& out = *extra->output;

  bool adjustment = false;
  {
    StSuite pfInterface(in, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
    StSuite layers(in, kAEGPLayerSuite, kAEGPLayerSuiteVersion11);
    const auto* pf = pfInterface.Get<AEGP_PFInterfaceSuite1>();
    const auto* layerSuite = layers.Get<AEGP_LayerSuite11>();
    if (pf != nullptr && layerSuite != nullptr) {
      AEGP_LayerH layer = nullptr;
      if (const A_Err e = pf->AEGP_GetEffectLayer(in->effect_ref, &layer); e != 0) return e;
      AEGP_LayerFlags flags = 0;
      if (const A_Err e = layerSuite->AEGP_GetLayerFlags(layer, &flags); e != 0) return e;
      adjustment = (flags & AEGP_LayerFlag_ADJUSTMENT_LAYER) != 0;
    }
  }

  PF_RenderRequest probe = request;
  probe.rect = PF_LRect{0, 0, 0, 0};
  PF_CheckoutResult probed{};
  if (const PF_Err e = extra->cb->checkout_layer(in->effect_ref, 0, 10000, &probe, in->current_time, in->time_step,
                                                 in->time_scale, &probed);
      e != 0) {
    return e;
  }
  ReselectDescriptionMap();
  const float dx = shell.GetDownsampleX(), dy = shell.GetDownsampleY();
  int32_t W, H;
  if (probed.ref_width != 0 && probed.ref_height != 0) {
    W = static_cast<int32_t>(dx * probed.ref_width);
    H = static_cast<int32_t>(dy * probed.ref_height);
  } else {
    W = static_cast<int32_t>(dx * shell.FullResPixelWidth());
    H = static_cast<int32_t>(dy * shell.FullResPixelHeight(false));
  }

  PF_RenderRequest source = request;
  source.field = PF_Field_FRAME;
  source.preserve_rgb_of_zero_alpha = 1;
  if (adjustment) {
    source.rect = {0, 0, static_cast<int32_t>(dx * probed.ref_width), static_cast<int32_t>(dy * probed.ref_height)};
  } else {
    PF_LRect r = probed.max_result_rect;
    if (!IsEmpty(request.rect)) {
      r.left = std::max(r.left, request.rect.left);
      r.top = std::max(r.top, request.rect.top);
      r.right = std::min(r.right, request.rect.right);
      r.bottom = std::min(r.bottom, request.rect.bottom);
    }
    // Filters always see at least the whole frame of their source.
    r.left = std::min(r.left, 0);
    r.top = std::min(r.top, 0);
    r.right = std::max(r.right, W);
    r.bottom = std::max(r.bottom, H);
    source.rect = r;
  }
  PF_CheckoutResult checked{};
  if (const PF_Err e = extra->cb->checkout_layer(in->effect_ref, 0, 0, &source, in->current_time, in->time_step,
                                                 in->time_scale, &checked);
      e != 0) {
    return e;
  }
  ReselectDescriptionMap();
  if (GetShellHooks().prepareParams != nullptr) {
    if (const PF_Err e = GetShellHooks().prepareParams(shell); e != 0) return e;
  }
  // The other layer parameters: a probe for their extent, then that extent. Checkout
  // identifier n for control n (10000 + n for its probe). Control 0 is always the input
  // layer, the source checked out above under identifier 0; asking for it again here would
  // replace the source request with the bare extent of the layer.
  for (int i = 1; i < shell.GetNumberOfParams(); ++i) {
    if (!IsPreRenderLayerControl(shell, i)) continue;
    const auto index = static_cast<PF_ParamIndex>(shell.GetControl(i)->GetHostIndex());
    PF_CheckoutResult extent{};
    PF_Err e = extra->cb->checkout_layer(in->effect_ref, index, 10000 + i, &probe, in->current_time, in->time_step,
                                         in->time_scale, &extent);
    ReselectDescriptionMap();
    if (e != 0) return e;
    PF_RenderRequest layerRequest = source;
    layerRequest.rect = extent.max_result_rect;
    PF_CheckoutResult layerResult{};
    e = extra->cb->checkout_layer(in->effect_ref, index, i, &layerRequest, in->current_time, in->time_step,
                                  in->time_scale, &layerResult);
    ReselectDescriptionMap();
    if (e != 0) return e;
  }

  PF_LRect S = IsEmpty(checked.result_rect) ? checked.max_result_rect : checked.result_rect;
  auto* data = new SmartFxData;
  out.pre_render_data = data;
  out.delete_pre_render_data_func = &DestroySmartFxData;
  data->resultRect = S;
  const PF_LRect frame{0, 0, W, H};
  if (!Contains(S, frame)) {
    data->expanded = true;
    UnionLRect(&frame, &S);
    data->expandedRect = S;
  }
  if (shell.HasFrameSetup()) {
    if (GetShellHooks().prepareParams != nullptr) {
      if (const PF_Err e = GetShellHooks().prepareParams(shell); e != 0) return e;
    }
    if (!shell.IsTrackingOnTheFly()) {
      out.flags |= PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS;
      FrameSetupData setup;
      setup.width = S.right - S.left;
      setup.height = S.bottom - S.top;
      if (const PF_Err e = shell.FrameSetup(setup); e != 0) return e;
      data->frameWidth = setup.width;
      data->frameHeight = setup.height;
      data->frameOriginX = setup.originX;
      data->frameOriginY = setup.originY;
      S.left -= setup.originX;
      S.top -= setup.originY;
      S.right = S.left + setup.width;
      S.bottom = S.top + setup.height;
    }
  }
  PF_LRect T = checked.max_result_rect;
  UnionLRect(&S, &T);
  UnionLRect(&S, &out.result_rect);
  UnionLRect(&T, &out.max_result_rect);
  const PF_LRect& req = request.rect;
  if (out.result_rect.left < req.left || out.result_rect.top < req.top || out.result_rect.right > req.right ||
      out.result_rect.bottom > req.bottom) {
    out.flags |= PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS;
  }
  return 0;
}

// Releases a smart input layer early when the host offers it.
struct SmartInputRelease {
  FilterShell& shell;
  bool active = false;
  ~SmartInputRelease() {
    const PF_SmartRenderExtra* extra = shell.GetSmartRenderExtra();
    if (active && extra != nullptr && extra->cb != nullptr && extra->cb->checkin_layer_pixels != nullptr) {
      extra->cb->checkin_layer_pixels(shell.GetInData()->effect_ref, 0);
    }
  }
};

enum class TrackerStep { kRenderFilter, kCancelled, kFinished };

// The motion tracker runs only where the host keeps sequence data (its track lives there).
// A frame the tracker finished (drawn, or its failure shown) still reports a host abort.
TrackerStep RunMotionTracker(FilterShell& shell, const PixWorld& source, const PixWorld& output) {
  if (!shell.HasMotionTracker()) return TrackerStep::kRenderFilter;
  if (!SequenceDataEnabledForHost()) {
    if (!shell.GetBoolParam(kTrackOnTheFlyID)) return TrackerStep::kRenderFilter;
    RenderAlert(source, output, 160.0f, kTrackerUnsupportedAlert);
    return TrackerStep::kFinished;
  }
  switch (shell.RenderMotionTracker(source, output, nullptr, 0)) {
    case 0: return TrackerStep::kRenderFilter;
    case 3: return TrackerStep::kCancelled;
    case 2: RenderAlert(source, output, 160.0f, kTrackerFailedAlert); return TrackerStep::kFinished;
    default: return TrackerStep::kFinished;  // the tracker drew the frame itself
  }
}

FilterRenderObserver sRenderObserver;

// The filter's own Render, between the observer's two calls.
PF_Err ObservedRender(FilterShell& shell, const PixWorld& source, const PixWorld& output) {
  const FilterRenderObserver observer = sRenderObserver;
  if (observer.before != nullptr) observer.before(observer.context);
  struct After {
    const FilterRenderObserver& observer;
    ~After() {
      if (observer.after != nullptr) observer.after(observer.context);
    }
  } after{observer};
  return shell.Render(source, output);
}

// Hosts other than After Effects 5+, Premiere Pro and Combustion may hand over a source of
// another size than the output: the filter then renders from a copy resized to the output
// through the area resampler with colours weighted by alpha (never the integer builds'
// halving shortcut). The others hand the source over unscaled: a filter that sets up its
// own frame places it there itself; any other filter's output is the source's own frame,
// so it renders from the source fitted to the output, transparent where the layer has no
// pixels.
PF_Err RenderFilter(FilterShell& shell, AEHost& host, const PixWorld& source, const PixWorld& output) {
  const bool sizesDiffer = source.GetWidth() != output.GetWidth() || source.GetHeight() != output.GetHeight();
  if (!sizesDiffer) return ObservedRender(shell, source, output);
  if (xIsRunningAE5() || IsRunningPRM() || xIsRunningCombustion()) {
    if (shell.HasFrameSetup()) return ObservedRender(shell, source, output);
    std::optional<FittedSource> fitted;
    try {
      fitted.emplace(&source, &output);
    } catch (int) {
      return PF_Err_OUT_OF_MEMORY;
    }
    return ObservedRender(shell, *fitted->Get(), output);
  }
  PixWorld resized;
  if (!resized.Size(output.Box(), false) || resized.GetBaseAddress() == nullptr) return PF_Err_OUT_OF_MEMORY;
  try {
    ResizePixMap(&host, source, resized, false, true);
  } catch (int code) {
    return code;
  }
  return ObservedRender(shell, resized, output);
}

// After the effect rendered, a tracker filter draws its motion path over the output; the
// regions belong to the tracker view only.
void DrawMotionPath(FilterShell& shell, const PixWorld& output) {
  if (!shell.HasTrackerMotionPath() || !shell.GetBoolParam(kShowMotionPathID)) return;
  if (shell.GetOption(kTrackerViewID) == 2) shell.SetOption(kTrackerViewID, 1);
  shell.CompositeMotionPath(output);
}

// With a "Compare" mode other than Off the effect renders into an image of the source's
// bounds, and the comparison of the two fills the output.
PF_Err RenderFilterOrCompare(FilterShell& shell, AEHost& host, const PixWorld& source, const PixWorld& output) {
  if (!shell.HasSplitScreenAuto() || shell.GetOption(compare::kModeID) == compare::kOff) {
    return RenderFilter(shell, host, source, output);
  }
  PixWorld effect;
  if (!effect.Size(source.Box(), false) || effect.GetBaseAddress() == nullptr) return PF_Err_OUT_OF_MEMORY;
  effect.Fill(effect.Box(), Pix::Transparent);
  const PF_Err err = RenderFilter(shell, host, source, effect);
  if (err == 0) SplitScreenFilter(&shell, 0).RenderComparePreview(source, effect, output, nullptr);
  return err;
}

PF_Err RenderFrom(FilterShell& shell, const PixWorld& source, ShellLayer& output) {
  if (GetShellHooks().prepareParams != nullptr) {
    if (const PF_Err e = GetShellHooks().prepareParams(shell); e != 0) return e;
  }
  // Some of the filter's parameters were never declared to this host: its values would be
  // wrong, so the frame shows the source and says so.
  if (shell.TooManyParameters()) {
    if (source.GetBaseAddress() != nullptr) CopyOffsetPixMap(source, output.World(), LongPoint{0, 0});
    RenderMessage(output.World(), kNotSupportedInHost, 18.0f, 255, kMessageCentre, Vector2{});
    ui::CurrentUi().AlertFrame(kNotSupportedInHost);
    return 0;
  }
  AEHost host(&shell);
  host.SetDestination(std::make_shared<PixWorld>(output.World()));
  StInstallHost install(shell, &host);
  if (sKeyFrameServices.initKeyFrame != nullptr) {
    if (const PF_Err e = sKeyFrameServices.initKeyFrame(shell); e != 0) return e;
  }
  // Lazy parameters are checked out here, on the host thread, before any worker reads them.
  if (sKeyFrameServices.lazyKeyFrame != nullptr) {
    if (KeyFrameWithLazyCheckout* keyFrame = sKeyFrameServices.lazyKeyFrame(shell); keyFrame != nullptr) {
      keyFrame->ResolvePending();
    }
  }
  if (source.GetBaseAddress() == nullptr || output.World().GetBaseAddress() == nullptr) return PF_Err_OUT_OF_MEMORY;

  PF_Err outcome = 0;
  switch (RunMotionTracker(shell, source, output.World())) {
    case TrackerStep::kRenderFilter:
      outcome = RenderFilterOrCompare(shell, host, source, output.World());
      if (outcome == 0) DrawMotionPath(shell, output.World());
      break;
    case TrackerStep::kCancelled: return PF_Interrupt_CANCEL;
    case TrackerStep::kFinished: break;
  }
  if (outcome == 0 && shell.ProgressReport(0, 0, false) != 0) {
    shell.SetErrorStatus(PF_Interrupt_CANCEL);
    outcome = PF_Interrupt_CANCEL;
  }
  shell.InitStaticParamIDToHostIndexMap();
  return outcome;
}

}  // namespace

void DestroySmartFxData(void* data) { delete static_cast<SmartFxData*>(data); }

SmartFxData* GetSmartFxData(FilterShell& shell) {
  if (PF_PreRenderExtra* pre = shell.GetPreRenderExtra(); pre != nullptr && pre->output != nullptr) {
    return static_cast<SmartFxData*>(pre->output->pre_render_data);
  }
  if (PF_SmartRenderExtra* smart = shell.GetSmartRenderExtra(); smart != nullptr && smart->input != nullptr) {
    return static_cast<SmartFxData*>(smart->input->pre_render_data);
  }
  return nullptr;
}

PF_Err DoSmartPreRender(FilterShell& shell, PF_PreRenderExtra* extra) {
  AEHost host(&shell);
  StInstallHost install(shell, &host);
  return Negotiate(shell, extra);
}

PF_Err DoRender(FilterShell& shell) {
  PF_InData* in = shell.GetInData();
  if (in == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  const bool smart = shell.IsSmartFx();
  const SmartFxData* data = smart ? GetSmartFxData(shell) : nullptr;
  PF_SmartRenderExtra* extra = smart ? shell.GetSmartRenderExtra() : nullptr;
  if (smart && (extra == nullptr || extra->cb == nullptr)) return PF_Err_INTERNAL_STRUCT_DAMAGED;

  // Input: none for generators; a layer without pixels renders from a transparent source.
  PF_LayerDef* inputLayer = nullptr;
  SmartInputRelease release{shell};
  if (!shell.IsGeneratorType()) {
    if (smart) {
      const PF_Err e = extra->cb->checkout_layer_pixels != nullptr
                           ? extra->cb->checkout_layer_pixels(in->effect_ref, 0, &inputLayer)
                           : PF_Err_INTERNAL_STRUCT_DAMAGED;
      ReselectDescriptionMap();
      if (e != 0) return e;
      release.active = true;
      if (shell.ProgressReport(0, 0, true) != 0) return PF_Interrupt_CANCEL;
    } else if (PF_ParamDef** params = shell.GetParams(); params != nullptr && params[0] != nullptr) {
      inputLayer = &params[0]->u.ld;
    }
  }
  std::unique_ptr<ShellLayer> input;
  if (HasPixels(inputLayer)) input = std::make_unique<ShellLayer>(&shell, *inputLayer, false, nullptr, 0, false);

  PF_LayerDef* outputLayer = nullptr;
  if (smart) {
    const PF_Err e = extra->cb->checkout_output != nullptr ? extra->cb->checkout_output(in->effect_ref, &outputLayer)
                                                           : PF_Err_INTERNAL_STRUCT_DAMAGED;
    if (e != 0) return e;
    if (outputLayer == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  } else {
    outputLayer = shell.GetOutput();
  }
  // A zero-size or absent output leaves nothing to render.
  if (!HasPixels(outputLayer)) return 0;
  ShellLayer output(&shell, *outputLayer, false, nullptr, 0, true);
  if (!output.IsValid()) return shell.GetErrorStatus() != 0 ? shell.GetErrorStatus() : PF_Err_INTERNAL_STRUCT_DAMAGED;
  ClearToTransparent(output.World());

  PixWorld scratch;
  const PixWorld* source = input && input->IsValid() ? &input->World() : nullptr;
  const bool expanded = !shell.IsGeneratorType() && data != nullptr && data->expanded;
  if (shell.IsGeneratorType() || source == nullptr || expanded) {
    ShortRect box = output.World().Box();
    if (expanded) {
      const int64_t w = int64_t{data->expandedRect.right} - data->expandedRect.left;
      const int64_t h = int64_t{data->expandedRect.bottom} - data->expandedRect.top;
      if (w <= 0 || h <= 0 || w > 16383 || h > 16383) return PF_Err_INTERNAL_STRUCT_DAMAGED;
      box = ShortRect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)};
    }
    if (!scratch.Size(box, false) || scratch.GetBaseAddress() == nullptr) return PF_Err_OUT_OF_MEMORY;
    scratch.Fill(scratch.Box(), Pix::Transparent);
    if (expanded && source != nullptr) {
      CopyOffsetPixMap(*source, scratch,
                       LongPoint{data->resultRect.left - data->expandedRect.left,
                                 data->resultRect.top - data->expandedRect.top});
      input.reset();
    }
    source = &scratch;
  }
  if (IsRunningFCP()) {
    RenderAlert(*source, output.World(), 160.0f, kFinalCutAlert);
    return 0;
  }
  return RenderFrom(shell, *source, output);
}

PF_Err RenderErrorFrame(FilterShell& shell, short code) {
  PF_LayerDef* layer = shell.GetOutput();
  if (!HasPixels(layer)) return 0;
  const PF_PixelFloat black{1.0f, 0.0f, 0.0f, 0.0f};
  ShellLayer output(&shell, *layer, false, &black, 0, true);
  if (!output.IsValid()) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "Tvq Error Code: %i%s", code, code == 3 ? "\n  Out of Memory" : "");
  RenderMessage(output.World(), text, 14.0f, 255, kMessageCentre, Vector2{});
  return 0;
}

void SetRenderKeyFrameServices(const RenderKeyFrameServices& services) {
  sKeyFrameServices = services.initKeyFrame != nullptr ? services
                                                       : RenderKeyFrameServices{&InitRenderKeyFrame, &LazyRenderKeyFrame};
}

void SetFilterRenderObserver(const FilterRenderObserver& observer) { sRenderObserver = observer; }

void InstallRenderEntryHooks() {
  ShellHooks hooks = GetShellHooks();
  hooks.render = &DoRender;
  hooks.smartPreRender = &DoSmartPreRender;
  hooks.renderErrorFrame = &RenderErrorFrame;
  InstallShellHooks(hooks);
}

namespace {
const bool sInstalled = (InstallRenderEntryHooks(), true);
}
