/*
 * On each draw the frame is erased and filled with dark grey, then the owner renders into an
 * off-screen image that is copied over the grey, leaving the outermost pixel as the border.
 */
#include "shell/controls/DynamicPixMapSeparatorControl.h"

#include "image/PixWorld.h"
#include "shell/FilterShell.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/controls/ArgbCopy.h"

namespace {
constexpr RGBColor kStripGrey{7680, 7680, 7680};
}  // namespace

AEDynamicPixMapSeparatorControl::AEDynamicPixMapSeparatorControl(long controlNumber, const char* name, short picture,
                                                                 uint32_t id, PixSepStateFlag state)
    : AEPixSeparatorControl(controlNumber, name, picture, id, state, kHeight) {}

long AEDynamicPixMapSeparatorControl::DrawCustomControl(PF_EventExtra* event, bool* handled) {
  AEDrawContext* context = mOwner != nullptr ? mOwner->GetDrawContext() : nullptr;
  // A null owner also ends here, which is why mOwner is used without a test further down. The
  // event is still marked as handled.
  if (context == nullptr || event == nullptr) {
    if (event != nullptr) event->evt_out_flags |= PF_EO_HANDLED_EVENT;
    return 0;
  }
  const PF_LRect& frame = event->effect_win.current_frame;
  const int16_t w = static_cast<int16_t>(frame.right - frame.left);
  const int16_t h = static_cast<int16_t>(frame.bottom - frame.top);
  context->EraseRect({0, 0, h, w}, kCoordRelative);
  context->PaintRect({0, 0, h, w}, kStripGrey, kCoordRelative);
  // The border takes two pixels each way, and at least one must remain. A 200 x 15 frame gives a
  // 198 x 13 image, drawn from 1, 1 to 199, 14.
  if (w > 2 && h > 2) {
    // Rendered at the build's depth: a 32-bit image here would be written with the build's
    // pixel size by the filter's pixel operations and overrun in the float and 16-bit builds.
    const PixWorld image(w - 2, h - 2);
    // Without pixel memory the plain grey strip stays, and the draw still counts as handled.
    if (image.GetBaseAddress() != nullptr) {
      mOwner->RenderControlPixMap(image, static_cast<int>(mParamID));
      const ArgbCopy pixels(image);
      context->DrawImage(pixels.Pixels(), Rect{1, 1, int16_t(h - 1), int16_t(w - 1)}, kCoordRelative);
    }
  }
  if (handled != nullptr) *handled = true;
  return 0;
}
