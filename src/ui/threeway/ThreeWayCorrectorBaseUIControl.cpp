/*
 * Sizes, builds and paints the corrector's area in the effect-control window. InitializeSelf turns
 * the host's frame into a layout and has AddOneThreeWayContainer add the widgets of each tonal
 * range; DrawCustomControl paints the background and then the widgets over it. The scale, the
 * orientation and the wheel picture cache are statics, so all correctors share them, and the
 * orientation decides which wheel picture is fetched.
 */
#include "ui/threeway/ThreeWayCorrectorBaseUIControl.h"

#include <algorithm>
#include <climits>

#include "params/threeway/ThreeWayCustomValues.h"
#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/common/NamedOptions.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/controls/ECWSliderControl.h"

float ThreeWayCorrectorBaseUIControl::s3WayUIScale = threeway::kInitialUIScale;
int ThreeWayCorrectorBaseUIControl::sUse11oclockOrientation = 2;
KRV6_AE::StaticObject<ColorWheelImageHandler> ThreeWayCorrectorBaseUIControl::sWheelImageManager;

namespace {

// The same grey as kBackgroundGrey in 16-bit form: 82 / 255 is about 0.32157, and 82 * 257 is
// 21074. Change the two together.
constexpr RGBColor kAreaGrey{21074, 21074, 21074};
constexpr RGBColor kOutlineGrey{4112, 4112, 4112};
// The control's grey as the wheel picture's background.
constexpr float kBackgroundGrey = 0.32156864f;
constexpr int32_t kSmallestFrame = 10;

// Saturates instead of wrapping: a coordinate of 40000 becomes 32767, where a plain cast would
// give -25536 and throw the widget to the other side.
ShortPoint ToShortPoint(const threeway::LayoutPoint& p) { return {ClampToInt16(p.v), ClampToInt16(p.h)}; }

ShortRect ToShortRect(const threeway::LayoutRect& r) {
  return {ClampToInt16(r.top), ClampToInt16(r.left), ClampToInt16(r.bottom), ClampToInt16(r.right)};
}

}  // namespace

ThreeWayCorrectorBaseUIControl::ThreeWayCorrectorBaseUIControl(uint32_t id, const char* name, long controlNumber,
                                                               bool expanded)
    : AECustomControl(controlNumber, name, id) {
  // Uses the scale in force at construction; a later change of s3WayUIScale does not resize the
  // control through this call.
  const threeway::UISize size = threeway::CustomUISize(s3WayUIScale);
  SetControlSize(size.width, size.height);
  if (expanded) {
    mParamDef.flags &= ~PF_ParamFlag_START_COLLAPSED;
  } else {
    mParamDef.flags |= PF_ParamFlag_START_COLLAPSED;
  }
}

int ThreeWayCorrectorBaseUIControl::ResolveOrientation() {
  // The value 2 means not read yet, so the named option is looked up once and later calls return
  // the static. Callers therefore see only 0 or 1, which lets the orientation button flip it
  // simply.
  if (sUse11oclockOrientation == 2) sUse11oclockOrientation = GetNamedOptionBool(kThreeWayOptionName) ? 1 : 0;
  return sUse11oclockOrientation;
}

void ThreeWayCorrectorBaseUIControl::InitializeSelf() {
  // These first two returns leave mInitialized false, so a later event tries again. The returns
  // further down set it: after an event from another window type, or a frame of 10 or less either
  // way, this function adds no widgets to this control later.
  if (sSkipSlowUI || !HostSupportsEffectPaneCustomUI() || mInitialized) return;
  if (mOwner == nullptr || !mOwner->ControlWasHit(mHostIndex)) return;
  const PF_EventExtra* event = mOwner->GetEventExtra();
  if (event == nullptr || event->contextH == nullptr || event->contextH->w_type != PF_Window_EFFECT) {
    mInitialized = true;
    return;
  }
  const PF_LRect& frame = event->effect_win.current_frame;
  // Widened before subtracting, since the edges are 32-bit: 2000000000 - (-2000000000) does not
  // fit in an int32_t.
  const int64_t width = int64_t{frame.right} - frame.left;
  const int64_t height = int64_t{frame.bottom} - frame.top;
  if (width <= kSmallestFrame || height <= kSmallestFrame) {
    mInitialized = true;
    return;
  }
  // The layout depends on the frame's height alone; the width only has to pass the minimum above.
  const ThreeWayContainerLayout layout =
      threeway::ContainerLayout(static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX)));
  const threeway::ContainerOrigins origins = threeway::Origins(layout);
  using namespace threeway;
  const auto add = [&](int range, const LayoutPoint& origin, short picture) {
    // Each widget kind has consecutive IDs for the three ranges, so low, mid and high are the
    // kind's first ID plus 0, 1 and 2. Code that tests for a group of IDs, such as the fine slider
    // release, relies on this.
    const auto id = [range](int16_t first) { return static_cast<short>(first + range); };
    AddOneThreeWayContainer(id(kWheelLow), id(kLumaSliderLow), id(kFineSliderLow), id(kLabelLow), picture,
                            id(kEnableColorLow), id(kEnableLumaLow), id(kResetColorLow), id(kResetLumaLow),
                            ToShortPoint(origin), layout);
  };
  add(1, origins.mid, kMidLabelPicture);
  add(0, origins.low, kLowLabelPicture);
  add(2, origins.high, kHighLabelPicture);
  AddButton(static_cast<uint16_t>(kOrientationButton), mOwner, ToShortPoint(kOrientationButtonAt),
            kOrientationUpPicture, kOrientationDownPicture, -1);
  mInitialized = true;
}

