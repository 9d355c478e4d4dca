// The render-time key frame of smart renders: parameters are checked out of the host only
// when needed. Checkouts call the host, so they happen on the host thread only: the render
// entry resolves every pending parameter (ResolvePending) before the key frame reaches worker
// tasks, and a read on any other thread never checks out (it answers what is stored).
#pragma once

#include <map>
#include <thread>

#include "params/KeyFrame.h"

class FilterShell;

class KeyFrameWithLazyCheckout : public KeyFrame {
 public:
  KeyFrameWithLazyCheckout(Host* host, FilterShell* shell);
  KeyFrameWithLazyCheckout(Host* host, ParamDescriptionRef map, FilterShell* shell);

  ParameterValue GetParamValue(uint32_t id) override;
  // The first control number given for an identifier wins.
  void AddToLazyParamCheckoutMap(int paramID, int control) override;

  // Checks out every parameter still pending; call on the host thread before rendering.
  void ResolvePending();
  bool HasPending() const { return !mLazyControls.empty(); }
  int LazyControlFor(uint32_t paramID) const;

 private:
  void Resolve(uint32_t paramID, int control);

  FilterShell* mShell;
  std::map<uint32_t, int> mLazyControls;
  std::thread::id mHostThread;
};

// Checks the control out at the host's current time (unless it refers to a layer only) and
// writes its value into the key frame: the control's own checkout unless a test replaces it
// (null restores it). The module makes smart renders' key frames of this class when it loads.
using LazyControlCheckout = void (*)(FilterShell& shell, int control, KeyFrame& keyFrame);
void SetLazyControlCheckout(LazyControlCheckout checkout);
