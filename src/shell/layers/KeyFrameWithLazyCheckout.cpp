/*
 * Delays checking out a control until its parameter is first read. AddToLazyParamCheckoutMap notes
 * the control for a parameter; GetParamValue or ResolvePending later removes the note and has the
 * checkout function write the value into the key frame. Both do so only on the thread that built
 * the object, so ResolvePending must run there before worker tasks read values.
 */
#include "shell/layers/KeyFrameWithLazyCheckout.h"

#include <atomic>

#include "shell/FilterShell.h"
#include "shell/controls/AEControl.h"
#include "shell/params/CustomControlFactory.h"

namespace {

// The control checks its record out at the host's current time (a layer referred to only by
// identifier needs no pixels) and writes its value.
void CheckOutControl(FilterShell& shell, int control, KeyFrame& keyFrame) {
  AEControl* c = shell.GetControl(control);
  if (c == nullptr || !c->IsValidControl()) return;
  if (!c->IsReferenceOnlyLayer() && shell.GetInData() != nullptr) c->CheckOutAtTimeStep(shell.GetInData()->current_time);
  c->SetKeyFrameParam(&keyFrame);
}

KeyFrame* MakeLazyKeyFrame(Host* host, FilterShell& shell) { return new KeyFrameWithLazyCheckout(host, &shell); }

std::atomic<LazyControlCheckout> sCheckout{&CheckOutControl};

const bool sInstalled = (InstallLazyKeyFrameFactory(&MakeLazyKeyFrame), true);

}  // namespace

void SetLazyControlCheckout(LazyControlCheckout checkout) {
  // Null restores the default checkout.
  sCheckout.store(checkout != nullptr ? checkout : &CheckOutControl);
}

KeyFrameWithLazyCheckout::KeyFrameWithLazyCheckout(Host* host, FilterShell* shell)
    : KeyFrame(host), mShell(shell), mHostThread(std::this_thread::get_id()) {}

KeyFrameWithLazyCheckout::KeyFrameWithLazyCheckout(Host* host, ParamDescriptionRef map, FilterShell* shell)
    : KeyFrame(host, std::move(map)), mShell(shell), mHostThread(std::this_thread::get_id()) {}

void KeyFrameWithLazyCheckout::AddToLazyParamCheckoutMap(int paramID, int control) {
  // The first control noted for a parameter stays; emplace ignores a later one for the same
  // identifier.
  mLazyControls.emplace(static_cast<uint32_t>(paramID), control);
}

int KeyFrameWithLazyCheckout::LazyControlFor(uint32_t paramID) const {
  const auto it = mLazyControls.find(paramID);
  return it != mLazyControls.end() ? it->second : -1;
}

void KeyFrameWithLazyCheckout::Resolve(uint32_t paramID, int control) {
  const LazyControlCheckout checkout = sCheckout.load();
  // A parameter that already has a value is not overwritten by a late checkout.
  if (control != -1 && mShell != nullptr && checkout != nullptr && !GetParameterUsed(paramID)) {
    checkout(*mShell, control, *this);
  }
}

ParameterValue KeyFrameWithLazyCheckout::GetParamValue(uint32_t id) {
  // Only the host thread may change the records; worker tasks read a resolved key frame.
  if (std::this_thread::get_id() == mHostThread && !GetParameterUsed(id)) {
    if (auto it = mLazyControls.find(id); it != mLazyControls.end()) {
      const int control = it->second;
      // Removed before the checkout runs, so a checkout that reads the same parameter does not
      // start itself again. The control is copied first because erasing invalidates the iterator.
      mLazyControls.erase(it);
      Resolve(id, control);
    }
  }
  return KeyFrame::GetParamValue(id);
}

void KeyFrameWithLazyCheckout::ResolvePending() {
  if (std::this_thread::get_id() != mHostThread) return;
  std::map<uint32_t, int> pending;
  // Swapping the map out first lets a checkout read or add entries without disturbing the loop.
  pending.swap(mLazyControls);
  for (const auto& [id, control] : pending) Resolve(id, control);
}