void ThreeWayCorrectorBaseUIControl::AddOneThreeWayContainer(short wheel, short lumaSlider, short fineSlider,
                                                             short label, short labelPicture, short enableColor,
                                                             short enableLuma, short resetColor, short resetLuma,
                                                             ShortPoint origin, const ThreeWayContainerLayout& layout) {
  const PF_EventExtra* event = mOwner != nullptr ? mOwner->GetEventExtra() : nullptr;
  if (event == nullptr) return;
  // The picture is only needed to draw; other events build the wheel without it.
  const PixWorld* picture = nullptr;
  if (event->e_type == PF_Event_DRAW) {
    const int pictureID = ResolveOrientation() == 1 ? kTurnedWheelPicture : kWheelPicture;
    const PixFloat background{{1.0f, kBackgroundGrey, kBackgroundGrey, kBackgroundGrey}};
    // The wheels of one control are built with the same layout.e and orientation, so they share
    // one cached image. Asking for a different size per wheel would replace the image and leave
    // the earlier wheel with a dangling pointer.
    picture = sWheelImageManager.Get().GetWheelImage(layout.e, pictureID, mOwner, background);
  }
  const threeway::ContainerWidgets at = threeway::Widgets({origin.v, origin.h}, layout);
  const auto u = [](short id) { return static_cast<uint16_t>(id); };
  AddButton(u(resetColor), mOwner, ToShortPoint(at.resetColor), kButtonUpPicture, kButtonDownPicture, -1);
  AddButton(u(resetLuma), mOwner, ToShortPoint(at.resetLuma), kButtonUpPicture, kButtonDownPicture, -1);
  AddCheckbox(u(enableColor), mOwner, ToShortPoint(at.enableColor), kCheckboxOnPicture, kCheckboxOffPicture);
  AddCheckbox(u(enableLuma), mOwner, ToShortPoint(at.enableLuma), kCheckboxOnPicture, kCheckboxOffPicture);
  AddColorWheelControl(u(wheel), mOwner, ToShortRect(at.wheel), picture, threeway::kWheelScale);
  AddGraphic(u(label), mOwner, ToShortPoint(at.label), labelPicture);
  AddSliderControl(u(lumaSlider), mOwner, ToShortRect(at.lumaSlider), kSliderStyleStandard, false);
  AddSliderControl(u(fineSlider), mOwner, ToShortRect(at.fineSlider), kSliderStyleGranular, false);
}

long ThreeWayCorrectorBaseUIControl::DrawCustomControl(PF_EventExtra* event, bool* handled) {
  if (event == nullptr) return 0;
  if (AEDrawContext* context = mOwner != nullptr ? mOwner->GetDrawContext() : nullptr) {
    const threeway::UISize size = threeway::CustomUISize(s3WayUIScale);
    const PF_LRect& frame = event->effect_win.current_frame;
    // Held in 64 bits so that adding the size cannot overflow before the clamp: a top of 32700 and
    // a height of 200 give 32900, which is clamped to 32767.
    const int64_t top = frame.top, left = frame.left;
    const ShortRect area{ClampToInt16(top), ClampToInt16(left), ClampToInt16(top + size.height),
                         ClampToInt16(left + size.width)};
    context->PaintRect(area, kAreaGrey, kCoordAbsolute);
    context->StrokeRect(area, kOutlineGrey, 1, kCoordAbsolute);
    // Set only when the background was painted. The widgets are drawn afterwards in either case,
    // so that the grey does not cover them.
    if (handled != nullptr) *handled = true;
  }
  DrawWidgets(event);
  return 0;
}
