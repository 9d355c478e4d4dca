// The render commands: RENDER and SMART_RENDER (DoRender), SMART_PRE_RENDER's rectangle
// negotiation (DoSmartPreRender) and the error frame of a failed RENDER.
#pragma once

#include "aesdk/aesdk.h"

class FilterShell;
class KeyFrameWithLazyCheckout;

PF_Err DoRender(FilterShell& shell);
PF_Err DoSmartPreRender(FilterShell& shell, PF_PreRenderExtra* extra);
// Opaque black with "Tvq Error Code: <code>" (and "\n  Out of Memory" for code 3) centred.
PF_Err RenderErrorFrame(FilterShell& shell, short code);
// The SmartFxData of the current smart command, or null.
struct SmartFxData* GetSmartFxData(FilterShell& shell);

// How the render entry builds the render-time key frame (the filter object's DoInitKeyFrame
// by default) and finds its lazy form of smart renders, which it resolves on the host thread
// before the filter renders. An empty set restores the defaults.
struct RenderKeyFrameServices {
  PF_Err (*initKeyFrame)(FilterShell& shell) = nullptr;
  KeyFrameWithLazyCheckout* (*lazyKeyFrame)(FilterShell& shell) = nullptr;
};
void SetRenderKeyFrameServices(const RenderKeyFrameServices& services);

// Told on the host thread just before and just after each call of the filter's Render, so a
// benchmark can time the filter without the checkouts and the output clear around it. None by
// default; an empty observer removes it.
struct FilterRenderObserver {
  void (*before)(void* context) = nullptr;
  void (*after)(void* context) = nullptr;
  void* context = nullptr;
};
void SetFilterRenderObserver(const FilterRenderObserver& observer);

// Puts DoRender, DoSmartPreRender and RenderErrorFrame into the shell's hooks, keeping the
// others. Done when the module loads; callable again (tests).
void InstallRenderEntryHooks();
