/*
 * Connects a point handle to a filter parameter by converting between stored values and
 * full-resolution layer pixels. GetValue prefers the key frame and falls back to the control;
 * SetValue applies the inverse scaling and writes to the host parameter. Colours are picked from
 * the host first and then from the parameter number.
 */
#include "ui/ParamPointWidget.h"

#include "params/KeyFrame.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/PointControls.h"
#include "ui/OverlayColors.h"

namespace {

void SetRGB(Pix32& colour, uint8_t red, uint8_t green, uint8_t blue) {
  colour.red = red;
  colour.green = green;
  colour.blue = blue;
}

}  // namespace

ParamPointWidget::ParamPointWidget(PF_EventExtra* event, FilterShell& shell, int paramID, bool readFromControl)
    : PointWidget(event, shell), mParamID(paramID), mReadFromControl(readFromControl) {}

Vector2 ParamPointWidget::GetValue() {
  const uint32_t id = uint32_t(mParamID);
  const KeyFrame* keyFrame = mShell.GetKeyFrame();
  if (!mReadFromControl && keyFrame != nullptr && keyFrame->GetParameterUsed(id)) {
    const Vector2 g = mShell.GetDPointParam(id);
    // Dividing undoes the preview scaling: at a factor of 0.5, a stored 100 becomes 200.
    return {g.x / mDownsampleY, g.y / mDownsampleX};
  }
  float fx = 0.0f, fy = 0.0f;
  if (const long control = mShell.GetControlNumber(id); control >= 0) {
    if (auto* point = dynamic_cast<AEPointControl*>(mShell.GetControl(control))) {
      fx = point->GetFloatX();
      fy = point->GetFloatY();
    }
  }
  // The control holds fractions of the layer size, so 0.5 across a width of 1920 is 960. A missing
  // control leaves both at 0.
  const Vector2 g{fy * float(mShell.GetLayerHeight()), fx * float(mShell.GetLayerWidth())};
  if (IsRunningPRM() && !IsRunningPRMCS4()) return g;
  return {g.x / mDownsampleY, g.y / mDownsampleX};
}

void ParamPointWidget::SetValue(Vector2 point) {
  // The parameter takes horizontal first, the reverse of Vector2.
  mShell.SetPointParam(uint32_t(mParamID), point.y * mDownsampleX, point.x * mDownsampleY);
}

void ParamPointWidget::GetColors(Pix32& normal, Pix32& selected) {
  normal = kOverlayColorNorm;
  selected = kOverlayColorSelect;
  if (IsRunningAVX()) {
    SetRGB(normal, 188, 53, 142);
  } else if (xIsRunningAE5()) {
    normal = kOverlayColorSuperBlack;
  }
  // Runs after the host choice, so a listed parameter overrides the normal colour; the selected
  // colour is left alone.
  switch (mParamID) {
    case 919: SetRGB(normal, 235, 235, 16); break;
    // The pixel chooser's points, old and new numbering.
    case 956:
    case 957:
    case 0x610005:
    case 0x610007: SetRGB(normal, 235, 128, 16); break;
    // The tracker's four search boxes.
    case 0x400002: normal = kTrackerSearch1; break;
    case 0x400004: normal = kTrackerSearch2; break;
    case 0x400017: normal = kTrackerSearch3; break;
    case 0x400019: normal = kTrackerSearch4; break;
    default: break;
  }
}
