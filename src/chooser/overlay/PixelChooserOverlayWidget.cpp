/*
 * Chooses at construction which widget, if any, serves this host event, from the current selection
 * of the shape control, and then forwards drawing and mouse calls to it. Without a widget, drawing
 * does nothing and the mouse handlers answer false. The widgets die with this object, so whatever
 * must last between events lies in their static members.
 */
#include "chooser/overlay/PixelChooserOverlayWidget.h"

#include "chooser/AEPixelChooserFilter.h"
#include "chooser/overlay/PCBoxWidget.h"
#include "chooser/overlay/PCPointWidget.h"

using namespace pixelchooser;

namespace {

// The handle's name for each point-like shape.
const char* PointShapeName(int shape) {
  switch (shape) {
    case 5: return "PixelChooser";
    case 7: return "Clock Wipe Center";
    case 8: return "PixelChooser Gradient Start";
    case 9: return "PixelChooser Distance To Line";
    default: return nullptr;
  }
}

}  // namespace

PixelChooserOverlayWidget::PixelChooserOverlayWidget(PF_EventExtra* event, AEPixelChooserFilter& filter,
                                                     int viewMode)
    : AEOverlay(event, filter), mViewMode(viewMode) {
  filter.InitOldEnums();
  const bool current = filter.UsesNewPCScheme();
  const int point1 = int(current ? kRoleIds[kRolePoint1].current : kRoleIds[kRolePoint1].old);
  const int point2 = int(current ? kRoleIds[kRolePoint2].current : kRoleIds[kRolePoint2].old);
  const int64_t shapeControl = filter.GetRoleControl(kRoleShape);
  // A missing shape control (-1) counts as shape 0, which matches neither branch below and leaves
  // mKind at kNoWidget.
  const int shape = shapeControl == -1 ? 0 : filter.GetPopupSelection(long(shapeControl));
  if (shape >= 1 && shape <= 4) {
    mBox = std::make_unique<PCBoxWidget>(event, filter, point1, point2, viewMode);
    mKind = kBox;
  } else if (const char* name = PointShapeName(shape)) {
    mPoint = std::make_unique<PCPointWidget>(event, filter, point1, name, viewMode);
    mKind = kPoint;
  }
}

// Defined here because unique_ptr needs the complete widget types to delete them, and the header
// only forward-declares them.
PixelChooserOverlayWidget::~PixelChooserOverlayWidget() = default;

AEOverlay* PixelChooserOverlayWidget::Active() const {
  switch (mKind) {
    case kBox: return mBox.get();
    case kPoint: return mPoint.get();
    default: return nullptr;
  }
}

void PixelChooserOverlayWidget::Draw() {
  if (AEOverlay* widget = Active()) widget->Draw();
}

bool PixelChooserOverlayWidget::OnMouseOver(int x, int y) {
  AEOverlay* widget = Active();
  return widget != nullptr && widget->OnMouseOver(x, y);
}

bool PixelChooserOverlayWidget::OnMouseDown(int x, int y) {
  AEOverlay* widget = Active();
  return widget != nullptr && widget->OnMouseDown(x, y);
}

bool PixelChooserOverlayWidget::OnMouseMove(int x, int y) {
  AEOverlay* widget = Active();
  return widget != nullptr && widget->OnMouseMove(x, y);
}

void PixelChooserOverlayWidget::ClearMouseOverState() {
  // At most one of the two exists, so only the static state of the current shape's widget is
  // reset.
  if (mBox) mBox->ClearMouseOverState();
  if (mPoint) mPoint->ClearMouseOverState();
}
